#include "tools/converter/legacy_text.h"

#include "platform/exception.h"
#include "platform/resource_strings.h"

#include <QList>

#include <array>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <memory>

namespace {

// One iconv conversion, opened once.
class TIconv {
 public:
  TIconv(const QByteArray& to, const QByteArray& from) : FHandle(iconv_open(to.constData(), from.constData())) {}
  ~TIconv() {
    if (Valid()) iconv_close(FHandle);
  }
  TIconv(const TIconv&) = delete;
  TIconv& operator=(const TIconv&) = delete;
  bool Valid() const { return FHandle != reinterpret_cast<iconv_t>(-1); }

  enum class TResult { Done, Invalid, Incomplete };
  // Converts as much of [in, in + inLeft) as it can, appending to out; stops at a sequence that does not
  // convert (Invalid) or that the input ends inside (Incomplete), with in pointing at it.
  TResult Convert(const char*& in, size_t& inLeft, QByteArray& out) {
    iconv(FHandle, nullptr, nullptr, nullptr, nullptr);
    char buffer[1024];
    while (inLeft > 0) {
      char* o = buffer;
      size_t oLeft = sizeof buffer;
      char* i = const_cast<char*>(in);
      const size_t r = iconv(FHandle, &i, &inLeft, &o, &oLeft);
      in = i;
      out.append(buffer, qsizetype(sizeof buffer - oLeft));
      if (r != size_t(-1)) continue;
      if (errno == E2BIG) continue;
      return errno == EINVAL ? TResult::Incomplete : TResult::Invalid;
    }
    // Flush a stateful encoding's pending shift (UTF-7 ends its base64 run).
    char* o = buffer;
    size_t oLeft = sizeof buffer;
    iconv(FHandle, nullptr, nullptr, &o, &oLeft);
    out.append(buffer, qsizetype(sizeof buffer - oLeft));
    return TResult::Done;
  }

 private:
  iconv_t FHandle;
};

struct TCodePage {
  QByteArray Name;
  std::unique_ptr<TIconv> Decoder;  // to UTF-16LE
  std::unique_ptr<TIconv> Encoder;  // from UTF-16LE
  std::array<bool, 256> LeadBytes{};
};

std::unique_ptr<TCodePage> OpenCodePage(const QByteArray& name) {
  auto cp = std::make_unique<TCodePage>();
  cp->Name = name;
  cp->Decoder = std::make_unique<TIconv>("UTF-16LE", name);
  cp->Encoder = std::make_unique<TIconv>(name, "UTF-16LE");
  if (!cp->Decoder->Valid() || !cp->Encoder->Valid()) return nullptr;
  // A byte the decoder needs more input after starts a two-byte character.
  for (int b = 0x80; b < 0x100; ++b) {
    const char byte = char(b);
    const char* in = &byte;
    size_t left = 1;
    QByteArray out;
    cp->LeadBytes[size_t(b)] = cp->Decoder->Convert(in, left, out) == TIconv::TResult::Incomplete;
  }
  return cp;
}

std::unique_ptr<TCodePage>& CurrentCodePage() {
  static std::unique_ptr<TCodePage> cp = OpenCodePage("CP1252");
  return cp;
}

QString FromUtf16Bytes(const QByteArray& bytes) {
  return QString(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / 2);
}

// Decodes with iconv; a byte that does not decode becomes the Latin-1 character of its value.
QString Decode(TIconv& decoder, QByteArrayView bytes) {
  QByteArray utf16;
  const char* in = bytes.data();
  size_t left = size_t(bytes.size());
  while (left > 0) {
    if (decoder.Convert(in, left, utf16) == TIconv::TResult::Done) break;
    const char16_t c = char16_t(uint8_t(*in));
    utf16.append(reinterpret_cast<const char*>(&c), 2);
    ++in;
    --left;
  }
  return FromUtf16Bytes(utf16);
}

}  // namespace

QByteArray AnsiCodePage() { return CurrentCodePage()->Name; }

void SetAnsiCodePage(const QByteArray& name) {
  auto cp = OpenCodePage(name);
  if (!cp) throw EArgumentException(ZB_RESSTR("LegacyText", "Unknown code page %1").arg(QString::fromLatin1(name)));
  CurrentCodePage() = std::move(cp);
}

bool IsAnsiLeadByte(uint8_t byte) { return CurrentCodePage()->LeadBytes[byte]; }

QString AnsiToUnicode(QByteArrayView bytes) {
  bool ascii = true;
  for (char c : bytes) ascii = ascii && uint8_t(c) < 0x80;
  if (ascii) return QString::fromLatin1(bytes.data(), bytes.size());
  return Decode(*CurrentCodePage()->Decoder, bytes);
}

QByteArray UnicodeToAnsi(const QString& text) {
  bool ascii = true;
  for (QChar c : text) ascii = ascii && c.unicode() < 0x80;
  if (ascii) return text.toLatin1();
  TCodePage& cp = *CurrentCodePage();
  QByteArray out;
  const QByteArray utf16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  const char* in = utf16.constData();
  size_t left = size_t(utf16.size());
  while (left >= 2) {
    if (cp.Encoder->Convert(in, left, out) == TIconv::TResult::Done) break;
    char16_t c;
    std::memcpy(&c, in, 2);
    size_t step = 2;
    if (QChar::isHighSurrogate(c) && left >= 4) {
      char16_t low;
      std::memcpy(&low, in + 2, 2);
      if (QChar::isLowSurrogate(low)) step = 4;
    }
    // A byte that decoding carried over as its Latin-1 value goes back to that byte.
    const char byte = char(c);
    if (step == 2 && c < 0x100 && AnsiToUnicode(QByteArrayView(&byte, 1)) == QChar(c))
      out.append(byte);
    else
      out.append('?');
    in += step;
    left -= step;
  }
  return out;
}

QString Utf7ToUnicode(QByteArrayView bytes) {
  static TIconv decoder("UTF-16LE", "UTF-7");
  if (!decoder.Valid()) return QString::fromLatin1(bytes.data(), bytes.size());
  return Decode(decoder, bytes);
}

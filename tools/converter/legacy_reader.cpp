/*
 * Turns a binary component stream into a live object, or walks past the parts no class wants.
 * Bytes come through a small read-ahead buffer, typed values are built on those bytes, and
 * components on the values. For each property the name is read first, then looked up in the class
 * tables, which choose either a typed setter or the class's own read function. FPosition is the
 * one true read position; the underlying stream runs ahead of it and is put back only on
 * destruction. Failures travel as exceptions, and ReadProperty is where one bad value can be
 * reported and passed over.
 */
#include "tools/converter/legacy_reader.h"

#include "platform/console_text.h"
#include "tools/converter/legacy_colors.h"
#include "tools/converter/legacy_text.h"

#include "platform/resource_strings.h"
#include "platform/stream.h"

#include <QList>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr Int64 kBufferSize = 4096;

QString SReadError() { return ZB_RESSTR("LegacyReader", "Stream read error"); }
QString SInvalidStream() { return ZB_RESSTR("LegacyReader", "Invalid stream format"); }
QString SInvalidPropertyValue() { return ZB_RESSTR("LegacyReader", "Invalid property value"); }
QString SUnknownProperty(const QByteArray& name) {
  return ZB_RESSTR("LegacyReader", "Property %1 does not exist").arg(QString::fromLatin1(name));
}

template <typename T>
T LittleEndian(const uint8_t* p) {
  std::make_unsigned_t<T> v = 0;
  // The lowest byte comes first whatever the host's own order: 34 12 gives 0x1234. Working
  // unsigned keeps the shifts clear of the sign bit until the final cast.
  for (size_t i = 0; i < sizeof(T); ++i) v |= std::make_unsigned_t<T>(std::make_unsigned_t<T>(p[i]) << (8 * i));
  return T(v);
}

// Clears the loading mark however reading ends.
class TLoading {
 public:
  explicit TLoading(TKXComponent& c) : FComponent(c) { FComponent.SetLoading(true); }
  ~TLoading() { FComponent.SetLoading(false); }

 private:
  TKXComponent& FComponent;
};

}  // namespace

// One level deeper into lists, collections or child components, refused past the limit.
class TKXReader::TNesting {
 public:
  explicit TNesting(TKXReader& reader) : FReader(reader) {
    if (++FReader.FNesting > kMaxNesting) {
      // A constructor that throws never gets its destructor run, so the count is taken back by
      // hand here.
      --FReader.FNesting;
      throw EReadError(ZB_RESSTR("LegacyReader", "Values are nested too deeply"));
    }
  }
  ~TNesting() { --FReader.FNesting; }

 private:
  TKXReader& FReader;
};

// Reading starts where the stream stands now, and the end is fixed at the size it has at this
// moment.
TKXReader::TKXReader(TStream& stream) : FStream(stream), FPosition(stream.Position()), FEnd(stream.Size()) {}

// The buffer may have pulled in bytes nobody consumed, so the stream is moved back to just after
// the last one used.
TKXReader::~TKXReader() { FStream.SetPosition(FPosition); }

// ---- raw bytes

void TKXReader::Read(void* buffer, Int64 count) {
  // Checked before anything is copied, so a request past the end fails with the position unmoved.
  if (count < 0 || count > Remaining()) throw EReadError(SReadError());
  auto* out = static_cast<char*>(buffer);
  while (count > 0) {
    const Int64 bufferEnd = FBufferStart + FBuffer.size();
    // Skip and SetPosition change only FPosition, so a jump shows up here: a position outside the
    // buffered window causes a refill from that place, one inside it reuses the bytes.
    if (FPosition < FBufferStart || FPosition >= bufferEnd) {
      FStream.SetPosition(FPosition);
      FBuffer.resize(qsizetype(std::min(kBufferSize, Remaining())));
      const Int64 got = FStream.Read(FBuffer.data(), FBuffer.size());
      FBuffer.resize(qsizetype(std::max<Int64>(got, 0)));
      FBufferStart = FPosition;
      // A short read is accepted and the loop asks again for the rest; only a read that brings
      // nothing is an error, which also keeps the loop from running forever.
      if (FBuffer.isEmpty()) throw EReadError(SReadError());
      continue;
    }
    const Int64 n = std::min(count, bufferEnd - FPosition);
    std::memcpy(out, FBuffer.constData() + (FPosition - FBufferStart), size_t(n));
    out += n;
    FPosition += n;
    count -= n;
  }
}

void TKXReader::Skip(Int64 count) {
  if (count < 0 || count > Remaining()) throw EReadError(SReadError());
  FPosition += count;
}

void TKXReader::SetPosition(Int64 position) { FPosition = position; }

uint8_t TKXReader::ReadByte() {
  uint8_t b;
  Read(&b, 1);
  return b;
}

QByteArray TKXReader::ReadBytes(Int64 count) {
  // Tested ahead of the allocation, so a corrupt length can't ask for memory the stream could
  // never fill.
  if (count < 0 || count > Remaining()) throw EReadError(SReadError());
  QByteArray out(qsizetype(count), Qt::Uninitialized);
  Read(out.data(), count);
  return out;
}

// The length is a single byte, so the string has at most 255 bytes; zero gives an empty string,
// which SkipValue and SetPropValue take as the end of a set.
QByteArray TKXReader::ReadStr() { return ReadBytes(ReadByte()); }

// Returned as 64 bits so that callers can double it for UTF-16 text without overflow.
Int64 TKXReader::ReadLength() {
  uint8_t b[4];
  Read(b, 4);
  const Integer n = LittleEndian<Integer>(b);
  if (n < 0) throw EReadError(SReadError());
  return n;
}

// ---- values

void TKXReader::InvalidValue() const { throw EReadError(SInvalidPropertyValue()); }

// Looks at the type without consuming it: the step back lands on a byte still in the buffer, so
// the next read costs no refill.
TKXValueType TKXReader::NextValue() {
  const uint8_t b = ReadByte();
  --FPosition;
  if (b > uint8_t(TKXValueType::vaDouble)) InvalidValue();
  return TKXValueType(b);
}

TKXValueType TKXReader::ReadValue() {
  const uint8_t b = ReadByte();
  if (b > uint8_t(TKXValueType::vaDouble)) InvalidValue();
  return TKXValueType(b);
}

// Takes an integer of whichever width was stored and extends its sign, so a one-byte FF is -1.
// Limits of the target property are checked later, in SetPropValue.
Int64 TKXReader::ReadInteger() {
  uint8_t b[8];
  switch (ReadValue()) {
    case TKXValueType::vaInt8:
      Read(b, 1);
      return int8_t(b[0]);
    case TKXValueType::vaInt16:
      Read(b, 2);
      return LittleEndian<int16_t>(b);
    case TKXValueType::vaInt32:
      Read(b, 4);
      return LittleEndian<int32_t>(b);
    case TKXValueType::vaInt64:
      Read(b, 8);
      return LittleEndian<int64_t>(b);
    default:
      InvalidValue();
  }
}

bool TKXReader::ReadBoolean() {
  switch (ReadValue()) {
    case TKXValueType::vaTrue:
      return true;
    case TKXValueType::vaFalse:
      return false;
    default:
      InvalidValue();
  }
}

QByteArray TKXReader::ReadIdent() {
  if (ReadValue() != TKXValueType::vaIdent) InvalidValue();
  return ReadStr();
}

QByteArray TKXReader::ReadAnsiString() {
  switch (ReadValue()) {
    case TKXValueType::vaString:
      return ReadStr();
    case TKXValueType::vaLString:
      return ReadBytes(ReadLength());
    case TKXValueType::vaWString: {
      const QByteArray utf16 = ReadBytes(ReadLength() * 2);
      return UnicodeToAnsi(QString(reinterpret_cast<const QChar*>(utf16.constData()), utf16.size() / 2));
    }
    case TKXValueType::vaUTF8String:
      return UnicodeToAnsi(QString::fromUtf8(ReadBytes(ReadLength())));
    default:
      InvalidValue();
  }
}

QString TKXReader::ReadWideString() {
  switch (ReadValue()) {
    case TKXValueType::vaString:
      return AnsiToUnicode(ReadStr());
    case TKXValueType::vaLString:
      return AnsiToUnicode(ReadBytes(ReadLength()));
    case TKXValueType::vaWString: {
      const QByteArray bytes = ReadBytes(ReadLength() * 2);
      QString s(bytes.size() / 2, Qt::Uninitialized);
      // Each unit is put together low byte first: 41 30 gives U+3041. The casts to unsigned
      // matter, as a negative char would smear ones over the upper half.
      for (qsizetype i = 0; i < s.size(); ++i)
        s[i] = QChar(char16_t(uint8_t(bytes[2 * i]) | (uint8_t(bytes[2 * i + 1]) << 8)));
      return s;
    }
    case TKXValueType::vaUTF8String:
      return QString::fromUtf8(ReadBytes(ReadLength()));
    default:
      InvalidValue();
  }
}

QByteArray TKXReader::ReadBinary() {
  if (ReadValue() != TKXValueType::vaBinary) InvalidValue();
  return ReadBytes(ReadLength());
}

void TKXReader::ReadListBegin() {
  if (ReadValue() != TKXValueType::vaList) InvalidValue();
}

// Only peeks, so ReadListEnd must still consume the terminator. In a property list the same zero
// byte stands where the next name's length would be, which is why a property name can't be empty.
bool TKXReader::EndOfList() {
  const uint8_t b = ReadByte();
  --FPosition;
  return b == 0;
}

void TKXReader::ReadListEnd() {
  if (ReadValue() != TKXValueType::vaNull) InvalidValue();
}

// Moves past one value of any type without converting it. ReadProperty relies on this to reach the
// next property after a failure.
void TKXReader::SkipValue() {
  switch (ReadValue()) {
    case TKXValueType::vaNull:
    case TKXValueType::vaFalse:
    case TKXValueType::vaTrue:
    case TKXValueType::vaNil:
      return;
    case TKXValueType::vaList: {
      // Lists recurse, so the depth is counted to keep a hostile or damaged stream from exhausting
      // the stack.
      TNesting nesting(*this);
      while (!EndOfList()) SkipValue();
      ReadListEnd();
      return;
    }
    case TKXValueType::vaInt8:
      return Skip(1);
    case TKXValueType::vaInt16:
      return Skip(2);
    case TKXValueType::vaInt32:
    case TKXValueType::vaSingle:
      return Skip(4);
    case TKXValueType::vaExtended:
      return Skip(10);
    case TKXValueType::vaCurrency:
    case TKXValueType::vaDate:
    case TKXValueType::vaInt64:
    case TKXValueType::vaDouble:
      return Skip(8);
    case TKXValueType::vaString:
    case TKXValueType::vaIdent:
      return Skip(ReadByte());
    case TKXValueType::vaBinary:
    case TKXValueType::vaLString:
    case TKXValueType::vaUTF8String:
      return Skip(ReadLength());
    case TKXValueType::vaWString:
      return Skip(ReadLength() * 2);
    case TKXValueType::vaSet:
      // A set has no count; its element names follow one another until an empty one.
      while (!ReadStr().isEmpty()) {
      }
      return;
    case TKXValueType::vaCollection:
      return SkipCollection();
  }
}

// The type byte has already been consumed by SkipValue. Each item is an optional integer followed
// by a list of name and value pairs, and a zero byte closes the whole collection.
void TKXReader::SkipCollection() {
  TNesting nesting(*this);
  while (!EndOfList()) {
    const TKXValueType next = NextValue();
    if (next == TKXValueType::vaInt8 || next == TKXValueType::vaInt16 || next == TKXValueType::vaInt32) SkipValue();
    ReadListBegin();
    while (!EndOfList()) {
      ReadStr();
      SkipValue();
    }
    ReadListEnd();
  }
  ReadListEnd();
}

// ---- components

void TKXReader::ReadSignature() {
  if (ReadBytes(4) != "TPF0") throw EReadError(SInvalidStream());
}

void TKXReader::ReadPrefix() {
  const uint8_t b = ReadByte();
  // The prefix is optional. A byte such as 0A is already the length of the class name, so it is
  // handed back; only a high half of F marks flags.
  if ((b & 0xF0) != 0xF0) {
    --FPosition;
    return;
  }
  // Inherited, child position and inline flags; only the child position carries a value.
  if (b & 0x02) {
    const TKXValueType v = NextValue();
    // ReadInteger would also accept a 64-bit value, so the narrower types are insisted on first.
    if (v != TKXValueType::vaInt8 && v != TKXValueType::vaInt16 && v != TKXValueType::vaInt32) InvalidValue();
    ReadInteger();
  }
}

std::unique_ptr<TKXComponent> TKXReader::ReadRootComponent() {
  ReadSignature();
  ReadPrefix();
  const QByteArray className = ReadStr();
  const TKXClassInfo* info = FindLegacyClass(className);
  if (!info)
    throw EClassNotFound(ZB_RESSTR("LegacyReader", "Class %1 not found").arg(QString::fromUtf8(className)));
  std::unique_ptr<TKXComponent> component = info->Create();
  // A name that isn't an identifier raises here, outside the recovery in ReadProperty, so it ends
  // the read; the unique_ptr then frees the component.
  component->SetName(QString::fromLatin1(ReadStr()));
  ReadProperties(*component);
  return component;
}

void TKXReader::ReadRootComponent(TKXComponent& root) {
  ReadSignature();
  ReadPrefix();
  // The stream's class name is read only to get past it; the object passed in decides which
  // properties are known.
  ReadStr();
  root.SetName(QString::fromLatin1(ReadStr()));
  ReadProperties(root);
}

// Two lists follow the header, properties and then children, each with its own terminator, so both
// must be consumed in this order.
void TKXReader::ReadProperties(TKXComponent& component) {
  TLoading loading(component);
  while (!EndOfList()) ReadProperty(component);
  ReadListEnd();
  // The legacy classes have no child components; any that a stream holds are passed over.
  while (!EndOfList()) SkipComponent();
  ReadListEnd();
}

// Mirrors the layout of a root component without the signature: prefix, class name, name,
// properties, then children, which recurse.
void TKXReader::SkipComponent() {
  TNesting nesting(*this);
  ReadPrefix();
  ReadStr();
  ReadStr();
  while (!EndOfList()) {
    ReadStr();
    SkipValue();
  }
  ReadListEnd();
  while (!EndOfList()) SkipComponent();
  ReadListEnd();
}

void TKXReader::ReadProperty(TKXComponent& component) {
  const QByteArray path = ReadStr();
  // Taken after the name and before the value, since a failed read may stop anywhere inside the
  // value.
  const Int64 valueStart = FPosition;
  QString message;
  try {
    ReadPropertyValue(component, path);
    return;
  } catch (const Exception& e) {
    message = e.Message();
  }
  // Skipping the value again from its start fails only when the stream itself is broken, and then
  // that error ends the component.
  SetPosition(valueStart);
  SkipValue();
  const QString owner = component.Name().isEmpty() ? component.ClassName() : component.Name();
  const QString text = ZB_RESSTR("LegacyReader", "Error reading %1.%2: %3").arg(owner, QString::fromLatin1(path), message);
  // By now the position is at the next property, so a handler that returns true lets the component
  // go on loading; with no handler, or on false, the first error ends it.
  if (!OnError || !OnError(text)) throw EReadError(text);
}

// For "Shape.Style" the loop fetches the object behind Shape, and Style is then looked up in that
// object's own class. A missing step, one that isn't an object and a null object all count as an
// unknown property, reported with the full path.
void TKXReader::ReadPropertyValue(TKXPersistent& instance, const QByteArray& path) {
  const QList<QByteArray> parts = path.split('.');
  TKXPersistent* object = &instance;
  for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
    const TKXPropInfo* p = object->ClassInfo().FindProp(parts[i]);
    object = p && p->Type == TKXPropType::Object ? p->GetObj(*object) : nullptr;
    if (!object) throw EReadError(SUnknownProperty(path));
  }
  const QByteArray& name = parts.back();
  // Published properties are tried first, so one hides a defined property of the same name.
  if (const TKXPropInfo* p = object->ClassInfo().FindProp(name)) return SetPropValue(*object, *p);
  if (const TKXDefinedProp* d = object->ClassInfo().FindDefined(name)) return d->Read(*object, *this);
  throw EReadError(SUnknownProperty(path));
}

void TKXReader::SetPropValue(TKXPersistent& instance, const TKXPropInfo& p) {
  // A nested object is read through its own properties only.
  if (p.Type == TKXPropType::Object) InvalidValue();
  if (!p.SetOrd && !p.SetStr)
    throw EReadError(ZB_RESSTR("LegacyReader", "Property %1 is read-only").arg(QString::fromLatin1(p.Name)));
  // The table's setters cast to the argument type without a check, so the range is enforced
  // before: 256 for a Byte would otherwise arrive as 0.
  auto inRange = [this](Int64 v, Int64 lo, Int64 hi) {
    if (v < lo || v > hi) InvalidValue();
    return v;
  };
  switch (p.Type) {
    case TKXPropType::Integer:
      return p.SetOrd(instance, inRange(ReadInteger(), INT32_MIN, INT32_MAX));
    case TKXPropType::Byte:
      return p.SetOrd(instance, inRange(ReadInteger(), 0, 255));
    case TKXPropType::Word:
      return p.SetOrd(instance, inRange(ReadInteger(), 0, 65535));
    case TKXPropType::Boolean:
      return p.SetOrd(instance, ReadBoolean() ? 1 : 0);
    case TKXPropType::Color: {
      TColor color = 0;
      // Peeking decides between the two forms, because ReadIdent and ReadInteger each consume the
      // type byte themselves.
      if (NextValue() == TKXValueType::vaIdent) {
        if (!IdentToColor(ReadIdent(), color)) InvalidValue();
      } else {
        color = TColor(inRange(ReadInteger(), INT32_MIN, INT32_MAX));
      }
      return p.SetOrd(instance, ResolveSystemColor(color));
    }
    case TKXPropType::Charset: {
      if (NextValue() != TKXValueType::vaIdent) return p.SetOrd(instance, inRange(ReadInteger(), 0, 255));
      int charset = 0;
      if (!IdentToCharset(ReadIdent(), charset)) InvalidValue();
      return p.SetOrd(instance, charset);
    }
    case TKXPropType::Enum: {
      const int ordinal = p.Enum->IndexOf(ReadIdent());
      if (ordinal < 0) InvalidValue();
      return p.SetOrd(instance, ordinal);
    }
    case TKXPropType::Set: {
      if (ReadValue() != TKXValueType::vaSet) InvalidValue();
      Int64 bits = 0;
      // Elements 0 and 2 give 1 | 4 = 5, a repeated name changes nothing, and an empty set stores
      // 0. An unknown name throws before the setter runs, so the property keeps its former value.
      for (QByteArray name = ReadStr(); !name.isEmpty(); name = ReadStr()) {
        const int element = p.Enum->IndexOf(name);
        if (element < 0) InvalidValue();
        bits |= Int64(1) << element;
      }
      return p.SetOrd(instance, bits);
    }
    case TKXPropType::String:
      return p.SetStr(instance, ReadAnsiString());
    case TKXPropType::Object:
      break;
  }
}

QString ReaderErrorLine(const QString& message) { return QStringLiteral("reader.error: ") + message; }

bool PrintReaderError(const QString& message) {
  // The newline is added after the text has been filtered, so it reaches the output unchanged.
  const QByteArray line = TerminalSafeText(ReaderErrorLine(message)).toUtf8() + '\n';
  std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
  std::fflush(stdout);
  // Used as an OnError handler, this answer tells the reader to carry on with the next property.
  return true;
}

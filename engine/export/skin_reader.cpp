/*
 * Expands a player skin's page template into HTML. Loading fills the variable list and the
 * template from the skin's XML; Init then settles each variable's stored value and empties the
 * page parts, so the parts, canvas and object stream must be set after it. SaveSkinToStream walks
 * the template once, asks GetVariable for every name it meets and turns to PagePart when a
 * declared variable is empty. GetVariable and CalculateVariable call each other for formulas
 * within formulas, sharing a depth count, an evaluation count and a list of open names that stop
 * cycles. That shared state changes even on a plain lookup, so one reader must not be used from
 * two threads at once.
 */
#include "engine/export/skin_reader.h"

#include "engine/format/project_text.h"
#include "engine/format/xml_helpers.h"
#include "engine/model/canvas.h"
#include "engine/model/object.h"
#include "platform/exception.h"
#include "platform/numeric.h"
#include "platform/resource_strings.h"
#include "platform/stream.h"
#include "platform/string_list.h"

#include <muParser.h>

#include <QRegularExpression>

#include <charconv>
#include <cmath>

namespace {

constexpr Qt::CaseSensitivity kNoCase = Qt::CaseInsensitive;

bool SameName(const QString& a, QStringView b) { return a.compare(b, kNoCase) == 0; }

bool IsNameEnd(QChar c) {
  return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// Reads the placeholder whose "<%" stands at `start`. Every character up to "%>" belongs to the name but a
// "%" not followed by ">", which is passed over. A name that runs into a blank, a tab, a line break or the
// end of the text makes no placeholder: the caller then copies the "<" and scans on from the character
// after it, so nothing behind it is lost. `next` is the index after "%>".
bool ReadPlaceholder(const QString& text, qsizetype start, QString& name, qsizetype& next) {
  // When the result is false, name may hold a partial name and next is left unset, so callers use
  // them only after true.
  name.clear();
  const qsizetype n = text.size();
  for (qsizetype i = start + 2; i < n; ++i) {
    const QChar c = text[i];
    if (c == QLatin1Char('%')) {
      // A lone "%" is dropped from the name: "<%A%B%>" reads as "AB". "<%%>" succeeds with an
      // empty name, which the callers test for themselves.
      if (i + 1 < n && text[i + 1] == QLatin1Char('>')) {
        next = i + 2;
        return true;
      }
      continue;
    }
    if (IsNameEnd(c)) return false;
    name += c;
  }
  return false;
}

// The length test keeps a "<" that ends the text from reading past it.
bool IsPlaceholderStart(const QString& text, qsizetype i) {
  return text[i] == QLatin1Char('<') && i + 1 < text.size() && text[i + 1] == QLatin1Char('%');
}

// The text of a variable's element as it is stored: text content in its escaped form, CDATA as it stands.
QString StoredContent(const pugi::xml_node& element) {
  // The parser has already decoded text nodes, so they are escaped again: "a &lt; b" arrives as "a
  // < b" and is held as "a &lt; b". TypedValue can then unescape a plain variable and return what
  // the skin meant. Child elements and comments add nothing.
  QString out;
  for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_pcdata)
      out += XmlEscape(QString::fromUtf8(c.value()));
    else if (c.type() == pugi::node_cdata)
      out += QString::fromUtf8(c.value());
  }
  return out;
}

// Two characters from the 1-based position `pos` read as hexadecimal, or def when they are none (or
// missing: a shorter text reads what it has).
int HexPair(const QString& text, qsizetype pos, int def) {
  // The view is clipped at the end of the text, so a position past it gives an empty part and def,
  // and a single remaining character is read as one digit.
  const QStringView part = QStringView(text).mid(pos - 1, 2);
  if (part.isEmpty()) return def;
  int value = 0;
  for (QChar ch : part) {
    const char16_t c = ch.unicode();
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return def;
    value = value * 16 + d;
  }
  return value;
}

// Passes each character alone with -1 as the default, a value no digit can give. An empty view
// counts as digits, so callers check the length first.
bool IsHexDigits(QStringView s) {
  for (QChar ch : s)
    if (HexPair(QString(ch), 1, -1) < 0) return false;
  return true;
}

// At most 15 significant digits in positional notation with "." and without trailing zeros; an integral
// value has no decimals.
QString NumberText(double value) {
  // Also catches negative zero, which would otherwise be written with a sign.
  if (value == 0) return QStringLiteral("0");
  char buf[64];
  // Fourteen decimals after the leading digit make 15 significant digits, which rounds away binary
  // noise: 0.1+0.2 gives digits that trim down to "0.3". to_chars ignores the locale, so the point
  // is always ".". The longest result fits the buffer easily.
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
  const std::string sci(buf, res.ptr);  // "-d.dddddddddddddde+XX"
  const bool negative = sci[0] == '-';
  const size_t e = sci.find('e');
  std::string digits;
  for (size_t i = negative ? 1 : 0; i < e; ++i)
    if (sci[i] != '.') digits += sci[i];
  const int exponent = std::stoi(sci.substr(e + 1));
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out;
  // The exponent places the point. 1234.5 has digits "12345" and exponent 3, so four digits stand
  // before the point. 1200 has digits "12" and is padded to "1200". 0.05 has digit "5" and
  // exponent -2, so one zero goes between "0." and the digit.
  if (exponent >= 0) {
    const size_t intLen = size_t(exponent) + 1;
    if (digits.size() <= intLen) {
      out = digits + std::string(intLen - digits.size(), '0');
    } else {
      out = digits.substr(0, intLen) + "." + digits.substr(intLen);
    }
  } else {
    out = "0." + std::string(size_t(-exponent - 1), '0') + digits;
  }
  if (negative) out.insert(out.begin(), '-');
  return QString::fromStdString(out);
}

// The expression evaluator's result as text, or an empty text when it refuses the formula or its value
// is no finite number.
QString Evaluate(const QString& formula) {
  // muParser reports a bad formula by throwing; catching everything here turns that into the empty
  // text that CalculateVariable takes as "no number". A division by zero yields an infinity and
  // ends the same way.
  try {
    mu::Parser parser;
    parser.SetExpr(formula.toStdString());
    const double value = parser.Eval();
    if (!std::isfinite(value)) return QString();
    return NumberText(value);
  } catch (...) {
    return QString();
  }
}

// Raises a counter for as long as the object lives, so the count is restored on every way out,
// exceptions included. The counter must outlive it.
struct TCounter {
  explicit TCounter(int& v) : V(v) { ++V; }
  ~TCounter() { --V; }
  int& V;
};

}  // namespace

TVEKSkinReader::TVEKSkinReader() = default;
TVEKSkinReader::~TVEKSkinReader() = default;

// Resets only what loading reads. The page parts and the list of refused variables are left to
// Init.
void TVEKSkinReader::Clear() {
  fSkinName.clear();
  fSkinDescription.clear();
  fTemplate.clear();
  fVariables.clear();
}

void TVEKSkinReader::LoadFromFile(const QString& AFileName) {
  TMemoryStream bytes;
  // Stands outside the try, so a failure to open keeps its own exception type and leaves an
  // earlier skin in place. Only XML errors are wrapped with the file name.
  bytes.LoadFromFile(AFileName);
  try {
    LoadFromBytes(bytes.Bytes());
  } catch (const EXmlError& e) {
    throw EXmlError(
        ZB_RESSTR("SkinReader", "The player skin \"%1\" cannot be read: %2").arg(AFileName, e.Message()));
  }
}

void TVEKSkinReader::LoadFromStream(TStream& AStream) { LoadFromBytes(AStream.ReadRemaining()); }

void TVEKSkinReader::LoadFromBytes(const QByteArray& ABytes) {
  // Cleared before parsing, so a document that fails to parse leaves an empty reader and not the
  // previous skin.
  Clear();
  pugi::xml_document doc;
  // The template keeps the skin file's own line ends.
  XmlParse(doc, ABytes, kXmlParseOptions & ~unsigned(pugi::parse_eol), TXmlLimits{256, 100000});
  const pugi::xml_node root = doc.document_element();
  fSkinName = XmlAttrText(root, "name");
  fSkinDescription = XmlAttrText(root, "description");
  if (const pugi::xml_node variables = XmlFindElement(root, "variables")) {
    for (const pugi::xml_node& e : XmlChildElements(variables)) {
      TVariable v;
      v.Name = XmlAttrText(e, "name");
      v.Type = XmlAttrText(e, "type");
      v.HasDefault = XmlHasAttribute(e, "default");
      v.Default = XmlAttrText(e, "default");
      v.Value = StoredContent(e);
      fVariables.push_back(std::move(v));
    }
  }
  if (const pugi::xml_node html = XmlFindElement(root, "htmlcode")) {
    // Only the first child node makes the template. Text after a comment or a second CDATA section
    // is not taken, and an element standing first leaves the template empty.
    const pugi::xml_node first = html.first_child();
    if (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata)
      fTemplate = QString::fromUtf8(first.value());
  }
}

void TVEKSkinReader::Init(const TStringList& AVariables) {
  // The canvas and the stream belong to the caller; they are only forgotten here, not freed.
  fCanvas = nullptr;
  fObjectStream = nullptr;
  fAudioControls = false;
  for (QString* part : {&fMetaTitle, &fMetaDescription, &fOpenGraphMetadata, &fFavIconRel, &fThumbsRel,
                        &fPreviewImageRel, &fCSS, &fBodyStyle, &fScriptTag, &fMurvelIni})
    part->clear();
  fRefused.clear();
  for (TVariable& v : fVariables) {
    v.Escaped = false;
    // The first line of a name in AVariables wins, and skin variables declared twice under one
    // name all receive it. An empty value counts as absent, so a document cannot blank out a
    // default.
    QString value;
    for (Integer i = 0; i < AVariables.Count(); ++i)
      if (SameName(AVariables.Names(i), v.Name)) {
        value = AVariables.ValueFromIndex(i);
        break;
      }
    // The page's own parts are the exporter's: a document's value would replace its start script, its
    // document type or its style. A typed value lands in CSS or markup as it stands.
    if (!value.isEmpty() && (IsPagePartName(v.Name) || !FitsType(v.Type, value))) {
      // A refused value is recorded and then cleared, so the code below falls back to the default
      // as if the document had not named the variable.
      fRefused.emplace_back(v.Name, IsPagePartName(v.Name) ? QString() : v.Type);
      value.clear();
    }
    if (!value.isEmpty()) {
      // A document's value is text wherever the skin puts it (an element, an attribute, a script's
      // string): escaped, and not unescaped again on the way out.
      v.Value = XmlEscape(value).replace(QLatin1Char('\''), QLatin1String("&#39;"));
      v.Escaped = true;
      continue;
    }
    value = v.Default;
    // With neither a document value nor a default, the content read from the variable's element
    // stays. Value is overwritten in the other cases, so only a new load brings that content back.
    if (value.isEmpty()) continue;
    // The parser decoded the default attribute. Plain values are escaped to match the stored form,
    // which TypedValue later unescapes; cdata and calc values are never unescaped, so escaping
    // them would put entities into the page or the formula.
    const bool raw = SameName(v.Type, u"cdata") || SameName(v.Type, u"calc");
    v.Value = raw ? value : XmlEscape(value);
  }
}

// Must name everything that PagePart and CanvasValue answer. A name added there but not here could
// be set by a document, and its value would be written in place of the page's own.
bool TVEKSkinReader::IsPagePartName(const QString& AName) {
  static const char16_t* const kNames[] = {u"TITLE",        u"DESCRIPTION",   u"OPENGRAPH",    u"FAVICON",
                                           u"THUMBSIMAGE",  u"PREVIEWIMAGE",  u"BODYCSS",      u"BODYSTYLE",
                                           u"MURVELSCRIPTS", u"MURVELINIT",   u"MURVEL",       u"DOCTYPE",
                                           u"MVLTHUMBS",    u"CANVASWIDTH",   u"CANVASHEIGHT", u"SLIDECOUNT",
                                           u"AUDIOCONTROLS"};
  for (const char16_t* name : kNames)
    if (SameName(AName, name)) return true;
  return false;
}

bool TVEKSkinReader::FitsType(const QString& AType, const QString& AValue) {
  // The patterns are built once and shared by later calls. A number may be "5", "-3", "5." or
  // ".5", but not "1e3". A size may go without a unit, so "12" and "12px" fit while "12 px" does
  // not. A calculated variable takes a number from the document, never a formula.
  static const QRegularExpression colour(QStringLiteral("^#([0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})$"));
  static const QRegularExpression number(QStringLiteral("^[-+]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$"));
  static const QRegularExpression size(
      QStringLiteral("^[-+]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)(px|pt|em|rem|%|vw|vh|vmin|vmax)?$"),
      QRegularExpression::CaseInsensitiveOption);
  if (SameName(AType, u"color")) return colour.match(AValue).hasMatch();
  if (SameName(AType, u"number") || SameName(AType, u"integer") || SameName(AType, u"int") ||
      SameName(AType, u"float") || SameName(AType, u"calc"))
    return number.match(AValue).hasMatch();
  if (SameName(AType, u"size")) return size.match(AValue).hasMatch();
  return true;
}

QString TVEKSkinReader::GetSkinName() const { return fSkinName; }
QString TVEKSkinReader::GetSkinDescription() const { return fSkinDescription; }
QString TVEKSkinReader::GetPlayerHTML() const { return fTemplate; }

bool TVEKSkinReader::CanvasValue(const QString& AName, QString& AValue) const {
  // Without a canvas even AUDIOCONTROLS is not answered, and GetVariable falls back to the stored
  // value.
  if (!fCanvas) return false;
  if (SameName(AName, u"CANVASWIDTH"))
    AValue = QString::number(Round(fCanvas->Width()));
  else if (SameName(AName, u"CANVASHEIGHT"))
    AValue = QString::number(Round(fCanvas->Height()));
  else if (SameName(AName, u"SLIDECOUNT"))
    AValue = QString::number(fCanvas->Frames().size());
  else if (SameName(AName, u"AUDIOCONTROLS"))
    AValue = fAudioControls ? QStringLiteral("1") : QStringLiteral("0");
  else
    return false;
  return true;
}

bool TVEKSkinReader::GetVariable(const QString& AName, QString& AValue) {
  AValue.clear();
  const TVariable* last = nullptr;
  // Runs through the whole list without stopping, so a later declaration overrides an earlier one.
  for (const TVariable& v : fVariables)
    if (SameName(v.Name, AName)) last = &v;
  if (!last) return false;
  // The canvas is asked first, so its numbers win over a default the skin gives for the same name.
  // A name the skin does not declare has already failed above, even if the canvas knows it.
  if (!CanvasValue(AName, AValue)) AValue = TypedValue(*last);
  return true;
}

QString TVEKSkinReader::TypedValue(const TVariable& AVariable) {
  // A document's value goes out still escaped. Colours and calculated values pass on, since they
  // need converting or evaluating, and FitsType has already limited them to digits, signs and "#".
  if (AVariable.Escaped && !SameName(AVariable.Type, u"color") && !SameName(AVariable.Type, u"calc"))
    return AVariable.Value;
  if (SameName(AVariable.Type, u"cdata")) return AVariable.Value;
  if (SameName(AVariable.Type, u"color")) return SkinColorValue(AVariable.Value);
  if (!SameName(AVariable.Type, u"calc")) return XmlUnescape(AVariable.Value);

  // Only values asked for directly by the template are cached. Within a formula the result may
  // depend on which variables are open and how much of the evaluation limit is used, so it would
  // not hold elsewhere.
  const bool cached = fExpanding && fCalcDepth == 0;
  if (cached)
    for (const auto& [name, value] : fCalcCache)
      if (SameName(name, AVariable.Name)) return value;
  // Inside a formula, a variable that is being evaluated or lies too deep gives nothing, so its
  // placeholder stays in the text.
  if (fCalcDepth > 0) {
    // An outermost request skips these limits because CalculateVariable restarts the count for it.
    // With five formulas open, a sixth gives an empty text.
    if (fCalcDepth >= kMaxCalcDepth || fCalcEvaluations >= kMaxCalcEvaluations) return QString();
    for (const QString& open : fEvaluating)
      if (SameName(open, AVariable.Name)) return QString();
  }
  fEvaluating.push_back(AVariable.Name);
  QString value;
  // The name must come off the list even when evaluation throws, or the variable would look open,
  // and so be empty, in later formulas.
  try {
    value = CalculateVariable(AVariable.Value);
  } catch (...) {
    fEvaluating.pop_back();
    throw;
  }
  fEvaluating.pop_back();
  if (cached) fCalcCache.emplace_back(AVariable.Name, value);
  return value;
}

QString TVEKSkinReader::CalculateVariable(const QString& AFormula) {
  // The count covers one outermost formula with everything nested in it, so it restarts only when
  // no formula is open.
  if (fCalcDepth == 0) fCalcEvaluations = 0;
  ++fCalcEvaluations;
  const TCounter depth(fCalcDepth);

  QString expanded;
  const qsizetype n = AFormula.size();
  qsizetype i = 0;
  while (i < n) {
    if (IsPlaceholderStart(AFormula, i)) {
      QString name, value;
      qsizetype next = 0;
      // If any condition fails, "<" is copied and the placeholder stays as text. The formula then
      // does not parse and is returned unevaluated: "<%X%>+1" with X undeclared comes back as it
      // is. A nested calculated variable is put in as its result, so A = "1+2" in "<%A%>*3" gives
      // "3*3" and then "9".
      if (ReadPlaceholder(AFormula, i, name, next) && !name.isEmpty() && GetVariable(name, value) &&
          !value.isEmpty() && expanded.size() + value.size() <= kMaxCalcText) {
        expanded += value;
        i = next;
        continue;
      }
    }
    expanded += AFormula[i];
    ++i;
  }
  const QString result = Evaluate(expanded);
  return (result.isEmpty() || result == expanded) ? expanded : result;
}

Integer TVEKSkinReader::GetPlayerControlsExtraHeight() const {
  // Works from the skin's defaults and not from the values Init sets, so loading is enough to call
  // it. An overlay default of 1 gives 0 wherever it is declared; otherwise the last height counts,
  // and one that is no integer counts as 0.
  Integer result = 0;
  for (const TVariable& v : fVariables) {
    if (SameName(v.Name, u"PLAYER_CONTROLS_OVERLAY") && StrToIntDef(v.Default, 0) == 1) return 0;
    if (SameName(v.Name, u"PLAYER_CONTROLS_HEIGHT")) result = StrToIntDef(v.Default, 0);
  }
  return result;
}

QString TVEKSkinReader::ThumbnailStripHtml() const {
  const QString crlf = QStringLiteral("\r\n");
  // Without a canvas the strip is still written, as an empty division.
  QString out = QStringLiteral("<div id=\"mvlthumbs\">") + crlf;
  if (fCanvas) {
    const auto& frames = fCanvas->Frames();
    for (qsizetype i = 0; i < frames.size(); ++i) {
      // The zero-based index serves the element id, the jump target and the tile offset alike:
      // frame 2 gets "mvlthumb2", "-200% 0" and goto(2,true).
      const QString index = QString::number(i);
      // A title may hold quotes and "<"; it stands in an attribute.
      out += QStringLiteral("<div id=\"mvlthumb") + index + QStringLiteral("\" title=\"") +
             XmlEscape(frames[i]->FrameTitle()) + QStringLiteral("\" style=\"background-position:") +
             QString::number(i * -100) + QStringLiteral("% 0\" onclick=\"murvel.stop();murvel.goto(") + index +
             QStringLiteral(",true)\">&nbsp;</div>") + crlf;
    }
  }
  out += QStringLiteral("</div>") + crlf;
  return out;
}

// The checks go from special to general. "#FF1020" has seven characters and is returned as it is;
// the opaque test below would cut it to "#1020". "#FF102030" loses its alpha and becomes
// "#102030". "#80FF0000" reads red 255, green 0, blue 0 and alpha 128, written as 128/255 to two
// decimals. Unreadable pairs count as 0 for a colour part and 255 for alpha.
QString TVEKSkinReader::SkinColorValue(const QString& AText) {
  if (AText.isEmpty() || AText == QLatin1String("#00000000")) return QStringLiteral("none");
  // "#RRGGBB" is how the system writes an opaque colour; read by alpha-first positions it would become
  // another colour.
  if (AText.size() == 7 && AText[0] == QLatin1Char('#') && IsHexDigits(QStringView(AText).mid(1))) return AText;
  if (AText.left(3).compare(QLatin1String("#FF"), kNoCase) == 0) return QLatin1Char('#') + AText.mid(3, 6);
  const int r = HexPair(AText, 4, 0);
  const int g = HexPair(AText, 6, 0);
  const int b = HexPair(AText, 8, 0);
  const int a = HexPair(AText, 2, 255);
  return QStringLiteral("rgba(%1,%2,%3,%4)")
      .arg(QString::number(r), QString::number(g), QString::number(b), FloatToFixedText(Single(a / 255.0), 2));
}

QString TVEKSkinReader::DoctypeText() {
  // The length in the mark is computed from this constant and padded to four digits (23 characters
  // give "0023"), so the two stay in step when the address changes.
  static const QString kAddress = QStringLiteral("https://www.vyrelo.com/");
  const QString crlf = QStringLiteral("\r\n");
  // The mark of the web: browsers read the address's length and the address.
  const QString savedFrom =
      QStringLiteral("<!-- saved from url=(%1)%2 -->").arg(kAddress.size(), 4, 10, QLatin1Char('0')).arg(kAddress);
  const QStringList banner = {
      QStringLiteral("<!--"),
      QStringLiteral("  __     __              _"),
      QStringLiteral("  \\ \\   / /   _ _ __ ___| | ___"),
      QStringLiteral("   \\ \\ / / | | | '__/ _ \\ |/ _ \\"),
      QStringLiteral("    \\ V /| |_| | | |  __/ | (_) |"),
      QStringLiteral("     \\_/  \\__, |_|  \\___|_|\\___/"),
      QStringLiteral("          |___/"),
      QString(),
      QStringLiteral("  Hello, reader of page sources. This page was made with Vyrelo, which turns"),
      QStringLiteral("  pictures into animated, interactive web pages: ") + kAddress,
      QStringLiteral("-->"),
  };
  return QStringLiteral("<!doctype html>") + crlf + savedFrom + crlf + banner.join(crlf);
}

bool TVEKSkinReader::PagePart(const QString& AName, QString& AOutput, TStream& AStream) {
  struct TPart {
    const char16_t* Name;
    const QString* Text;
  };
  // Holds pointers to the members, so each placeholder writes the text the member has at that
  // moment. An empty part still counts as handled.
  const TPart parts[] = {
      {u"TITLE", &fMetaTitle},      {u"DESCRIPTION", &fMetaDescription}, {u"OPENGRAPH", &fOpenGraphMetadata},
      {u"FAVICON", &fFavIconRel},   {u"THUMBSIMAGE", &fThumbsRel},       {u"PREVIEWIMAGE", &fPreviewImageRel},
      {u"BODYCSS", &fCSS},          {u"BODYSTYLE", &fBodyStyle},         {u"MURVELSCRIPTS", &fScriptTag},
      {u"MURVELINIT", &fMurvelIni},
  };
  for (const TPart& p : parts)
    if (SameName(AName, p.Name)) {
      AOutput += *p.Text;
      return true;
    }
  if (SameName(AName, u"DOCTYPE")) {
    AOutput += DoctypeText();
    return true;
  }
  if (SameName(AName, u"MVLTHUMBS")) {
    AOutput += ThumbnailStripHtml();
    return true;
  }
  if (SameName(AName, u"MURVEL")) {
    // The text gathered so far must reach the stream before the object markup, or the markup would
    // stand ahead of it in the page. Clearing the buffer keeps that text from being written a
    // second time by the caller.
    AStream.WriteBytes(AOutput.toUtf8());
    AOutput.clear();
    if (fObjectStream) AStream.CopyFrom(*fObjectStream, 0);
    return true;
  }
  return false;
}

void TVEKSkinReader::SaveSkinToStream(TStream& AStream) {
  // Turns on the cache of calculated values for this call only. The destructor switches it off and
  // empties it even when writing throws, so a later Init cannot meet stale values.
  struct TExpanding {
    explicit TExpanding(TVEKSkinReader& r) : R(r) {
      R.fExpanding = true;
      R.fCalcCache.clear();
    }
    ~TExpanding() {
      R.fExpanding = false;
      R.fCalcCache.clear();
    }
    TVEKSkinReader& R;
  } expanding(*this);

  const QString& t = fTemplate;
  const qsizetype n = t.size();
  QString out;
  out.reserve(n);
  qsizetype i = 0;
  while (i < n) {
    QString name;
    qsizetype next = 0;
    // Anything that is not a complete placeholder is copied one character at a time, so a real
    // placeholder just behind a broken one is still found.
    if (!IsPlaceholderStart(t, i) || !ReadPlaceholder(t, i, name, next)) {
      out += t[i];
      ++i;
      continue;
    }
    // A closing placeholder met here belongs to a block that was kept, as the search below jumps
    // past those of dropped blocks. It is removed from the output.
    if (name.startsWith(QLatin1String("/IF:"), kNoCase) || name.startsWith(QLatin1String("/IFNOT:"), kNoCase)) {
      i = next;
      continue;
    }
    const bool isIf = name.startsWith(QLatin1String("IF:"), kNoCase);
    if (isIf || name.startsWith(QLatin1String("IFNOT:"), kNoCase)) {
      QString value;
      // The prefix is cut off to get the variable's name: 3 characters for "IF:", 6 for "IFNOT:".
      // The two are not exact opposites: an undeclared variable, or a value such as "2" or an
      // empty one, drops both blocks.
      const bool declared = GetVariable(name.mid(isIf ? 3 : 6), value);
      if (declared && value == (isIf ? QLatin1String("1") : QLatin1String("0"))) {
        // Only the opening placeholder is skipped. The block's content runs through this same
        // loop, so its placeholders are expanded too.
        i = next;
        continue;
      }
      // Blocks do not nest: the first closing placeholder of the same name ends this one.
      const QString closing = QStringLiteral("<%/") + name + QStringLiteral("%>");
      const qsizetype end = t.indexOf(closing, next, kNoCase);
      // A dropped block without a closing placeholder takes the rest of the template with it; the
      // text gathered before it is still written below.
      if (end < 0) break;
      i = end + closing.size();
      continue;
    }
    QString value;
    if (!name.isEmpty() && GetVariable(name, value)) {
      // A page part is written only if the skin declares a variable of that name and its value is
      // empty; a default in the skin takes its place. Scanning goes on behind the placeholder in
      // the template, so placeholders inside an inserted value are not expanded.
      if (!value.isEmpty())
        out += value;
      else
        PagePart(name, out, AStream);
      i = next;
      continue;
    }
    // A name the skin does not declare stays in the page as it was written, including its marks.
    out += t[i];
    ++i;
  }
  // Writes what followed the last MURVEL placeholder, or the whole page when there was none.
  AStream.WriteBytes(out.toUtf8());
}

/*
 * Turns SVG attribute text into numbers, lengths, view boxes and transforms, and lengths back into
 * text or pixels. The parsers are built on ReadNumber, which advances a shared position past what
 * it accepts, and SkipSeparators, which moves that position over blanks and an optional comma;
 * preserveAspectRatio is instead split into words. Unreadable text does not raise an error: the
 * caller gets false, an undefined value, the identity or the default alignment. Only the
 * conversion to pixels throws. A parsed view box and aspect ratio meet in ViewBoxTransform, which
 * yields the mapping to the viewport.
 */
#include "platform/svg/svg_units.h"

#include "platform/svg/svg_error.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

#include <charconv>
#include <cmath>
#include <string>

namespace {

struct TUnitName {
  TSVGUnit Unit;
  const char* Text;
};

// Longest first where one name starts another ("grad" before "rad" is not needed: names are matched
// whole).
constexpr TUnitName kUnitNames[] = {
    {TSVGUnit::Px, "px"},     {TSVGUnit::Pt, "pt"},     {TSVGUnit::Pc, "pc"},   {TSVGUnit::Mm, "mm"},
    {TSVGUnit::Cm, "cm"},     {TSVGUnit::In, "in"},     {TSVGUnit::Percent, "%"}, {TSVGUnit::Em, "em"},
    {TSVGUnit::Ex, "ex"},     {TSVGUnit::Deg, "deg"},   {TSVGUnit::Grad, "grad"}, {TSVGUnit::Rad, "rad"},
    {TSVGUnit::Turn, "turn"}, {TSVGUnit::Vw, "vw"},     {TSVGUnit::Vh, "vh"},
};

constexpr double kDefaultFontSize = 12;

bool IsBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

QString Tr(const char* text) { return QCoreApplication::translate("SVG", text); }

}  // namespace

// ---- Number syntax ------------------------------------------------------------------------------------

namespace SVGSyntax {

// Copies the accepted characters into an ASCII buffer and converts that in one go. On failure
// neither pos nor value changes, so a caller may try something else at the same place.
bool ReadNumber(QStringView text, qsizetype& pos, double& value) {
  const qsizetype n = text.size();
  qsizetype i = pos;
  std::string buf;
  // A plus sign is skipped, not copied, because std::from_chars rejects a leading one.
  if (i < n && (text[i] == u'+' || text[i] == u'-')) {
    if (text[i] == u'-') buf += '-';
    ++i;
  }
  bool digits = false;
  // isDigit also accepts digits of other scripts, which the narrowing to char would garble; the
  // bound of 128 keeps them out.
  while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
    buf += char(text[i++].unicode());
    digits = true;
  }
  // The point is taken only with a digit behind it: ".5" reads as 0.5, while "5." reads as 5 and
  // leaves pos on the point.
  if (i < n && text[i] == u'.') {
    qsizetype j = i + 1;
    std::string frac = ".";
    while (j < n && text[j].unicode() >= '0' && text[j].unicode() <= '9') frac += char(text[j++].unicode());
    if (frac.size() > 1) {
      buf += frac;
      digits = true;
      i = j;
    }
  }
  if (!digits) return false;
  // An exponent only when digits follow: "1em" is a number with a unit, "1e2" a number.
  if (i < n && (text[i] == u'e' || text[i] == u'E')) {
    qsizetype j = i + 1;
    std::string ex = "e";
    if (j < n && (text[j] == u'+' || text[j] == u'-')) ex += char(text[j++].unicode());
    const qsizetype start = j;
    while (j < n && text[j].unicode() >= '0' && text[j].unicode() <= '9') ex += char(text[j++].unicode());
    // Without exponent digits, i stays before the "e", so "1em" leaves "em" for the unit lookup.
    if (j > start) {
      buf += ex;
      i = j;
    }
  }
  double v = 0;
  const auto res = std::from_chars(buf.data(), buf.data() + buf.size(), v);
  if (res.ec == std::errc::result_out_of_range) {
    // Underflow reads as 0; a magnitude beyond double is no number.
    if (buf.find("e-") == std::string::npos) return false;
    v = 0;
  } else if (res.ec != std::errc()) {
    return false;
  }
  if (!std::isfinite(v)) return false;
  value = v;
  pos = i;
  return true;
}

// At most one comma is consumed, so in "1,,2" the second comma stays and the next ReadNumber
// fails.
void SkipSeparators(QStringView text, qsizetype& pos, bool comma) {
  while (pos < text.size() && IsBlank(text[pos])) ++pos;
  if (comma && pos < text.size() && text[pos] == u',') {
    ++pos;
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
  }
}

bool ParseNumber(QStringView text, double& value) {
  qsizetype pos = 0;
  SkipSeparators(text, pos, false);
  double v = 0;
  if (!ReadNumber(text, pos, v)) return false;
  SkipSeparators(text, pos, false);
  if (pos != text.size()) return false;
  value = v;
  return true;
}

// Reads one name and argument list per round. An empty or blank text is a valid list: it gives the
// identity with ok set to true.
QTransform ParseTransform(QStringView text, bool* ok) {
  QTransform result;
  qsizetype pos = 0;
  const qsizetype n = text.size();
  // A failure also discards the items already read, so a list is applied whole or not at all.
  auto fail = [&]() {
    if (ok) *ok = false;
    return QTransform();
  };
  SkipSeparators(text, pos);
  while (pos < n) {
    const qsizetype nameStart = pos;
    while (pos < n && text[pos].isLetter()) ++pos;
    const QStringView name = text.mid(nameStart, pos - nameStart);
    SkipSeparators(text, pos, false);
    if (pos >= n || text[pos] != u'(') return fail();
    ++pos;
    double a[6];
    int count = 0;
    SkipSeparators(text, pos, false);
    while (pos < n && text[pos] != u')') {
      // The count is tested before the read, so a seventh number fails instead of being written
      // past the end of the array.
      if (count == 6 || !ReadNumber(text, pos, a[count])) return fail();
      ++count;
      SkipSeparators(text, pos);
    }
    if (pos >= n) return fail();
    ++pos;
    QTransform t;
    if (name == u"matrix" && count == 6) {
      t = QTransform(a[0], a[1], a[2], a[3], a[4], a[5]);
    } else if (name == u"translate" && (count == 1 || count == 2)) {
      t.translate(a[0], count == 2 ? a[1] : 0);
    } else if (name == u"scale" && (count == 1 || count == 2)) {
      t.scale(a[0], count == 2 ? a[1] : a[0]);
    } else if (name == u"rotate" && (count == 1 || count == 3)) {
      // QTransform's own calls put the newest step first, so a point is moved by minus the centre,
      // rotated, then moved back. With rotate(90 10 10), the point (10, 10) stays where it is.
      if (count == 3) t.translate(a[1], a[2]);
      t.rotate(a[0]);
      if (count == 3) t.translate(-a[1], -a[2]);
    } else if (name == u"skewX" && count == 1) {
      // The angle is in degrees, std::tan takes radians. skewX(45) has a tangent of 1 and takes
      // (0, 10) to (10, 10).
      t.shear(std::tan(a[0] * M_PI / 180), 0);
    } else if (name == u"skewY" && count == 1) {
      t.shear(0, std::tan(a[0] * M_PI / 180));
    } else {
      return fail();
    }
    // The item written first is applied last.
    result = t * result;
    SkipSeparators(text, pos);
  }
  if (ok) *ok = true;
  return result;
}

}  // namespace SVGSyntax

// ---- TSVGDimension ------------------------------------------------------------------------------------

double TSVGDimension::PixelsPerUnit(TSVGUnit unit) {
  switch (unit) {
    case TSVGUnit::Default:
    case TSVGUnit::Px: return 1;
    case TSVGUnit::Pt: return 96.0 / 72.0;
    case TSVGUnit::Pc: return 16;
    case TSVGUnit::Mm: return 96.0 / 25.4;
    case TSVGUnit::Cm: return 96.0 / 2.54;
    case TSVGUnit::In: return 96;
    case TSVGUnit::Em: return kDefaultFontSize;
    case TSVGUnit::Ex: return kDefaultFontSize / 2;
    default: return 0;
  }
}

QString TSVGDimension::UnitText(TSVGUnit unit) {
  for (const auto& u : kUnitNames)
    if (u.Unit == unit) return QString::fromLatin1(u.Text);
  // Default and Undefined have no entry in the table and end here, so a bare number is written
  // without a suffix.
  return QString();
}

bool TSVGDimension::IsAbsolute() const { return PixelsPerUnit(Unit) > 0; }

bool TSVGDimension::IsAngle() const {
  return Unit == TSVGUnit::Deg || Unit == TSVGUnit::Grad || Unit == TSVGUnit::Rad || Unit == TSVGUnit::Turn;
}

double TSVGDimension::ToPixels() const {
  if (!IsAbsolute())
    throw ESVGError(Tr("The length \"%1\" has no size in pixels of its own.").arg(ToString()));
  return Value * PixelsPerUnit(Unit);
}

double TSVGDimension::ToPixels(double percentReference, double viewportWidth, double viewportHeight) const {
  switch (Unit) {
    // The percentage is a share of the reference: 50% of 200 gives 100.
    case TSVGUnit::Percent: return Value * percentReference / 100;
    case TSVGUnit::Vw: return Value * viewportWidth / 100;
    case TSVGUnit::Vh: return Value * viewportHeight / 100;
    // Absolute units ignore the viewport; angles and undefined dimensions throw in the overload
    // called here.
    default: return ToPixels();
  }
}

QString TSVGDimension::ToString() const {
  if (!IsDefined()) return QString();
  // Fifteen significant digits keep binary rounding noise out of the text: 0.1 is written as
  // "0.1".
  return QString::number(Value, 'g', 15) + UnitText(Unit);
}

TSVGDimension TSVGDimension::Parse(QStringView text) {
  qsizetype pos = 0;
  SVGSyntax::SkipSeparators(text, pos, false);
  double v = 0;
  if (!SVGSyntax::ReadNumber(text, pos, v)) return {};
  qsizetype end = text.size();
  while (end > pos && IsBlank(text[end - 1])) --end;
  // Blanks are trimmed only at the end, so "12mm " is read but "12 mm" leaves " mm", which matches
  // no name and gives an undefined dimension.
  const QStringView unit = text.mid(pos, end - pos);
  if (unit.isEmpty()) return {v, TSVGUnit::Default};
  for (const auto& u : kUnitNames)
    if (unit.compare(QLatin1String(u.Text), Qt::CaseInsensitive) == 0) return {v, u.Unit};
  return {};
}

// ---- TSVGViewBox, TSVGAspectRatio ---------------------------------------------------------------------

TSVGViewBox TSVGViewBox::Parse(QStringView text) {
  double v[4];
  qsizetype pos = 0;
  SVGSyntax::SkipSeparators(text, pos, false);
  for (int i = 0; i < 4; ++i) {
    if (!SVGSyntax::ReadNumber(text, pos, v[i])) return {};
    SVGSyntax::SkipSeparators(text, pos);
  }
  // A zero width or height passes as defined; ViewBoxTransform deals with it by not scaling.
  if (pos != text.size() || v[2] < 0 || v[3] < 0) return {};
  return {v[0], v[1], v[2], v[3], true};
}

TSVGAspectRatio TSVGAspectRatio::Parse(QStringView text) {
  TSVGAspectRatio r;
  const QStringList words = text.toString().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  int i = 0;
  // A leading "defer" is skipped and has no effect on the result.
  if (i < words.size() && words[i] == u"defer") ++i;
  if (i >= words.size()) return r;
  const QString& align = words[i++];
  if (align == u"none") {
    r.None = true;
  } else if (align.size() == 8 && align[0] == u'x' && align[4] == u'Y') {
    auto axis = [](QStringView s, uint8_t& out) {
      if (s == u"Min") out = 0;
      else if (s == u"Mid") out = 1;
      else if (s == u"Max") out = 2;
      else return false;
      return true;
    };
    // Both axes are read into a separate value, so a bad second half, as in "xMinYFoo", returns
    // the untouched default rather than half an alignment.
    TSVGAspectRatio t;
    if (!axis(QStringView(align).mid(1, 3), t.AlignX) || !axis(QStringView(align).mid(5, 3), t.AlignY)) return r;
    r = t;
  } else {
    return r;
  }
  if (i < words.size() && words[i] == u"slice") r.Slice = true;
  return r;
}

QTransform TSVGAspectRatio::ViewBoxTransform(const TSVGViewBox& box, const QRectF& viewport) const {
  // A missing or empty box leaves no scale to compute and would divide by zero, so the content is
  // only moved to the viewport's corner.
  if (!box.Defined || box.Width <= 0 || box.Height <= 0) return QTransform::fromTranslate(viewport.x(), viewport.y());
  double sx = viewport.width() / box.Width;
  double sy = viewport.height() / box.Height;
  double tx = viewport.x() - box.X * sx;
  double ty = viewport.y() - box.Y * sy;
  if (!None) {
    // Meet takes the smaller scale so that the whole box fits, slice the larger so that the
    // viewport is covered. A 100 by 50 box in a 200 by 200 viewport has scales 2 and 4.
    const double s = Slice ? std::max(sx, sy) : std::min(sx, sy);
    sx = sy = s;
    // The alignment times half the leftover space gives the shift. With the mid alignment in that
    // example, meet leaves 100 vertically and shifts by 50; slice overflows by 200 horizontally
    // and shifts by -100.
    tx = viewport.x() - box.X * s + AlignX * (viewport.width() - box.Width * s) / 2;
    ty = viewport.y() - box.Y * s + AlignY * (viewport.height() - box.Height * s) / 2;
  }
  return QTransform(sx, 0, 0, sy, tx, ty);
}

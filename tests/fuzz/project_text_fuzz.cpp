// Any text through the readers of the project's text forms: none raises, each gives a value its writer
// can write, and the written form reads back to that value (to the writer's precision).
#include "engine/format/project_text.h"
#include "engine/model/text_forms.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

[[noreturn]] void Fault(const char* what, const QString& text) {
  std::fprintf(stderr, "%s\n%s\n", what, text.toUtf8().constData());
  std::abort();
}

bool IsFloat(Single v) { return std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max(); }

// Four decimals after rounding to six significant digits.
bool Near(Single written, Single read) {
  return std::fabs(double(written) - double(read)) <= 1e-4 + 1e-5 * std::fabs(double(written));
}

void CheckPoint(const TPointF& p, const QString& text) {
  if (!IsFloat(p.X) || !IsFloat(p.Y)) Fault("a point reads as no float", text);
  const QString written = PointToText(p);
  const TPointF back = ParsePointText(written);
  if (!Near(p.X, back.X) || !Near(p.Y, back.Y)) Fault("a written point reads back otherwise", written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

  // Colours: whatever reads is written in the project form and reads back exactly.
  const TAlphaColor color = HexToAlphaColor(text);
  if (HexToAlphaColor(AlphaColorToHexWithAlpha(color)) != color) Fault("a colour does not read back", text);
  if (HexToAlphaColor(AlphaColorToHex(color, true)) != color) Fault("a colour does not read back", text);

  // Numbers: the default or a float.
  const Single def = 12345.5f;
  const Single loose = StrToFloatLoose(text, def);
  if (!IsFloat(loose)) Fault("StrToFloatLoose gives no float", text);
  if (loose != def) {
    const QString fixed = FloatToFixedText(loose);
    if (!Near(loose, StrToFloatLoose(fixed, def))) Fault("a fixed number reads back otherwise", fixed);
    const QString trimmed = FormatFloatTrimmed(loose, 4);
    if (!Near(loose, StrToFloatLoose(trimmed, def))) Fault("a trimmed number reads back otherwise", trimmed);
    (void)FloatToText(loose, 2, QLatin1Char(','));
  }
  (void)ParseFloatText(text, 0);
  (void)ParseBoolText(text, false);

  // Lists, points and rectangles.
  const QStringList items = SplitValueList(text);
  for (const QString& item : items)
    if (item.size() > text.size()) Fault("a list item is longer than the list", text);
  for (Single v : ParseFloatList(text))
    if (!IsFloat(v)) Fault("a list number is no float", text);
  CheckPoint(ParsePointText(text), text);
  const std::vector<TPointF> points = ParsePointList(text);
  for (const TPointF& p : points) CheckPoint(p, text);
  const std::vector<TPointF> back = ParsePointList(PointListToText(points));
  if (back.size() != points.size()) Fault("a written point list reads to another count", PointListToText(points));

  const TRectF r = ParseRectText(text);
  const TRectF rb = ParseRectText(RectToText(r));
  if (!Near(r.Left, rb.Left) || !Near(r.Top, rb.Top) || !Near(r.Right, rb.Right) || !Near(r.Bottom, rb.Bottom))
    Fault("a written rectangle reads back otherwise", RectToText(r));
  const TRect ri = ParseRectTextInt(text);
  if (ParseRectTextInt(RectToText(ri)) != ri) Fault("a written integer rectangle reads back otherwise", text);

  // Names: an ordinal of the group, and a found name is the stored one.
  for (int g = 0; g <= int(TFormatNameGroup::XmlEntities); ++g) {
    const auto group = TFormatNameGroup(g);
    const Integer i = NameToIndex(text, group);
    if (i < 0 || i >= FormatNameRange(group).Count) Fault("NameToIndex gives no ordinal of the group", text);
    if (i > 0 && QString::compare(FormatName(group, i), text, Qt::CaseInsensitive) != 0)
      Fault("NameToIndex finds another name", text);
  }

  // Escaping leaves no special character but the ampersands of its entities.
  const QString escaped = XmlEscape(text);
  for (QChar c : escaped)
    if (c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('"') || c == QLatin1Char('\''))
      Fault("XmlEscape leaves a special character", text);

  (void)ResolveRelativePath(QStringLiteral("/base/project.vek"), text);
  (void)QuoteFontFamilies(text);
  (void)FirstFontName(text);
  (void)CssFontFamily(text);
  return 0;
}

// Fonts of computed styles, with the vertical metrics browsers use, made once per distinct key.

#include "platform/html/html_box.h"

#include <QFontMetricsF>
#include <QRawFont>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

QStringList FontFamilies(const QString& cssList) {
  QStringList out;
  for (const QString& part : CssSplitTopLevel(cssList, QLatin1Char(','))) {
    QString f = part.trimmed();
    if (f.size() >= 2 && (f.front() == QLatin1Char('"') || f.front() == QLatin1Char('\'')) && f.back() == f.front())
      f = f.mid(1, f.size() - 2).trimmed();
    if (!f.isEmpty()) out << f;
  }
  return out;
}

int16_t Int16At(const QByteArray& t, int off) {
  if (t.size() < off + 2) return 0;
  return qFromBigEndian<int16_t>(t.constData() + off);
}

struct TFontKey {
  QString Family;
  Single Size;
  int Weight;
  bool Italic, SmallCaps;
  Single Letter, Word;
  TTextTransform Transform;
  bool operator==(const TFontKey& o) const {
    return Size == o.Size && Weight == o.Weight && Italic == o.Italic && SmallCaps == o.SmallCaps && Letter == o.Letter &&
           Word == o.Word && Transform == o.Transform && Family == o.Family;
  }
};

struct TFontKeyHash {
  size_t operator()(const TFontKey& k) const {
    size_t h = qHash(k.Family);
    auto mix = [&](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(std::hash<float>()(k.Size));
    mix(size_t(k.Weight) * 4 + size_t(k.Italic) * 2 + size_t(k.SmallCaps));
    mix(std::hash<float>()(k.Letter));
    mix(std::hash<float>()(k.Word) + size_t(k.Transform));
    return h;
  }
};

THtFont MakeFont(const TFontKey& k) {
  THtFont r;
  QFont& f = r.Font;
  const QStringList families = FontFamilies(k.Family);
  if (!families.isEmpty()) f.setFamilies(families);
  for (const QString& fam : families) {
    const QString l = fam.toLower();
    if (l == QLatin1String("sans-serif")) f.setStyleHint(QFont::SansSerif);
    else if (l == QLatin1String("serif")) f.setStyleHint(QFont::Serif);
    else if (l == QLatin1String("monospace")) f.setStyleHint(QFont::Monospace);
    else continue;
    break;
  }
  // Unhinted outlines: advances keep their fractions, as the browser's do.
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setPointSizeF(std::max<Single>(0.75f, k.Size) * 0.75);
  f.setWeight(QFont::Weight(std::clamp(k.Weight, 1, 1000)));
  f.setItalic(k.Italic);
  f.setKerning(true);
  if (k.Letter != 0) f.setLetterSpacing(QFont::AbsoluteSpacing, k.Letter);
  if (k.Word != 0) f.setWordSpacing(k.Word);
  if (k.SmallCaps) f.setCapitalization(QFont::SmallCaps);
  else if (k.Transform == TTextTransform::ttUppercase) f.setCapitalization(QFont::AllUppercase);
  else if (k.Transform == TTextTransform::ttLowercase) f.setCapitalization(QFont::AllLowercase);
  else if (k.Transform == TTextTransform::ttCapitalize) f.setCapitalization(QFont::Capitalize);
  // Vertical metrics as browsers take them: the font's own ascent, descent and gap, each rounded.
  const QRawFont raw = QRawFont::fromFont(f);
  const QByteArray head = raw.fontTable("head"), hhea = raw.fontTable("hhea"), os2 = raw.fontTable("OS/2");
  const int upem = head.size() >= 20 ? qFromBigEndian<uint16_t>(head.constData() + 18) : 0;
  const QFontMetricsF fm(f);
  const Single px = std::max<Single>(0.75f, k.Size);
  if (upem > 0 && hhea.size() >= 10) {
    double asc = Int16At(hhea, 4), desc = -Int16At(hhea, 6), gap = Int16At(hhea, 8);
    const bool typo = os2.size() >= 74 && (qFromBigEndian<uint16_t>(os2.constData() + 62) & (1 << 7));
    if (typo) {
      asc = Int16At(os2, 68);
      desc = -Int16At(os2, 70);
      gap = Int16At(os2, 72);
    }
    r.Ascent = Single(std::nearbyint(asc * px / upem));
    r.Descent = Single(std::nearbyint(desc * px / upem));
    r.LineGap = Single(std::max(0.0, std::nearbyint(gap * px / upem)));
    r.XHeight = os2.size() >= 90 && Int16At(os2, 86) > 0 ? Single(Int16At(os2, 86) * px / upem) : Single(fm.xHeight());
  } else {
    r.Ascent = Single(std::nearbyint(fm.ascent()));
    r.Descent = Single(std::nearbyint(fm.descent()));
    r.LineGap = Single(std::nearbyint(fm.leading()));
    r.XHeight = Single(fm.xHeight());
  }
  r.UnderlinePos = Single(fm.underlinePos());
  r.LineWidth = Single(std::max(1.0, std::nearbyint(fm.lineWidth())));
  r.StrikePos = Single(fm.strikeOutPos());
  r.Format.setFont(f, QTextCharFormat::FontPropertiesAll);
  r.SpaceAdvance = Single(fm.horizontalAdvance(QLatin1Char(' ')));
  return r;
}

}  // namespace

const THtFont& HtFontFor(const TBaseElementStyle& s) {
  // Fonts are kept by their key: a style seen again costs a lookup, not a family split and a font match.
  static thread_local std::unordered_map<TFontKey, THtFont, TFontKeyHash> cache;
  TFontKey key{s.FontFamily(), s.FontSize(), s.FontWeight(), bool(s.TextStyle() & THtTextStyle::Italic), s.SmallCaps(),
               s.LetterSpacing(), s.WordSpacing(), s.TextTransform()};
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  // Entries are never dropped: flows hold on to them. A document that asks for thousands of fonts gets
  // whole-pixel sizes without spacing, and past that the first font made.
  if (cache.size() >= 4096) {
    key.Size = std::nearbyint(key.Size);
    key.Letter = key.Word = 0;
    it = cache.find(key);
    if (it != cache.end()) return it->second;
    if (cache.size() >= 8192) return cache.begin()->second;
  }
  return cache.emplace(key, MakeFont(key)).first->second;
}

Single HtLineHeight(const TBaseElementStyle& s) { return HtLineHeight(s, HtFontFor(s)); }

Single HtLineHeight(const TBaseElementStyle& s, const THtFont& font) {
  if (s.LineHeight() < 0) return font.NormalLineHeight();
  // A number times the font size is truncated to whole pixels, a length to the layout's 1/64.
  if (s.LineHeightIsFactor()) return std::floor(s.LineHeight() * s.FontSize());
  return std::floor(s.LineHeight() * 64) / 64;
}

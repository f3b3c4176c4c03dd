/*
 * Fills the document settings and the colour scheme with their defaults and turns a scheme's
 * fonts, sizes and colours into extra CSS rules. Unset values are marked by an empty font, a
 * negative size or weight, or ColorNotSet, and the CSS side leaves out the property line for each
 * of them. SetDefaultColorScheme sets exactly these marks, so a default scheme adds no CSS at all.
 */
#include "engine/model/canvas_config.h"

#include "engine/model/document_texts.h"
#include "engine/model/text_forms.h"

#include "platform/resource_strings.h"

namespace {

const QString kCRLF = QStringLiteral("\r\n");

// Ask this before ColorText, whose mask would turn the mark for "no colour" into an ordinary
// colour value.
bool ColorIsSet(Int64 c) { return c != TVEKCanvasColorScheme::ColorNotSet; }

// Keeps the low 32 bits of the wider field, which hold the colour itself once ColorNotSet is ruled
// out.
QString ColorText(Int64 c) { return AlphaColorToHex(TAlphaColor(uint64_t(c) & 0xFFFFFFFFu), false); }

// The property lines of one rule; each line ends with CRLF.
QString RuleLines(const QString& font, Integer size, Integer weight, const QString& colorText, bool uppercase) {
  // Size 14 and weight 1 with the rest unset give two lines, "font-size: 14px;" and "font-weight:
  // bold;", each indented by two blanks.
  QString s;
  if (!font.isEmpty()) s += QStringLiteral("  font-family: %1;").arg(QuoteFontFamilies(font)) + kCRLF;
  // Zero counts as a set size and is written; only negative values are skipped.
  if (size >= 0) s += QStringLiteral("  font-size: %1px;").arg(size) + kCRLF;
  // Weight has three states: negative writes nothing, 1 writes bold, and 0 or any other positive
  // number writes normal.
  if (weight >= 0)
    s += QStringLiteral("  font-weight: %1;").arg(weight == 1 ? QStringLiteral("bold") : QStringLiteral("normal")) +
         kCRLF;
  if (!colorText.isEmpty()) s += QStringLiteral("  color: %1;").arg(colorText) + kCRLF;
  if (uppercase) s += QStringLiteral("  text-transform: uppercase;") + kCRLF;
  return s;
}

}  // namespace

TVEKCanvasConfig::TVEKCanvasConfig() = default;

QString DefaultMetaTitle() { return ZB_RESSTR("VEKObjects", "Presentation title"); }

QString DefaultMetaDescription() {
  return ZB_RESSTR("VEKObjects", "A short description of this file. When you share it on social media sites, this text will describe the link.");
}

// Language, PageScale and PDFSlidesPerPage are not touched, so they survive TVEKCanvas::Clear,
// which comes through here. The two default texts are fetched anew at each call.
void InitConfigDefaults(TVEKCanvasConfig& c) {
  c.MetaTitle = DefaultMetaTitle();
  c.MetaDescription = DefaultMetaDescription();
  c.MetaURL.clear();
  c.MetaImage.clear();
  c.MetaPublisher.clear();
  c.MetaTwitterName.clear();
  c.CustomHeaderTags.Clear();
  c.PlayerVariables.Clear();
  c.StartWith = TVEKCanvasConfig::TStartFrameType::FirstFrame;
  c.Loop = true;
  c.EnableKeys = true;
  c.PushHistory = true;
  c.BackButtonUseHistory = false;
  c.MaskViewport = true;
  c.ExportShadows = false;
  c.AutosizeOnSave = false;
  c.MaskViewportColor = 0x00000000;
  c.DefaultAudioLevel = 100;
  c.DefaultGotoTime = 1.0f;
  c.DefaultStayTime = 4.0f;
  c.AutoPlayAfter = 0.0f;
  c.MaxImageSize = 2.0f;
  c.JPEGQuality = 95;
  c.LastOutputFormat = 0;
  c.HtmlSkinFile = QStringLiteral("default.xml");
  c.HtmlOutputFile.clear();
  c.PDFOutputFile.clear();
  c.ImagesOutputFile.clear();
  c.GIFOutputFile.clear();
  c.QuilletOutputFile.clear();
}

TVEKCanvasColorScheme::TVEKCanvasColorScheme() = default;

// Every rule starts with a line break and ends at its brace without one, so the result can follow
// a text that lacks a final line end. It is empty when nothing is set.
QString TVEKCanvasColorScheme::AddOnCSS() const {
  const bool bodySet = !BodyFont.isEmpty() || BodySize >= 0 || ColorIsSet(BodyColor) || BodyWeight >= 0 ||
                       BodyUppercase;
  const bool headingSet = !HeadingFont.isEmpty() || HeadingSize >= 0 || ColorIsSet(HeadingColor) ||
                          HeadingWeight >= 0 || HeadingUppercase;
  QString s;
  if (bodySet) {
    s += kCRLF + QStringLiteral("body {") + kCRLF;
    s += RuleLines(BodyFont, BodySize, BodyWeight, ColorIsSet(BodyColor) ? ColorText(BodyColor) : QString(),
                   BodyUppercase);
    s += QStringLiteral("}");
  }
  // The heading rule is also written when only the body has values. With BodySize 14 alone, the
  // body rule gets the size line and the heading rule comes out with no lines in it.
  if (bodySet || headingSet) {
    // Headings fall back to black when only the body has a colour, so they do not take the body's.
    QString headingColor;
    // The heading's own colour wins. With neither colour set the text stays empty, and RuleLines
    // then writes no colour line.
    if (ColorIsSet(HeadingColor))
      headingColor = ColorText(HeadingColor);
    else if (ColorIsSet(BodyColor))
      headingColor = QStringLiteral("#000000");
    s += kCRLF + QStringLiteral("h1,h2,h3 {") + kCRLF;
    s += RuleLines(HeadingFont, HeadingSize, HeadingWeight, headingColor, HeadingUppercase);
    s += QStringLiteral("}");
  }
  return s;
}

// Works on the scheme in place, so pointers to it stay valid when a canvas is cleared.
void SetDefaultColorScheme(TVEKCanvasColorScheme& Scheme) {
  Scheme.BackgroundColor = 0xFFFFFFFF;
  Scheme.BodyFont.clear();
  Scheme.HeadingFont.clear();
  Scheme.BodySize = -1;
  Scheme.HeadingSize = -1;
  Scheme.BodyColor = TVEKCanvasColorScheme::ColorNotSet;
  Scheme.HeadingColor = TVEKCanvasColorScheme::ColorNotSet;
  Scheme.BodyWeight = -1;
  Scheme.HeadingWeight = -1;
  Scheme.BodyUppercase = false;
  Scheme.HeadingUppercase = false;

  // Sets the stroke only; the fill is assigned separately for the kinds that get one here.
  auto setStroke = [](TVEKCanvasStyleset& s, TBrushKind kind, Single thickness, TAlphaColor color) {
    s.Kind = kind;
    s.Thickness = thickness;
    s.Color = color;
  };
  // GetStyleset must be bound by reference: a copy would take the values and leave the scheme
  // unchanged.
  TVEKCanvasStyleset& shape = Scheme.GetStyleset(TStylesetKind::Shape);
  shape.FillColor = 0xFFFFFFFF;
  setStroke(shape, TBrushKind::Solid, 1.0f, 0xFF000000);
  TVEKCanvasStyleset& callout = Scheme.GetStyleset(TStylesetKind::Callout);
  callout.FillColor = 0xFFFFFFFF;
  setStroke(callout, TBrushKind::Solid, 1.0f, 0xFF000000);
  TVEKCanvasStyleset& spotlight = Scheme.GetStyleset(TStylesetKind::Spotlight);
  spotlight.FillColor = 0x80000000;
  // Kind None is stored together with a thickness and a colour, so these are already there if only
  // the kind is changed later.
  setStroke(spotlight, TBrushKind::None, 1.0f, 0xFFFF0000);
  setStroke(Scheme.GetStyleset(TStylesetKind::Line), TBrushKind::Solid, 2.0f, 0xFF1E83FF);
  // Text and pictures get only their kind here; their thickness and colours are not assigned.
  Scheme.GetStyleset(TStylesetKind::Text).Kind = TBrushKind::None;
  Scheme.GetStyleset(TStylesetKind::Picture).Kind = TBrushKind::None;
}

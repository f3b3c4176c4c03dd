#pragma once

// The document-wide settings of a canvas and its colour scheme: what export and playing need, and the
// default look (stylesets, body and heading text) that objects following the scheme take.

#include "platform/brush.h"
#include "platform/geometry.h"
#include "platform/string_list.h"
#include "platform/types.h"

#include <QList>
#include <QString>

#include <array>

// Settings of one document. Plain public fields; the project document stores them.
class TVEKCanvasConfig {
 public:
  enum class TStartFrameType : uint8_t { FirstFrame, CanvasView, AllObjects };

  // Everything zero, false or empty but PageScale and PDFSlidesPerPage; the canvas applies the defaults
  // (InitConfigDefaults).
  TVEKCanvasConfig();
  TVEKCanvasConfig(const TVEKCanvasConfig&) = delete;
  TVEKCanvasConfig& operator=(const TVEKCanvasConfig&) = delete;

  QString Language;
  QString MetaTitle;
  QString MetaDescription;
  QString MetaURL;
  QString MetaImage;
  QString MetaPublisher;
  QString MetaTwitterName;
  TStringList CustomHeaderTags;
  // name=value lines handed to the player skin.
  TStringList PlayerVariables;
  TStartFrameType StartWith = TStartFrameType::FirstFrame;
  bool Loop = false;
  bool EnableKeys = false;
  bool PushHistory = false;
  bool BackButtonUseHistory = false;
  bool MaskViewport = false;
  bool ExportShadows = false;
  bool AutosizeOnSave = false;
  TAlphaColor MaskViewportColor = 0;
  Integer DefaultAudioLevel = 0;
  Single DefaultGotoTime = 0;
  Single DefaultStayTime = 0;
  Single AutoPlayAfter = 0;
  // Exported pictures are limited to this multiple of their displayed size; 0 or less: no limit.
  Single MaxImageSize = 0;
  Integer JPEGQuality = 0;
  Integer PageScale = 100;
  TPoint PDFSlidesPerPage{1, 1};
  Integer LastOutputFormat = 0;
  QString HtmlSkinFile;
  QString HtmlOutputFile;
  QString PDFOutputFile;
  QString ImagesOutputFile;
  QString GIFOutputFile;
  QString QuilletOutputFile;
};

// The defaults of a new or cleared document: every field but Language, PageScale and PDFSlidesPerPage.
// The two meta texts are resource strings, so a translated program gets translated defaults.
void InitConfigDefaults(TVEKCanvasConfig& Config);

// The stylesets of a colour scheme, in their stored order: the shape styleset serves every class that
// has none of its own.
enum class TStylesetKind : uint8_t { Shape, Line, Text, Picture, Callout, Spotlight };

// Default look of one group of object classes.
class TVEKCanvasStyleset {
 public:
  TAlphaColor FillColor = 0xFFFFFFFF;
  TBrushKind Kind = TBrushKind::None;
  TAlphaColor Color = 0x00000000;
  Single Thickness = 0;
  TStrokeDash Dash = TStrokeDash::Solid;
};

class TVEKCanvasColorScheme {
 public:
  // Styleset indexes (the ordinals of TStylesetKind).
  static constexpr int ShapeStyleset = int(TStylesetKind::Shape);
  static constexpr int LineStyleset = int(TStylesetKind::Line);
  static constexpr int TextStyleset = int(TStylesetKind::Text);
  static constexpr int PictureStyleset = int(TStylesetKind::Picture);
  static constexpr int CalloutStyleset = int(TStylesetKind::Callout);
  static constexpr int SpotlightStyleset = int(TStylesetKind::Spotlight);
  // The value of BodyColor and HeadingColor that means "not set"; every 32-bit colour is a set value.
  static constexpr Int64 ColorNotSet = -1;

  // All text values not set, BackgroundColor white, stylesets at their creation values.
  TVEKCanvasColorScheme();
  TVEKCanvasColorScheme(const TVEKCanvasColorScheme&) = delete;
  TVEKCanvasColorScheme& operator=(const TVEKCanvasColorScheme&) = delete;

  // The styleset of a kind; an object names its kind (TVEKObject::StylesetKind).
  TVEKCanvasStyleset& GetStyleset(TStylesetKind Kind) { return Stylesets[size_t(Kind)]; }
  const TVEKCanvasStyleset& GetStyleset(TStylesetKind Kind) const { return Stylesets[size_t(Kind)]; }

  // CSS rules for body text and headings, CRLF line ends; empty when the scheme sets no text value,
  // otherwise beginning with CRLF and ending with "}".
  QString AddOnCSS() const;

  std::array<TVEKCanvasStyleset, 6> Stylesets;
  QString Name;
  TAlphaColor BackgroundColor = 0xFFFFFFFF;
  QString BodyFont;
  QString HeadingFont;
  // Sizes and weights: any negative value is "not set". Weight 1 is bold, any other value normal.
  Integer BodySize = -1;
  Integer HeadingSize = -1;
  // A TAlphaColor in the low 32 bits, or ColorNotSet.
  Int64 BodyColor = ColorNotSet;
  Int64 HeadingColor = ColorNotSet;
  Integer BodyWeight = -1;
  Integer HeadingWeight = -1;
  bool BodyUppercase = false;
  bool HeadingUppercase = false;
  QList<TAlphaColor> BackgroundCustomColors;
};

// The look of a new or cleared document. Sets the text values to "not set" and the stroke (and some fill)
// values of the stylesets; dashes, the other stylesets' fields, Name and the custom colours stay.
void SetDefaultColorScheme(TVEKCanvasColorScheme& Scheme);

/*
 * Carries a canvas's settings, colour scheme, background, frame list and the placement of copied
 * objects between the model and XML. The writers append attributes and elements to a node the
 * caller supplies; the readers look the same names up again and mostly put a default where one is
 * missing. One table, kConfigFields, drives both directions of the config element, so a row added
 * there is written and read at once. The document version matters only to the colour scheme.
 * Frames are matched by name to objects already on the canvas, so the objects must be in place
 * before the frame list is read.
 */
#include "engine/format/project_document.h"

#include "engine/format/project_text.h"
#include "engine/format/xml_helpers.h"
#include "engine/model/canvas.h"
#include "engine/model/canvas_config.h"
#include "engine/model/frame.h"
#include "engine/model/object.h"
#include "engine/model/text_forms.h"
#include "platform/numeric.h"
#include "platform/stream.h"
#include "platform/string_list.h"

#include <algorithm>
#include <optional>
#include <variant>

namespace {

using TBackgroundMode = TVEKCanvas::TBackgroundMode;
using TBackgroundAudioPlay = TVEKCanvas::TBackgroundAudioPlay;

QString Text(const pugi::xml_node& e, const char* name) { return XmlAttrText(e, name); }

QString ColorText(TAlphaColor color) { return AlphaColorToHexWithAlpha(color); }

// ---- config

// "X,Y": whole numbers; a part that is none gives 1.
TPoint ReadSlidesPerPage(const QString& text) {
  const qsizetype comma = text.indexOf(QLatin1Char(','));
  const auto part = [](const QString& s) {
    const QString t = s.trimmed();
    // Letting only digits through turns signs and inner spaces away: "-2" gives 1. In "2,3,4" the
    // second part is "3,4", whose comma makes it 1 as well.
    for (QChar c : t)
      if (c < QLatin1Char('0') || c > QLatin1Char('9')) return 1;
    Integer v = 1;
    // Digits alone can still be too large for an Integer; the conversion then fails and the part
    // is 1.
    return !t.isEmpty() && TryStrToInt(t, v) ? v : 1;
  };
  // Without a comma the whole text is X: "4" gives 4 by 1, and an empty text 1 by 1.
  if (comma < 0) return TPoint(part(text), 1);
  return TPoint(part(text.left(comma)), part(text.mid(comma + 1)));
}

using TConfig = TVEKCanvasConfig;

// A field stored in a way of its own: its writer may leave the attribute out.
struct TCustomField {
  // Both functions get the whole config and not one member, so that a field may depend on another,
  // as the mask colour does on its flag. Read sees the fields of earlier rows already read and
  // those of later rows still with their old values.
  void (*Write)(pugi::xml_node e, const char* name, const TConfig& c);
  void (*Read)(const pugi::xml_node& e, const char* name, TConfig& c);
};

// One attribute of the config element; Default is what a flag or number missing from the file reads as.
struct TConfigField {
  const char* Name;
  // The alternative held here picks the way the attribute is written and read; WriteConfig and
  // ReadConfig each have one branch for each alternative.
  std::variant<QString TConfig::*, bool TConfig::*, Integer TConfig::*, Single TConfig::*, TCustomField> Member;
  // One Single serves all the plain kinds: a flag takes it as true when it is not 0, an integer
  // casts it. Text and custom fields ignore it.
  Single Default = 0;
  // Looked at for text members only, and only on writing.
  bool OmitEmpty = false;
};

// The change goes one way: "a\r\nb" is stored as "a b" and comes back like that.
const TCustomField kDescription{
    [](pugi::xml_node e, const char* name, const TConfig& c) {
      // Stored on one line.
      XmlAddAttr(e, name, QString(c.MetaDescription).replace(QLatin1String("\r\n"), QLatin1String(" ")));
    },
    [](const pugi::xml_node& e, const char* name, TConfig& c) { c.MetaDescription = Text(e, name); }};

// Only a masked viewport has a colour; a file that names none keeps the colour there is.
const TCustomField kMaskColor{
    [](pugi::xml_node e, const char* name, const TConfig& c) {
      // A colour of 0 is left out too, which the reader treats like a file that names none.
      if (c.MaskViewport && c.MaskViewportColor != 0) XmlAddAttr(e, name, ColorText(c.MaskViewportColor));
    },
    [](const pugi::xml_node& e, const char* name, TConfig& c) {
      const QString mask = Text(e, name);
      // MaskViewport already holds this document's value here, because its row was read before
      // this one.
      if (c.MaskViewport && !mask.isEmpty()) c.MaskViewportColor = HexToAlphaColor(mask);
    }};

const TCustomField kSlidesPerPage{
    [](pugi::xml_node e, const char* name, const TConfig& c) {
      XmlAddAttr(e, name, QStringLiteral("%1,%2").arg(c.PDFSlidesPerPage.X).arg(c.PDFSlidesPerPage.Y));
    },
    [](const pugi::xml_node& e, const char* name, TConfig& c) {
      c.PDFSlidesPerPage = ReadSlidesPerPage(Text(e, name));
    }};

// In the order written; the mask colour follows the mask flag it depends on.
const TConfigField kConfigFields[] = {
    {"language", &TConfig::Language, 0, true},
    {"title", &TConfig::MetaTitle},
    {"description", kDescription},
    {"url", &TConfig::MetaURL},
    {"image", &TConfig::MetaImage, 0, true},
    {"publisher", &TConfig::MetaPublisher},
    {"twittername", &TConfig::MetaTwitterName},
    {"loop", &TConfig::Loop, 1},
    {"enablekeys", &TConfig::EnableKeys, 1},
    {"pushhistory", &TConfig::PushHistory, 1},
    {"maskviewport", &TConfig::MaskViewport, 1},
    {"maskviewport-color", kMaskColor},
    {"backusehistory", &TConfig::BackButtonUseHistory, 1},
    {"exportshadows", &TConfig::ExportShadows, 0},
    {"autosize", &TConfig::AutosizeOnSave, 0},
    {"defaultaudiolevel", &TConfig::DefaultAudioLevel, 100},
    {"defaultanimationduration", &TConfig::DefaultGotoTime, 0},
    {"defaultframeduration", &TConfig::DefaultStayTime, 0},
    {"autoplayafter", &TConfig::AutoPlayAfter, 0},
    {"maximgsize", &TConfig::MaxImageSize, 2},
    {"jpegquality", &TConfig::JPEGQuality, 95},
    {"pagescale", &TConfig::PageScale, 100},
    {"pdfslidesperpage", kSlidesPerPage},
    {"lastoutputformat", &TConfig::LastOutputFormat, 0},
    {"htmlskinfile", &TConfig::HtmlSkinFile},
    {"htmloutputfile", &TConfig::HtmlOutputFile},
    {"pdfoutputfile", &TConfig::PDFOutputFile},
    {"imagesoutputfile", &TConfig::ImagesOutputFile},
    {"gifoutputfile", &TConfig::GIFOutputFile},
    {"quilletoutputfile", &TConfig::QuilletOutputFile},
};

// Joins several lambdas into one callable, so that std::visit picks the branch by the type the
// variant holds. An alternative added to TConfigField::Member without a branch of its own in both
// visits does not compile.
template <class... F>
struct TOverloads : F... {
  using F::operator()...;
};
template <class... F>
TOverloads(F...) -> TOverloads<F...>;

void WriteConfig(pugi::xml_node root, const TConfig& c) {
  pugi::xml_node e = XmlAddElement(root, "config");
  for (const TConfigField& f : kConfigFields) {
    const char* name = f.Name;
    std::visit(TOverloads{
                   [&](QString TConfig::*m) {
                     // An empty title is still written as an empty attribute, while an empty
                     // language or image leaves no attribute at all.
                     if (!f.OmitEmpty || !(c.*m).isEmpty()) XmlAddAttr(e, name, c.*m);
                   },
                   [&](bool TConfig::*m) { XmlAddBool(e, name, c.*m); },
                   [&](Integer TConfig::*m) { XmlAddInt(e, name, c.*m); },
                   [&](Single TConfig::*m) { XmlAddFloat(e, name, c.*m); },
                   [&](const TCustomField& custom) { custom.Write(e, name, c); },
               },
               f.Member);
  }
  if (c.CustomHeaderTags.Count() > 0) XmlSetText(XmlAddElement(e, "custom-header-tags"), c.CustomHeaderTags.Text());
}

// Each table field is assigned even when its attribute is missing, so values of a config loaded
// earlier don't linger; the mask colour is the exception. A file without "loop" gives true, one
// without "jpegquality" gives 95.
void ReadConfig(const pugi::xml_node& e, TConfig& c) {
  for (const TConfigField& f : kConfigFields) {
    const char* name = f.Name;
    std::visit(TOverloads{
                   [&](QString TConfig::*m) { c.*m = Text(e, name); },
                   [&](bool TConfig::*m) { c.*m = XmlAttrBool(e, name, f.Default != 0); },
                   [&](Integer TConfig::*m) { c.*m = XmlAttrInt(e, name, Integer(f.Default)); },
                   [&](Single TConfig::*m) { c.*m = XmlAttrSingle(e, name, f.Default); },
                   [&](const TCustomField& custom) { custom.Read(e, name, c); },
               },
               f.Member);
  }
  // Cleared first, because the element is written only when there are tags: its absence means
  // none.
  c.CustomHeaderTags.Clear();
  if (const pugi::xml_node tags = XmlFindElement(e, "custom-header-tags")) c.CustomHeaderTags.SetText(XmlText(tags));
}

// Puts usable values where the config has none. The two durations default to 0 in the table, so a
// file that lacks them, or stores 0 or less, ends up with 1 and 4. A stored duration of 0
// therefore does not survive a load.
void CorrectConfig(TVEKCanvasConfig& c) {
  if (c.DefaultGotoTime <= 0) c.DefaultGotoTime = 1;
  if (c.DefaultStayTime <= 0) c.DefaultStayTime = 4;
  if (c.JPEGQuality < 1) c.JPEGQuality = 95;
  if (c.PageScale < 1) c.PageScale = 100;
}

// ---- player variables

void WritePlayerVariables(pugi::xml_node root, const TStringList& vars) {
  // The element is written even for an empty list; the reader accepts it with or without children.
  pugi::xml_node e = XmlAddElement(root, "playervariables");
  for (Integer i = 0; i < vars.Count(); ++i) {
    pugi::xml_node v = XmlAddElement(e, "playervar");
    XmlAddAttr(v, "name", vars.Names(i));
    XmlAddAttr(v, "value", vars.ValueFromIndex(i));
  }
}

void ReadPlayerVariables(const pugi::xml_node& e, TStringList& vars) {
  for (const pugi::xml_node& v : XmlChildElements(e))
    if (XmlNameIs(v, "playervar")) vars.SetValues(Text(v, "name"), Text(v, "value"));
}

// ---- colour scheme

struct TStyledClass {
  // Class is the prefix of the attribute names and part of the file format: the shapes' fill is
  // stored as "TVEKShape-fill". Changing a string here makes stored documents lose that styleset.
  TStylesetKind Kind;
  const char* Class;
};
// The stored order of the stylesets, each under the class that stands for it.
constexpr TStyledClass kStyledClasses[] = {
    {TStylesetKind::Shape, "TVEKShape"},          {TStylesetKind::Line, "TVEKLine"},
    {TStylesetKind::Text, "TVEKText"},            {TStylesetKind::Picture, "TVEKImage"},
    {TStylesetKind::Callout, "TVEKCalloutShape"}, {TStylesetKind::Spotlight, "TVEKSpotlight"},
};

// Returns the joined name by value. The callers take constData() within the same full expression,
// which keeps the temporary alive until the call is over.
QByteArray StyleAttribute(const char* cls, const char* suffix) { return QByteArray(cls) + suffix; }

// Leaves out whatever is not set: an empty font, a negative size or weight, ColorNotSet, and
// uppercase when false. ReadTextStyle turns the missing attributes back into the same marks, so
// the two must agree on them. With the prefix "body" the names are "body-font", "body-size" and so
// on.
void WriteTextStyle(pugi::xml_node e, const char* prefix, const QString& font, Integer size, Int64 color,
                    Integer weight, bool uppercase) {
  const auto name = [prefix](const char* suffix) { return QByteArray(prefix) + suffix; };
  if (!font.isEmpty()) XmlAddAttr(e, name("-font").constData(), font);
  if (size >= 0) XmlAddInt(e, name("-size").constData(), size);
  if (color != TVEKCanvasColorScheme::ColorNotSet) XmlAddAttr(e, name("-color").constData(), ColorText(TAlphaColor(color)));
  if (weight >= 0) XmlAddInt(e, name("-weight").constData(), weight);
  if (uppercase) XmlAddAttr(e, name("-transform").constData(), QByteArray("uppercase"));
}

void ReadTextStyle(const pugi::xml_node& e, const char* prefix, QString& font, Integer& size, Int64& color,
                   Integer& weight, bool& uppercase) {
  const auto name = [prefix](const char* suffix) { return QByteArray(prefix) + suffix; };
  font = Text(e, name("-font").constData());
  // A missing size is -1 and not 0, because the writer stores 0 as a real value; the weight below
  // follows the same rule.
  size = XmlAttrInt(e, name("-size").constData(), -1);
  const QString c = Text(e, name("-color").constData());
  color = c.isEmpty() ? TVEKCanvasColorScheme::ColorNotSet : Int64(HexToAlphaColor(c));
  weight = XmlAttrInt(e, name("-weight").constData(), -1);
  // The comparison is exact, so "Uppercase" reads as false.
  uppercase = Text(e, name("-transform").constData()) == QLatin1String("uppercase");
}

void WriteColorScheme(pugi::xml_node root, const TVEKCanvasColorScheme& scheme) {
  pugi::xml_node e = XmlAddElement(root, "style");
  XmlAddAttr(e, "id", QByteArray("colors"));
  XmlAddAttr(e, "background-color", ColorText(scheme.BackgroundColor));
  for (const TStyledClass& c : kStyledClasses) {
    const TVEKCanvasStyleset& set = scheme.GetStyleset(c.Kind);
    XmlAddAttr(e, StyleAttribute(c.Class, "-fill").constData(), ColorText(set.FillColor));
    // One attribute holds both the brush kind and the dash. With no stroke the dash is not stored,
    // and reading sets it to Solid.
    XmlAddAttr(e, StyleAttribute(c.Class, "-stroke").constData(),
               set.Kind != TBrushKind::None ? FormatName(TFormatNameGroup::StrokeDash, set.Dash) : QStringLiteral("none"));
    XmlAddAttr(e, StyleAttribute(c.Class, "-stroke-color").constData(), ColorText(set.Color));
    XmlAddFloat(e, StyleAttribute(c.Class, "-stroke-width").constData(), set.Thickness);
  }
  WriteTextStyle(e, "body", scheme.BodyFont, scheme.BodySize, scheme.BodyColor, scheme.BodyWeight, scheme.BodyUppercase);
  WriteTextStyle(e, "heading", scheme.HeadingFont, scheme.HeadingSize, scheme.HeadingColor, scheme.HeadingWeight,
                 scheme.HeadingUppercase);
  if (!scheme.BackgroundCustomColors.isEmpty()) {
    QStringList colors;
    for (TAlphaColor c : scheme.BackgroundCustomColors) colors << ColorText(c);
    XmlAddAttr(e, "background-custom-colors", colors.join(QLatin1Char(';')));
  }
}

// Fills an existing scheme, and not all of it is reset: a styleset whose fill is missing or "none"
// keeps the fill it had, while a missing stroke becomes none with a thickness of 0. The background
// turns opaque white when missing.
void ReadColorScheme(const pugi::xml_node& e, TVEKCanvasColorScheme& scheme, Integer version) {
  const QString background = Text(e, "background-color");
  scheme.BackgroundColor = background.isEmpty() ? 0xFFFFFFFF : HexToAlphaColor(background);
  for (const TStyledClass& c : kStyledClasses) {
    // Documents from before callouts had a styleset of their own give them the shapes' one.
    const char* cls = c.Class;
    // The missing fill decides for all four attributes: once cls is changed, the stroke, its
    // colour and its width are read from the shapes' names too.
    if (c.Kind == TStylesetKind::Callout && Text(e, StyleAttribute(cls, "-fill").constData()).isEmpty())
      cls = "TVEKShape";
    TVEKCanvasStyleset& set = scheme.GetStyleset(c.Kind);
    const QString fill = Text(e, StyleAttribute(cls, "-fill").constData());
    if (!fill.isEmpty() && fill.compare(QLatin1String("none"), Qt::CaseInsensitive) != 0)
      set.FillColor = HexToAlphaColor(fill);
    const QString stroke = Text(e, StyleAttribute(cls, "-stroke").constData());
    if (stroke.isEmpty() || stroke.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0) {
      set.Kind = TBrushKind::None;
      set.Dash = TStrokeDash::Solid;
    } else {
      set.Kind = TBrushKind::Solid;
      set.Dash = NameToEnum<TStrokeDash>(stroke, TFormatNameGroup::StrokeDash);
    }
    set.Color = HexToAlphaColor(Text(e, StyleAttribute(cls, "-stroke-color").constData()));
    set.Thickness = XmlAttrSingle(e, StyleAttribute(cls, "-stroke-width").constData(), 0);
  }
  ReadTextStyle(e, "body", scheme.BodyFont, scheme.BodySize, scheme.BodyColor, scheme.BodyWeight, scheme.BodyUppercase);
  ReadTextStyle(e, "heading", scheme.HeadingFont, scheme.HeadingSize, scheme.HeadingColor, scheme.HeadingWeight,
                scheme.HeadingUppercase);
  // Older writers stored "white" where nothing was set.
  if (version < 102) {
    // The scheme of a version 101 document with a white body colour thus reads as not set, while
    // from version 102 on white is a colour somebody stored.
    if (scheme.BodyColor == Int64(0xFFFFFFFF)) scheme.BodyColor = TVEKCanvasColorScheme::ColorNotSet;
    if (scheme.HeadingColor == Int64(0xFFFFFFFF)) scheme.HeadingColor = TVEKCanvasColorScheme::ColorNotSet;
  }
  scheme.BackgroundCustomColors.clear();
  // Splitting an empty text still yields one empty part. The test below drops it, so a missing
  // attribute leaves the list empty.
  for (const QString& part : Text(e, "background-custom-colors").split(QLatin1Char(';')))
    if (!part.trimmed().isEmpty()) scheme.BackgroundCustomColors.append(HexToAlphaColor(part));
}

// ReadDocumentSettings finds these elements again by element name and id, so both strings must
// match the ones it compares with.
void WriteTextElement(pugi::xml_node root, const char* element, const char* id, const TStringList& lines) {
  pugi::xml_node e = XmlAddElement(root, element);
  XmlAddAttr(e, "id", QByteArray(id));
  XmlSetText(e, lines.Text());
}

// ---- frames

// Given: the name given to the object stored as id, if any.
template <typename GivenName>
void ReadFrameElement(const pugi::xml_node& e, TVEKCanvas& canvas, const GivenName& Given) {
  const QString id = Text(e, "id");
  const std::optional<QString> given = Given(id);
  // Objects may have been given new names while they were read. The frame entry still carries the
  // stored id, so the given name comes first and the id serves only when there is none.
  const QString name = given ? *given : id;
  auto* obj = dynamic_cast<TVEKObject*>(canvas.FindComponent(name));
  // An id that names no object on the canvas, or a component that is no TVEKObject, skips the
  // entry without an error.
  if (!obj) return;
  TVEKObject* frame = obj;
  if (!dynamic_cast<TVEKFrame*>(obj)) {
    // Documents in which an ordinary object served as a frame get a real frame in its place.
    auto* made = new TVEKFrame(obj->Owner());
    // The new frame takes over the object's whole placement while the object still has it; from
    // the SetParent below on, the object's own values are reset. Its index too must be read before
    // it leaves its old parent.
    made->SetParent(obj->Parent());
    made->SetPosition(obj->Position());
    made->SetSize(obj->Width(), obj->Height());
    made->SetScale(obj->Scale());
    made->SetRotationAngle(obj->RotationAngle());
    made->SetIndex(obj->Index());
    // The object moves into the frame and gives up its own transform, which would otherwise count
    // twice. An object at (100, 50), scaled by 2 and turned by 30 degrees, passes these on and
    // ends at (0, 0) with scale 1 and angle 0. Its size stays, equal to the frame's.
    obj->SetParent(made);
    obj->SetPosition(TPointF(0, 0));
    obj->SetRotationAngle(0);
    obj->SetScale(TPointF(1, 1));
    frame = made;
  }
  // By now frame is a TVEKFrame in either case: the object found, or the one made around it.
  canvas.AddFrame(frame);
  frame->SetIsFrame(true);
}

}  // namespace

void WriteColorSchemeElement(const pugi::xml_node& Parent, const TVEKCanvasColorScheme& Scheme) {
  WriteColorScheme(Parent, Scheme);
}

void ReadColorSchemeElement(const pugi::xml_node& Element, TVEKCanvasColorScheme& Scheme) {
  // The element comes without a document root and so without a version; it is read as one of the
  // current format.
  ReadColorScheme(Element, Scheme, kDocumentVersion);
}

// 0 stands for no object, and the copy attributes rely on that: a ParentID of 0 is not written.
Int64 ObjectIdentity(const TVEKBase* AObject) { return AObject ? AObject->Identity() : 0; }

// ---- root element

void WriteDocumentVersion(const pugi::xml_node& Root) { XmlAddInt(Root, "version", kDocumentVersion); }

// A root without the attribute counts as current, not as old.
Integer ReadDocumentVersion(const pugi::xml_node& Root) { return XmlAttrInt(Root, "version", kDocumentVersion); }

// ImageName, when set, gets a stored name with its bytes and returns the name to write; without it
// the model's name is written. Despite its name it serves the background audio as well.
void WriteCanvasRootAttributes(const pugi::xml_node& Root, const TVEKCanvas& Canvas, const TImageNameEvent& ImageName) {
  const auto stored = [&ImageName](const QString& name, const TMemoryStream& data) {
    return ImageName ? ImageName(name, data) : name;
  };
  // The size is stored in whole units, and the reader takes integers back: a width of 1920.4 is
  // written as 1920.
  XmlAddInt(Root, "width", Round(Canvas.Width()));
  XmlAddInt(Root, "height", Round(Canvas.Height()));
  XmlAddAttr(Root, "frame-align", FormatName(TFormatNameGroup::FrameAlign, Canvas.FrameAlign()));
  XmlAddAttr(Root, "background-color", ColorText(Canvas.BackgroundColor()));
  if (!Canvas.BackgroundImageName().isEmpty() && Canvas.BackgroundImageData())
    XmlAddAttr(Root, "background-image", stored(Canvas.BackgroundImageName(), *Canvas.BackgroundImageData()));
  XmlAddAttr(Root, "background-mode", FormatName(TFormatNameGroup::BackgroundMode, Canvas.BackgroundMode()));
  XmlAddFloat(Root, "background-size", Canvas.BackgroundSize());
  XmlAddInt(Root, "background-distance", Canvas.BackgroundDistance());
  XmlAddFloat(Root, "background-opacity", Canvas.BackgroundOpacity());
  // The volume, start and loop settings go with the sound. Without a name and bytes none of them
  // is written, and a later read sets the volume to 100 and the loop to true.
  if (!Canvas.BackgroundAudioName().isEmpty() && Canvas.BackgroundAudioData()) {
    XmlAddAttr(Root, "background-audio", stored(Canvas.BackgroundAudioName(), *Canvas.BackgroundAudioData()));
    XmlAddInt(Root, "background-audio-volume", Canvas.BackgroundAudioVolume());
    XmlAddAttr(Root, "background-audio-start",
               FormatName(TFormatNameGroup::BackgroundAudioPlay, Canvas.BackgroundAudioStart()));
    XmlAddBool(Root, "background-audio-loop", Canvas.BackgroundAudioLoop());
  }
}

// Sets the canvas's plain properties but loads no files: the picture and sound come back as names,
// for the caller to fetch. With ReadBackground false it stops after the size, frame alignment,
// background colour and picture name, so the other background settings keep their values and no
// audio name is read.
TCanvasRootNames ReadCanvasRootAttributes(const pugi::xml_node& Root, TVEKCanvas& Canvas, bool ReadBackground) {
  Canvas.SetSize(float(XmlAttrInt(Root, "width", 0)), float(XmlAttrInt(Root, "height", 0)));
  Canvas.SetFrameAlign(NameToEnum<TVEKFrameAlign>(Text(Root, "frame-align"), TFormatNameGroup::FrameAlign));
  const QString background = Text(Root, "background-color");
  Canvas.SetBackgroundColor(background.isEmpty() ? 0xFFFFFFFF : HexToAlphaColor(background));
  TCanvasRootNames names;
  names.BackgroundImage = SafeFileNamePart(Text(Root, "background-image"));
  if (!ReadBackground) return names;
  Canvas.SetBackgroundMode(NameToEnum<TBackgroundMode>(Text(Root, "background-mode"), TFormatNameGroup::BackgroundMode));
  Canvas.SetBackgroundSize(XmlAttrSingle(Root, "background-size", 2));
  Canvas.SetBackgroundDistance(XmlAttrInt(Root, "background-distance", 40));
  Canvas.SetBackgroundOpacity(XmlAttrSingle(Root, "background-opacity", 1));
  names.BackgroundAudio = SafeFileNamePart(Text(Root, "background-audio"));
  Canvas.SetBackgroundAudioVolume(XmlAttrInt(Root, "background-audio-volume", 100));
  Canvas.SetBackgroundAudioStart(
      NameToEnum<TBackgroundAudioPlay>(Text(Root, "background-audio-start"), TFormatNameGroup::BackgroundAudioPlay));
  Canvas.SetBackgroundAudioLoop(XmlAttrBool(Root, "background-audio-loop", true));
  return names;
}

// Notes where the first copied object came from: the canvas, the object, and its parent's total
// scale, rotation and corner. A parent that is no TVEKObject, or none, leaves the parent fields as
// TCopyPlacement starts them.
TCopyPlacement CopyPlacementOf(const TVEKCanvas& Canvas, const TVEKObject& FirstObject) {
  TCopyPlacement p;
  p.CanvasID = ObjectIdentity(&Canvas);
  p.ObjectID = ObjectIdentity(&FirstObject);
  if (auto* parent = dynamic_cast<const TVEKObject*>(FirstObject.Parent())) {
    p.ParentID = ObjectIdentity(parent);
    p.ParentScale = parent->GetTotalScale();
    p.ParentRotation = parent->GetTotalRotationAngle();
    const TPointF centre = parent->GetTotalCenterpoint();
    // Goes back from the centre by half the scaled size, which gives the parent's top left corner
    // as it lies before rotation; the angle travels separately. With the centre at (300, 200), a
    // size of 100 by 60 and scale 2, the offset is (200, 140).
    p.ParentOffset = TPointF(centre.X - parent->Width() / 2 * p.ParentScale, centre.Y - parent->Height() / 2 * p.ParentScale);
  }
  return p;
}

void WriteCopyRootAttributes(const pugi::xml_node& Root, const TCopyPlacement& Placement) {
  XmlAddInt(Root, "canvasid", Placement.CanvasID);
  if (Placement.ParentID != 0) XmlAddInt(Root, "parentid", Placement.ParentID);
  XmlAddFloat(Root, "parentscale", Placement.ParentScale);
  XmlAddFloat(Root, "parentx", Placement.ParentOffset.X);
  XmlAddFloat(Root, "parenty", Placement.ParentOffset.Y);
  XmlAddFloat(Root, "parentrotation", Placement.ParentRotation);
  XmlAddInt(Root, "objectid", Placement.ObjectID);
}

TCopyPlacement ReadCopyRootAttributes(const pugi::xml_node& Root) {
  TCopyPlacement p;
  // The identities are read as 64-bit numbers, since they would not all fit an Integer. What is
  // missing falls back to no parent: identity 0, scale 1, no offset, no rotation.
  p.CanvasID = XmlAttrInt64(Root, "canvasid", 0);
  p.ParentID = XmlAttrInt64(Root, "parentid", 0);
  p.ObjectID = XmlAttrInt64(Root, "objectid", 0);
  p.ParentScale = XmlAttrSingle(Root, "parentscale", 1);
  p.ParentOffset = TPointF(XmlAttrSingle(Root, "parentx", 0), XmlAttrSingle(Root, "parenty", 0));
  p.ParentRotation = XmlAttrSingle(Root, "parentrotation", 0);
  return p;
}

// ---- document settings

void WriteDocumentSettings(const pugi::xml_node& Root, const TVEKCanvas& Canvas) {
  WriteConfig(Root, *Canvas.Config());
  WritePlayerVariables(Root, Canvas.Config()->PlayerVariables);
  WriteColorScheme(Root, *Canvas.ColorScheme());
  // The second "style" element under the root; only its id "main" tells it from the colour
  // scheme's "colors".
  WriteTextElement(Root, "style", "main", *Canvas.CSS());
  // Scripts of nothing but white space leave no element.
  if (!Canvas.CustomScripts()->Text().trimmed().isEmpty())
    WriteTextElement(Root, "script", "afterinit", *Canvas.CustomScripts());
}

// Applies the settings to the canvas in place. Player variables are emptied first, but the colour
// scheme, CSS and scripts change only when their element is found; otherwise the canvas keeps what
// it holds. Version must be that of the document being read, as the colour scheme is corrected by
// it.
void ReadDocumentSettings(const pugi::xml_node& Root, TVEKCanvas& Canvas, Integer Version) {
  TVEKCanvasConfig& config = *Canvas.Config();
  if (const pugi::xml_node c = XmlFindElement(Root, "config")) ReadConfig(c, config);
  // Runs without a config element too, so the values already in the config are held to the same
  // limits.
  CorrectConfig(config);
  config.PlayerVariables.Clear();
  if (const pugi::xml_node vars = XmlFindElement(Root, "playervariables")) ReadPlayerVariables(vars, config.PlayerVariables);
  // Both are looked for through the whole document, objects and all: one walk finds them.
  const std::vector<pugi::xml_node> found = XmlFindElements(Root, {"style", "script"});
  // The id decides, in any letter case, and styles with other ids are passed over. Should an id
  // occur twice, the later element is applied over the earlier one.
  for (const pugi::xml_node& style : found) {
    if (!XmlNameIs(style, "style")) continue;
    const QString id = Text(style, "id");
    if (id.compare(QLatin1String("colors"), Qt::CaseInsensitive) == 0) ReadColorScheme(style, *Canvas.ColorScheme(), Version);
    else if (id.compare(QLatin1String("main"), Qt::CaseInsensitive) == 0) Canvas.CSS()->SetText(XmlText(style));
  }
  for (const pugi::xml_node& script : found)
    if (XmlNameIs(script, "script") && Text(script, "id").compare(QLatin1String("afterinit"), Qt::CaseInsensitive) == 0)
      Canvas.CustomScripts()->SetText(XmlText(script));
}

// ---- frames list

void WriteFrameList(const pugi::xml_node& Root, const TVEKCanvas& Canvas, const QList<TVEKObject*>* Objects) {
  pugi::xml_node e = XmlAddElement(Root, "frames");
  const QList<TVEKObject*>& frames = Canvas.Frames();
  for (qsizetype i = 0; i < frames.size(); ++i) {
    // A null Objects means every frame; otherwise only the frames among those objects are listed.
    if (Objects && !Objects->contains(frames[i])) continue;
    pugi::xml_node f = XmlAddElement(e, "frame");
    XmlAddAttr(f, "id", frames[i]->Name());
    // The index is the place in the canvas's full list, so a partial list has gaps: with the
    // second of three frames left out it holds 0 and 2. ReadFrameElement does not use it; frames
    // are added in element order.
    XmlAddInt(f, "index", i);
  }
}

namespace {

template <typename GivenName>
void ReadFrames(const pugi::xml_node& Root, TVEKCanvas& Canvas, const GivenName& Given, TReadProps Props) {
  const pugi::xml_node frames = XmlFindElement(Root, "frames");
  if (!frames || Props.Contains(TReadProp::NoFrames)) return;
  // Each child element is taken as a frame, whatever its name.
  for (const pugi::xml_node& f : XmlChildElements(frames)) {
    ReadFrameElement(f, Canvas, Given);
    // Without AllFrames only the first entry is tried, even if it names no object and adds
    // nothing.
    if (!Props.Contains(TReadProp::AllFrames)) break;
  }
}

}  // namespace

void ReadFrameList(const pugi::xml_node& Root, TVEKCanvas& Canvas, const TStringList& ObjectNameConversionList,
                   TReadProps Props) {
  ReadFrames(
      Root, Canvas,
      [&](const QString& id) -> std::optional<QString> {
        // The list holds name=value lines from stored to given names: with "Frame1=Frame7" the
        // entry whose id is Frame1 looks for Frame7. An id without a line is looked up unchanged.
        const Integer line = ObjectNameConversionList.IndexOfName(id);
        if (line < 0) return std::nullopt;
        return ObjectNameConversionList.ValueFromIndex(line);
      },
      Props);
}

void ReadFrameList(const pugi::xml_node& Root, TVEKCanvas& Canvas, const TNameConversions& NameConversions,
                   TReadProps Props) {
  // Differs from the overload above only in where the given names come from; both share
  // ReadFrames, so Props means the same in each.
  ReadFrames(Root, Canvas, [&](const QString& id) { return NameConversions.Given(id); }, Props);
}

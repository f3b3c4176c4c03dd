// The element group of pictures and media: the picture name ("src") of bitmap pictures, cursors, web frames
// and SVG pictures with the crop, clip outline, skew and "imagemod" effect regions of bitmap pictures and the
// hot spot of cursors; the clip name and the player settings of audio.

#include "engine/format/object_element_groups.h"
#include "engine/format/project_text.h"
#include "engine/model/image.h"
#include "engine/model/media.h"
#include "engine/model/svg_image.h"
#include "engine/model/text_forms.h"
#include "platform/bitmap.h"
#include "platform/stream.h"

#include <QBuffer>
#include <QImageReader>

#include <memory>

namespace {

using TEffectKind = TVEKImageEffect::TEffectKind;
using TEffectShape = TVEKImageEffect::TShapeType;

bool AppliesToMedia(const TVEKObject& Obj) {
  return dynamic_cast<const TVEKCustomImage*>(&Obj) != nullptr || dynamic_cast<const TVEKSvgImage*>(&Obj) != nullptr ||
         dynamic_cast<const TVEKAudio*>(&Obj) != nullptr;
}

// ---- writing

// The name a picture without one is stored under: "image" with the extension of its format by content.
QString UnnamedPicture(const TMemoryStream& data) {
  QByteArray bytes = data.Bytes();
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QByteArray format = QImageReader::imageFormat(&buffer);
  if (format == "jpeg") format = "jpg";
  return QStringLiteral("image.") + (format.isEmpty() ? QStringLiteral("png") : QString::fromLatin1(format));
}

// The stored name of an object's bytes; an object without bytes names none.
QString StoredName(const TObjectWriteContext& ctx, const QString& name, const TMemoryStream* data,
                   const QString& unnamed) {
  return data ? ctx.ImageName(name, *data, unnamed) : QString();
}

void WriteImageEffect(pugi::xml_node parent, const TVEKImageEffect& effect) {
  pugi::xml_node e = XmlAddElement(parent, "imagemod");
  XmlAddAttr(e, "kind", FormatName(TFormatNameGroup::EffectKind, effect.EffectKind));
  if (!effect.EffectBounds.IsEmpty()) XmlAddAttr(e, "rect", RectToText(effect.EffectBounds));
  XmlAddAttr(e, "shape", FormatName(TFormatNameGroup::EffectShape, effect.ShapeType));
  if (effect.Value1 != 0) XmlAddInt(e, "value1", effect.Value1);
  if (effect.Value2 != 0) XmlAddInt(e, "value2", effect.Value2);
  if (effect.Value3 != 0) XmlAddInt(e, "value3", effect.Value3);
  XmlAddInt(e, "outline-width", effect.OutlineWidth);
  XmlAddAttr(e, "outline-color", AlphaColorToHexWithAlpha(effect.OutlineColor));
}

void WritePicture(const TObjectWriteContext& ctx, pugi::xml_node e, const TVEKCustomImage& image) {
  const TMemoryStream* data = image.ImageData();
  XmlAddAttr(e, "src", StoredName(ctx, image.ImageName(), data, data ? UnnamedPicture(*data) : QString()));
  // A picture that did not load has nothing the rest would apply to.
  if (image.Bitmap()->IsEmpty()) return;
  if (!image.ImageCliprect().IsEmpty()) XmlAddAttr(e, "cliprect", RectToText(image.ImageCliprect()));
  if (image.ImageBorderRadius() > 0) XmlAddInt(e, "borderradius", image.ImageBorderRadius());
  if (!image.ImageClipShape().IsEmpty()) XmlAddAttr(e, "clipshape", image.ImageClipShape().Data());
  if (!image.SkewZero()) {
    XmlAddAttr(e, "skew-topleft", PointToText(image.SkewTopLeft()));
    XmlAddAttr(e, "skew-topright", PointToText(image.SkewTopRight()));
    XmlAddAttr(e, "skew-bottomright", PointToText(image.SkewBottomRight()));
    XmlAddAttr(e, "skew-bottomleft", PointToText(image.SkewBottomLeft()));
  }
  for (const TVEKImageEffect* effect : image.ImageEffects()) WriteImageEffect(e, *effect);
}

void WriteAudio(const TObjectWriteContext& ctx, pugi::xml_node e, const TVEKAudio& audio) {
  XmlAddFloat(e, "duration", audio.Duration());
  if (audio.ShowControls()) XmlAddBool(e, "controls", true);
  if (audio.PauseSounds()) XmlAddBool(e, "pausesounds", true);
  if (audio.Ducking() > 0) XmlAddInt(e, "ducking", audio.Ducking());
  XmlAddAttr(e, "src", StoredName(ctx, audio.SourceName(), audio.Source(), QStringLiteral("audio")));
}

void WriteMedia(const TObjectWriteContext& ctx, pugi::xml_node Element, const TVEKObject& Obj) {
  if (auto* image = dynamic_cast<const TVEKCustomImage*>(&Obj)) {
    WritePicture(ctx, Element, *image);
    if (auto* cursor = dynamic_cast<const TVEKCursor*>(&Obj)) {
      XmlAddFloat(Element, "hot-x", cursor->Hotspot().X);
      XmlAddFloat(Element, "hot-y", cursor->Hotspot().Y);
    }
  } else if (auto* svg = dynamic_cast<const TVEKSvgImage*>(&Obj)) {
    // The bytes as loaded; an SVG picture that never loaded has none.
    const TMemoryStream* source = svg->Source() && svg->Source()->Size() > 0 ? svg->Source() : nullptr;
    XmlAddAttr(Element, "src", StoredName(ctx, svg->ImageName(), source, QStringLiteral("image.svg")));
  } else if (auto* audio = dynamic_cast<const TVEKAudio*>(&Obj)) {
    WriteAudio(ctx, Element, *audio);
  }
}

// ---- reading

// The bytes "src" names in the archive, or, without a name, those of a "data" element below the element
// (then with no name). Pictures of old documents may be encoded again (ArchivePicture).
std::unique_ptr<TMemoryStream> SourceBytes(TObjectReadContext& ctx, const pugi::xml_node& e, QString& name,
                                           bool picture) {
  name = SafeFileNamePart(XmlAttrText(e, "src"));
  if (XmlAttrText(e, "src").isEmpty()) return TObjectReadContext::EmbeddedData(e);
  return picture ? ctx.ArchivePicture(name) : ctx.ArchiveEntry(name);
}

std::unique_ptr<TVEKImageEffect> ReadImageEffect(const pugi::xml_node& e) {
  auto effect = std::make_unique<TVEKImageEffect>();
  effect->EffectKind = NameToEnum<TEffectKind>(XmlAttrValue(e, "kind"), TFormatNameGroup::EffectKind);
  effect->EffectBounds = ParseRectTextInt(XmlAttrText(e, "rect"));
  effect->ShapeType = NameToEnum<TEffectShape>(XmlAttrValue(e, "shape"), TFormatNameGroup::EffectShape);
  effect->Value1 = XmlAttrInt(e, "value1", 0);
  effect->Value2 = XmlAttrInt(e, "value2", 0);
  effect->Value3 = XmlAttrInt(e, "value3", 0);
  effect->OutlineWidth = XmlAttrInt(e, "outline-width", 0);
  effect->OutlineColor = HexToAlphaColor(XmlAttrValue(e, "outline-color"));
  return effect;
}

void ReadPicture(TObjectReadContext& ctx, const pugi::xml_node& e, TVEKCustomImage& image) {
  QString name;
  if (std::unique_ptr<TMemoryStream> data = SourceBytes(ctx, e, name, true)) {
    // A picture entry that several objects show is decoded once; one that does not decode shows nothing.
    const bool shared = ctx.Entries() && !XmlAttrText(e, "src").isEmpty();
    if (!shared) image.LoadFromStream(*data, name);
    else if (const QImage* decoded = ctx.ArchiveDecodedPicture(name)) image.LoadDecoded(data->Bytes(), name, *decoded);
  }
  if (image.Bitmap()->IsEmpty()) return;
  image.SetImageCliprect(ParseRectText(XmlAttrText(e, "cliprect")));
  image.SetImageBorderRadius(XmlAttrInt(e, "borderradius", 0));
  QString clip = XmlAttrText(e, "clipshape");
  if (!clip.isEmpty()) {
    clip.replace(QLatin1String("NAN"), QLatin1String("0"));
    // A clip outline that does not read ends the element: the error is reported with the object.
    TPathData path;
    path.SetData(clip);
    image.SetImageClipShape(&path);
  }
  for (const pugi::xml_node& child : XmlChildElements(e))
    if (XmlNameIs(child, "imagemod")) image.AddImageEffect(ReadImageEffect(child).release());
  image.UpdateImageEffects(false);
  image.UpdateCliprect(false);
  image.SetSkewPoint(0, ParsePointText(XmlAttrText(e, "skew-topleft")));
  image.SetSkewPoint(1, ParsePointText(XmlAttrText(e, "skew-topright")));
  image.SetSkewPoint(2, ParsePointText(XmlAttrText(e, "skew-bottomright")));
  image.SetSkewPoint(3, ParsePointText(XmlAttrText(e, "skew-bottomleft")));
  image.UpdateSkewPoints(false);
}

// The player settings belong to the clip: without it they keep what the object was made with.
void ReadAudio(TObjectReadContext& ctx, const pugi::xml_node& e, TVEKAudio& audio) {
  if (XmlAttrText(e, "src").isEmpty()) return;
  QString name;
  std::unique_ptr<TMemoryStream> data = SourceBytes(ctx, e, name, false);
  if (!data) return;
  audio.LoadFromStream(*data, name);
  audio.SetDuration(XmlAttrSingle(e, "duration", 0));
  audio.SetShowControls(XmlAttrBool(e, "controls", false));
  audio.SetPauseSounds(XmlAttrBool(e, "pausesounds", false));
  audio.SetDucking(XmlAttrInt(e, "ducking", 0));
}

void ReadMedia(TObjectReadContext& ctx, const pugi::xml_node& Element, TVEKObject& Obj) {
  if (auto* image = dynamic_cast<TVEKCustomImage*>(&Obj)) {
    ReadPicture(ctx, Element, *image);
    if (auto* cursor = dynamic_cast<TVEKCursor*>(&Obj))
      cursor->SetHotspot(TPointF(XmlAttrSingle(Element, "hot-x", 0), XmlAttrSingle(Element, "hot-y", 0)));
  } else if (auto* svg = dynamic_cast<TVEKSvgImage*>(&Obj)) {
    QString name;
    if (std::unique_ptr<TMemoryStream> data = SourceBytes(ctx, Element, name, false)) {
      svg->LoadStoredFromStream(*data, name);
      if (!svg->LoadError().isEmpty())
        ctx.NoteDamaged(name.isEmpty() ? svg->Name() : QStringLiteral("images/") + name, svg->LoadError());
    }
  } else if (auto* audio = dynamic_cast<TVEKAudio*>(&Obj)) {
    ReadAudio(ctx, Element, *audio);
  }
}

}  // namespace

const TObjectElementGroup kMediaElementGroup = {"media", AppliesToMedia, ReadMedia, WriteMedia};

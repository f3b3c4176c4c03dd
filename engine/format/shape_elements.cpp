// The element groups of path shapes (the outline shape child and the fill) and of spotlights (the hole).

#include "engine/format/object_element_groups.h"
#include "engine/format/project_text.h"
#include "engine/model/canvas_config.h"
#include "engine/model/custom_shape.h"
#include "engine/model/geometry_routines.h"
#include "engine/model/spotlight.h"
#include "engine/model/text_forms.h"
#include "engine/model/text_shape.h"
#include "platform/exception.h"
#include "platform/numeric.h"
#include "platform/shapes.h"
#include "platform/stream.h"

namespace {

using TFillType = TVEKCustomShape::TFillType;

// ---- spotlights

bool AppliesToSpotlight(const TVEKObject& Obj) { return dynamic_cast<const TVEKSpotlight*>(&Obj) != nullptr; }

void WriteSpotlight(const TObjectWriteContext&, pugi::xml_node Element, const TVEKObject& Obj) {
  const auto& spot = static_cast<const TVEKSpotlight&>(Obj);
  XmlAddFloat(Element, "spotlightcenter-x", spot.SpotlightCenter().X);
  XmlAddFloat(Element, "spotlightcenter-y", spot.SpotlightCenter().Y);
  XmlAddFloat(Element, "spotlightsize-x", spot.SpotlightSize().X);
  XmlAddFloat(Element, "spotlightsize-y", spot.SpotlightSize().Y);
}

// A missing attribute reads as 100 on its own: an element that has only spotlightsize-x keeps that
// width and gets a height of 100.
void ReadSpotlight(TObjectReadContext&, const pugi::xml_node& Element, TVEKObject& Obj) {
  auto& spot = static_cast<TVEKSpotlight&>(Obj);
  spot.SetSpotlightCenter(
      TPointF(XmlAttrSingle(Element, "spotlightcenter-x", 100), XmlAttrSingle(Element, "spotlightcenter-y", 100)));
  spot.SetSpotlightSize(
      TPointF(XmlAttrSingle(Element, "spotlightsize-x", 100), XmlAttrSingle(Element, "spotlightsize-y", 100)));
}

// ---- path shapes: the outline shape

void WriteOutline(pugi::xml_node e, const TVEKCustomShape& shape) {
  // A shape of some other class, or none at all, matches no branch and adds no child; ReadOutline
  // then finds nothing and leaves the outline the object already has.
  const TShape* s = shape.Shape();
  if (auto* rect = dynamic_cast<const TRectangle*>(s)) {
    pugi::xml_node c = XmlAddElement(e, "rect");
    // A radius equal to zero is left out, because the reader takes 0 for a missing attribute.
    if (!SameValue(rect->XRadius(), 0)) XmlAddFloat(c, "x-radius", rect->XRadius());
    if (!SameValue(rect->YRadius(), 0)) XmlAddFloat(c, "y-radius", rect->YRadius());
  } else if (dynamic_cast<const TEllipse*>(s)) {
    XmlAddElement(e, "ellipse");
  } else if (auto* path = dynamic_cast<const TPath*>(s)) {
    XmlAddAttr(XmlAddElement(e, "path"), "d", PathDataToSvgPath(path->Data()));
  }
}

// Installs the outline named by the first matching child. The number in kind is a position in the
// name list passed below (0 rect, 1 ellipse, 2 path), so reordering those names means reordering
// the branches.
void ReadOutline(const pugi::xml_node& e, TVEKCustomShape& shape) {
  int kind = -1;
  const pugi::xml_node child = XmlFirstChildOf(e, {"rect", "ellipse", "path"}, &kind);
  if (!child) return;
  if (kind == 0) {
    auto* rect = new TRectangle(&shape);
    shape.AddShape(rect, false);
    rect->SetXRadius(XmlAttrSingle(child, "x-radius", 0));
    rect->SetYRadius(XmlAttrSingle(child, "y-radius", 0));
  } else if (kind == 1) {
    shape.AddShape(new TEllipse(&shape), false);
  } else {
    auto* path = new TPath(&shape);
    // Installed before its data is given, so that the stored path is kept as written, not fitted again.
    shape.AddShape(path, false);
    QString d = XmlAttrText(child, "d");
    // Coordinates stored as NAN become 0 before the parse: "M NAN,5" is read as "M 0,5". The match
    // is case-sensitive, so other spellings reach SetData as they are.
    d.replace(QLatin1String("NAN"), QLatin1String("0"));
    try {
      path->Data().SetData(d);
    } catch (const Exception&) {
      // Path data that SetData rejects gives way to a plain rectangle, and reading goes on. Clear
      // drops whatever was added before the exception. The rectangle takes the size the shape has
      // at this moment, so Width and Height must be set by then.
      path->Data().Clear();
      path->Data().AddRectangle(TRectF(0, 0, shape.Width(), shape.Height()), 0, 0);
    }
  }
}

// ---- path shapes: the fill

void WriteFill(const TObjectWriteContext& ctx, pugi::xml_node e, const TVEKCustomShape& shape) {
  // A default fill stores that word and no colour: ReadFill takes the colour from the style set in
  // force when the document is read.
  if (shape.FillDefault()) {
    XmlAddAttr(e, "fill-type", QByteArray("default"));
    return;
  }
  if (!shape.Fill()->IsStored()) return;
  const TFillType type = shape.FillType();
  XmlAddAttr(e, "fill-type", FormatName(TFormatNameGroup::FillType, type));
  // The colour is written only for these three types. ReadFill turns type None into Color when it
  // meets a colour, so writing one along with None would give the shape a fill it did not have.
  if (type == TFillType::Color || type == TFillType::GradientLinear || type == TFillType::GradientRadial)
    XmlAddAttr(e, "fill", AlphaColorToHexWithAlpha(shape.FillColor()));
  // None and Color share the last branch with the effects and so carry an effect size too. The
  // gradient and picture branches write none, and ReadFill gives those fills 0.
  switch (type) {
    case TFillType::GradientLinear:
      XmlAddAttr(e, "fill-color2", AlphaColorToHexWithAlpha(shape.FillColor2()));
      XmlAddInt(e, "fill-gradient-direction", shape.FillGradientDirection());
      break;
    case TFillType::GradientRadial: XmlAddAttr(e, "fill-color2", AlphaColorToHexWithAlpha(shape.FillColor2())); break;
    case TFillType::Bitmap: {
      // A picture fill whose picture never loaded has no bytes to store and names none.
      const TMemoryStream* data = shape.FillImageData();
      // ImageName decides the name the bytes are kept under, which need not be the shape's own, so
      // the attribute must take its result. The empty name written when there are no bytes makes
      // ReadFill skip the picture.
      XmlAddAttr(e, "fill-src", data ? ctx.ImageName(shape.FillImageName(), *data) : QString());
      break;
    }
    case TFillType::None:
    case TFillType::Color:
    case TFillType::EffectBlur:
    case TFillType::EffectPixelate:
    case TFillType::EffectMagnify: XmlAddFloat(e, "fill-effect-size", shape.FillEffectSize()); break;
  }
}

// Text boxes (tables too) and markers have no fill, whatever their element says.
bool HasNoFill(const TVEKCustomShape& shape) {
  return IsOfClass<TVEKText>(shape) || IsOfClass<TVEKMarker>(shape);
}

// Expects the fill type to be Bitmap already. An entry that exists but cannot be decoded makes the
// brush solid on either path: through the exception, or through a null decoded picture.
void ReadFillPicture(TObjectReadContext& ctx, const QString& src, TVEKCustomShape& shape) {
  const QString name = SafeFileNamePart(src);
  std::unique_ptr<TMemoryStream> data = ctx.ArchivePicture(name);
  // A missing or empty entry leaves a picture fill without picture.
  if (!data || data->Size() == 0) return;
  try {
    // A picture that many shapes fill with is decoded once.
    if (!ctx.Entries()) {
      shape.LoadFillBitmapFromStream(*data, name);
    } else if (const QImage* decoded = ctx.ArchiveDecodedPicture(name)) {
      shape.LoadFillBitmapDecoded(data->Bytes(), name, *decoded);
    } else {
      shape.Fill()->SetKind(TBrushKind::Solid);
      return;
    }
    shape.Fill()->SetKind(TBrushKind::Bitmap);
    shape.Fill()->Bitmap().SetWrapMode(TWrapMode::TileStretch);
  } catch (const Exception&) {
    shape.Fill()->SetKind(TBrushKind::Solid);
  }
}

// The order of steps matters: the type is set before the colour is looked at, since a colour can
// change it, and the picture comes last, since it is loaded only for type Bitmap.
void ReadFill(TObjectReadContext& ctx, const pugi::xml_node& e, TVEKCustomShape& shape) {
  if (HasNoFill(shape)) {
    shape.SetFillDefault(false);
    shape.SetFillType(TFillType::None);
    return;
  }
  const char* type = XmlAttrValue(e, "fill-type");
  shape.SetFillDefault(SameWordNoCase(type, "default"));
  if (shape.FillDefault()) {
    // The colour of the style set is used even if the element also has a "fill" attribute; the
    // remaining fill attributes are not read for a default fill.
    shape.SetFillType(TFillType::Color);
    shape.SetFillColor(ctx.Styleset(shape).FillColor);
    return;
  }
  shape.SetFillType(NameToEnum<TFillType>(type, TFormatNameGroup::FillType));
  const char* fill = XmlAttrValue(e, "fill");
  if (fill && *fill) {
    shape.SetFillColor(HexToAlphaColor(fill));
    if (shape.FillType() == TFillType::None) shape.SetFillType(TFillType::Color);
  }
  shape.SetFillColor2(HexToAlphaColor(XmlAttrValue(e, "fill-color2")));
  shape.SetFillGradientDirection(XmlAttrInt(e, "fill-gradient-direction", 0));
  shape.SetFillEffectSize(XmlAttrSingle(e, "fill-effect-size", 0));
  const QString src = XmlAttrText(e, "fill-src");
  if (shape.FillType() == TFillType::Bitmap && !src.isEmpty()) ReadFillPicture(ctx, src, shape);
}

bool AppliesToPathShape(const TVEKObject& Obj) { return dynamic_cast<const TVEKCustomShape*>(&Obj) != nullptr; }

void WritePathShape(const TObjectWriteContext& ctx, pugi::xml_node Element, const TVEKObject& Obj) {
  const auto& shape = static_cast<const TVEKCustomShape&>(Obj);
  WriteOutline(Element, shape);
  WriteFill(ctx, Element, shape);
}

void ReadPathShape(TObjectReadContext& ctx, const pugi::xml_node& Element, TVEKObject& Obj) {
  auto& shape = static_cast<TVEKCustomShape&>(Obj);
  ReadFill(ctx, Element, shape);
  ReadOutline(Element, shape);
}

}  // namespace

// The test stands beside two functions that cast without checking, so a group's read and write
// functions may be given only objects its test accepts.
const TObjectElementGroup kSpotlightElementGroup = {"spotlight", AppliesToSpotlight, ReadSpotlight, WriteSpotlight};
const TObjectElementGroup kPathShapeElementGroup = {"pathshape", AppliesToPathShape, ReadPathShape, WritePathShape};

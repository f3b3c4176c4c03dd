// The element groups of text-bearing shapes (text shapes, shapes, text boxes, curved text, and the tables and
// callouts derived from them): the four inner margins, and the text kind, alignment, autosize and the HTML
// in a "text" child.

#include "engine/format/object_element_groups.h"
#include "engine/format/project_text.h"
#include "engine/model/canvas.h"
#include "engine/model/text_shape.h"

namespace {

using TTextKind = TVEKTextShape::TTextKind;
using TVerticalAlign = TVEKTextShape::TVerticalAlign;

bool AppliesToTextShape(const TVEKObject& Obj) { return dynamic_cast<const TVEKTextShape*>(&Obj) != nullptr; }

// ---- margins

void WriteMargins(const TObjectWriteContext&, pugi::xml_node Element, const TVEKObject& Obj) {
  const TRectF& m = static_cast<const TVEKTextShape&>(Obj).Margins();
  XmlAddFloat(Element, "margin-left", m.Left);
  XmlAddFloat(Element, "margin-top", m.Top);
  XmlAddFloat(Element, "margin-right", m.Right);
  XmlAddFloat(Element, "margin-bottom", m.Bottom);
}

void ReadMargins(TObjectReadContext&, const pugi::xml_node& Element, TVEKObject& Obj) {
  static_cast<TVEKTextShape&>(Obj).SetMargins(
      TRectF(XmlAttrSingle(Element, "margin-left", 0), XmlAttrSingle(Element, "margin-top", 0),
             XmlAttrSingle(Element, "margin-right", 0), XmlAttrSingle(Element, "margin-bottom", 0)));
}

// ---- text

void WriteText(const TObjectWriteContext&, pugi::xml_node Element, const TVEKObject& Obj) {
  const auto& shape = static_cast<const TVEKTextShape&>(Obj);
  XmlAddAttr(Element, "textkind", FormatName(TFormatNameGroup::TextKind, shape.TextKind()));
  XmlAddAttr(Element, "valign", FormatName(TFormatNameGroup::VerticalAlign, shape.VAlign()));
  if (shape.AutoSize()) XmlAddBool(Element, "autosize", true);
  XmlSetText(XmlAddElement(Element, "text"), shape.GetHTML());
}

void ReadText(TObjectReadContext& ctx, const pugi::xml_node& Element, TVEKObject& Obj) {
  auto& shape = static_cast<TVEKTextShape&>(Obj);
  shape.SetTextKind(NameToEnum<TTextKind>(XmlAttrValue(Element, "textkind"), TFormatNameGroup::TextKind));
  // Without an alignment the shape keeps the one it was made with.
  const char* valign = XmlAttrValue(Element, "valign");
  if (valign && *valign) shape.SetVAlign(NameToEnum<TVerticalAlign>(valign, TFormatNameGroup::VerticalAlign));
  shape.SetAutoSize(XmlAttrBool(Element, "autosize", false));
  // Documents of earlier versions kept the HTML in the object's own element.
  const pugi::xml_node text = XmlFindElement(Element, "text");
  shape.SetHTML(ctx.SharedText(text ? text : Element));
  if (ctx.ReadProps().Contains(TReadProp::AllObjectsPlainText)) shape.SetIsHTML(false);
  shape.StyleChanged(ctx.Canvas()->ColorScheme());
}

}  // namespace

const TObjectElementGroup kTextMarginsElementGroup = {"textmargins", AppliesToTextShape, ReadMargins, WriteMargins};
const TObjectElementGroup kTextShapeElementGroup = {"textshape", AppliesToTextShape, ReadText, WriteText};

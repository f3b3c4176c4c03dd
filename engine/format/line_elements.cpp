// The element group of lines: the middle offset, the style, and the cap of each end in a "startpoint"
// and an "endpoint" child.

#include "engine/format/object_element_groups.h"
#include "engine/format/project_text.h"
#include "engine/model/line.h"

namespace {

using TLineStyle = TVEKLine::TLineStyle;
using TLineCap = TVEKLine::TLineCap;
using TLineCapSize = TVEKLine::TLineCapSize;

bool AppliesToLine(const TVEKObject& Obj) { return dynamic_cast<const TVEKLine*>(&Obj) != nullptr; }

void WriteEnd(pugi::xml_node e, const char* name, TLineCap cap, TLineCapSize size) {
  pugi::xml_node end = XmlAddElement(e, name);
  XmlAddAttr(end, "linecap", FormatName(TFormatNameGroup::LineCap, cap));
  XmlAddAttr(end, "capsize", FormatName(TFormatNameGroup::LineCapSize, size));
}

void WriteLine(const TObjectWriteContext&, pugi::xml_node Element, const TVEKObject& Obj) {
  const auto& line = static_cast<const TVEKLine&>(Obj);
  XmlAddFloat(Element, "lineoffset", line.MiddleOffset());
  XmlAddAttr(Element, "linestyle", FormatName(TFormatNameGroup::LineStyle, line.LineStyle()));
  WriteEnd(Element, "startpoint", line.StartCap(), line.StartCapSize());
  WriteEnd(Element, "endpoint", line.EndCap(), line.EndCapSize());
}

// A missing end keeps what the line was made with; a missing attribute inside one gives the first name.
bool ReadEnd(const pugi::xml_node& e, const char* name, TLineCap& cap, TLineCapSize& size) {
  const pugi::xml_node end = XmlFindElement(e, name);
  if (!end) return false;
  cap = NameToEnum<TLineCap>(XmlAttrValue(end, "linecap"), TFormatNameGroup::LineCap);
  size = NameToEnum<TLineCapSize>(XmlAttrValue(end, "capsize"), TFormatNameGroup::LineCapSize);
  return true;
}

// The values go into the line's fields; the change notification after the element rebuilds the line.
void ReadLine(TObjectReadContext&, const pugi::xml_node& Element, TVEKObject& Obj) {
  auto& line = static_cast<TVEKLine&>(Obj);
  line.SetMiddleOffset(XmlAttrSingle(Element, "lineoffset", 0));
  line.SetLineStyle(NameToEnum<TLineStyle>(XmlAttrValue(Element, "linestyle"), TFormatNameGroup::LineStyle));
  TLineCap cap;
  TLineCapSize size;
  if (ReadEnd(Element, "startpoint", cap, size)) {
    line.SetStartCap(cap);
    line.SetStartCapSize(size);
  }
  if (ReadEnd(Element, "endpoint", cap, size)) {
    line.SetEndCap(cap);
    line.SetEndCapSize(size);
  }
}

}  // namespace

const TObjectElementGroup kLineElementGroup = {"line", AppliesToLine, ReadLine, WriteLine};

// The element group of callouts and step callouts: the valid pointer points (one in "pointer-x" and
// "pointer-y", two or more in "pointers") and a step callout's form.

#include "engine/format/object_element_groups.h"
#include "engine/format/project_text.h"
#include "engine/model/callout.h"

#include <algorithm>
#include <vector>

namespace {

using TStepType = TVEKStepCallout::TStepType;

bool AppliesToCallout(const TVEKObject& Obj) { return dynamic_cast<const TVEKCalloutShape*>(&Obj) != nullptr; }

// Only the valid points are stored, in pointer-angle order; points that are not drawn are not kept.
void WriteCallout(const TObjectWriteContext&, pugi::xml_node Element, const TVEKObject& Obj) {
  const auto& callout = static_cast<const TVEKCalloutShape&>(Obj);
  const std::vector<TPointF> points = callout.GetValidPointerPoints();
  if (points.size() == 1) {
    XmlAddFloat(Element, "pointer-x", points.front().X);
    XmlAddFloat(Element, "pointer-y", points.front().Y);
  } else if (points.size() > 1) {
    XmlAddAttr(Element, "pointers", PointListToText(points));
  }
  if (auto* step = dynamic_cast<const TVEKStepCallout*>(&callout))
    XmlAddAttr(Element, "steptype", FormatName(TFormatNameGroup::StepType, step->StepType()));
}

// The form comes first: it decides how many pointers the step callout takes and where their tips snap.
// The single-pointer form is told by the presence of "pointer-x", so that a pointer at x = 0 comes back.
void ReadCallout(TObjectReadContext&, const pugi::xml_node& Element, TVEKObject& Obj) {
  auto& callout = static_cast<TVEKCalloutShape&>(Obj);
  if (auto* step = dynamic_cast<TVEKStepCallout*>(&callout))
    step->SetStepType(NameToEnum<TStepType>(XmlAttrValue(Element, "steptype"), TFormatNameGroup::StepType));
  if (XmlHasAttribute(Element, "pointer-x")) {
    callout.SetPointerPoint(
        0, TPointF(XmlAttrSingle(Element, "pointer-x", 0), XmlAttrSingle(Element, "pointer-y", 0)));
    return;
  }
  const std::vector<TPointF> points = ParsePointList(XmlAttrText(Element, "pointers"));
  // Points beyond the callout's maximum would be dropped anyway.
  const size_t n = std::min(points.size(), size_t(std::max(callout.PointerPointsMax(), 0)));
  for (size_t k = 0; k < n; ++k) callout.SetPointerPoint(Integer(k), points[k]);
}

}  // namespace

const TObjectElementGroup kCalloutElementGroup = {"callout", AppliesToCallout, ReadCallout, WriteCallout};

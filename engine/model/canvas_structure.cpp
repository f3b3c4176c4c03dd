// Operations of the canvas that change the structure of a document across objects: renaming with the
// references to a name, grouping and ungrouping, moving objects between parents, arranging the frames.

#include "engine/model/canvas.h"
#include "engine/model/geometry_routines.h"
#include "engine/model/group.h"
#include "engine/model/object.h"
#include "platform/numeric.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Every drawn object below the parent, each before its own children.
template <typename F>
void ForEachObject(const TControl* parent, const F& visit) {
  for (TVEKObject* object : ChildObjects(*parent)) {
    visit(object);
    ForEachObject(object, visit);
  }
}

}  // namespace

void TVEKCanvas::RenameObject(TVEKObject* AObject, const QString& NewName, bool RenameAllRefs) {
  if (!AObject) return;
  const QString oldName = AObject->OldName();
  const bool rewrite =
      RenameAllRefs || (AObject->IsFrame() && oldName.compare(NewName, Qt::CaseInsensitive) != 0);
  // The rename raises for a name that is taken or no identifier; nothing has changed by then.
  AObject->SetName(NewName);
  // Without an old name nothing names the object: an empty name would match every empty trigger.
  if (!rewrite || oldName.isEmpty()) return;
  const QString oldHref = QLatin1Char('#') + oldName;
  const QString newHref = QLatin1Char('#') + NewName;
  ForEachObject(this, [&](TVEKObject* object) {
    if (object->Href().compare(oldHref, Qt::CaseInsensitive) == 0) object->SetHref(newHref);
    for (TVEKAnimationItem* item : object->AnimationStack())
      if (item->Trigger.compare(oldName, Qt::CaseInsensitive) == 0) item->Trigger = NewName;
    if (object->IsFrame() && object->FrameNext().compare(oldName, Qt::CaseInsensitive) == 0)
      object->SetFrameNext(NewName);
  });
}

TVEKObject* TVEKCanvas::FindObjectGroup(const TVEKObject* AObject) const {
  if (!AObject) return nullptr;
  for (TFmxObject* p = AObject->Parent(); p; p = p->Parent()) {
    if (auto* group = dynamic_cast<TVEKGroup*>(p)) return group;
    if (!dynamic_cast<TVEKObject*>(p)) return nullptr;
  }
  return nullptr;
}

void TVEKCanvas::GroupObjects(QList<TVEKObject*>& AList) {
  if (AList.isEmpty()) return;
  TVEKObject* first = AList[0];
  auto* group = new TVEKGroup(this);
  const int index = first->Index();
  TFmxObject* parent = first->Parent() ? first->Parent() : this;
  group->SetParent(parent);
  group->SetPosition(first->Position());
  group->SetRotationAngle(first->RotationAngle());
  group->SetScale(first->Scale());
  struct TFinish {
    TVEKGroup* group;
    int index;
    ~TFinish() {
      group->UpdateSize();
      group->SetIndex(index);
    }
  };
  {
    TFinish finish{group, index};
    ChangeParent(AList, dynamic_cast<TVEKBase*>(parent), group);
  }
  AList.clear();
  AList.append(group);
  Repaint();
  DoDrawingChanged(this);
}

void TVEKCanvas::UngroupObjects(QList<TVEKObject*>& AList, bool /*Recursive: nested groups stay*/) {
  // Decided before anything moves: a group inside a listed group stays, also once its parent is gone.
  const QSet<const TFmxObject*> listed(AList.cbegin(), AList.cend());
  QList<TVEKGroup*> groups;
  for (TVEKObject* entry : AList)
    if (auto* group = dynamic_cast<TVEKGroup*>(entry); group && !listed.contains(group->Parent()))
      groups.append(group);
  QList<TVEKObject*> members;
  for (TVEKGroup* group : groups) {
    QList<TVEKObject*> own;
    for (TVEKObject* member : ChildObjects(*group)) own.append(member);
    ChangeParent(own, group, dynamic_cast<TVEKBase*>(group->Parent()));
    members += own;
    group->Release();
  }
  AList = members;
  if (!AList.isEmpty())
    if (TVEKObject* frame = AList[0]->GetParentFrame()) frame->ReorderFrameAnimations(nullptr);
  DoDrawingChanged(this);
}

void TVEKCanvas::ChangeParent(const QList<TVEKObject*>& AList, TVEKBase* OldParent, TVEKBase* NewParent) {
  TVEKBase* oldParent = OldParent ? OldParent : this;
  TVEKBase* newParent = NewParent ? NewParent : this;
  Single ts = 1;
  Single a = 0;
  if (auto* o = dynamic_cast<TVEKObject*>(OldParent)) {
    ts = o->TotalScale();
    a = o->TotalRotationAngle();
  }
  if (auto* n = dynamic_cast<TVEKObject*>(NewParent)) {
    const Single total = n->TotalScale();
    if (total != 0) ts /= total;
    a -= n->TotalRotationAngle();
  }
  // Entry i takes the old parent's place plus i among the new parent's children. The canvas's own place
  // in its host is no part of the document: there it counts as 0, so members keep their order in every
  // program, with or without a host.
  const int base = OldParent == this ? 0 : (OldParent ? OldParent->Index() : 0);
  for (int i = 0; i < AList.size(); ++i) {
    TVEKObject* entry = AList[i];
    if (!entry || entry->Parent() != oldParent) continue;
    const TPointF centre = entry->LocalToAbsolute(entry->LocalRect().CenterPoint());
    entry->SetParent(newParent);
    if (OldParent) entry->SetIndex(base + i);
    const TPointF scale = entry->Scale();
    entry->SetScale(TPointF(scale.X * ts, scale.Y * ts));
    const TPointF c = newParent->AbsoluteToLocal(centre);
    const TPointF half = entry->LocalRect().CenterPoint() * entry->Scale().X;
    entry->SetPosition(c.X - half.X, c.Y - half.Y);
    entry->SetRotationAngle(entry->RotationAngle() + a);
  }
  UpdateEffects(nullptr);
}

void TVEKCanvas::DoFrameAlign(TVEKFrameAlign Value) {
  SetFrameAlign(Value);
  if (Value == TVEKFrameAlign::fmNone || FFrames.isEmpty()) return;

  QList<TVEKObject*> frames;
  TRectF cell = TRectF::Empty();
  bool first = true;
  const QList<TVEKObject*> list = FFrames;
  for (int i = 0; i < list.size(); ++i) {
    TVEKObject* frame = list[i];
    // The stacking follows the slide order.
    frame->BringToFront();
    if (list.indexOf(frame) != i || frame->Parent() != this) continue;
    frames.append(frame);
    const Single s = frame->TotalScale();
    TRectF box(0, 0, frame->Width() * s, frame->Height() * s);
    const Single angle = frame->TotalRotationAngle();
    if (!SameValue(angle, 0.0)) box = RotatedBounds(box, angle, box.CenterPoint());
    cell = first ? box : UnionRect(cell, box);
    first = false;
  }
  const int n = frames.size();
  if (n == 0) return;

  int columns = 0;
  int rows = 0;
  Single k = 1.2f;
  switch (Value) {
    case TVEKFrameAlign::fmGrid:
    case TVEKFrameAlign::fmZigZag:
      columns = std::max(1, int(Round(std::sqrt(double(n)))));
      rows = (n + columns - 1) / columns;
      break;
    case TVEKFrameAlign::fmHorizontal: k = 1.0f; [[fallthrough]];
    case TVEKFrameAlign::fmHorizontalSpaced:
      columns = n;
      rows = 1;
      break;
    case TVEKFrameAlign::fmVertical: k = 1.0f; [[fallthrough]];
    case TVEKFrameAlign::fmVerticalSpaced:
      columns = 1;
      rows = n;
      break;
    default:  // the spirals only restack
      return;
  }
  const Single w = cell.Width();
  const Single h = cell.Height();
  int next = 0;
  for (int r = 0; r < rows && next < n; ++r) {
    for (int c = 0; c < columns && next < n; ++c) {
      TVEKObject* frame = frames[next++];
      const Single s = frame->TotalScale();
      const bool reversed = Value == TVEKFrameAlign::fmZigZag && r % 2 == 1;
      const Single x = (reversed ? columns - c - 1 : c) * w * k;
      const Single y = r * h * k;
      frame->SetPosition(x - (columns - 1) * w * k / 2 - frame->Width() * s / 2,
                         y - (rows - 1) * h * k / 2 - frame->Height() * s / 2);
    }
  }
}

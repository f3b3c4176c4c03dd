#include "editor/editing/selection.h"

#include "editor/editing/button_image.h"
#include "editor/editing/editing_messages.h"
#include "editor/editing/undo_stack.h"
#include "engine/model/canvas.h"
#include "engine/model/text_shape.h"
#include "engine/model/group.h"
#include "engine/model/line.h"
#include "engine/model/object.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <vector>

namespace {

// The index path of an object from the canvas (or the first control that is no drawing object) down.
std::vector<int> IndexPath(const TVEKObject* AObject) {
  std::vector<int> path;
  const TFmxObject* o = AObject;
  while (o && !dynamic_cast<const TVEKCanvas*>(o)) {
    path.push_back(o->Index());
    o = o->Parent();
  }
  std::reverse(path.begin(), path.end());
  return path;
}

// The bounding boxes of boxes turned about their centres. Most members share an angle (mostly 0), so the
// cosine and sine of the last angle are kept.
class TTurnedBoxes {
 public:
  // The box about Centre of size W x H turned by Angle degrees, as its bounding box.
  TRectF Of(const TPointF& Centre, Single W, Single H, Single Angle) {
    if (!FKnown || Angle != FAngle) {
      const double a = double(Angle) * M_PI / 180.0;
      FCos = std::abs(std::cos(a));
      FSin = std::abs(std::sin(a));
      FAngle = Angle;
      FKnown = true;
    }
    const auto hw = Single((W * FCos + H * FSin) / 2);
    const auto hh = Single((W * FSin + H * FCos) / 2);
    return TRectF(Centre.X - hw, Centre.Y - hh, Centre.X + hw, Centre.Y + hh);
  }

 private:
  bool FKnown = false;
  Single FAngle = 0;
  double FCos = 1, FSin = 0;
};

// What a large selection asks of each member's class, worked out once per class: the members of one
// share a handful of classes, and a dynamic_cast through the deep hierarchy costs more than the rest of
// the work on a member.
struct TClassFacts {
  const std::type_info* Type = nullptr;
  bool Group = false, Graphic = false, Shape = false;
  QString Name;
};

class TClassFactsCache {
 public:
  const TClassFacts& Of(const TVEKObject* AObject) { return Of(&typeid(*AObject), AObject); }
  // The facts of class Type, of which AObject is an instance.
  const TClassFacts& Of(const std::type_info* Type, const TVEKObject* AObject) {
    for (int i = 0; i < FCount; ++i)
      if (FFacts[i].Type == Type) return FFacts[i];
    TClassFacts& f = FCount < kSize ? FFacts[FCount++] : FFacts[kSize - 1];
    f.Type = Type;
    f.Group = dynamic_cast<const TVEKGroup*>(AObject) != nullptr;
    f.Graphic = dynamic_cast<const TVEKGraphicObject*>(AObject) != nullptr;
    f.Shape = dynamic_cast<const TVEKShape*>(AObject) != nullptr;
    f.Name = AObject->ClassName();
    return f;
  }

 private:
  static constexpr int kSize = 16;
  TClassFacts FFacts[kSize];
  int FCount = 0;
};

// Whether a member's direct parent, not the canvas, is listed, answered once per parent: the members of a
// large selection share a few parents.
template <typename Listed>
class TParentListedCache {
 public:
  explicit TParentListedCache(Listed AListed) : FListed(AListed) {}
  bool Of(const TFmxObject* AParent) {
    if (!FKnown || AParent != FParent) {
      FKnown = true;
      FParent = AParent;
      const auto* parent = dynamic_cast<const TVEKObject*>(AParent);
      FAnswer = parent && FListed(parent);
    }
    return FAnswer;
  }

 private:
  Listed FListed;
  const TFmxObject* FParent = nullptr;
  bool FKnown = false, FAnswer = false;
};

}  // namespace

// One member as the selection read it; the fields of a drawing object that the selection asks for lie
// on five cache lines of more than twenty, and a loop that only copies them out lets the processor fetch
// several members' lines at once.
struct TSelectionMember {
  TVEKObject* Object = nullptr;
  TFmxObject* Parent = nullptr;
  // kReadFacts.
  const std::type_info* Type = nullptr;
  bool Clipped = false, Locked = false, IsFrame = false;
  // kReadPlacement.
  bool CanResize = false;
  // Magnetic, read only where the frame can use it: on a member that is not turned.
  bool Magnetic = false;
  const TComponent* Owner = nullptr;
  TPointF Position, Scale, RotationCenter;
  Single Width = 0, Height = 0, Angle = 0;
};

namespace {

// Where the members of one parent sit on the canvas. Siblings share their ancestors, so the ancestors'
// matrices, scales and angles are gathered once per parent; each member's own values are then combined
// with them in the order the object's own totals combine them, so the results are the same to the bit.
class TPlacementCache {
 public:
  explicit TPlacementCache(bool AWithAngles) : FWithAngles(AWithAngles) {}

  void Enter(const TSelectionMember& AMember) {
    TFmxObject* parent = AMember.Parent;
    if (parent != FParent || !FEntered) {
      FEntered = true;
      FParent = parent;
      FParentIsObject = dynamic_cast<const TVEKObject*>(parent) != nullptr;
      FMatrices.clear();
      FScales.clear();
      FAngles.clear();
      for (const TControl* p = parent ? parent->AsControl() : nullptr; p; p = p->ParentControl()) {
        FMatrices.push_back(p->LocalMatrix());
        FScales.push_back(p->Scale().X);
      }
      if (FWithAngles)
        for (auto* p = dynamic_cast<const TVEKObject*>(parent); p; p = dynamic_cast<const TVEKObject*>(p->Parent()))
          FAngles.push_back(p->RotationAngle());
    }
    if (AMember.Owner != FOwner || !FOwnerKnown) {
      FOwnerKnown = true;
      FOwner = AMember.Owner;
      FCanvas = dynamic_cast<const TVEKCanvas*>(FOwner);
      if (FCanvas) {
        FCanvasInverse = FCanvas->InvertAbsoluteMatrix();
        FCanvasScale = FCanvas->AbsoluteScale().X;
      }
    }
  }

  bool ParentIsObject() const { return FParentIsObject; }

  // TotalCenterpoint of the member last entered.
  TPointF Centre(const TSelectionMember& M) const {
    if (!FCanvas) return M.Object->TotalCenterpoint();
    TMatrix m = TControl::LocalMatrixFor(M.Position, M.Scale, M.Angle, M.RotationCenter, M.Width, M.Height);
    for (const TMatrix& a : FMatrices) m = m * a;
    return FCanvasInverse.Map(m.Map(TRectF(0, 0, M.Width, M.Height).CenterPoint()));
  }

  // TotalScale of the member last entered.
  Single Scale(const TSelectionMember& M) const {
    if (!FCanvas) return M.Object->TotalScale();
    Single s = M.Scale.X;
    for (const Single a : FScales) s *= a;
    return s / FCanvasScale;
  }

  // The member's turn plus its ancestors', added in the same order as TotalRotationAngle adds them.
  Single Angle(const TSelectionMember& M) const {
    Single angle = M.Angle;
    for (const Single a : FAngles) angle += a;
    return angle;
  }

 private:
  bool FWithAngles;
  bool FEntered = false, FOwnerKnown = false, FParentIsObject = false;
  const TFmxObject* FParent = nullptr;
  const TComponent* FOwner = nullptr;
  const TVEKCanvas* FCanvas = nullptr;
  TMatrix FCanvasInverse;
  Single FCanvasScale = 1;
  std::vector<TMatrix> FMatrices;
  std::vector<Single> FScales;
  std::vector<Single> FAngles;
};

// The order that sorts AList into tree order, as the old place of each object in its new place; empty
// when the list is in order already. ParentOf(i) is the parent of the i-th object. The index paths of
// all objects are found once, Index() (a search of the parent's child list) paid once per parent.
template <typename ParentOf>
std::vector<size_t> TreeOrder(const QList<TVEKObject*>& AList, ParentOf parentOf) {
  if (AList.size() < 2) return {};
  struct TParentInfo {
    QHash<const TFmxObject*, int> Indexes;  // filled when a sibling is not found near the last one
    size_t Next = 0;
    bool IsCanvas = false;
  };
  QHash<const TFmxObject*, TParentInfo> parents;
  const TFmxObject* lastParent = nullptr;
  TParentInfo* lastInfo = nullptr;
  const auto infoOf = [&](const TFmxObject* parent) -> TParentInfo& {
    if (parent != lastParent) {
      auto it = parents.find(parent);
      if (it == parents.end()) {
        it = parents.insert(parent, TParentInfo());
        it->IsCanvas = dynamic_cast<const TVEKCanvas*>(parent) != nullptr;
      }
      lastParent = parent;
      lastInfo = &*it;
    }
    return *lastInfo;
  };
  // Siblings listed one after the other are found by looking a few places on from the last one first:
  // a select-all steps over the few children that are no drawing objects.
  constexpr size_t kLookAhead = 8;
  const auto indexOf = [&](const TFmxObject* o, const TFmxObject* parent, TParentInfo& info) {
    const auto& siblings = parent->ChildrenList();
    for (size_t i = info.Next, end = std::min(siblings.size(), info.Next + kLookAhead); i < end; ++i)
      if (siblings[i] == o) {
        info.Next = i + 1;
        return int(i);
      }
    if (info.Indexes.isEmpty()) {
      info.Indexes.reserve(qsizetype(siblings.size()));
      for (size_t i = 0; i < siblings.size(); ++i) info.Indexes.insert(siblings[i], int(i));
    }
    const int at = info.Indexes.value(o, -1);
    if (at >= 0) info.Next = size_t(at) + 1;
    return at;
  };
  // Appends the indexes from X (whose parent is Parent) up to the canvas, bottom up.
  const auto climb = [&](const TFmxObject* x, const TFmxObject* parent, std::vector<int>& out) {
    for (;; parent = x->Parent()) {
      if (!parent) {
        out.push_back(-1);
        return;
      }
      TParentInfo& info = infoOf(parent);
      out.push_back(indexOf(x, parent, info));
      if (info.IsCanvas) return;
      x = parent;
    }
  };
  // The index paths share one buffer: one allocation for the whole list instead of one per object.
  // Siblings share the path of their parent, which is found once for a run of them.
  std::vector<int> paths;
  std::vector<std::pair<size_t, size_t>> spans;  // start and length in paths, in list order
  spans.reserve(size_t(AList.size()));
  paths.reserve(size_t(AList.size()) * 2);
  std::vector<int> parentPath;  // top down
  const TFmxObject* pathOf = nullptr;
  for (qsizetype n = 0; n < AList.size(); ++n) {
    const size_t start = paths.size();
    const TFmxObject* o = AList[n];
    const TFmxObject* parent = parentOf(size_t(n));
    if (!parent) {
      paths.push_back(-1);
    } else {
      TParentInfo& info = infoOf(parent);
      const int at = indexOf(o, parent, info);
      // A drawing object is never the canvas itself; only its ancestors need the check.
      if (!info.IsCanvas) {
        if (parent != pathOf) {
          parentPath.clear();
          climb(parent, parent->Parent(), parentPath);
          std::reverse(parentPath.begin(), parentPath.end());
          pathOf = parent;
        }
        paths.insert(paths.end(), parentPath.begin(), parentPath.end());
      }
      paths.push_back(at);
    }
    spans.emplace_back(start, paths.size() - start);
  }
  const auto before = [&](const std::pair<size_t, size_t>& a, const std::pair<size_t, size_t>& b) {
    const auto* pa = paths.data() + a.first;
    const auto* pb = paths.data() + b.first;
    return std::lexicographical_compare(pa, pa + a.second, pb, pb + b.second);
  };
  // A list built in child order (select all, a load) is already sorted: check that before sorting.
  bool sorted = true;
  for (size_t i = 1; i < spans.size() && sorted; ++i) sorted = !before(spans[i], spans[i - 1]);
  if (sorted) return {};
  std::vector<size_t> order(spans.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return before(spans[a], spans[b]); });
  return order;
}

template <typename T>
void Permute(T& AList, const std::vector<size_t>& AOrder) {
  const T old = AList;
  for (size_t i = 0; i < AOrder.size(); ++i) AList[i] = old[AOrder[i]];
}

}  // namespace

TVEKSelection::TVEKSelection(TComponent* AOwner, TVEKCanvas* ABase) : TLayout(AOwner), fBase(ABase) {
  OnCreateHandles = &TVEKSelection::CreateHandles;
  SetVisible(false);
  SetAutoCapture(false);
  SetClipParent(true);
  SetHitTest(false);
  fLockButton = CreateButton(this, TButtonKind::EditLocked, 0, 0, SSelectionLocked(), nullptr, nullptr);
  fEditButton = CreateButton(
      this, TButtonKind::Edit, 0, 0, SEditHint(),
      [this](TControl*) {
        if (OnEditClick)
          OnEditClick(*this);
        else
          StartEdit(0, 0, TEditMode::Default);
      },
      nullptr);
  fLockButton->SetVisible(false);
  fEditButton->SetVisible(false);
}

TVEKSelection::~TVEKSelection() {
  fUndoStack.reset();
  ClearHandles();
}

void TVEKSelection::SetUndoStack(std::unique_ptr<TVEKUndoStack> Value) { fUndoStack = std::move(Value); }

Single TVEKSelection::AbsoluteRotationAngle() const {
  const TControl* parent = ParentControl();
  return RotationAngle() + (parent ? parent->RotationAngle() : 0);
}

// ---- Membership and derived state ----

Integer TVEKSelection::AddOrRemoveObject(TVEKObject* AObject, bool /*SingleObjectOnly*/) {
  fMovingSelection = false;
  if (IsUpdating() && AObject) {
    MakeMembers();
    const auto before = fMembers.size();
    fMembers.insert(AObject);
    if (fMembers.size() != before) {
      fMembershipPending = true;
      fObjectList.append(AObject);
      AObject->SetSelected(true);
      return Integer(fObjectList.size()) - 1;
    }
    // A removal needs the list in order to answer as it would have.
    SettleMembership(0);
  }
  Integer result;
  const auto at = IsListed(AObject) ? fObjectList.indexOf(AObject) : -1;
  if (at < 0) {
    result = Integer(fObjectList.size());
    fObjectList.append(AObject);
    fMembers.insert(AObject);
  } else if (fObjectList.size() > 1) {
    fObjectList.removeAt(at);
    ListChanged();
    fSelectedObjectList.removeAll(AObject);
    AObject->SetSelected(false);
    result = -1;
  } else {
    return Integer(at);
  }
  ReadMembers(kReadFacts);
  SettleFromMembers();
  if (!IsUpdating()) DisplaySelection(TVEKSelectionChangedScope::selChanged, true);
  return result;
}

void TVEKSelection::MakeMembers() const {
  if (fMembersValid) return;
  fMembers = QSet<const TVEKObject*>(fObjectList.cbegin(), fObjectList.cend());
  fMembersValid = true;
}

bool TVEKSelection::IsListed(const TVEKObject* AObject) const {
  MakeMembers();
  return fMembers.contains(AObject);
}

void TVEKSelection::ReadMembers(uint8_t What) {
  fMembersRead.resize(size_t(fObjectList.size()));
  for (qsizetype i = 0; i < fObjectList.size(); ++i) {
    TVEKObject* o = fObjectList[i];
    TSelectionMember& m = fMembersRead[size_t(i)];
    m.Object = o;
    m.Parent = o->Parent();
    if (What & kReadFacts) {
      m.Type = &typeid(*o);
      m.Clipped = o->IsContainer() && o->ClipChildren();
      m.Locked = o->Locked();
      m.IsFrame = o->IsFrame();
    }
    if (What & kReadPlacement) {
      m.Owner = o->Owner();
      m.CanResize = o->CanResize();
      m.Position = o->Position();
      m.Scale = o->Scale();
      m.RotationCenter = o->RotationCenter();
      m.Width = o->Width();
      m.Height = o->Height();
      m.Angle = o->RotationAngle();
      m.Magnetic = m.Angle == 0 && o->Magnetic();
    }
  }
}

void TVEKSelection::SettleMembership(uint8_t Extra) {
  fMembershipPending = false;
  ReadMembers(kReadFacts | Extra);
  SettleFromMembers();
}

void TVEKSelection::SettleFromMembers() {
  const std::vector<size_t> order = TreeOrder(fObjectList, [this](size_t i) { return fMembersRead[i].Parent; });
  if (!order.empty()) {
    Permute(fObjectList, order);
    Permute(fMembersRead, order);
  }
  for (TVEKObject* o : fObjectList) o->SetSelected(true);
  SelectionTypeFromMembers();
  SelectedObjectsFromMembers();
}

bool TVEKSelection::IsChildOfSelected(const TVEKObject* AObject) const {
  Settle();
  if (!AObject || fObjectList.size() <= 1) return false;
  const auto* parent = dynamic_cast<const TVEKObject*>(AObject->Parent());
  return parent && IsListed(parent);
}

void TVEKSelection::GetSelectedObjectsNoChildren(QList<TVEKObject*>& AList) const {
  Settle();
  AList.clear();
  for (TVEKObject* o : fObjectList) {
    bool nested = false;
    for (const TFmxObject* p = o->Parent(); p && !nested; p = p->Parent())
      nested = IsListed(dynamic_cast<const TVEKObject*>(p));
    if (!nested) AList.append(o);
  }
}

void TVEKSelection::UpdateSelectionType() {
  Settle();
  ReadMembers(0);
  SelectionTypeFromMembers();
}

void TVEKSelection::SelectionTypeFromMembers() {
  if (fObjectList.isEmpty()) {
    fSelectionType = TSelectionType::None;
  } else if (fObjectList.size() == 1) {
    fSelectionType =
        dynamic_cast<TVEKLine*>(fObjectList.first()) ? TSelectionType::SingleArrow : TSelectionType::SingleRect;
  } else {
    fSelectionType = TSelectionType::MultipleSameAnchestor;
    TParentListedCache parentListed([this](const TVEKObject* o) { return IsListed(o); });
    for (size_t i = 1; i < fMembersRead.size(); ++i)
      if (!parentListed.Of(fMembersRead[i].Parent)) {
        fSelectionType = TSelectionType::Multiple;
        break;
      }
  }
}

bool TVEKSelection::UpdateSelectedObjects() {
  Settle();
  ReadMembers(kReadFacts);
  return SelectedObjectsFromMembers();
}

bool TVEKSelection::SelectedObjectsFromMembers() {
  const bool wasLocked = fSelectionLocked;
  fSelectionClipped = false;
  fSelectionLocked = false;
  fSelectionIncludesFrame = false;
  fSelectionStrictlyNested = true;
  fSelectionAllSameClass = true;
  fSelectionAllGraphicObjects = true;
  fSelectedObjectList.clear();
  fSelectedObjectList.reserve(fObjectList.size());
  if (fMembersRead.empty()) return wasLocked != fSelectionLocked;

  TClassFactsCache classes;
  // Shape classes count as one kind; any other class is its own.
  const auto sameKind = [](const TClassFacts& a, const TClassFacts& b) { return (a.Shape && b.Shape) || a.Name == b.Name; };
  // The facts of the first object listed, and of the first one in SelectedObjects, that the others are
  // compared with (copies: the cache may give a slot a new class).
  const TClassFacts firstListed = classes.Of(fMembersRead.front().Type, fMembersRead.front().Object);
  TClassFacts firstSelected;
  const auto addOne = [&](TVEKObject* o, const TClassFacts& facts, const TClassFacts& reference) {
    if (fSelectedObjectList.isEmpty()) firstSelected = facts;
    fSelectedObjectList.append(o);
    if (fSelectionAllSameClass && !sameKind(facts, reference)) fSelectionAllSameClass = false;
  };
  const std::function<void(TVEKObject*)> addMembers = [&](TVEKObject* group) {
    for (TVEKObject* child : ChildObjects(*group)) {
      const TClassFacts& facts = classes.Of(child);
      if (facts.Group) {
        addMembers(child);
        continue;
      }
      addOne(child, facts, fSelectedObjectList.isEmpty() ? facts : firstSelected);
    }
  };
  TParentListedCache parentListed([this](const TVEKObject* o) { return IsListed(o); });
  for (size_t i = 0; i < fMembersRead.size(); ++i) {
    const TSelectionMember& m = fMembersRead[i];
    if (m.Clipped) fSelectionClipped = true;
    if (m.Locked) fSelectionLocked = true;
    if (m.IsFrame) fSelectionIncludesFrame = true;
    if (i > 0 && !parentListed.Of(m.Parent)) fSelectionStrictlyNested = false;
    const TClassFacts& facts = classes.Of(m.Type, m.Object);
    if (!facts.Graphic) fSelectionAllGraphicObjects = false;
    if (facts.Group)
      addMembers(m.Object);
    else
      addOne(m.Object, facts, firstListed);
  }
  return wasLocked != fSelectionLocked;
}

bool TVEKSelection::CompareObjectOrder(const TVEKObject* A, const TVEKObject* B) {
  return IndexPath(A) < IndexPath(B);
}

void TVEKSelection::SortInTreeOrder(QList<TVEKObject*>& AList) {
  const std::vector<size_t> order = TreeOrder(AList, [&AList](size_t i) { return AList[qsizetype(i)]->Parent(); });
  if (!order.empty()) Permute(AList, order);
}

TVEKObject* TVEKSelection::ObjectAt(Integer Index) const {
  Settle();
  return Index >= 0 && Index < fObjectList.size() ? fObjectList[Index] : nullptr;
}

// ---- Display ----

void TVEKSelection::DisplaySelection(TVEKSelectionChangedScope Scope, bool SelectionChanged) {
  // Settling reads every member anyway: the frame's values are read in the same visit.
  if (fMembershipPending)
    SettleMembership(kReadPlacement);
  else
    ReadMembers(kReadPlacement);
  PlaceFrame(Scope, SelectionChanged);
}

void TVEKSelection::PlaceFrame(TVEKSelectionChangedScope Scope, bool SelectionChanged) {
  fMagnetic = false;
  bool allResizable = !fObjectList.isEmpty();
  const bool multiple =
      fSelectionType == TSelectionType::MultipleSameAnchestor || fSelectionType == TSelectionType::Multiple;
  TRectF box;
  bool first = true;
  TPlacementCache placement(multiple);
  TTurnedBoxes turned;
  for (const TSelectionMember& m : fMembersRead) {
    placement.Enter(m);
    if (!m.CanResize) allResizable = false;
    const TPointF centre = placement.Centre(m);
    const Single scale = placement.Scale(m);
    const Single w = m.Width * scale;
    const Single h = m.Height * scale;
    TRectF own;
    if (multiple)
      own = turned.Of(centre, w, h, placement.Angle(m));
    else
      own = TRectF(centre.X - w / 2, centre.Y - h / 2, centre.X + w / 2, centre.Y + h / 2);
    if (m.Magnetic && placement.ParentIsObject()) fMagnetic = true;
    if (first) {
      box = own;
      first = false;
    } else {
      box = TRectF(std::min(box.Left, own.Left), std::min(box.Top, own.Top), std::max(box.Right, own.Right),
                   std::max(box.Bottom, own.Bottom));
    }
  }
  if (first || box.IsEmpty()) {
    ClearHandles();
    SetVisible(false);
    if (SelectionChanged) {
      SelectParent(nullptr);
      DoSelectionChanged(Scope);
    }
    return;
  }
  const TPointF zoom = fBase ? fBase->Scale() : TPointF(1, 1);
  box = TRectF(box.Left * zoom.X, box.Top * zoom.Y, box.Right * zoom.X, box.Bottom * zoom.Y);
  if (box.Height() < 1) {
    const Single middle = (box.Top + box.Bottom) / 2;
    box.Top = middle - 0.5f;
    box.Bottom = middle + 0.5f;
  }
  const TPointF origin = fBase ? fBase->ConvertLocalPointTo(ParentControl(), TPointF(0, 0)) : TPointF(0, 0);
  box.Offset(origin);
  SetRotationCenter(TPointF(0.5f, 0.5f));
  SetBounds(box.Left, box.Top, box.Width(), box.Height());
  if (multiple) {
    const TVEKObject* frame = fObjectList.first()->GetParentFrame();
    SetRotationAngle(frame ? frame->TotalRotationAngle() : 0);
  } else {
    SetRotationAngle(fObjectList.first()->TotalRotationAngle());
  }
  if (SelectionChanged) {
    ClearHandles();
    if (!fSelectionLocked && OnCreateHandles) OnCreateHandles(*this, allResizable);
  }
  UpdateButtons();
  if (SelectionChanged && Scope == TVEKSelectionChangedScope::selChanged)
    if (auto* parent = dynamic_cast<TVEKBase*>(fObjectList.first()->Parent())) SelectParent(parent);
  SetVisible(true);
  BringToFront();
  if (SelectionChanged) DoSelectionChanged(Scope);
}

void TVEKSelection::HideSelector() {
  ClearHandles();
  SetVisible(false);
}

void TVEKSelection::UpdateButtons() {
  const Single size = fBase ? fBase->DpiF(24) : 24;
  fLockButton->SetSize(size, size);
  fEditButton->SetSize(size, size);
  fLockButton->SetVisible(fSelectionLocked);
  fLockButton->SetPosition(TPointF((Width() - size) / 2, (Height() - size) / 2));
  fEditButton->SetVisible(!fDrawingDashRect && !fIsEditing && CanEdit());
  fEditButton->SetPosition(TPointF(Width(), 0));
}

void TVEKSelection::ClearHandles() {
  const QList<TControl*> handles = std::exchange(fHandles, {});
  for (TControl* h : handles) delete h;
}

void TVEKSelection::AddHandle(TControl* AHandle) {
  if (!AHandle || fHandles.contains(AHandle)) return;
  if (AHandle->Owner() != this) InsertComponent(AHandle);
  AHandle->SetParent(this);
  fHandles.append(AHandle);
}

TRectF TVEKSelection::CalcUpdateRect() const {
  TRectF r = TLayout::CalcUpdateRect();
  const Single grow = fBase ? fBase->DpiF(10) : 10;
  r.Inflate(grow, grow);
  return r;
}

void TVEKSelection::FinishUpdate() {
  TLayout::FinishUpdate();
  DisplaySelection(TVEKSelectionChangedScope::selChanged, true);
}

// ---- Events ----

void TVEKSelection::DoSelectionChanged(TVEKSelectionChangedScope Scope) {
  if (IsUpdating()) return;
  if (OnSelectionChanged) OnSelectionChanged(this, Word(Scope));
}

void TVEKSelection::DoSelectionAction(Word Action, const TPoint& Data) {
  if (OnSelectionAction) OnSelectionAction(this, Action, Data);
}

void TVEKSelection::DoDrawingChanged() {
  if (OnDrawingChanged) OnDrawingChanged(this);
}

// ---- Parent marks, clearing and undo ----

void TVEKSelection::SelectParent(TVEKBase* AObject) {
  if (!fBase) return;
  // Only this call marks a parent, one at a time: the one marked before is all there is to clear, and
  // the guarded pointer reads as none once that object is freed.
  TVEKBase* before = fMarkedParent.Get();
  if (before && before != AObject && before->SelectedParent()) {
    before->SetSelectedParent(false);
    before->RepaintLiveOnly();
  }
  // A frame (and the canvas) keeps no mark but repaints all the same, as on every call.
  if (AObject && !AObject->SelectedParent()) {
    AObject->SetSelectedParent(true);
    AObject->RepaintLiveOnly();
  }
  fMarkedParent = AObject;
}

void TVEKSelection::ResetFlags() {
  Settle();
  fSelectionType = TSelectionType::None;
  fSelectionLocked = false;
  fSelectionClipped = false;
  fSelectionStrictlyNested = false;
  fMagnetic = false;
}

void TVEKSelection::ClearSelection(bool DeselectObjects) {
  // What was typed into an open editor belongs to the object it edits: it is applied before that object
  // leaves the selection, and no later key reaches an editor over an object that is no longer selected.
  if (fIsEditing || fEditor.Get()) EndEdit(true);
  // Whatever clears the selection is something else than placing the object that waits: it goes.
  if (IsInserting() && !fDrawingDashRect) EndInsert(false);
  fMembershipPending = false;
  ListChanged();
  const bool hadObjects = !fObjectList.isEmpty();
  if (DeselectObjects) {
    for (TVEKObject* o : fObjectList) {
      o->SetSelected(false);
      if (auto* parent = dynamic_cast<TVEKBase*>(o->Parent()); parent && parent->SelectedParent())
        parent->SetSelectedParent(false);
    }
  }
  fObjectList.clear();
  fSelectedObjectList.clear();
  ClearHandles();
  ResetFlags();
  SetPosition(Position() - TPointF(50, 50));
  SetSize(Width() + 100, Height() + 100);
  if (!IsUpdating()) DisplaySelection(TVEKSelectionChangedScope::selChanged, hadObjects);
}

void TVEKSelection::GroupUndo(Integer ASteps) {
  if (fUndoStack) fUndoStack->SetStepLength(ASteps);
}

void TVEKSelection::WriteUndo(TUndoStepType StepType, const QList<TVEKObject*>& ObjData, bool UndoStep,
                              bool RepeatLast) {
  if (fUndoStack) fUndoStack->WriteUndoStep(StepType, ObjData, UndoStep, RepeatLast);
}

void TVEKSelection::ForgetObject(const TVEKObject* AObject) {
  if (!AObject) return;
  Settle();
  const auto gone = [AObject](const TVEKObject* o) { return o == AObject || AObject->IsAncestorOf(o); };
  const auto before = fObjectList.size() + fSelectedObjectList.size();
  fObjectList.removeIf(gone);
  ListChanged();
  fSelectedObjectList.removeIf(gone);
  // Handles may point at what goes.
  if (fObjectList.size() + fSelectedObjectList.size() != before) ClearHandles();
}

void TVEKSelection::ForgetObjects(const QSet<const TVEKObject*>& AObjects) {
  if (AObjects.isEmpty()) return;
  Settle();
  QSet<const TFmxObject*> going;
  going.reserve(AObjects.size());
  for (const TVEKObject* o : AObjects) going.insert(o);
  const auto gone = [&going](const TVEKObject* o) {
    for (const TFmxObject* p = o; p; p = p->Parent())
      if (going.contains(p)) return true;
    return false;
  };
  const auto before = fObjectList.size() + fSelectedObjectList.size();
  fObjectList.removeIf(gone);
  ListChanged();
  fSelectedObjectList.removeIf(gone);
  if (fObjectList.size() + fSelectedObjectList.size() != before) ClearHandles();
}

void TVEKSelection::ReplaceObjects(const QList<TVEKObject*>& AList) {
  fMembershipPending = false;
  fObjectList.clear();
  ListChanged();
  for (TVEKObject* o : AList)
    if (o && !IsListed(o)) {
      fObjectList.append(o);
      fMembers.insert(o);
    }
  ReadMembers(kReadFacts);
  SettleFromMembers();
}

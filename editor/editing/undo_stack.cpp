#include "editor/editing/undo_stack.h"

#include "editor/editing/editing_messages.h"
#include "editor/editing/selection.h"
#include "editor/editing/undo_file.h"
#include "engine/format/object_state.h"
#include "engine/format/packed_stream.h"
#include "engine/format/project_reader.h"
#include "engine/format/project_writer.h"
#include "engine/model/canvas.h"
#include "engine/model/group.h"
#include "engine/model/object.h"
#include "platform/bitmap.h"
#include "platform/component.h"
#include "platform/error_sink.h"
#include "platform/exception.h"
#include "platform/finally.h"
#include "platform/messages.h"
#include "platform/stream.h"

#include <QSet>

#include <algorithm>
#include <functional>
#include <iterator>
#include <vector>

using Kind = TUndoStepType;

namespace {

// What each kind's object states carry.
constexpr Byte kMoveState = TObjectStateFlags::Geometry | TObjectStateFlags::Shadow;
constexpr Byte kEditedState = TObjectStateFlags::Geometry | TObjectStateFlags::ClassData;
constexpr Byte kStrokeState = TObjectStateFlags::Stroke | TObjectStateFlags::ClassData;
constexpr Byte kUngroupState = TObjectStateFlags::Geometry | TObjectStateFlags::Meta;

// The objects of a step with the children of groups, each once; an object inside a selected group is
// the group's.
QList<TVEKObject*> ExpandedList(const TVEKSelection* selector, const QList<TVEKObject*>& list) {
  QList<TVEKObject*> result;
  QSet<const TVEKObject*> seen;
  const std::function<void(TVEKObject*)> add = [&](TVEKObject* o) {
    if (!seen.contains(o)) {
      seen.insert(o);
      result.append(o);
    }
    for (TVEKObject* child : ChildObjects(*o)) add(child);
  };
  for (TVEKObject* o : list)
    if (o && !(selector && selector->IsChildOfSelected(o))) add(o);
  return result;
}

// One object state, preceded by its byte count.
void WriteState(TPackedWriter& out, const TVEKObject* o, Byte flags) {
  TStream& s = out.Stream();
  const Int64 at = s.Position();
  out.WriteInt(0);
  WriteObjectState(s, o, flags);
  const Int64 end = s.Position();
  const Int64 length = end - at - 4;
  if (length > 0x7FFFFFFF) throw EWriteError(SStreamWriteError());
  s.SetPosition(at);
  out.WriteInt(Integer(length));
  s.SetPosition(end);
}

void WriteNamedStates(TPackedWriter& out, const QList<TVEKObject*>& list, Byte flags) {
  out.WriteInt(Integer(list.size()));
  for (const TVEKObject* o : list) {
    out.WriteString(o->Name());
    WriteState(out, o, flags);
  }
}

void WriteStyleset(TPackedWriter& out, const TVEKCanvasStyleset& s) {
  out.WriteInt(Integer(s.FillColor));
  out.WriteEnum(s.Kind);
  out.WriteInt(Integer(s.Color));
  out.WriteDouble(s.Thickness);
  out.WriteEnum(s.Dash);
}

void ReadStyleset(TPackedReader& in, TVEKCanvasStyleset& s) {
  s.FillColor = TAlphaColor(in.ReadInt());
  s.Kind = in.ReadEnum(TBrushKind::Resource);
  s.Color = TAlphaColor(in.ReadInt());
  s.Thickness = in.ReadSingle();
  s.Dash = in.ReadEnum(TStrokeDash::Custom);
}

// A text colour of the scheme: its 32 bits, then whether it is set at all. The flag keeps opaque white
// (all bits set) apart from "not set", which share their low 32 bits.
void WriteSchemeColor(TPackedWriter& out, Int64 value) {
  out.WriteInt(Integer(uint32_t(value)));
  out.WriteBool(value != TVEKCanvasColorScheme::ColorNotSet);
}

Int64 ReadSchemeColor(TPackedReader& in) {
  const auto bits = uint32_t(in.ReadInt());
  return in.ReadBool() ? Int64(bits) : TVEKCanvasColorScheme::ColorNotSet;
}

}  // namespace

// ---- Life ----

TVEKUndoStack::TVEKUndoStack(TVEKSelection* ASelector, const QString& AFilename)
    : TVEKUndoStack(ASelector, std::make_unique<TPrivateFileStream>(AFilename)) {
  fFilename = AFilename;
}

TVEKUndoStack::TVEKUndoStack(TVEKSelection* ASelector, std::unique_ptr<TStream> AStream)
    : fSelector(ASelector),
      fStream(std::move(AStream)),
      fLastObjectList(std::make_unique<QList<TGuardedPtr<TVEKObject>>>()) {}

// The file stream deletes its file as it goes.
TVEKUndoStack::~TVEKUndoStack() = default;

// ---- Writing ----

bool TVEKUndoStack::SameAsLast(TUndoStepType StepType, const QList<TVEKObject*>& ObjData) const {
  if (fIndex <= 0 || StepType != fLastUndoType || ObjData.size() != fLastObjectList->size()) return false;
  for (qsizetype i = 0; i < ObjData.size(); ++i) {
    const TVEKObject* last = (*fLastObjectList)[i].Get();
    if (!last || last != ObjData[i]) return false;
  }
  return true;
}

void TVEKUndoStack::ForgetLast() {
  fLastObjectList->clear();
  // A step about no objects must not match either: uSelect is never written.
  fLastUndoType = TUndoStepType::uSelect;
}

bool TVEKUndoStack::AppendRecords(const QList<const TMemoryStream*>& Halves) {
  const Int64 end = fStream->Seek(0, TSeekOrigin::soEnd);
  QList<Int64> starts;
  try {
    Int64 at = end;
    for (const TMemoryStream* h : Halves) {
      starts.append(at);
      fStream->WriteBuffer(h->Memory(), h->Size());
      at += h->Size();
    }
  } catch (const Exception& e) {
    // What part of the halves reached the file goes again; no list item points at it.
    try {
      fStream->SetSize(end);
    } catch (const Exception&) {
    }
    ReportErrorMessage(SUndoNotRecorded(e.Message()));
    return false;
  }
  // The records after the index go: a saved state among them can never be reached again.
  if (fSavedIndex > fIndex) fSavedIndex = kNoSavedState;
  fOffsets.resize(fIndex + 1);
  for (Int64 s : starts) {
    fOffsets.append(s);
    ++fIndex;
  }
  return true;
}

namespace {

// Tells the stack's listener when a command moved the stack, on every way out of it.
class TChangeNotice {
 public:
  explicit TChangeNotice(TVEKUndoStack& Stack)
      : FStack(Stack), FIndex(Stack.Index()), FCount(Stack.RecordCount()) {}
  ~TChangeNotice() {
    if (!FStack.OnChange || (FStack.Index() == FIndex && FStack.RecordCount() == FCount)) return;
    try {
      FStack.OnChange(&FStack);
    } catch (...) {
      // A listener's failure must not undo what the stack did.
    }
  }
  TChangeNotice(const TChangeNotice&) = delete;
  TChangeNotice& operator=(const TChangeNotice&) = delete;

 private:
  TVEKUndoStack& FStack;
  Integer FIndex;
  Integer FCount;
};

}  // namespace

void TVEKUndoStack::WriteUndoStep(TUndoStepType StepType, const QList<TVEKObject*>& ObjData, bool UndoStep,
                                  bool RepeatLast) {
  if (StepType == Kind::uSelect) return;
  TChangeNotice notice(*this);
  const bool both = StepType == Kind::uAdd || StepType == Kind::uDelete || StepType == Kind::uNameChanged;
  const bool merge = !both && RepeatLast && SameAsLast(StepType, ObjData);
  if (!both && UndoStep && merge) return;  // the step joins the previous one
  if (!both && !UndoStep) {
    if (std::exchange(fDropNextRedo, false)) return;
    // A redo half belongs after its undo half (or replaces the previous redo half when merging).
    if (!merge && (fIndex < 0 || fIndex % 2 != 0)) return;
  }

  TMemoryStream undoHalf;
  TMemoryStream redoHalf;
  try {
    if (both) {
      WriteHalf(undoHalf, StepType, ObjData, true);
      WriteHalf(redoHalf, StepType, ObjData, false);
    } else {
      WriteHalf(UndoStep ? undoHalf : redoHalf, StepType, ObjData, UndoStep);
    }
  } catch (const Exception& e) {
    ReportErrorMessage(SUndoNotRecorded(e.Message()));
    if (UndoStep && !both) fDropNextRedo = true;
    if (!UndoStep && !both && !merge && fIndex >= 0) {
      // The undo half without its redo half would put every later pair out of step.
      fOffsets.removeLast();
      --fIndex;
    }
    return;
  }

  if (both) {
    if (!AppendRecords({&undoHalf, &redoHalf})) return;
  } else if (UndoStep) {
    if (!AppendRecords({&undoHalf})) {
      fDropNextRedo = true;
      return;
    }
    return;
  } else {
    if (merge) --fIndex;
    if (!AppendRecords({&redoHalf})) {
      if (merge) {
        ++fIndex;
      } else {
        fOffsets.removeLast();
        --fIndex;
      }
      return;
    }
  }
  fLastUndoType = StepType;
  fLastObjectList->clear();
  if (fGroupDepth == 0)
    for (TVEKObject* o : ObjData) fLastObjectList->append(TGuardedPtr<TVEKObject>(o));
  if (fSelector) fSelector->DoSelectionChanged(TVEKSelectionChangedScope::selChanged);
}

void TVEKUndoStack::SetStepLength(Integer ASteps) {
  if (ASteps > 0) {
    if (fGroupDepth++ == 0) {
      fGroupStart = fIndex + 1;
      ForgetLast();
    }
    return;
  }
  if (fGroupDepth == 0) return;
  if (--fGroupDepth > 0) return;
  ForgetLast();
  const Integer first = std::max<Integer>(fGroupStart, 0);
  const Integer steps = fIndex >= first ? (fIndex - first + 1) / 2 : 0;
  fGroupStart = -1;
  if (steps < 2) return;
  try {
    const Int64 end = fStream->Seek(0, TSeekOrigin::soEnd);
    TPackedWriter out(*fStream);
    for (Integer i = first; i <= fIndex; ++i) {
      fStream->SetPosition(fOffsets[i]);
      out.WriteInt(steps);
    }
    fStream->SetPosition(end);
  } catch (const Exception& e) {
    ReportErrorMessage(SUndoNotRecorded(e.Message()));
  }
}

// ---- Replaying ----

namespace {

// The replay of one record: finds and makes objects, applies their states, collects what ends selected.
struct TReplay {
  TVEKSelection* Selector;
  TVEKCanvas* Canvas;
  TPackedReader& In;
  QList<TVEKObject*> Result;
  bool Reported = false;
  // Objects whose place among their siblings the record set, with that place.
  QList<std::pair<TGuardedPtr<TVEKObject>, Integer>> Placed;
  // The places (parent name, child index) of recorded objects that could not be made again: the siblings
  // recorded after them move up by one each, or they would land after objects they used to precede.
  QList<std::pair<QString, Integer>> Skipped;
  QList<QString> PlacedParents;  // the recorded parent name of each entry of Placed
  Kind StepType = Kind::uSelect;
  bool Undo = false;  // the record is an undo half
  // The group that holds the first object of a step whose kind refits it.
  TGuardedPtr<TVEKObject> Refit;

  TVEKObject* Find(const QString& name) const {
    auto* o = Canvas && !name.isEmpty() ? dynamic_cast<TVEKObject*>(Canvas->FindComponent(name)) : nullptr;
    if (o && o->IsReleased()) {
      // A dissolved group waiting to be freed gives its name up, so that the record's object can take it.
      try {
        o->SetName(Canvas->FindUniqueName(name));
      } catch (const Exception&) {
      }
      return nullptr;
    }
    return o;
  }

  // The bytes of one state; a count the rest of the record cannot hold ends the replay of the record.
  QByteArray StateBytes() {
    const Integer length = In.ReadInt();
    if (length < 0 || length > In.Remaining()) throw EReadError(SStreamReadError());
    QByteArray bytes(length, Qt::Uninitialized);
    In.Stream().ReadBuffer(bytes.data(), length);
    return bytes;
  }

  void Report(const Exception& e) {
    if (!std::exchange(Reported, true)) ReportErrorMessage(SUndoRecordDamaged(e.Message()));
  }

  // Applies a state to AObject; a damaged state stops at its own end.
  void Apply(TVEKObject* AObject, const QByteArray& bytes) {
    if (!AObject || bytes.isEmpty()) return;
    TMemoryStream state(bytes);
    // A recorded parent of "none" is the canvas: an object that was at the top level goes back there
    // (out of a group that is about to go, say) before its place is read.
    const auto flags = Byte(bytes[0]);
    if (TObjectStateFlags::Has(flags, TObjectStateFlags::Geometry) && bytes.size() >= 5 && Canvas) {
      if (LittleInt(bytes, 1) == 0 && AObject->Parent() != Canvas) AObject->SetParent(Canvas);
    }
    try {
      ReadObjectState(state, AObject);
    } catch (const Exception& e) {
      Report(e);
      return;
    }
    QString parent;
    Integer index = 0;
    if (RecordedPlace(bytes, parent, index)) {
      Placed.append({TGuardedPtr<TVEKObject>(AObject), index});
      PlacedParents.append(parent);
    }
  }

  // The parent name and child index of a state that records the geometry: the index follows the parent
  // name and six doubles.
  static bool RecordedPlace(const QByteArray& bytes, QString& parent, Integer& index) {
    if (bytes.size() < 5 || !TObjectStateFlags::Has(Byte(bytes[0]), TObjectStateFlags::Geometry)) return false;
    const qsizetype nameLength = qsizetype(LittleInt(bytes, 1));
    const qsizetype at = 1 + 4 + 2 * nameLength + 48;
    if (nameLength < 0 || nameLength > bytes.size() || at + 4 > bytes.size()) return false;
    QString name(nameLength, Qt::Uninitialized);
    for (qsizetype i = 0; i < nameLength; ++i)
      name[i] = QChar(char16_t(Byte(bytes[5 + 2 * i]) | Byte(bytes[6 + 2 * i]) << 8));
    parent = name;
    index = LittleInt(bytes, at);
    return true;
  }

  static Integer LittleInt(const QByteArray& bytes, qsizetype at) {
    const auto* b = reinterpret_cast<const uchar*>(bytes.constData()) + at;
    return Integer(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
  }

  // Setting the places one after the other moves siblings set before: with several objects of one parent,
  // they go to the end first and then to their places in rising order, which gives every one its place.
  void RestoreOrder() {
    QList<bool> moved(Placed.size(), false);
    for (qsizetype i = 0; i < Placed.size(); ++i) {
      Integer before = 0;
      for (const auto& [parent, index] : Skipped)
        if (parent == PlacedParents[i] && index < Placed[i].second) ++before;
      if (before == 0) continue;
      Placed[i].second -= before;
      moved[i] = true;
    }
    // The last moved place of each object moved up.
    QHash<TVEKObject*, Integer> movedTo;
    for (qsizetype i = 0; i < Placed.size(); ++i)
      if (TVEKObject* obj = Placed[i].first.Get(); obj && moved[i]) movedTo.insert(obj, Placed[i].second);
    // Each parent's objects, in the order of their last entry (an object set twice takes its last place).
    QList<TFmxObject*> parents;
    QHash<TFmxObject*, QList<std::pair<TVEKObject*, Integer>>> entries;
    QHash<TVEKObject*, qsizetype> entryOf;
    for (const auto& [o, index] : Placed) {
      TVEKObject* obj = o.Get();
      if (!obj || !obj->Parent()) continue;
      TFmxObject* parent = obj->Parent();
      auto it = entries.find(parent);
      if (it == entries.end()) {
        parents.append(parent);
        it = entries.insert(parent, {});
      }
      if (auto at = entryOf.find(obj); at != entryOf.end()) (*it)[*at].first = nullptr;
      entryOf.insert(obj, it->size());
      it->append({obj, index});
    }
    for (TFmxObject* parent : parents) {
      QList<std::pair<TVEKObject*, Integer>> here = entries.value(parent);
      here.removeIf([](const auto& p) { return p.first == nullptr; });
      if (here.size() < 2) {
        // One object alone took its recorded place already, unless skipped siblings moved it up.
        if (here.size() == 1)
          if (auto at = movedTo.find(here.front().first); at != movedTo.end()) here.front().first->SetIndex(*at);
        continue;
      }
      // Objects that all stand at their places already (a move or a change of format) stay as they are:
      // moving them to the end and back would give the same order, at the cost of every sibling.
      const auto& children = parent->ChildrenList();
      QHash<const TFmxObject*, int> current;
      current.reserve(qsizetype(children.size()));
      for (size_t i = 0; i < children.size(); ++i) current.insert(children[i], int(i));
      const int last = int(children.size()) - 1;
      const bool inPlace = std::all_of(here.cbegin(), here.cend(), [&](const auto& p) {
        return current.value(p.first, -1) == std::clamp(int(p.second), 0, last);
      });
      if (inPlace) continue;
      QList<std::pair<TVEKObject*, Integer>> byCurrent = here;
      std::stable_sort(byCurrent.begin(), byCurrent.end(), [&](const auto& a, const auto& b) {
        return current.value(a.first, -1) < current.value(b.first, -1);
      });
      for (const auto& p : byCurrent) p.first->BringToFront();
      std::stable_sort(here.begin(), here.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
      for (const auto& p : here) p.first->SetIndex(p.second);
    }
  }

  // Frees an object found by name, after it left the selection (unless the caller took it out already,
  // forget false). The canvas repaints once the record is
  // replayed: a repaint of the parent here would ask every sibling for its area, for each of the
  // thousands of one frame's objects a step may free.
  void Free(TVEKObject* AObject, bool forget = true) {
    if (!AObject) return;
    if (forget) Selector->ForgetObject(AObject);
    Result.removeIf([AObject](const TVEKObject* o) { return o == AObject || AObject->IsAncestorOf(o); });
    delete AObject;
  }

  // A new object of a recorded class and name; nullptr (reported for an unknown class) when it cannot be.
  TVEKObject* Make(const QString& className, const QString& name) {
    TVEKObject* o = Canvas ? TVEKObject::CreateObjectFromClassname(className, Canvas) : nullptr;
    if (!o) {
      ReportErrorMessage(SObjectNotCreated(className));
      return nullptr;
    }
    try {
      o->SetName(name);
    } catch (const Exception&) {
      // A name that is taken or no identifier: the record does not fit this canvas.
      delete o;
      return nullptr;
    }
    return o;
  }

  void ReadNamesAndFree(Integer n) {
    // All leave the selection in one pass first: one by one, each would search the whole selection.
    std::vector<TGuardedPtr<TVEKObject>> going;
    QSet<const TVEKObject*> leaving;
    for (Integer i = 0; i < n; ++i)
      if (TVEKObject* o = Find(In.ReadString())) {
        going.emplace_back(o);
        leaving.insert(o);
      }
    Selector->ForgetObjects(leaving);
    // An object freed with an earlier one's children is gone already.
    for (const TGuardedPtr<TVEKObject>& o : going) Free(o.Get(), false);
  }

  void ReadAndMake(Integer n) {
    for (Integer i = 0; i < n; ++i) {
      const QString name = In.ReadString();
      const QString className = In.ReadString();
      const QByteArray state = StateBytes();
      if (Find(name)) continue;
      TVEKObject* o = Make(className, name);
      if (!o) {
        QString parent;
        Integer index = 0;
        if (RecordedPlace(state, parent, index)) Skipped.append({parent, index});
        continue;
      }
      Apply(o, state);
      if (!o->IsFrame()) Result.append(o);
    }
  }

  // Dissolves the groups that held the objects before and hold no drawing object now.
  void FreeEmptied(const QList<TVEKObject*>& parents) {
    for (TVEKObject* p : parents) {
      auto* group = dynamic_cast<TVEKGroup*>(p);
      if (!group) continue;
      bool empty = true;
      for (TVEKObject* child : ChildObjects(*group)) {
        (void)child;
        empty = false;
        break;
      }
      if (empty) Free(group);
    }
  }
};

}  // namespace

// ---- Record kinds ----

namespace {

// What writing one half of a step sees.
struct THalf {
  TPackedWriter& Out;
  TVEKSelection* Selector;
  TVEKCanvas* Canvas;  // none without a selection
  Kind StepType;
  bool UndoStep;
  const QList<TVEKObject*>& Objects;
  QList<TVEKObject*> Expanded() const { return ExpandedList(Selector, Objects); }
};

// Each kind of step: how its halves are written and replayed, what its object states carry, and whether
// its replay refits the group of its first object and changes the drawing.
struct TKindRecord {
  Kind Id;
  void (*Write)(THalf& h);
  void (*Read)(TReplay& r);
  Byte States;
  bool RefitsGroup;
  bool ChangesDrawing;
};

const TKindRecord& KindRecord(Kind k);

// A step that records nothing but its kind.
void WriteNothing(THalf&) {}
void ReadNothing(TReplay&) {}

// Objects made or freed: every half names them, the half that re-creates them adds their class and state.
void WriteMadeOrFreed(THalf& h) {
  const bool withStates = (h.StepType == Kind::uAdd) != h.UndoStep;
  const QList<TVEKObject*> list = h.Expanded();
  h.Out.WriteInt(Integer(list.size()));
  for (const TVEKObject* o : list) {
    h.Out.WriteString(o->Name());
    if (!withStates) continue;
    h.Out.WriteString(o->ClassName());
    WriteState(h.Out, o, TObjectStateFlags::All);
  }
}
void ReadMadeOrFreed(TReplay& r) {
  const Integer n = r.In.ReadInt();
  if ((r.StepType == Kind::uAdd) == r.Undo) r.ReadNamesAndFree(n);
  else r.ReadAndMake(n);
}

// A state for each object, of the list as given or of the list with the children of groups.
void WriteStates(THalf& h) { WriteNamedStates(h.Out, h.Objects, KindRecord(h.StepType).States); }
void WriteExpandedStates(THalf& h) { WriteNamedStates(h.Out, h.Expanded(), KindRecord(h.StepType).States); }
void ReadStates(TReplay& r) {
  const Integer n = r.In.ReadInt();
  QSet<const TVEKObject*> listed(r.Result.cbegin(), r.Result.cend());
  for (Integer i = 0; i < n; ++i) {
    TVEKObject* o = r.Find(r.In.ReadString());
    const QByteArray state = r.StateBytes();
    if (!o) continue;
    r.Apply(o, state);
    if (!listed.contains(o)) {
      listed.insert(o);
      r.Result.append(o);
    }
    if (KindRecord(r.StepType).RefitsGroup && r.Result.size() == 1) r.Refit = r.Canvas->FindObjectGroup(o);
  }
}

// Groups made or dissolved: the objects with their states, the groups among them.
void WriteUngroup(THalf& h) {
  // A group that the step dissolves is made anew from its record: all of it, its opacity, shadow and
  // outline too, not only its place and its animations.
  const QList<TVEKObject*> list = h.Expanded();
  h.Out.WriteInt(Integer(list.size()));
  for (const TVEKObject* o : list) {
    h.Out.WriteString(o->Name());
    const bool dissolved = dynamic_cast<const TVEKGroup*>(o) && h.Objects.contains(const_cast<TVEKObject*>(o));
    WriteState(h.Out, o, dissolved ? TObjectStateFlags::All : kUngroupState);
  }
}
void ReadGroupOrUngroup(TReplay& r) {
  // Grouping forwards (and an ungroup undone) makes groups; the other ways dissolve them.
  const bool makes = (r.StepType == Kind::uGroup) != r.Undo;
  const Integer n = r.In.ReadInt();
  QList<TVEKObject*> formerParents;
  QList<TVEKObject*> named;
  for (Integer i = 0; i < n; ++i) {
    const QString name = r.In.ReadString();
    const QByteArray state = r.StateBytes();
    TVEKObject* o = r.Find(name);
    bool made = false;
    // The first name of a grouping is its group; an ungroup record names each group it dissolved.
    if (!o && makes && (r.StepType == Kind::uUngroup || i == 0)) {
      o = r.Make(QStringLiteral("TVEKGroup"), name);
      made = o != nullptr;
    }
    if (!o) continue;
    named.append(o);
    if (!makes)
      if (auto* p = dynamic_cast<TVEKObject*>(o->Parent()); p && !formerParents.contains(p)) formerParents.append(p);
    r.Apply(o, state);
    if (makes ? made : true) r.Result.append(o);
  }
  // Only a group the record does not name is one the step made or dissolved.
  formerParents.removeIf([&named](TVEKObject* p) { return named.contains(p); });
  if (!makes) r.FreeEmptied(formerParents);
}

void WriteCanvasSize(THalf& h) {
  h.Out.WriteDouble(h.Canvas ? h.Canvas->Width() : 0);
  h.Out.WriteDouble(h.Canvas ? h.Canvas->Height() : 0);
  WriteNamedStates(h.Out, h.Objects, KindRecord(h.StepType).States);
}
void ReadCanvasSize(TReplay& r) {
  TVEKCanvas* canvas = r.Canvas;
  const Single oldWidth = canvas->Width();
  const Single oldHeight = canvas->Height();
  const Single w = r.In.ReadSingle();
  const Single height = r.In.ReadSingle();
  canvas->SetWidth(w);
  canvas->SetHeight(height);
  const Integer n = r.In.ReadInt();
  for (Integer i = 0; i < n; ++i) {
    TVEKObject* o = r.Find(r.In.ReadString());
    r.Apply(o, r.StateBytes());
  }
  r.Result = r.Selector->Objects();
  if (canvas->OnCanvasAutosize)
    canvas->OnCanvasAutosize(canvas, TRectF(0, 0, oldWidth, oldHeight), TRectF(0, 0, canvas->Width(), canvas->Height()));
}

void WriteCanvasBackground(THalf& h) {
  if (!h.Canvas) return;
  h.Out.WriteInt(Integer(h.Canvas->BackgroundColor()));
  h.Out.WriteEnum(h.Canvas->BackgroundMode());
  h.Out.WriteDouble(h.Canvas->BackgroundSize());
  h.Out.WriteInt(h.Canvas->BackgroundDistance());
  h.Out.WriteDouble(h.Canvas->BackgroundOpacity());
}
void ReadCanvasBackground(TReplay& r) {
  TVEKCanvas* canvas = r.Canvas;
  canvas->SetBackgroundColor(TAlphaColor(r.In.ReadInt()));
  canvas->SetBackgroundMode(r.In.ReadEnum(TVEKCanvas::TBackgroundMode::Tile));
  canvas->SetBackgroundSize(r.In.ReadSingle());
  canvas->SetBackgroundDistance(r.In.ReadInt());
  canvas->SetBackgroundOpacity(r.In.ReadSingle());
  r.Selector->DoSelectionAction(TSelectionAction::BackgroundChanged, TPoint(0, 0));
}

void WriteCanvasBackgroundImage(THalf& h) {
  if (h.Canvas) h.Out.WriteNamedBlob(h.Canvas->BackgroundImageName(), h.Canvas->BackgroundImageData());
}
void ReadCanvasBackgroundImage(TReplay& r) {
  TVEKCanvas* canvas = r.Canvas;
  canvas->UnregisterImage(canvas->BackgroundImageData());
  const QString name = r.In.ReadString();
  canvas->SetBackgroundImageName(name);
  r.In.ReadBlob(*canvas->BackgroundImageData());
  if (!name.isEmpty()) {
    try {
      canvas->BackgroundImage()->LoadFromStream(*canvas->BackgroundImageData());
    } catch (const Exception&) {
      canvas->BackgroundImage()->SetSize(0, 0);
    }
    canvas->BackgroundImageData()->SetPosition(0);
    canvas->RegisterImage(canvas->BackgroundImageData(), name);
  } else {
    // No picture recorded: the one shown goes too.
    canvas->BackgroundImage()->SetSize(0, 0);
  }
  r.Selector->DoSelectionAction(TSelectionAction::BackgroundChanged, TPoint(0, 0));
}

void WriteCanvasBackgroundAudio(THalf& h) {
  if (!h.Canvas) return;
  h.Out.WriteNamedBlob(h.Canvas->BackgroundAudioName(), h.Canvas->BackgroundAudioData());
  h.Out.WriteInt(h.Canvas->BackgroundAudioVolume());
  h.Out.WriteEnum(h.Canvas->BackgroundAudioStart());
  h.Out.WriteInt(h.Canvas->BackgroundAudioLoop() ? 1 : 0);
}
void ReadCanvasBackgroundAudio(TReplay& r) {
  TVEKCanvas* canvas = r.Canvas;
  if (!canvas->BackgroundAudioName().isEmpty()) canvas->UnregisterImage(canvas->BackgroundAudioData());
  const QString name = r.In.ReadString();
  canvas->SetBackgroundAudioName(name);
  r.In.ReadBlob(*canvas->BackgroundAudioData());
  if (!name.isEmpty()) canvas->RegisterImage(canvas->BackgroundAudioData(), name);
  canvas->SetBackgroundAudioVolume(r.In.ReadInt());
  canvas->SetBackgroundAudioStart(r.In.ReadEnum(TVEKCanvas::TBackgroundAudioPlay::AutoplayOnly));
  canvas->SetBackgroundAudioLoop(r.In.ReadInt() == 1);
}

void WriteCanvasStyles(THalf& h) {
  if (!h.Canvas) return;
  TPackedWriter& out = h.Out;
  const TVEKCanvasColorScheme& s = *h.Canvas->ColorScheme();
  out.WriteInt(Integer(h.Canvas->BackgroundColor()));
  out.WriteInt(Integer(s.BackgroundColor));
  for (const TVEKCanvasStyleset& set : s.Stylesets) WriteStyleset(out, set);
  out.WriteString(s.BodyFont);
  out.WriteString(s.HeadingFont);
  out.WriteInt(s.BodySize);
  out.WriteInt(s.HeadingSize);
  WriteSchemeColor(out, s.BodyColor);
  WriteSchemeColor(out, s.HeadingColor);
  out.WriteInt(s.BodyWeight);
  out.WriteInt(s.HeadingWeight);
  out.WriteInt(s.BodyUppercase ? 1 : 0);
  out.WriteInt(s.HeadingUppercase ? 1 : 0);
}
void ReadCanvasStyles(TReplay& r) {
  TPackedReader& in = r.In;
  r.Canvas->SetBackgroundColor(TAlphaColor(in.ReadInt()));
  TVEKCanvasColorScheme& s = *r.Canvas->ColorScheme();
  s.BackgroundColor = TAlphaColor(in.ReadInt());
  for (TVEKCanvasStyleset& set : s.Stylesets) ReadStyleset(in, set);
  s.BodyFont = in.ReadString();
  s.HeadingFont = in.ReadString();
  s.BodySize = in.ReadInt();
  s.HeadingSize = in.ReadInt();
  s.BodyColor = ReadSchemeColor(in);
  s.HeadingColor = ReadSchemeColor(in);
  s.BodyWeight = in.ReadInt();
  s.HeadingWeight = in.ReadInt();
  s.BodyUppercase = in.ReadInt() == 1;
  s.HeadingUppercase = in.ReadInt() == 1;
  r.Selector->DoSelectionAction(TSelectionAction::StylesChanged, TPoint(0, 0));
}

// Both names of each renamed object.
void WriteNameChanged(THalf& h) {
  h.Out.WriteInt(Integer(h.Objects.size()));
  for (const TVEKObject* o : h.Objects) {
    h.Out.WriteString(o->OldName());
    h.Out.WriteString(o->Name());
  }
}
void ReadNameChanged(TReplay& r) {
  const Integer n = r.In.ReadInt();
  for (Integer i = 0; i < n; ++i) {
    const QString oldName = r.In.ReadString();
    const QString newName = r.In.ReadString();
    TVEKObject* o = r.Find(r.Undo ? newName : oldName);
    if (!o) continue;
    try {
      // The triggers, jumps and frame links the rename rewrote follow the name back and forth.
      o->SetOldName(o->Name());
      r.Canvas->RenameObject(o, r.Undo ? oldName : newName, true);
    } catch (const Exception&) {
    }
  }
}

// The whole drawing as an archive, then the names of the selected objects.
void WriteAllObjects(THalf& h) {
  if (!h.Canvas) return;
  TMemoryStream archive;
  {
    TVEKWriter writer(h.Canvas);
    writer.SetDoInternalExport(false);
    if (!writer.SaveToStream(archive, nullptr)) throw EWriteError(SStreamWriteError());
  }
  if (archive.Size() > 0x7FFFFFFF) throw EWriteError(SStreamWriteError());
  h.Out.WriteInt(Integer(archive.Size()));
  h.Out.Stream().WriteBuffer(archive.Memory(), archive.Size());
  const QList<TVEKObject*> selected = h.Selector->Objects();
  h.Out.WriteInt(Integer(selected.size()));
  for (const TVEKObject* o : selected) h.Out.WriteString(o->Name());
}
void ReadAllObjects(TReplay& r) {
  const Integer size = r.In.ReadInt();
  if (size < 0 || size > r.In.Remaining()) throw EReadError(SStreamReadError());
  TMemoryStream archive;
  r.In.Stream().ReadBuffer(archive.WriteInPlace(size), size);
  archive.SetPosition(0);
  r.Selector->ClearSelection(true);
  // The reader replaces the document only when the whole archive reads; a damaged one leaves the
  // drawing as it is rather than empty.
  bool loaded = false;
  {
    TVEKReader reader(r.Canvas);
    loaded = reader.LoadFromStream(archive);
  }
  if (!loaded) throw EReadError(SStreamReadError());
  const Integer m = r.In.ReadInt();
  for (Integer i = 0; i < m; ++i)
    if (TVEKObject* o = r.Find(r.In.ReadString())) r.Result.append(o);
}

namespace TS = TObjectStateFlags;

constexpr TKindRecord kKinds[] = {
  {Kind::uSelect, WriteNothing, ReadNothing, TS::All, false, false},
  {Kind::uMove, WriteStates, ReadStates, kMoveState, true, true},
  {Kind::uAdd, WriteMadeOrFreed, ReadMadeOrFreed, TS::All, false, true},
  {Kind::uDelete, WriteMadeOrFreed, ReadMadeOrFreed, TS::All, false, true},
  {Kind::uFlipped, WriteExpandedStates, ReadStates, TS::All, true, true},
  {Kind::uEdited, WriteStates, ReadStates, kEditedState, true, true},
  {Kind::uChanged, WriteStates, ReadStates, TS::All, true, true},
  {Kind::uCanvasSized, WriteCanvasSize, ReadCanvasSize, TS::Geometry, false, true},
  {Kind::uCanvasBackground, WriteCanvasBackground, ReadCanvasBackground, TS::All, false, true},
  {Kind::uCanvasBackgroundImage, WriteCanvasBackgroundImage, ReadCanvasBackgroundImage, TS::All, false, true},
  // The sound of the canvas is not part of the drawing.
  {Kind::uCanvasBackgroundAudio, WriteCanvasBackgroundAudio, ReadCanvasBackgroundAudio, TS::All, false, false},
  {Kind::uCanvasStyles, WriteCanvasStyles, ReadCanvasStyles, TS::All, false, true},
  {Kind::uNameChanged, WriteNameChanged, ReadNameChanged, TS::All, false, true},
  {Kind::uStrokeChanged, WriteStates, ReadStates, kStrokeState, true, true},
  {Kind::uShadowChanged, WriteStates, ReadStates, TS::Shadow, true, true},
  {Kind::uDataChanged, WriteStates, ReadStates, TS::ClassData, false, true},
  {Kind::uMetaChanged, WriteStates, ReadStates, TS::Meta, false, true},
  {Kind::uPictureChanged, WriteNothing, ReadNothing, TS::All, false, false},
  {Kind::uGroup, WriteExpandedStates, ReadGroupOrUngroup, TS::Geometry, false, true},
  {Kind::uUngroup, WriteUngroup, ReadGroupOrUngroup, kUngroupState, false, true},
  {Kind::uAllObjects, WriteAllObjects, ReadAllObjects, TS::All, false, true},
};
static_assert(std::size(kKinds) == kUndoStepTypeCount, "a record for every kind");
static_assert([] {
  for (int i = 0; i < kUndoStepTypeCount; ++i)
    if (int(kKinds[i].Id) != i) return false;
  return true;
}(), "the records follow the order of TUndoStepType");

const TKindRecord& KindRecord(Kind k) { return kKinds[int(k)]; }

}  // namespace

void TVEKUndoStack::WriteHalf(TMemoryStream& Out, TUndoStepType StepType, const QList<TVEKObject*>& ObjData,
                              bool UndoStep) {
  TPackedWriter out(Out);
  out.WriteInt(0);  // group length: brackets set it when they close
  out.WriteInt(Integer(StepType));
  THalf half{out, fSelector, fSelector ? fSelector->Base() : nullptr, StepType, UndoStep, ObjData};
  KindRecord(StepType).Write(half);
}

Integer TVEKUndoStack::ReadStep(Integer ARecord, bool AUndo) {
  TVEKCanvas* canvas = fSelector ? fSelector->Base() : nullptr;
  ForgetLast();
  fStream->SetPosition(fOffsets[ARecord]);
  TPackedReader in(*fStream);
  TReplay r{fSelector, canvas, in, {}, false, {}, {}, {}, Kind::uSelect, AUndo, {}};
  bool changed = false;
  Integer groupLength = 0;
  {
    // Every object the record makes or changes would report a change of the drawing, and each report
    // updates the host's commands: one report comes when the record is replayed.
    if (canvas) canvas->HoldDrawingChanges();
    TFinally release([canvas] {
      if (canvas) canvas->ReleaseDrawingChanges();
    });
    try {
      groupLength = in.ReadInt();
      const Integer kindValue = in.ReadInt() & 0xFF;
      // A kind this build does not know replays as nothing.
      r.StepType = kindValue < kUndoStepTypeCount ? Kind(kindValue) : Kind::uSelect;
      const TKindRecord& kind = KindRecord(r.StepType);
      changed = canvas && kind.ChangesDrawing;
      if (canvas) kind.Read(r);
    } catch (const Exception& e) {
      // A damaged or cut record: what was read stays applied, the selection is rebuilt from it.
      r.Report(e);
    }
    r.RestoreOrder();
  }

  // Objects freed along the way have left the list already; what was freed after it joined does not stay.
  fSelector->ReplaceObjects(r.Result);
  if (changed) {
    if (!fSelector->Objects().isEmpty())
      if (TVEKObject* frame = fSelector->Objects().first()->GetParentFrame()) frame->ReorderFrameAnimations(nullptr);
    fSelector->DoSelectionAction(TSelectionAction::DrawingChanged, TPoint(0, 0));
    fSelector->DoSelectionAction(TSelectionAction::FramesChanged, TPoint(0, 0));
  }
  if (auto* group = dynamic_cast<TVEKGroup*>(r.Refit.Get())) group->UpdateSize();
  fSelector->DisplaySelection(TVEKSelectionChangedScope::selChanged, true);
  if (canvas) canvas->Repaint();
  return groupLength;
}

namespace {

struct TReplayScope {
  explicit TReplayScope(bool& AFlag) : Flag(AFlag) { Flag = true; }
  ~TReplayScope() { Flag = false; }
  TReplayScope(const TReplayScope&) = delete;
  TReplayScope& operator=(const TReplayScope&) = delete;
  bool& Flag;
};

}  // namespace

void TVEKUndoStack::Undo() {
  if (!CanUndo()) return;
  TChangeNotice notice(*this);
  const TReplayScope replaying(fReplaying);
  if (fIndex % 2 == 0) {
    ReportErrorMessage(SUndoIndexMismatch(fIndex));
    return;
  }
  Integer n = ReadStep(fIndex - 1, true);
  fIndex -= 2;
  while (n > 1 && fIndex > 0) {
    ReadStep(fIndex - 1, true);
    fIndex -= 2;
    --n;
  }
  if (fGroupDepth > 0) fGroupStart = fIndex + 1;
  if (fSelector) fSelector->DoSelectionChanged(TVEKSelectionChangedScope::selChanged);
}

void TVEKUndoStack::Redo() {
  if (!CanRedo()) return;
  TChangeNotice notice(*this);
  const TReplayScope replaying(fReplaying);
  if (fIndex % 2 == 0) {
    ReportErrorMessage(SRedoIndexMismatch(fIndex));
    return;
  }
  if (fIndex + 2 >= RecordCount()) return;
  Integer n = ReadStep(fIndex + 2, false);
  fIndex += 2;
  while (n > 1 && fIndex + 2 < RecordCount()) {
    ReadStep(fIndex + 2, false);
    fIndex += 2;
    --n;
  }
  if (fGroupDepth > 0) fGroupStart = fIndex + 1;
  if (fSelector) fSelector->DoSelectionChanged(TVEKSelectionChangedScope::selChanged);
}

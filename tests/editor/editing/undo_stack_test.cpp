// The undo stack: every step kind recorded and replayed, merging, brackets, the failures and damaged files.
#include "editor/editing/undo_stack.h"

#include "editing_test_support.h"
#include "editor/editing/selection.h"
#include "engine/model/animation_item.h"
#include "engine/model/callout.h"
#include "engine/model/frame.h"
#include "engine/model/group.h"
#include "engine/model/line.h"
#include "engine/model/media.h"
#include "engine/model/text_shape.h"
#include "platform/error_sink.h"
#include "platform/exception.h"
#include "support/failing_stream.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using zbtest::Snapshot;
using zbtest::TEditing;
using K = TUndoStepType;
using List = QList<TVEKObject*>;

// ---- Every step kind ----

// One row: a small drawing, the objects the step is about, and the change. Change returns the object
// list after the change (a grouping returns the group).
struct TStepCase {
  const char* Name;
  K Kind;
  // Runs before the first snapshot, so what it makes belongs to the state an undo must bring back.
  // It returns an empty list where the step concerns the canvas or objects not made yet.
  std::function<List(TEditing&)> Build;
  std::function<List(TEditing&, const List&)> Change;
};

// The default rectangle is 100 by 50; tests further down count on those two numbers after an undo.
TVEKShape* Box(TEditing& e, const QString& name, TFmxObject* parent = nullptr, TRectF r = TRectF(10, 10, 110, 60)) {
  return e.Make<TVEKShape>(name, parent, r);
}

const TStepCase kStepCases[] = {
    {"Move", K::uMove,
     [](TEditing& e) { return List{Box(e, "A"), Box(e, "B", nullptr, TRectF(200, 10, 260, 90))}; },
     [](TEditing&, const List& l) {
       for (TVEKObject* o : l) o->SetPosition(o->Position() + TPointF(15, -4));
       // The opacity changes with the position, so a uMove record that held positions alone would
       // fail this row.
       l[0]->SetOpacity(0.5f);
       return l;
     }},
    {"ZOrderForwardsAndBack", K::uMove,
     [](TEditing& e) {
       for (const char* n : {"Z0", "Z1", "Z2", "Z3", "Z4"}) Box(e, n);
       return List{e.Find("Z0"), e.Find("Z1"), e.Find("Z4")};
     },
     [](TEditing&, const List& l) {
       // Forwards by one, the last first, as the z-order command walks; the top one goes to the back.
       l[1]->SetIndex(2);
       // Z0 Z1 Z2 Z3 Z4 becomes Z0 Z2 Z1 Z3 Z4, then Z2 Z0 Z1 Z3 Z4, and ends as Z4 Z2 Z0 Z1 Z3.
       // Moving Z0 before Z1 would cancel out: Z0 would step over Z1, and Z1 would then step back
       // over it.
       l[0]->SetIndex(1);
       l[2]->SendToBack();
       return l;
     }},
    {"AddThree", K::uAdd, [](TEditing&) { return List{}; },
     [](TEditing& e, const List&) {
       auto* line = e.Make<TVEKLine>("Arrow", nullptr, TRectF(5, 5, 200, 80));
       line->SetEndCap(TVEKLine::TLineCap::lcArrow);
       auto* text = e.Make<TVEKText>("Caption", nullptr, TRectF(40, 200, 300, 260));
       text->SetHTML(QStringLiteral("<p>Hello <b>there</b></p>"));
       return List{Box(e, "Added"), line, text};
     }},
    {"DeleteGroupAndFrame", K::uDelete,
     [](TEditing& e) {
       auto* frame = e.Make<TVEKFrame>("Slide", nullptr, TRectF(0, 0, 400, 300));
       frame->SetIsFrame(true);
       auto* inFrame = Box(e, "InFrame", frame);
       inFrame->SetRotationAngle(20);
       List members{Box(e, "M1"), Box(e, "M2", nullptr, TRectF(300, 300, 340, 380))};
       e.Canvas->GroupObjects(members);
       // GroupObjects replaces the contents of the list with the new group, so first() is now the
       // group and no longer M1. The step then lists only the frame and the group; InFrame, M1 and
       // M2 have to come back through their parents.
       members.first()->SetName("Pair");
       return List{frame, members.first()};
     },
     [](TEditing&, const List& l) {
       for (TVEKObject* o : l) delete o;
       return List{};
     }},
    {"FlipLine", K::uFlipped,
     [](TEditing& e) {
       auto* line = e.Make<TVEKLine>("Line", nullptr, TRectF(20, 20, 220, 120));
       line->SetMiddleOffset(12);
       line->SetStartCap(TVEKLine::TLineCap::lcCircle);
       return List{line};
     },
     [](TEditing&, const List& l) {
       l[0]->Flip(true, false, true);
       return l;
     }},
    {"EditText", K::uEdited,
     [](TEditing& e) {
       auto* text = e.Make<TVEKText>("Note", nullptr, TRectF(40, 40, 240, 100));
       text->SetHTML(QStringLiteral("<p>before</p>"));
       return List{text};
     },
     [](TEditing&, const List& l) {
       auto* text = static_cast<TVEKText*>(l[0]);
       text->SetHTML(QStringLiteral("<p>after, longer</p>"));
       text->SetSize(260, 90);
       return l;
     }},
    {"ChangeCallout", K::uChanged,
     [](TEditing& e) { return List{e.Make<TVEKCalloutShape>("Bubble", nullptr, TRectF(50, 50, 250, 150))}; },
     [](TEditing&, const List& l) {
       auto* c = static_cast<TVEKCalloutShape*>(l[0]);
       c->SetFillColor(0xFF336699);
       c->SetPointerPoint(0, TPointF(-40, 180));
       c->SetRotationAngle(15);
       return l;
     }},
    {"CanvasSized", K::uCanvasSized, [](TEditing& e) { return List{Box(e, "Edge", nullptr, TRectF(700, 500, 790, 590))}; },
     [](TEditing& e, const List& l) {
       e.Canvas->SetSize(1000, 700);
       l[0]->SetPosition(TPointF(20, 30));
       return l;
     }},
    {"Background", K::uCanvasBackground, [](TEditing&) { return List{}; },
     [](TEditing& e, const List& l) {
       e.Canvas->SetBackgroundColor(0xFF102030);
       e.Canvas->SetBackgroundMode(TVEKCanvas::TBackgroundMode::Tile);
       e.Canvas->SetBackgroundSize(3.5f);
       e.Canvas->SetBackgroundDistance(12);
       e.Canvas->SetBackgroundOpacity(0.25f);
       return l;
     }},
    {"BackgroundImage", K::uCanvasBackgroundImage, [](TEditing&) { return List{}; },
     [](TEditing& e, const List& l) {
       e.Canvas->BackgroundImageData()->SetBytes(zbtest::PngBytes(8, 6, 0xFF00FF00));
       e.Canvas->BackgroundImage()->LoadFromStream(*e.Canvas->BackgroundImageData());
       // Loading the picture reads from this stream, so its position is put back to the start
       // before the same stream is registered under its name.
       e.Canvas->BackgroundImageData()->SetPosition(0);
       e.Canvas->SetBackgroundImageName("wall.png");
       e.Canvas->RegisterImage(e.Canvas->BackgroundImageData(), "wall.png");
       return l;
     }},
    {"BackgroundAudio", K::uCanvasBackgroundAudio, [](TEditing&) { return List{}; },
     [](TEditing& e, const List& l) {
       e.Canvas->BackgroundAudioData()->SetBytes(QByteArray("ID3 not really audio"));
       e.Canvas->SetBackgroundAudioName("tune.mp3");
       e.Canvas->RegisterImage(e.Canvas->BackgroundAudioData(), "tune.mp3");
       e.Canvas->SetBackgroundAudioVolume(40);
       e.Canvas->SetBackgroundAudioStart(TVEKCanvas::TBackgroundAudioPlay::Slide2);
       e.Canvas->SetBackgroundAudioLoop(false);
       return l;
     }},
    {"Styles", K::uCanvasStyles, [](TEditing&) { return List{}; },
     [](TEditing& e, const List& l) {
       TVEKCanvasColorScheme& s = *e.Canvas->ColorScheme();
       // The colour goes to the canvas and to the scheme, which hold it separately, so both must
       // return.
       e.Canvas->SetBackgroundColor(0xFF222222);
       s.BackgroundColor = 0xFF222222;
       s.Stylesets[2].FillColor = 0x80FF0000;
       s.Stylesets[2].Kind = TBrushKind::Solid;
       s.Stylesets[2].Thickness = 2.5f;
       s.Stylesets[2].Dash = TStrokeDash::DashDot;
       s.BodyFont = "Liberation Serif";
       s.HeadingSize = 40;
       // Opaque white shares its 32 bits with "not set".
       s.BodyColor = 0xFFFFFFFF;
       s.HeadingColor = 0xFF000080;
       s.BodyUppercase = true;
       return l;
     }},
    {"Rename", K::uNameChanged, [](TEditing& e) { return List{Box(e, "OldBox")}; },
     [](TEditing&, const List& l) {
       // This kind is recorded after the change, when Name already holds the new one. The old name
       // has to be kept on the object first, or undo would have nothing to go back to.
       l[0]->SetOldName(l[0]->Name());
       l[0]->SetName("NewBox");
       return l;
     }},
    // The references the rename rewrote go back with the name: a trigger and a jump naming the object.
    {"RenameWithReferences", K::uNameChanged,
     [](TEditing& e) {
       // The button is not in the returned list, so undo has to mend its link and its trigger
       // although the step names another object.
       TVEKShape* button = Box(e, "Button", nullptr, TRectF(200, 10, 260, 90));
       button->SetHref("#OldBox");
       auto* item = new TVEKAnimationItem();
       item->Kind = TVEKAnimationItem::TAnimationKind::FadeIn;
       item->Trigger = "OldBox";
       button->AddAnimationItem(item);
       return List{Box(e, "OldBox")};
     },
     [](TEditing& e, const List& l) {
       l[0]->SetOldName(l[0]->Name());
       e.Canvas->RenameObject(l[0], "NewBox", true);
       return l;
     }},
    {"Stroke", K::uStrokeChanged, [](TEditing& e) { return List{Box(e, "Outlined")}; },
     [](TEditing&, const List& l) {
       l[0]->Stroke()->SetKind(TBrushKind::Solid);
       l[0]->Stroke()->SetColor(0xFFAA0000);
       l[0]->Stroke()->SetThickness(4);
       l[0]->Stroke()->SetDash(TStrokeDash::Dot);
       return l;
     }},
    {"Shadow", K::uShadowChanged, [](TEditing& e) { return List{Box(e, "Shady")}; },
     [](TEditing&, const List& l) {
       l[0]->SetShadow(true);
       l[0]->ShadowEffect()->SetDistance(9);
       // Opacity shares the record with the shadow; the record layout test below finds it among
       // the 10 bytes of state.
       l[0]->SetOpacity(0.75f);
       return l;
     }},
    {"LineData", K::uDataChanged,
     [](TEditing& e) { return List{e.Make<TVEKLine>("Connector", nullptr, TRectF(0, 0, 100, 100))}; },
     [](TEditing&, const List& l) {
       auto* line = static_cast<TVEKLine*>(l[0]);
       line->SetStartCap(TVEKLine::TLineCap::lcDiamond);
       line->SetEndCapSize(TVEKLine::TLineCapSize::lcsExtraLarge);
       return l;
     }},
    {"Meta", K::uMetaChanged, [](TEditing& e) { return List{Box(e, "Linked")}; },
     [](TEditing&, const List& l) {
       l[0]->SetHref("https://example.org/");
       l[0]->SetHtmlClasses("hot");
       auto* item = new TVEKAnimationItem;
       item->Scope = TAnimationScope::Click;
       item->Kind = TVEKAnimationItem::TAnimationKind::FadeIn;
       item->Duration = 0.7;
       l[0]->AddAnimationItem(item);
       return l;
     }},
    {"Group", K::uGroup,
     [](TEditing& e) {
       auto* frame = e.Make<TVEKFrame>("Page", nullptr, TRectF(0, 0, 500, 400));
       frame->SetIsFrame(true);
       Box(e, "Before", frame);
       return List{Box(e, "G1", frame, TRectF(20, 20, 80, 80)), Box(e, "G2", frame, TRectF(100, 60, 180, 120))};
     },
     [](TEditing& e, const List& l) {
       // GroupObjects rewrites the list it is given, so it works on a copy and the returned list
       // holds the group. The undo half therefore names the members and the redo half the group.
       List list = l;
       e.Canvas->GroupObjects(list);
       list.first()->SetName("NewGroup");
       return list;
     }},
    {"GroupTopLevel", K::uGroup,
     [](TEditing& e) { return List{Box(e, "T1"), Box(e, "T2", nullptr, TRectF(300, 100, 340, 150))}; },
     [](TEditing& e, const List& l) {
       List list = l;
       e.Canvas->GroupObjects(list);
       return list;
     }},
    {"Ungroup", K::uUngroup,
     [](TEditing& e) {
       List members{Box(e, "U1"), Box(e, "U2", nullptr, TRectF(200, 200, 260, 240))};
       e.Canvas->GroupObjects(members);
       members.first()->SetName("Old");
       // Name and opacity belong to the group, which ungrouping frees, so they can come back from
       // nowhere but the record.
       members.first()->SetOpacity(0.5f);
       return members;
     },
     [](TEditing& e, const List& l) {
       List list = l;
       e.Canvas->UngroupObjects(list, false);
       return list;
     }},
    {"AllObjects", K::uAllObjects,
     [](TEditing& e) {
       auto* frame = e.Make<TVEKFrame>("Whole", nullptr, TRectF(0, 0, 300, 200));
       frame->SetIsFrame(true);
       Box(e, "Kept", frame);
       return List{};
     },
     [](TEditing& e, const List& l) {
       // The step lists no objects, so the record has to cover the whole drawing: a child lost
       // from the frame, a new top-level box and the canvas colour.
       delete e.Find("Kept");
       Box(e, "Fresh");
       e.Canvas->SetBackgroundColor(0xFF445566);
       return l;
     }},
};

TEST(UndoStack, EveryKind_UndoRestoresTheDrawingAndRedoTheChange) {
  for (const TStepCase& c : kStepCases) {
    SCOPED_TRACE(c.Name);
    TEditing e;
    List list = c.Build(e);
    TComponent::FlushReleased();
    const zbtest::TDrawingSnapshot before = Snapshot(*e.Canvas);
    TVEKSelection& s = *e.Selection;
    // Adds and renames are recorded once, after the change; a delete is recorded once, before it,
    // while the objects still exist. The other kinds take two calls: true in the third argument
    // writes the state before, false the state after.
    if (c.Kind == K::uAdd || c.Kind == K::uNameChanged) {
      list = c.Change(e, list);
      s.WriteUndo(c.Kind, list, true, false);
    } else if (c.Kind == K::uDelete) {
      s.WriteUndo(c.Kind, list, true, false);
      c.Change(e, list);
    } else {
      s.WriteUndo(c.Kind, list, true, false);
      list = c.Change(e, list);
      s.WriteUndo(c.Kind, list, false, false);
    }
    TComponent::FlushReleased();
    const zbtest::TDrawingSnapshot after = Snapshot(*e.Canvas);
    // A change the snapshot misses would let the checks below pass without testing anything.
    ASSERT_FALSE(before == after);
    ASSERT_TRUE(e.Stack().CanUndo());

    e.Stack().Undo();
    TComponent::FlushReleased();
    EXPECT_EQ(Snapshot(*e.Canvas), before);
    EXPECT_FALSE(e.Stack().CanUndo());
    ASSERT_TRUE(e.Stack().CanRedo());

    e.Stack().Redo();
    TComponent::FlushReleased();
    EXPECT_EQ(Snapshot(*e.Canvas), after);

    // The second undo works on objects that the redo may have made anew, so it fails if a record
    // depended on the old pointers.
    e.Stack().Undo();
    TComponent::FlushReleased();
    EXPECT_EQ(Snapshot(*e.Canvas), before);
  }
}

TEST(UndoStack, UngroupOfATurnedGroup_PutsTheMembersBackWhereTheyWere) {
  // Positions go through the group's turned matrix and back in single precision: equal within a hair.
  TEditing e;
  List members{Box(e, "U1"), Box(e, "U2", nullptr, TRectF(200, 200, 260, 240))};
  e.Canvas->GroupObjects(members);
  TVEKObject* group = members.first();
  group->SetName("Turned");
  group->SetRotationAngle(30);
  // The centre on the canvas is compared, since a member's position inside the group and its
  // position outside are different numbers.
  const TPointF centre1 = e.Find("U1")->TotalCenterpoint();
  e.Selection->WriteUndo(K::uUngroup, members, true, false);
  e.Canvas->UngroupObjects(members, false);
  // UngroupObjects has put the members into this list, so the redo half names U1 and U2 where the
  // undo half named the group.
  e.Selection->WriteUndo(K::uUngroup, members, false, false);
  TComponent::FlushReleased();
  e.Stack().Undo();
  ASSERT_TRUE(e.Find("Turned"));
  EXPECT_EQ(e.Find("U1")->Parent(), e.Find("Turned"));
  EXPECT_EQ(e.SelectedNames(), QStringList{"Turned"});
  EXPECT_NEAR(e.Find("U1")->TotalCenterpoint().X, centre1.X, 1e-3);
  EXPECT_NEAR(e.Find("U1")->TotalCenterpoint().Y, centre1.Y, 1e-3);
  e.Stack().Redo();
  TComponent::FlushReleased();
  EXPECT_FALSE(e.Find("Turned"));
  EXPECT_EQ(e.SelectedNames(), (QStringList{"U1", "U2"}));
  EXPECT_NEAR(e.Find("U1")->TotalCenterpoint().X, centre1.X, 1e-3);
}

// ---- Record layout ----

TEST(UndoStack, Record_StartsWithGroupLengthAndKind_AndEachStateCarriesItsLength) {
  TEditing e;
  auto* a = Box(e, "A");
  e.Selection->WriteUndo(K::uShadowChanged, {a}, true, false);
  a->SetOpacity(0.5f);
  e.Selection->WriteUndo(K::uShadowChanged, {a}, false, false);
  ASSERT_EQ(e.Stack().RecordCount(), 2);
  const QByteArray bytes = e.Stack().Stream().AllBytes();
  const Int64 second = e.Stack().RecordOffset(1);
  // group length 0, kind 14, one object "A", state of 10 bytes (flags, opacity, no shadow).
  const QByteArray expectedHead = QByteArray::fromHex("00000000" "0e000000" "01000000" "01000000" "4100" "0a000000");
  EXPECT_EQ(bytes.left(expectedHead.size()).toHex(), expectedHead.toHex());
  // Five numbers of 4 bytes and a name of 2 make a head of 22. With 10 bytes of state a record
  // takes 32, so the second starts at 32 and the file ends at 64. Numbers are stored low byte
  // first, and the name as UTF-16 after its length.
  EXPECT_EQ(second, expectedHead.size() + 10);
  EXPECT_EQ(bytes.size(), 2 * second);
  EXPECT_EQ(Byte(bytes[expectedHead.size()]), TObjectStateFlags::Shadow);
}

// ---- The cases users meet ----

TEST(UndoStack, EqualArrowSteps_MergeIntoOne) {
  TEditing e;
  auto* a = Box(e, "A");
  const TPointF start = a->Position();
  for (int i = 0; i < 2; ++i) {
    // The last argument allows merging with the step before when kind and objects match, so two
    // moves of 1 end as one step whose undo half holds the start and whose redo half holds start +
    // 2.
    e.Selection->WriteUndo(K::uMove, {a}, true, true);
    a->SetPosition(a->Position() + TPointF(1, 0));
    e.Selection->WriteUndo(K::uMove, {a}, false, true);
  }
  EXPECT_EQ(e.Stack().Index(), 1);
  e.Stack().Undo();
  EXPECT_EQ(a->Position(), start);
  EXPECT_FALSE(e.Stack().CanUndo());
  e.Stack().Redo();
  EXPECT_EQ(a->Position(), start + TPointF(2, 0));
}

// After an undo the step before is not the last change: a repeated change starts a step of its own, also
// for a step about no objects (the background), and undoing it comes back to the state the undo left.
TEST(UndoStack, AfterAnUndo_ARepeatedChangeOfNoObjects_StartsANewStep) {
  TEditing e;
  TVEKCanvas* canvas = e.Selection->Base();
  const auto paint = [&](TAlphaColor color) {
    e.Selection->WriteUndo(K::uCanvasBackground, {}, true, true);
    canvas->SetBackgroundColor(color);
    e.Selection->WriteUndo(K::uCanvasBackground, {}, false, true);
  };
  const TAlphaColor start = canvas->BackgroundColor();
  paint(0xFF112233);
  auto* a = Box(e, "A");
  // This step changes nothing; it stands between the first paint and the next, which would
  // otherwise merge.
  e.Selection->WriteUndo(K::uChanged, {a}, true, false);
  e.Selection->WriteUndo(K::uChanged, {a}, false, false);
  paint(0xFF445566);
  e.Stack().Undo();
  e.Stack().Undo();
  EXPECT_EQ(canvas->BackgroundColor(), 0xFF112233u);
  // The paint before is of the same kind and about the same empty list. Merged into it, this one
  // would be undone all the way to start and lose 0xFF112233, the colour on show when it was made.
  paint(0xFF778899);
  e.Stack().Undo();
  EXPECT_EQ(canvas->BackgroundColor(), 0xFF112233u);
  e.Stack().Undo();
  EXPECT_EQ(canvas->BackgroundColor(), start);
}

TEST(UndoStack, MergingNeedsTheSameObjectsInTheSameOrder) {
  TEditing e;
  auto* a = Box(e, "A");
  auto* b = Box(e, "B");
  // The second list has the same two objects the other way round and the third one fewer. None may
  // merge, so three steps of two records make 6.
  const List lists[] = {{a, b}, {b, a}, {a}};
  for (const List& l : lists) {
    e.Selection->WriteUndo(K::uMove, l, true, true);
    e.Selection->WriteUndo(K::uMove, l, false, true);
  }
  EXPECT_EQ(e.Stack().RecordCount(), 6);
}

TEST(UndoStack, ThreeAdds_UndoneAndRedone_WithNamesStatesAndOrder_FramesNotSelected) {
  TEditing e;
  auto* frame = e.Make<TVEKFrame>("Slide", nullptr, TRectF(0, 0, 300, 200));
  frame->SetIsFrame(true);
  auto* b = Box(e, "Bx", frame);
  auto* c = e.Make<TVEKLine>("Ln");
  // Bx is not listed, but it lies in the frame and so goes and returns with it.
  e.Selection->WriteUndo(K::uAdd, {frame, c}, true, false);
  const QList<QByteArray> states{zbtest::StateOf(frame), zbtest::StateOf(b), zbtest::StateOf(c)};
  // What the replay frees leaves the selection first.
  e.Select({b, c});

  e.Stack().Undo();
  EXPECT_EQ(e.Canvas->ControlsCount(), 0);
  EXPECT_TRUE(e.Selection->Objects().isEmpty());
  EXPECT_TRUE(e.Canvas->Frames().isEmpty());

  e.Stack().Redo();
  ASSERT_TRUE(e.Find("Slide") && e.Find("Bx") && e.Find("Ln"));
  EXPECT_EQ((QList<QByteArray>{zbtest::StateOf(e.Find("Slide")), zbtest::StateOf(e.Find("Bx")),
                               zbtest::StateOf(e.Find("Ln"))}),
            states);
  EXPECT_EQ(e.Find("Bx")->Parent(), e.Find("Slide"));
  // The line stood after one sibling, the frame, and comes back at that place.
  EXPECT_EQ(e.Find("Ln")->Index(), 1);
  EXPECT_EQ(e.Canvas->Frames(), List{e.Find("Slide")});
  // Redo selects what it made, but gives the frame's child in place of the frame.
  EXPECT_EQ(e.SelectedNames(), (QStringList{"Bx", "Ln"}));
}

// Each object a replay makes reports a change of the drawing, and the host updates its commands at
// each report: a replay reports once however many objects it makes or frees.
TEST(UndoStack, AReplay_ReportsTheDrawingChangedOnce) {
  TEditing e;
  List boxes;
  for (int i = 0; i < 20; ++i) boxes.append(Box(e, QStringLiteral("B%1").arg(i)));
  e.Selection->WriteUndo(K::uDelete, boxes, true, false);
  for (TVEKObject* o : boxes) delete o;
  int events = 0;
  e.Canvas->OnDrawingChanged = [&](TComponent*) { ++events; };
  e.Stack().Undo();
  EXPECT_EQ(e.Canvas->ControlsCount(), 20);
  EXPECT_EQ(events, 1);
  events = 0;
  e.Stack().Redo();
  EXPECT_EQ(e.Canvas->ControlsCount(), 0);
  // Freeing may report once or not at all; twenty reports would be the failure.
  EXPECT_LE(events, 1);
}

TEST(UndoStack, TwoStepsInABracket_UndoAndRedoAsOne) {
  TEditing e;
  auto* a = Box(e, "A");
  const TPointF start = a->Position();
  // A count above 0 opens a bracket and 0 closes it; both steps written in between are then undone
  // as one.
  e.Selection->GroupUndo(2);
  for (int i = 0; i < 2; ++i) {
    e.Selection->WriteUndo(K::uMove, {a}, true, false);
    a->SetPosition(a->Position() + TPointF(10, 0));
    e.Selection->WriteUndo(K::uMove, {a}, false, false);
  }
  e.Selection->GroupUndo(0);
  // A later step undoes alone.
  e.Selection->WriteUndo(K::uMove, {a}, true, false);
  a->SetPosition(a->Position() + TPointF(0, 5));
  e.Selection->WriteUndo(K::uMove, {a}, false, false);

  e.Stack().Undo();
  EXPECT_EQ(a->Position(), start + TPointF(20, 0));
  e.Stack().Undo();
  EXPECT_EQ(a->Position(), start);
  EXPECT_FALSE(e.Stack().CanUndo());
  e.Stack().Redo();
  EXPECT_EQ(a->Position(), start + TPointF(20, 0));
  e.Stack().Redo();
  EXPECT_EQ(a->Position(), start + TPointF(20, 5));
}

TEST(UndoStack, Brackets_CountTheStepsWrittenInside_WhateverWasDeclared) {
  struct Case {
    // stepsInside counts the step in the outer bracket and those in the nested one together; the
    // declared numbers go straight to GroupUndo.
    int declaredOuter, declaredInner, stepsBefore, stepsInside, stepsAfter;
  };
  const Case cases[] = {
      {5, 2, 1, 2, 0},  // declared too many, nested bracket joins
      {1, 1, 0, 3, 1},  // declared too few
      {2, 3, 0, 1, 0},  // one step inside
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.declaredOuter << "/" << c.declaredInner);
    TEditing e;
    auto* a = Box(e, "A");
    auto step = [&] {
      e.Selection->WriteUndo(K::uMove, {a}, true, false);
      a->SetPosition(a->Position() + TPointF(1, 0));
      e.Selection->WriteUndo(K::uMove, {a}, false, false);
    };
    for (int i = 0; i < c.stepsBefore; ++i) step();
    const TPointF beforeBracket = a->Position();
    e.Selection->GroupUndo(c.declaredOuter);
    step();
    e.Selection->GroupUndo(c.declaredInner);
    // Starts at 1, because the outer bracket has one step already. With stepsInside 1 the nested
    // bracket stays empty, and closing it must not upset the outer one.
    for (int i = 1; i < c.stepsInside; ++i) step();
    e.Selection->GroupUndo(0);
    EXPECT_EQ(e.Stack().GroupDepth(), 1);
    e.Selection->GroupUndo(0);
    EXPECT_EQ(e.Stack().GroupDepth(), 0);
    const TPointF afterBracket = a->Position();
    for (int i = 0; i < c.stepsAfter; ++i) step();
    for (int i = 0; i < c.stepsAfter; ++i) e.Stack().Undo();
    EXPECT_EQ(a->Position(), afterBracket);
    // One undo has to pass over the whole bracket: in the second row three moves of 1, although 1
    // was declared.
    e.Stack().Undo();
    EXPECT_EQ(a->Position(), beforeBracket);
    EXPECT_EQ(e.Stack().CanUndo(), c.stepsBefore > 0);
    e.Stack().Redo();
    EXPECT_EQ(a->Position(), afterBracket);
  }
}

TEST(UndoStack, NothingToUndoAfterCreation_AndRedoReplaysTheOnlyStep) {
  TEditing e;
  EXPECT_FALSE(e.Stack().CanUndo());
  EXPECT_FALSE(e.Stack().CanRedo());
  // With no record both calls must do nothing; Index stays at -1, its value for an empty stack.
  e.Stack().Undo();
  e.Stack().Redo();
  EXPECT_EQ(e.Stack().Index(), -1);
  auto* a = Box(e, "A");
  e.Selection->WriteUndo(K::uMove, {a}, true, false);
  a->SetPosition(TPointF(99, 99));
  e.Selection->WriteUndo(K::uMove, {a}, false, false);
  e.Stack().Undo();
  e.Stack().Redo();
  EXPECT_EQ(a->Position(), TPointF(99, 99));
}

TEST(UndoStack, ANewChangeAfterUndo_DiscardsTheRedoFuture_AndGoesAtTheEndOfTheFile) {
  TEditing e;
  auto* a = Box(e, "A");
  for (int i = 0; i < 2; ++i) {
    e.Selection->WriteUndo(K::uMove, {a}, true, false);
    a->SetPosition(a->Position() + TPointF(5, 0));
    e.Selection->WriteUndo(K::uMove, {a}, false, false);
  }
  e.Stack().Undo();
  const Int64 endBefore = e.Stack().Stream().Size();
  e.Selection->WriteUndo(K::uShadowChanged, {a}, true, false);
  // After one undo, records 0 and 1 stay and the new one takes number 2. In the file it goes
  // behind the discarded bytes, not over them, so its offset is the old end.
  EXPECT_EQ(e.Stack().RecordOffset(2), endBefore);
  e.Selection->WriteUndo(K::uShadowChanged, {a}, false, false);
  EXPECT_FALSE(e.Stack().CanRedo());
  EXPECT_EQ(e.Stack().RecordCount(), 4);
}

TEST(UndoStack, BackgroundAudio_IsRestoredWithoutAnAction) {
  TEditing e;
  e.Selection->WriteUndo(K::uCanvasBackgroundAudio, {}, true, false);
  e.Canvas->BackgroundAudioData()->SetBytes("abc");
  e.Canvas->SetBackgroundAudioName("a.mp3");
  e.Selection->WriteUndo(K::uCanvasBackgroundAudio, {}, false, false);
  // The events of the setup are dropped, so the log then holds just what the undo sends, which
  // must include no action.
  e.Log.Events.clear();
  e.Stack().Undo();
  EXPECT_TRUE(e.Canvas->BackgroundAudioName().isEmpty());
  EXPECT_EQ(e.Canvas->BackgroundAudioData()->Size(), 0);
  EXPECT_TRUE(e.Log.Actions().isEmpty()) << e.Log.Events.join('\n').toStdString();
}

TEST(UndoStack, Replay_SendsItsActions_ByKind) {
  struct Case {
    K kind;
    QStringList actions;
  };
  // The actions depend on the kind alone: before and after are recorded with no change between.
  // Both canvas kinds put one action of their own ahead of 20 and 21, and uPictureChanged sends
  // none.
  const Case cases[] = {
      {K::uMove, {"action 20 0 0", "action 21 0 0"}},
      {K::uCanvasBackground, {"action 23 0 0", "action 20 0 0", "action 21 0 0"}},
      {K::uCanvasStyles, {"action 24 0 0", "action 20 0 0", "action 21 0 0"}},
      {K::uPictureChanged, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.kind));
    TEditing e;
    auto* a = Box(e, "A");
    e.Selection->WriteUndo(c.kind, {a}, true, false);
    e.Selection->WriteUndo(c.kind, {a}, false, false);
    e.Log.Events.clear();
    e.Stack().Undo();
    EXPECT_EQ(e.Log.Actions(), c.actions);
  }
}

TEST(UndoStack, CanvasSized_KeepsTheSelectionAndReportsTheSize) {
  TEditing e;
  auto* a = Box(e, "A");
  auto* b = Box(e, "B");
  e.Select({b});
  QList<TRectF> reported;
  // Hooked before the canvas is sized by hand, yet one pair is expected in the end: SetSize
  // reports nothing here, and the replay reports the old and the new rectangle.
  e.Canvas->OnCanvasAutosize = [&](TComponent*, const TRectF& o, const TRectF& n) { reported << o << n; };
  e.Selection->WriteUndo(K::uCanvasSized, {a}, true, false);
  e.Canvas->SetSize(300, 200);
  e.Selection->WriteUndo(K::uCanvasSized, {a}, false, false);
  e.Stack().Undo();
  EXPECT_EQ(e.Canvas->Width(), 800);
  // The record names A, but a replay of this kind leaves the selection alone, so B stays.
  EXPECT_EQ(e.SelectedNames(), QStringList{"B"});
  EXPECT_EQ(reported, (QList<TRectF>{TRectF(0, 0, 300, 200), TRectF(0, 0, 800, 600)}));
}

TEST(UndoStack, ReplayedSelection_IsInTreeOrder) {
  TEditing e;
  auto* a = Box(e, "A");
  auto* b = Box(e, "B");
  auto* c = Box(e, "C");
  // The list is C, A, B and the boxes were made A, B, C. The selection follows the tree and not
  // the record.
  e.Selection->WriteUndo(K::uChanged, {c, a, b}, true, false);
  e.Selection->WriteUndo(K::uChanged, {c, a, b}, false, false);
  e.Stack().Undo();
  EXPECT_EQ(e.SelectedNames(), (QStringList{"A", "B", "C"}));
}

// ---- Records that do not fit the drawing ----

TEST(UndoStack, ARecordNamingADeletedAndALiveObject_RestoresTheLiveOne) {
  TEditing e;
  auto* gone = Box(e, "Gone");
  auto* live = Box(e, "Live");
  // Gone comes first in the record, so the replay has to step over its state, by the length stored
  // with it, to reach Live's.
  e.Selection->WriteUndo(K::uChanged, {gone, live}, true, false);
  gone->SetSize(1, 1);
  live->SetSize(333, 44);
  e.Selection->WriteUndo(K::uChanged, {gone, live}, false, false);
  delete gone;
  e.Stack().Undo();
  EXPECT_EQ(live->Width(), 100);
  EXPECT_EQ(live->Height(), 50);
  EXPECT_EQ(e.SelectedNames(), QStringList{"Live"});
}

// Renames the first shape class in the record file to one no factory knows (same length, so offsets hold).
bool RenameFirstRecordedShapeClass(TEditing& e) {
  TStream& s = e.Stack().Stream();
  QByteArray bytes = s.AllBytes();
  // The nine characters are stored as UTF-16, hence 18 bytes. The first match is taken, so the
  // object recorded first is the one that cannot be made.
  const qsizetype at = bytes.indexOf(QByteArray(reinterpret_cast<const char*>(u"TVEKShape"), 18));
  if (at < 0) return false;
  bytes.replace(at, 18, QByteArray(reinterpret_cast<const char*>(u"TVEKShapf"), 18));
  s.SetPosition(0);
  s.WriteBytes(bytes);
  return true;
}

TEST(UndoStack, AnUnknownClass_IsReportedOnce_AndTheRestOfTheRecordReplays) {
  TEditing e;
  auto* a = Box(e, "A");
  auto* b = Box(e, "B");
  e.Selection->WriteUndo(K::uDelete, {a, b}, true, false);
  delete a;
  delete b;
  ASSERT_TRUE(RenameFirstRecordedShapeClass(e));

  TErrorSinkCapture errors;
  e.Stack().Undo();
  // The failure costs A alone: the message comes once, for the class, and the replay goes on to
  // make B with its recorded width.
  EXPECT_EQ(errors.Messages(), QStringList{"Error: TVEKShapf object not created"});
  EXPECT_FALSE(e.Find("A"));
  ASSERT_TRUE(e.Find("B"));
  EXPECT_EQ(e.Find("B")->Width(), 100);
}

TEST(UndoStack, AnObjectThatCannotBeMadeAgain_KeepsTheOrderOfThoseAfterIt) {
  TEditing e;
  auto* a = Box(e, "A");
  auto* b = Box(e, "B");
  // A, B and C stand at 0, 1 and 2. Once A and B are gone C is at 0, and if A then fails, putting
  // B at its recorded 1 would leave it behind C.
  Box(e, "C");
  e.Selection->WriteUndo(K::uDelete, {a, b}, true, false);
  delete a;
  delete b;
  ASSERT_TRUE(RenameFirstRecordedShapeClass(e));

  TErrorSinkCapture errors;
  e.Stack().Undo();
  ASSERT_FALSE(e.Find("A"));
  ASSERT_TRUE(e.Find("B") && e.Find("C"));
  // B stood before C when it was deleted, and does again.
  EXPECT_LT(e.Find("B")->Index(), e.Find("C")->Index());
}

TEST(UndoStack, ADamagedArchive_LeavesTheDrawingAsItIs) {
  TEditing e;
  Box(e, "A");
  e.Selection->WriteUndo(K::uAllObjects, {}, true, false);
  Box(e, "B");
  e.Selection->WriteUndo(K::uAllObjects, {}, false, false);
  // Spoil the undo half's archive: its bytes start after the header and the size.
  TStream& s = e.Stack().Stream();
  QByteArray bytes = s.AllBytes();
  // Group length, kind and archive size take 4 bytes each, so the archive starts at 12. Those
  // three numbers stay intact, and the damage shows when the archive itself is read.
  for (int i = 12; i < 60; ++i) bytes[i] = char(0xA5);
  s.SetPosition(0);
  s.WriteBytes(bytes);
  TErrorSinkCapture errors;
  e.Stack().Undo();
  // A completed undo would take B away. Both boxes being there means the replay gave up without
  // losing either.
  EXPECT_TRUE(e.Find("A") && e.Find("B"));
  EXPECT_EQ(errors.Messages().size(), 1);
}

TEST(UndoStack, ATruncatedFile_EndsTheReplayCleanly) {
  TEditing e;
  List boxes{Box(e, "A"), Box(e, "B"), Box(e, "C")};
  e.Selection->WriteUndo(K::uDelete, boxes, true, false);
  const QByteArray whole = e.Stack().Stream().AllBytes();
  for (TVEKObject* o : boxes) delete o;
  // One uDelete call writes both halves, so record 1 is the redo half. Cuts stay below its offset
  // and therefore fall in the undo half, for example at 7, inside the kind.
  const Int64 redoStart = e.Stack().RecordOffset(1);
  for (Int64 cut = 0; cut < redoStart; cut += 7) {
    SCOPED_TRACE(cut);
    e.Stack().Stream().SetSize(cut);
    TErrorSinkCapture errors;
    e.Stack().Undo();
    EXPECT_LE(errors.Messages().size(), 1);
    // None, some or all of the boxes may come back; whatever the replay made has to be selected,
    // with nothing left unselected in the drawing.
    EXPECT_EQ(e.Selection->Objects().size(), e.Canvas->ControlsCount());
    // Put the file back and the drawing in its deleted state.
    e.Stack().Stream().SetPosition(0);
    e.Stack().Stream().WriteBytes(whole);
    // The redo moves the position back to the end, so that the next round can undo again; boxes it
    // leaves are deleted below.
    e.Stack().Redo();
    while (e.Canvas->ControlsCount()) delete e.Canvas->Controls(0);
    e.Selection->ReplaceObjects({});
  }
}

TEST(UndoStack, UndoWithoutItsRedoHalf_ReportsTheIndexMismatch) {
  TEditing e;
  auto* a = Box(e, "A");
  e.Selection->WriteUndo(K::uMove, {a}, true, false);
  e.Selection->WriteUndo(K::uMove, {a}, false, false);
  e.Selection->WriteUndo(K::uMove, {a}, true, false);  // a drag under way
  TErrorSinkCapture errors;
  // Record 2 is an undo half with no partner. The stack reports it and stays at 2, which leaves
  // the open step in place.
  e.Stack().Undo();
  EXPECT_EQ(errors.Messages(), QStringList{"Error: Undo index mismatch, index = 2"});
  EXPECT_EQ(e.Stack().Index(), 2);
}

// ---- Failing writes ----

TEST(UndoStack, AFailingWrite_DropsItsStepWhole_AndReportsOnce) {
  // Fail at every byte of the second step: the history keeps only the first, the error sink hears once.
  TEditing probe;
  auto* p = Box(probe, "A");
  probe.Selection->WriteUndo(K::uChanged, {p}, true, false);
  probe.Selection->WriteUndo(K::uChanged, {p}, false, false);
  // The probe measures one step in bytes. Limits from that size up to twice that size let the
  // first step through and stop somewhere in the second, in either half.
  const Int64 oneStep = probe.Stack().Stream().Size();

  for (Int64 limit = oneStep; limit < 2 * oneStep; limit += 5) {
    SCOPED_TRACE(limit);
    TEditing e(false);
    e.Selection->SetUndoStack(
        std::make_unique<TVEKUndoStack>(e.Selection.get(), std::make_unique<zbtest::TFailingStream>(limit)));
    auto* a = Box(e, "A");
    e.Selection->WriteUndo(K::uChanged, {a}, true, false);
    a->SetSize(20, 20);
    e.Selection->WriteUndo(K::uChanged, {a}, false, false);
    ASSERT_EQ(e.Stack().Index(), 1);
    TErrorSinkCapture errors;
    // If the undo half fails, the redo call that follows has to stay silent; if the redo half
    // fails, the undo half already written has to go. Either way one message appears and Index is
    // back at 1.
    e.Selection->WriteUndo(K::uChanged, {a}, true, false);
    a->SetSize(30, 30);
    e.Selection->WriteUndo(K::uChanged, {a}, false, false);
    EXPECT_EQ(errors.Messages().size(), 1);
    EXPECT_TRUE(errors.Messages().value(0).startsWith("Error: The change could not be recorded for undo"));
    EXPECT_EQ(e.Stack().Index(), 1);
    EXPECT_EQ(e.Stack().RecordCount(), 2);
    EXPECT_TRUE(e.Stack().CanUndo());
    EXPECT_FALSE(e.Stack().CanRedo());
    e.Stack().Undo();
    // The width goes from 30 straight to 100, not to 20: the lost step is gone, and this undo
    // belongs to the first one.
    EXPECT_EQ(a->Width(), 100);
  }
}

TEST(UndoStack, AFullDisk_LeavesTheFileReadable) {
  TEditing e;
  auto* a = Box(e, "A");
  e.Selection->WriteUndo(K::uChanged, {a}, true, false);
  e.Selection->WriteUndo(K::uChanged, {a}, false, false);
  const Int64 size = e.Stack().Stream().Size();
  {
    // There is room for 20 more bytes, so writing can begin and then break off inside the record.
    // The braces end the limit before the checks.
    zbtest::TFileSizeLimit limit(rlim_t(size + 20));
    TErrorSinkCapture errors;
    e.Selection->WriteUndo(K::uDelete, {a}, true, false);
    EXPECT_EQ(errors.Messages().size(), 1);
  }
  // The part already written is cut off again, so the file ends at the last whole record.
  EXPECT_EQ(e.Stack().Stream().Size(), size);
  EXPECT_EQ(e.Stack().RecordCount(), 2);
}

// ---- The record file ----

TEST(UndoFile, IsCreatedNewAndPrivate_AndDeletedWithTheStack) {
  const QString folder = PrivateTempFolder();
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
  // The mask keeps the permission bits and drops the file type, leaving access to the owner alone:
  // 0700 for the folder, 0600 for the file below.
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  const QString name = NewPrivateTempFileName("undo-", ".tmp");
  {
    TEditing e(false);
    e.Selection->SetUndoStack(std::make_unique<TVEKUndoStack>(e.Selection.get(), name));
    ASSERT_EQ(::stat(QFile::encodeName(name).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
  }
  EXPECT_FALSE(QFileInfo::exists(name));
}

TEST(UndoFile, AnExistingFileOrLinkIsRefused_NeverTruncatedOrFollowed) {
  const QString target = NewPrivateTempFileName("target-", ".txt");
  {
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("keep me");
  }
  const QString link = NewPrivateTempFileName("link-", ".tmp");
  ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
  for (const QString& name : {target, link}) {
    SCOPED_TRACE(name.toStdString());
    // A plain file and a link to it are tried in turn; opening by way of the link would reach the
    // same target.
    TEditing e(false);
    EXPECT_THROW(TVEKUndoStack(e.Selection.get(), name), EFCreateError);
  }
  // Checked after both tries: had either one opened the target for writing from scratch, its text
  // would be gone.
  EXPECT_EQ(zbtest::ReadFileBytes(target), QByteArray("keep me"));
  QFile::remove(link);
  QFile::remove(target);
}

}  // namespace

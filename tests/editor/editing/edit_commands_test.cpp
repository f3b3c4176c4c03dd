// Starting and ending in-place editing, the keys of an open editor, format painting and insertion.
#include "editor/editing/selection.h"

#include "editing_test_support.h"
#include "editor/editing/button_image.h"
#include "engine/model/image.h"
#include "engine/model/line.h"
#include "engine/model/media.h"
#include "engine/model/text_shape.h"
#include "inplace_test_editor.h"
#include "platform/stream.h"

#include <gtest/gtest.h>

namespace {

using zbtest::TEditing;
using zbtest::TTestEditors;
using Mode = TVEKSelection::TEditMode;

// Function key codes run consecutively, so the code after F1 is F2.
constexpr Word kF2 = vk::F1 + 1;

// Without a bitmap the picture keeps Make's 100 x 50 bounds and has nothing to edit, which is the
// case where StartEdit opens no editor. With one, a 40 x 20 bitmap is shown at 80 x 40, so each
// bitmap pixel covers 2 x 2 canvas units and a click has to be halved to find its pixel.
TVEKImage* Picture(TEditing& e, const QString& name, bool withBitmap) {
  auto* p = e.Make<TVEKImage>(name);
  if (withBitmap) {
    TMemoryStream s(zbtest::PngBytes(40, 20, 0xFF336699));
    p->LoadFromStream(s, QStringLiteral("p.png"));
    // Set after loading, so the 2:1 scale the click tests rely on holds whatever size the picture
    // had before.
    p->SetBounds(10, 10, 80, 40);
  }
  return p;
}

// Runs StartEdit on one object per case and compares three things: whether an editor is open,
// which kind was asked for, and the exact actions sent. Each case begins with action 2. Those that
// open an editor go on with action 3, while the picture without a bitmap and the web frame send 27
// or 32 in its place.
TEST(StartEdit, ChoosesTheEditorByClass) {
  struct Case {
    const char* what;
    std::function<TVEKObject*(TEditing&)> make;
    bool opens;
    // A kind of -1 marks a case where the factory must not be asked at all.
    int kind;  // the kind asked of the factory
    QStringList actions;
  };
  const Case cases[] = {
      {"html text", [](TEditing& e) { return e.Make<TVEKText>("T"); }, true, int(TInplaceEditorKind::HtmlText),
       {"action 2 0 0", "action 3 0 0", "action 25 0 0"}},
      {"shape", [](TEditing& e) { return e.Make<TVEKShape>("S"); }, true, int(TInplaceEditorKind::HtmlText),
       {"action 2 0 0", "action 3 0 0", "action 25 0 0"}},
      {"plain text",
       [](TEditing& e) {
         auto* t = e.Make<TVEKText>("T");
         // The class is the same as in the first case, so the editor kind depends on this flag as
         // well. The plain editor also comes without action 25.
         t->SetIsHTML(false);
         return t;
       },
       true, int(TInplaceEditorKind::PlainText), {"action 2 0 0", "action 3 0 0"}},
      {"picture without bitmap", [](TEditing& e) { return Picture(e, "P", false); }, false, -1,
       {"action 2 0 0", "action 27 0 0"}},
      {"picture", [](TEditing& e) { return Picture(e, "P", true); }, true, int(TInplaceEditorKind::Image),
       {"action 2 0 0", "action 3 0 0", "action 28 0 0"}},
      {"web frame", [](TEditing& e) { return e.Make<TVEKWebFrame>("W"); }, false, -1,
       {"action 2 0 0", "action 32 0 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TEditing e;
    TTestEditors editors;
    TVEKObject* o = c.make(e);
    e.Select({o});
    // Holds for the cases that open no editor too, so their result comes from StartEdit itself and
    // not from a selection it refuses.
    ASSERT_TRUE(e.Selection->CanEdit());
    // Drops what selecting the object logged, so the list below holds only what StartEdit sent.
    e.Log.Events.clear();
    e.Selection->StartEdit(0, 0, Mode::Default);
    EXPECT_EQ(e.Selection->IsEditing(), c.opens);
    EXPECT_EQ(e.Selection->Editor() != nullptr, c.opens);
    EXPECT_EQ(e.Selection->IsEditingHTML(), c.opens && c.kind == int(TInplaceEditorKind::HtmlText));
    EXPECT_EQ(e.Log.Actions(), c.actions);
    if (c.kind >= 0) {
      ASSERT_EQ(editors.Log->Requests.size(), 1);
      EXPECT_EQ(int(editors.Log->Requests.first().Kind), c.kind);
    } else {
      EXPECT_TRUE(editors.Log->Requests.isEmpty());
    }
    // Called for the cases without an editor as well, where it has nothing to close. It and the
    // flush run while the selection and the test editors still exist, as both go at the end of the
    // loop body.
    e.Selection->EndEdit(false);
    TComponent::FlushReleased();
  }
}

// Covers an empty selection, two objects that could each be edited alone, and a single object of a
// class that has no editing.
TEST(StartEdit, RefusedSelections_DoNothing) {
  TEditing e;
  TTestEditors editors;
  auto* a = e.Make<TVEKText>("A");
  auto* b = e.Make<TVEKText>("B");
  auto* line = e.Make<TVEKLine>("L");
  for (const QList<TVEKObject*>& sel : {QList<TVEKObject*>{}, QList<TVEKObject*>{a, b}, QList<TVEKObject*>{line}}) {
    // Each round must start empty. Otherwise the line would join A and B from the round before,
    // and the refusal would be due to the number of objects instead of the line. Select does the
    // same work but takes an initializer_list, not a QList.
    e.Selection->ClearSelection(true);
    for (TVEKObject* o : sel) e.Selection->AddOrRemoveObject(o, false);
    EXPECT_FALSE(e.Selection->CanEdit());
    e.Log.Events.clear();
    e.Selection->StartEdit(0, 0, Mode::Default);
    // A refused selection does not even get action 2, unlike a picture without a bitmap, which is
    // accepted and then opens nothing.
    EXPECT_TRUE(e.Log.Actions().isEmpty());
    EXPECT_FALSE(e.Selection->IsEditing());
  }
}

// Each StartEdit adds one request to the log, so the indexes 0 to 3 follow the four calls in
// order. The same picture is reused and gains an effect and then a skew, which shows which start
// wins when several are possible.
TEST(StartEdit, ThePictureEditorsStart_SkewEffectOrCrop) {
  TEditing e;
  TTestEditors editors;
  TVEKImage* p = Picture(e, "P", true);
  e.Select({p});
  e.Selection->StartEdit(50, 30, Mode::Default);
  ASSERT_EQ(editors.Log->Requests.size(), 1);
  EXPECT_EQ(editors.Log->Requests[0].ImageStart, TImageEditStart::Crop);  // no effects
  e.Selection->EndEdit(false);

  auto* blur = new TVEKImageEffect;
  blur->EffectBounds = TRect(0, 0, 20, 10);
  p->AddImageEffect(blur);
  e.Selection->StartEdit(0, 0, Mode::Default);
  EXPECT_EQ(editors.Log->Requests[1].ImageStart, TImageEditStart::Crop);  // by key: no point to pick
  e.Selection->EndEdit(false);
  // A click at (50, 30) is (40, 20) in the 80 x 40 picture, (20, 10) in its 40 x 20 bitmap.
  e.Selection->StartEdit(50, 30, Mode::Default);
  EXPECT_EQ(editors.Log->Requests[2].ImageStart, TImageEditStart::Effect);
  EXPECT_EQ(editors.Log->Requests[2].EffectPixel, TPoint(20, 10));
  e.Selection->EndEdit(false);

  // The effect is still there and the click is the same as before, so this shows that a skewed
  // picture starts with Skew even where an effect would be picked.
  p->SetSkewPoint(1, TPointF(-10, 5));
  e.Selection->StartEdit(50, 30, Mode::Default);
  EXPECT_EQ(editors.Log->Requests[3].ImageStart, TImageEditStart::Skew);
  e.Selection->EndEdit(false);
  TComponent::FlushReleased();
}

// Painting is started in the mode that stays on after a click, so opening an editor has to leave
// even that mode ended.
TEST(StartEdit, EndsFormatPainting) {
  TEditing e;
  TTestEditors editors;
  auto* source = e.Make<TVEKShape>("Source");
  auto* text = e.Make<TVEKText>("T");
  e.Selection->StartFormatPaint(source, true);
  e.Select({text});
  e.Selection->StartEdit(0, 0, Mode::Default);
  EXPECT_FALSE(e.Selection->IsFormatPainting(false));
  e.Selection->EndEdit(false);
  TComponent::FlushReleased();
}

// In action 4 the first number follows the argument of EndEdit, 0 here and 1 when applying, and
// the second is 1 because the editor reported changes. Action 5 comes after it in both cases.
TEST(EndEdit, CancelAfterChanges_SendsFourWithZeroOne_AndNoTwentyOne) {
  TEditing e;
  TTestEditors editors;
  auto* t = e.Make<TVEKText>("T");
  e.Select({t});
  e.Selection->StartEdit(0, 0, Mode::Default);
  e.Selection->Editor()->SetAnyChanges();
  // Taken with the editor already open, so the comparison covers just what EndEdit does to the
  // object.
  const QByteArray before = zbtest::StateOf(t);
  e.Log.Events.clear();
  e.Selection->EndEdit(false);
  EXPECT_EQ(e.Log.Actions(), (QStringList{"action 4 0 1", "action 5 0 0"}));
  EXPECT_EQ(editors.Log->Calls, QStringList{"cancel"});
  EXPECT_EQ(zbtest::StateOf(t), before);
  EXPECT_FALSE(e.Selection->IsEditing());
  TComponent::FlushReleased();
}

TEST(EndEdit, ApplyAfterChanges_AppliesRedisplaysAndSendsTwentyOne) {
  TEditing e;
  TTestEditors editors;
  auto* t = e.Make<TVEKText>("T");
  e.Select({t});
  // Stands in for the work of a real editor: it writes undo on both sides of the change, first
  // with true and then with false, so that the new width becomes an undoable step.
  editors.Log->OnApply = [&](TVEKCustomInplaceEditor& ed) {
    ed.Selection()->WriteUndo(TUndoStepType::uEdited, ed.Selection()->Objects(), true, false);
    ed.SelectedObject()->SetWidth(222);
    ed.Selection()->WriteUndo(TUndoStepType::uEdited, ed.Selection()->Objects(), false, false);
  };
  e.Selection->StartEdit(0, 0, Mode::Default);
  e.Selection->Editor()->SetAnyChanges();
  e.Log.Events.clear();
  e.Selection->EndEdit(true);
  EXPECT_EQ(editors.Log->Calls, QStringList{"apply"});
  const QStringList actions = e.Log.Actions();
  // Guards first() and mid() below. Only the ends of the list are fixed, as applying may send
  // other actions in between. With exactly three entries, mid(1) gives the last two.
  ASSERT_GE(actions.size(), 3);
  EXPECT_EQ(actions.first(), "action 4 1 1");
  EXPECT_EQ(actions.mid(actions.size() - 2), (QStringList{"action 5 0 0", "action 21 0 0"}));
  EXPECT_FLOAT_EQ(e.Selection->Width(), 222);  // the frame follows the applied change
  EXPECT_TRUE(e.Stack().CanUndo());
  TComponent::FlushReleased();
}

// No action 4 or 21 may appear even though true is passed, since there is no edit to apply.
TEST(EndEdit, WithoutAnEditor_OnlyResetsAndSendsFive) {
  TEditing e;
  e.Selection->EndEdit(true);
  EXPECT_EQ(e.Log.Actions(), QStringList{"action 5 0 0"});
}

// Whatever empties the selection closes an open editor first: clearing applies what it holds, deleting
// drops it with the object, and nothing is left open over an object that is no longer selected.
TEST(EndEdit, ClearingTheSelectionAppliesTheOpenEdit_DeletingCancelsIt) {
  struct Case {
    const char* what;
    std::function<void(TVEKSelection&)> empty;
    QStringList calls;
  };
  const Case cases[] = {
      {"clear", [](TVEKSelection& s) { s.ClearSelection(true); }, {"apply"}},
      {"clear keeping the marks", [](TVEKSelection& s) { s.ClearSelection(false); }, {"apply"}},
      {"a new object waiting to be placed",
       [](TVEKSelection& s) { s.StartInsert(new TVEKShape(s.Base())); }, {"apply"}},
      {"delete", [](TVEKSelection& s) { s.DeleteSelection(); }, {"cancel"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TEditing e;
    TTestEditors editors;
    auto* t = e.Make<TVEKText>("T");
    e.Select({t});
    e.Selection->StartEdit(0, 0, Mode::Default);
    ASSERT_TRUE(e.Selection->IsEditing());
    e.Selection->Editor()->SetAnyChanges();
    e.Log.Events.clear();
    // The object may be gone after this, as one case deletes it, so t is not used again.
    c.empty(*e.Selection);
    EXPECT_EQ(editors.Log->Calls, c.calls);
    EXPECT_FALSE(e.Selection->IsEditing());
    EXPECT_EQ(e.Selection->Editor(), nullptr);
    EXPECT_TRUE(e.Selection->Objects().isEmpty());
    // Looks for the action instead of comparing the whole list, because the ways of emptying the
    // selection can send other actions around it.
    EXPECT_TRUE(e.Log.Actions().contains("action 5 0 0"));
    // The case that starts an insertion leaves a new shape waiting; cancelling frees it.
    if (e.Selection->IsInserting()) e.Selection->EndInsert(false);
    TComponent::FlushReleased();
  }
}

// The return value says whether the key was taken from the caller, and handled says what the
// editor made of it. While an editor is open the two can differ: Up and Delete return true with
// handled false, so they never reach the drawing.
TEST(EditKeys, F2OpensTheEditor_ThenEveryKeyGoesToIt_WithoutUndoAndFailuresDropped) {
  TEditing e;
  TTestEditors editors;
  auto* t = e.Make<TVEKText>("T");
  e.Select({t});
  // Counted before the editor opens, so that neither F2 nor the keys after it may add an undo
  // record.
  const int records = e.Stack().RecordCount();
  Word key = kF2;
  bool handled = false;
  EXPECT_TRUE(e.Selection->HandleEditKey(key, {}, handled));
  EXPECT_TRUE(handled);
  ASSERT_TRUE(e.Selection->IsEditing());

  for (Word k : {Word(vk::Left), Word(vk::Right), Word(vk::Up), Word(vk::Delete)}) {
    key = k;
    handled = false;
    EXPECT_TRUE(e.Selection->HandleEditKey(key, {}, handled));
    // The test editor accepts only Left and Right; the other two keys are recorded and then
    // dropped.
    EXPECT_EQ(handled, k == vk::Left || k == vk::Right);
  }
  EXPECT_EQ(editors.Log->Calls, (QStringList{"key 37", "key 39", "key 38", "key 46"}));
  EXPECT_EQ(e.Stack().RecordCount(), records);
  // Still the position Make gave the text, so the arrows did not move the object behind the
  // editor.
  EXPECT_EQ(t->Position(), TPointF(10, 10));
  e.Selection->EndEdit(false);
  TComponent::FlushReleased();

  // Without an editor the arrows are left to the caller, and F2 on a selection that cannot edit too.
  key = vk::Left;
  handled = false;
  EXPECT_FALSE(e.Selection->HandleEditKey(key, {}, handled));
  e.Select({e.Make<TVEKLine>("L")});
  key = kF2;
  EXPECT_FALSE(e.Selection->HandleEditKey(key, {}, handled));
  EXPECT_FALSE(handled);
}

// The button shows for a selection that can be edited, and hides once its click has opened the
// editor.
TEST(EditButton, StartsEditing) {
  TEditing e;
  TTestEditors editors;
  e.Select({e.Make<TVEKText>("T")});
  ASSERT_TRUE(e.Selection->EditButton()->Visible());
  e.Selection->EditButton()->Click();
  EXPECT_TRUE(e.Selection->IsEditing());
  EXPECT_FALSE(e.Selection->EditButton()->Visible());
  e.Selection->EndEdit(false);
  TComponent::FlushReleased();
}

// ---- Format painting ----

TEST(FormatPaint, SingleAndMultiple_AndASourceThatGoesEndsIt) {
  TEditing e;
  auto* source = e.Make<TVEKShape>("Source");
  e.Select({source});
  EXPECT_FALSE(e.Selection->IsFormatPainting(false));
  e.Selection->StartFormatPaint(source, false);
  // Starting to paint empties the selection. The source is kept in ObjectToInsert, the same place
  // an object waiting for insertion is kept.
  EXPECT_TRUE(e.Selection->Objects().isEmpty());
  EXPECT_EQ(e.Selection->ObjectToInsert(), source);
  EXPECT_TRUE(e.Selection->IsFormatPainting(false));
  // With true the question is narrower: is painting on, and does it stay on after a click?
  EXPECT_FALSE(e.Selection->IsFormatPainting(true));  // one click, then the view ends it
  e.Selection->EndFormatPaint();
  EXPECT_FALSE(e.Selection->IsFormatPainting(false));
  EXPECT_EQ(e.Selection->ObjectToInsert(), nullptr);

  e.Selection->StartFormatPaint(source, true);
  EXPECT_TRUE(e.Selection->IsFormatPainting(true));  // stays on
  delete source;                                      // undone or deleted meanwhile
  EXPECT_FALSE(e.Selection->IsFormatPainting(false));
  EXPECT_EQ(e.Selection->ObjectToInsert(), nullptr);
}

// ---- Insertion ----

TEST(Insert, MinimumSizes_LineKeepsItsHeight) {
  // Width and height are each raised to at least 30 on their own: 5 x 50 becomes 30 x 50, 80 x 2
  // becomes 80 x 30, and 80 x 31 stays as it is. A line gets the minimum width only.
  struct Case {
    const char* what;
    bool line;
    TSizeF dragged, expected;
  };
  for (const Case& c : {Case{"line", true, {10, 12}, {30, 12}}, Case{"shape", false, {5, 50}, {30, 50}},
                        Case{"big shape", false, {80, 31}, {80, 31}}, Case{"flat shape", false, {80, 2}, {80, 30}}}) {
    SCOPED_TRACE(c.what);
    TEditing e;
    TVEKObject* o = c.line ? static_cast<TVEKObject*>(new TVEKLine(e.Canvas.get()))
                           : static_cast<TVEKObject*>(new TVEKShape(e.Canvas.get()));
    // StartInsert leaves the opacity in Tag as a whole percentage, 0.85 giving 85, because the
    // view changes the opacity during the drag. EndInsert has to bring back 0.85, not the 0.7 set
    // below.
    o->SetOpacity(0.85f);
    e.Selection->StartInsert(o);
    EXPECT_TRUE(e.Selection->IsInserting());
    EXPECT_FALSE(o->Visible());
    EXPECT_EQ(o->Tag(), 85);
    o->SetOpacity(0.7f);  // as the view shows it while dragging
    o->SetBounds(20, 20, c.dragged.Width, c.dragged.Height);
    // A line's height is its own (its points and stroke), and insertion keeps it.
    const TSizeF expected(c.expected.Width, c.line ? o->Height() : c.expected.Height);
    e.Log.Events.clear();
    e.Selection->EndInsert(true);
    EXPECT_FALSE(e.Selection->IsInserting());
    EXPECT_TRUE(o->Visible());
    EXPECT_FLOAT_EQ(o->Opacity(), 0.85f);
    EXPECT_EQ(o->Size(), expected);
    if (c.line) {
      // The expected height was read from the line itself, so this check is what proves the
      // minimum of 30 was not applied to it.
      EXPECT_LT(o->Height(), 30);
    }
    EXPECT_EQ(e.Selection->Objects(), QList<TVEKObject*>{o});
    // Action 6 carries -1 when the object is kept and 0 when the insertion is cancelled.
    EXPECT_EQ(e.Log.Actions().last(), "action 6 -1 0");
    EXPECT_FALSE(e.Selection->IsEditing());
    EXPECT_EQ(e.Selection->ObjectToInsert(), nullptr);
    // One step: undo takes the object away again.
    ASSERT_TRUE(e.Stack().CanUndo());
    // Copied first, because the object can no longer be asked for its name after the undo.
    const QString name = o->Name();
    e.Stack().Undo();  // frees the object
    EXPECT_EQ(e.Find(name), nullptr);
  }
}

// Text differs from the shapes and lines above, which are inserted without an editor opening.
TEST(Insert, AnInsertedTextOpensItsEditorAtOnce) {
  TEditing e;
  TTestEditors editors;
  auto* text = new TVEKText(e.Canvas.get());
  e.Selection->StartInsert(text);
  text->SetBounds(20, 20, 200, 40);
  e.Selection->EndInsert(true);
  EXPECT_TRUE(e.Selection->IsEditing());
  ASSERT_EQ(editors.Log->Requests.size(), 1);
  e.Selection->EndEdit(false);
  TComponent::FlushReleased();
}

TEST(Insert, CancelledFreesTheObject_AndWritesNoUndo) {
  TEditing e;
  const int records = e.Stack().RecordCount();
  // The guarded pointer turns null when the shape is destroyed, so it can be tested after
  // EndInsert, where a plain pointer would dangle.
  TGuardedPtr<TVEKObject> shape = new TVEKShape(e.Canvas.get());
  e.Selection->StartInsert(shape.Get());
  e.Log.Events.clear();
  e.Selection->EndInsert(false);
  EXPECT_FALSE(shape);
  EXPECT_EQ(e.Stack().RecordCount(), records);
  EXPECT_EQ(e.Log.Actions(), QStringList{"action 6 0 0"});
}

// Deleting the waiting object must clear the selection's reference to it. EndInsert(true) then
// finds nothing to keep and reports the same action as a cancelled insertion.
TEST(Insert, AnObjectFreedWhileWaiting_EndsTheInsertion) {
  TEditing e;
  auto* shape = new TVEKShape(e.Canvas.get());
  e.Selection->StartInsert(shape);
  delete shape;
  EXPECT_FALSE(e.Selection->IsInserting());
  e.Selection->EndInsert(true);
  EXPECT_EQ(e.Log.Actions().last(), "action 6 0 0");
  EXPECT_TRUE(e.Selection->Objects().isEmpty());
}

}  // namespace

// New objects in a real tab: where they land, which format they take over from their siblings or the
// stored default, the texts, curved texts and tables, the copies of gallery objects and favourites with
// their names and looks, the drop of a gallery item, the toolbar's insert group, the format painter on
// the ticker's clock, the web frames and the capture button's pictures.
#include "tools/editor/main_window.h"
#include "tools/editor/animation_preview.h"
#include "tools/editor/capture.h"
#include "tools/editor/insert.h"
#include "tools/editor/window_test_support.h"

#include "editor/dialogs/find_window.h"
#include "editor/dialogs/insert_gallery.h"
#include "editor/dialogs/insert_table.h"
#include "editor/dialogs/insert_webframe.h"
#include "editor/dialogs/internal_drag.h"
#include "editor/dialogs/loopback_server.h"
#include "editor/dialogs/thumbnail_grid.h"
#include "editor/editing/document_view.h"
#include "editor/editing/editing_test_support.h"
#include "editor/editing/selection.h"
#include "editor/editing/undo_stack.h"
#include "editor/shell/dialog_seams.h"
#include "editor/shell/shell_routines.h"
#include "editor/shell/shell_test_support.h"
#include "editor/shell/tray_icon.h"
#include "editor/shell/userdata.h"
#include "engine/model/callout.h"
#include "engine/model/canvas.h"
#include "engine/model/curved_text.h"
#include "engine/model/frame.h"
#include "engine/model/group.h"
#include "engine/model/image.h"
#include "engine/model/line.h"
#include "engine/model/media.h"
#include "engine/model/spotlight.h"
#include "engine/model/svg_image.h"
#include "engine/model/table.h"
#include "engine/model/text_forms.h"
#include "engine/model/text_shape.h"
#include "platform/animation.h"
#include "platform/clipboard.h"
#include "platform/error_sink.h"
#include "platform/shapes.h"
#include "platform/path_data.h"
#include "platform/stream.h"
#include "platform/svg/svg_text_path.h"
#include "platform/timer.h"
#include "platform/virtual_keys.h"
#include "support/host/widget_driver.h"
#include "tools/editor/insert_formats.h"
#include "tools/editor/insert_messages.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

#include <cmath>
#include <functional>
#include <memory>

namespace {

using zbtest::Snapshot;
using zbtest::TWidgetDriver;

// Fixture shared by all the tests here. The base fixture supplies the window W and its view View;
// the helpers look up the selection, undo stack, canvas and first frame anew on each call, so
// nothing is cached that an insertion could make stale. A test typically prepares siblings or
// favourites, runs an insertion through W->Insertion(), and then reads the result from the
// selection.
class InsertTest : public TEmptyPictureTest {
 protected:

  // The selection is where an insertion can be watched: it holds the object that waits for its
  // placement, the open edit, the format painter's source and, once an object is put down, that
  // object as the selected one.
  TVEKSelection& S() { return *View->Selector; }
  TVEKUndoStack& Stack() { return *S().UndoStack(); }
  TVEKCanvas& Canvas() { return *View->CNV; }
  // Takes the first frame without a check, so the canvas must have one when this is called.
  // Positions expected of inserted objects are relative to this frame unless a test says
  // otherwise.
  TVEKObject* Frame() { return Canvas().Frames().first(); }
  // The point of the view that shows the canvas point (x, y).
  QPoint At(Single x, Single y) {
    // The mouse driver needs whole pixels while the canvas works with floats. Rounding loses up to
    // half a view pixel on each axis, so positions that went through here are compared with a
    // tolerance instead of exactly.
    const TPointF a = Canvas().LocalToAbsolute(TPointF(x, y));
    return QPoint(int(std::lround(a.X)), int(std::lround(a.Y)));
  }
  TVEKCanvas& Favorites() { return *W->FrmPopup()->FavCanvas(); }
  // An object of the built-in gallery by name.
  TVEKObject* GalleryObject(const char* name) {
    // The gallery must exist before the lookup by name can find anything on its canvas. The cast
    // yields null for a component that is no drawing object, so callers that need a certain class
    // cast and check again.
    W->FrmPopup()->EnsureGallery();
    return dynamic_cast<TVEKObject*>(W->FrmPopup()->ResCanvas()->FindComponent(QString::fromLatin1(name)));
  }
  int FrameChildren() {
    int n = 0;
    // A hidden object that waits for its placement counts too. A count of 0 after an abandoned
    // pick therefore proves that the object was removed and not merely left invisible.
    for (TVEKObject* o : ChildObjects(*Frame())) n += o ? 1 : 0;
    return n;
  }

  // An object owned by parent's canvas (the parent itself when it is one).
  template <typename T>
  T* Add(TControl* parent, const QString& name, const TRectF& r) {
    return AddObject<T>(parent, name, r);
  }

  // Answers the table dialog with the three texts (OK) and inserts a table.
  TVEKTable* Table(const QString& rows, const QString& cols, const QString& padding) {
    // The answer has to be queued before InsertTable runs, because the modal dialog opens and
    // closes inside that call. The texts go into the edit fields as typed, so the dialog's own
    // reading of "0" or "4" is part of what is tested.
    TScriptedResponder responder;
    responder.AnswerModal([&](QDialog* d) {
      auto* dialog = dynamic_cast<TFrmInsertTable*>(d);
      // Any other dialog that turns up is cancelled, so an unexpected one ends in a null table and
      // a failed check instead of a null dereference in the lambda.
      if (!dialog) return int(mr::Cancel);
      dialog->edRows->Edit()->setText(rows);
      dialog->edCols->Edit()->setText(cols);
      dialog->edCellPadding->Edit()->setText(padding);
      return int(mr::Ok);
    });
    return dynamic_cast<TVEKTable*>(W->Insertion().InsertTable(true, false));
  }
};

// Exactly there, to a few float steps.
void ExpectExactlyAt(const TVEKObject* o, Single x, Single y) {
  // In a helper ASSERT_NE leaves the helper and not the test that called it. A test that goes on
  // to use the object itself still needs its own check for null.
  ASSERT_NE(o, nullptr);
  EXPECT_FLOAT_EQ(o->Position().X, x) << o->Name().toStdString();
  EXPECT_FLOAT_EQ(o->Position().Y, y) << o->Name().toStdString();
}

TVEKTextFormat FormatOf(const TVEKTextShape* t) {
  TVEKTextFormat f;
  // Cleared first, so a field that the shape does not report reads as unset and not as whatever
  // the struct held before.
  ClearTextFormat(f);
  t->GetTextFormat(f);
  return f;
}

// ---- Placement ----

TEST_F(InsertTest, ThreeObjectsInAnEmptyFrameCascadeFromTwentyByTen) {
  // The three flags say whether the text is HTML, whether it is put down at once and whether its
  // editor opens. Each insertion sees the objects put down before it: (20, 20) is free for the
  // first, the second finds it taken and moves 10 right and down, the third moves twice and ends
  // at (40, 40).
  TVEKObject* a = W->Insertion().InsertText(QStringLiteral("a"), false, true, false);
  TVEKObject* b = W->Insertion().InsertText(QStringLiteral("b"), false, true, false);
  TVEKObject* c = W->Insertion().InsertText(QStringLiteral("c"), false, true, false);
  for (TVEKObject* o : {a, b, c}) EXPECT_EQ(o->ParentControl(), Frame());
  ExpectExactlyAt(a, 20, 20);
  ExpectExactlyAt(b, 30, 30);
  ExpectExactlyAt(c, 40, 40);
}

TEST_F(InsertTest, TheCascadeStopsPastHalfTheFrame) {
  // The size has to change before the first insertion, since the scan measures against half the
  // frame. Half of 50 is 25: the start at 20 lies below it and may be stepped on from, but 30 lies
  // beyond it and ends the scan.
  Frame()->SetSize(50, 50);
  TVEKObject* a = W->Insertion().InsertText(QStringLiteral("a"), false, true, false);
  TVEKObject* b = W->Insertion().InsertText(QStringLiteral("b"), false, true, false);
  TVEKObject* c = W->Insertion().InsertText(QStringLiteral("c"), false, true, false);
  ExpectExactlyAt(a, 20, 20);
  ExpectExactlyAt(b, 30, 30);
  // (30, 30) lies past half of 50: the scan stops there and the third covers the second.
  ExpectExactlyAt(c, 30, 30);
}

TEST_F(InsertTest, WithoutAShownOrSelectedFrameTheObjectGoesUnderAQuarterOfTheView) {
  // Index -1 means that no frame is shown. The selected box below is a plain shape, which cannot
  // take the object either, so the canvas itself is left as the parent.
  View->SetFrameIndex(-1);
  auto* shape = Add<TVEKShape>(Frame(), QStringLiteral("Box"), TRectF(0, 0, 10, 10));
  S().AddOrRemoveObject(shape, false);
  TVEKBase* parent = nullptr;
  // The parent comes back through the reference while the rectangle is the result. Asking for the
  // position also empties the selection here, so it is not a pure query.
  const TRectF r = W->Insertion().GetInsertPosition(parent);
  EXPECT_EQ(parent, View->CNV);
  EXPECT_TRUE(S().Objects().isEmpty());
  // The quarter is taken in the view's pixels, then turned into canvas coordinates and rounded to
  // whole units. A view of 800 by 600 gives the view point (200, 150), whatever the canvas's
  // scroll position or zoom make of it.
  const TPointF expected = Canvas().AbsoluteToLocal(TPointF(View->width() / 4.0f, View->height() / 4.0f));
  EXPECT_FLOAT_EQ(r.Left, std::round(expected.X));
  EXPECT_FLOAT_EQ(r.Top, std::round(expected.Y));

  // Asking for the position put nothing on the canvas, so the real insertion works out the same
  // spot again and the object must land exactly there.
  TVEKObject* text = W->Insertion().InsertText(QStringLiteral("t"), false, true, false);
  EXPECT_EQ(text->ParentControl(), View->CNV);
  ExpectExactlyAt(text, r.Left, r.Top);
}

TEST_F(InsertTest, WithoutAShownFrameASelectedFrameTakesTheObject) {
  View->SetFrameIndex(-1);
  // A selected frame stands in for the shown one. It has no children yet, so the cascade begins at
  // its first place, (20, 20), in the frame's own coordinates.
  S().AddOrRemoveObject(Frame(), false);
  TVEKBase* parent = nullptr;
  const TRectF r = W->Insertion().GetInsertPosition(parent);
  EXPECT_EQ(parent, Frame());
  EXPECT_FLOAT_EQ(r.Left, 20);
  EXPECT_FLOAT_EQ(r.Top, 20);
}

// ---- Finishing ----

TEST_F(InsertTest, AnImmediateInsertIsOneUndoStepAndSelected) {
  const auto before = Snapshot(Canvas());
  // The mark is reset first, so that finding it set afterwards can only be the work of the
  // insertion.
  View->SetAnyChanges(false);
  TVEKObject* text = W->Insertion().InsertText(QStringLiteral("hello"), false, true, false);
  ASSERT_NE(text, nullptr);
  ASSERT_EQ(S().Objects().size(), 1);
  EXPECT_EQ(S().Objects().first(), text);
  EXPECT_TRUE(View->AnyChanges());
  EXPECT_TRUE(Stack().CanUndo());
  // One undo has to bring back the whole earlier state and also leave the stack empty. Had the
  // insertion written its creation, format and position as separate steps, CanUndo would still be
  // true below.
  Stack().Undo();
  EXPECT_EQ(Snapshot(Canvas()), before);
  EXPECT_FALSE(Stack().CanUndo());
}

TEST_F(InsertTest, AnInsertThatIsNotImmediateWaitsForItsPlacement) {
  const Integer records = Stack().RecordCount();
  // Without the immediate flag the object is created and kept by the selection, but stays hidden
  // until the mouse places it. The undo step has to wait as well, since the final position and
  // size are not known yet.
  TVEKObject* text = W->Insertion().InsertText(SDoubleClickToEdit(), false, false, true);
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(S().IsInserting());
  EXPECT_EQ(S().ObjectToInsert(), text);
  EXPECT_FALSE(text->Visible());
  // The selection writes the step once the object is placed.
  EXPECT_EQ(Stack().RecordCount(), records);
}

// After a pick from the gallery the keys go to the canvas, not back to where they were before the popup:
// Esc, typed as the user types it, abandons the pick and the tab is as it was.
TEST_F(InsertTest, EscTypedAfterAGalleryPick_AbandonsItAndLeavesTheTabUnchanged) {
  W->show();
  // Keys typed by the driver reach the widget with the focus, and that works only in an active
  // window.
  TWidgetDriver::ShowActive(W);
  auto* find = W->findChild<QToolButton*>(QStringLiteral("btnInsertShape"));
  ASSERT_NE(find, nullptr);
  // The keys are somewhere else on the window when the gallery opens.
  auto* zoom = W->findChild<QLineEdit*>();
  ASSERT_NE(zoom, nullptr);
  // The focus is parked in a line edit on purpose. If closing the gallery gave it back to this
  // field, the Esc typed later would end up here and the pending shape would stay.
  zoom->setFocus();
  View->SetAnyChanges(false);
  // The caption is refreshed after the mark is reset, so the title carries no asterisk before the
  // pick and the check at the end can tell whether one was added.
  W->Documents().UpdateTabCaption(View);
  find->click();
  TFrmPopup* gallery = W->FrmPopup();
  ASSERT_TRUE(gallery->IsPopupOpen());
  ASSERT_TRUE(bool(gallery->OnInsertObjectClick));
  // The pick runs through the callback that the button installed, as a click in the gallery would.
  // It has to close the popup and start the insertion in one go; both are asserted before any key
  // is typed.
  gallery->OnInsertObjectClick(GalleryObject("basicShape03"));
  ASSERT_FALSE(gallery->IsPopupOpen());
  ASSERT_TRUE(S().IsInserting());
  TWidgetDriver driver;
  driver.Key(Qt::Key_Escape);
  EXPECT_FALSE(S().IsInserting());
  EXPECT_EQ(FrameChildren(), 0);
  EXPECT_FALSE(View->AnyChanges());
  EXPECT_FALSE(W->windowTitle().contains(QLatin1Char('*'))) << W->windowTitle().toStdString();
}

// A gallery pick prepares a hidden object; whatever the user does instead of placing it, it goes: nothing
// hidden stays in the drawing, in the find window or in a save, and the tab is not marked changed.
TEST_F(InsertTest, AnAbandonedPlacementLeavesNothingBehind) {
  View->SetAnyChanges(false);
  // Ctrl+A needs a window with the focus.
  W->show();
  W->activateWindow();
  View->setFocus();
  QApplication::processEvents();
  // The find window is opened before any pick, so its line count and the snapshot below are the
  // baseline that each way of giving up must return to.
  W->actFindExecute();
  TFrmFind* find = W->FindWindow();
  ASSERT_NE(find, nullptr);
  const auto before = Snapshot(Canvas());
  const int lines = find->LineCount();
  // Esc is handed straight to the window's key handling here, without relying on the focus; the
  // test above covers the typed key.
  const auto escape = [&] {
    Word key = vk::Escape;
    QChar keyChar;
    W->ProcessGlobalKey(View, key, keyChar, TShiftState());
  };
  // One way for the user to move on without placing the object. The cases run in turn on the same
  // tab, so something left over by one of them also spoils the checks of those that follow.
  struct TCase {
    const char* Name;
    std::function<void()> Then;
  };
  const TCase cases[] = {
      {"another pick, then Esc", [&] {
         W->Insertion().DoInsertShapeClick(GalleryObject("basicShape03"));
         // The first pick is still waiting when the second one is made. One child and not two
         // means that the earlier object was removed before the new one was prepared.
         EXPECT_EQ(FrameChildren(), 1);
         escape();
       }},
      {"Esc", escape},
      {"Ctrl+A", [&] { W->actSelectAllExecute(); }},
      {"the Select button", [&] { W->Insertion().btnInsertClick(W->findChild<QToolButton*>(QStringLiteral("btnSelect"))); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    W->Insertion().DoInsertShapeClick(GalleryObject("basicShape03"));
    ASSERT_TRUE(S().IsInserting());
    // The find window, renewed meanwhile, lists the object that waits.
    W->UpdateFindWindow();
    // While it waits the object is a real, hidden child of the frame, so a renewed list has one
    // line more. Giving up must therefore renew the list as well, or it would keep a line for an
    // object that is gone.
    EXPECT_EQ(find->LineCount(), lines + 1);
    c.Then();
    EXPECT_FALSE(S().IsInserting());
    EXPECT_EQ(FrameChildren(), 0);
    EXPECT_EQ(Snapshot(Canvas()), before);
    EXPECT_EQ(find->LineCount(), lines);
    EXPECT_FALSE(View->AnyChanges());
    EXPECT_TRUE(S().Objects().isEmpty());
  }
  // A save while an object waits does not write it.
  W->Insertion().DoInsertShapeClick(GalleryObject("basicShape03"));
  // With a file name set, the view has somewhere to be written to. The save has to drop the
  // pending object first, which the two checks after it confirm by the ended insertion and the
  // empty frame.
  View->SetFilename(zbtest::TempDir() + QStringLiteral("/abandoned.zorbx"));
  ASSERT_TRUE(W->Documents().SaveView(View, false));
  EXPECT_FALSE(S().IsInserting());
  EXPECT_EQ(FrameChildren(), 0);
  // Changes made before the pick stay marked.
  View->SetAnyChanges(true);
  // Abandoning a pick must put the mark back to what it was, not clear it: a tab with unsaved work
  // would otherwise look saved after a pick and an Esc.
  W->Insertion().DoInsertShapeClick(GalleryObject("basicShape03"));
  escape();
  EXPECT_TRUE(View->AnyChanges());
}

TEST_F(InsertTest, AnOpenEditIsAppliedBeforeTheNextObjectArrives) {
  // The last flag opens the editor on the new text, so its content is still in the editor when the
  // next insertion begins.
  auto* text = dynamic_cast<TVEKText*>(W->Insertion().InsertText(QStringLiteral("first"), false, true, true));
  ASSERT_NE(text, nullptr);
  ASSERT_TRUE(S().IsEditing());
  // The insertion closes the open edit before it creates its own object. In the other order the
  // selection would change under the editor and the typed text could be lost; the last check looks
  // for it in the first object.
  TVEKObject* next = W->Insertion().InsertText(QStringLiteral("second"), false, true, false);
  EXPECT_FALSE(S().IsEditing());
  EXPECT_EQ(S().Objects().value(0), next);
  EXPECT_TRUE(text->GetPlainText(0).contains(QStringLiteral("first")));
}

// ---- Format templates ----

TEST_F(InsertTest, ASecondTextTakesOpacityTextColourFormatAndShadowButNoStrokeOfTheLastVisibleText) {
  auto* first = Add<TVEKText>(Frame(), QStringLiteral("First"), TRectF(200, 200, 500, 260));
  first->SetHTML(DefaultTextHTML(TTextTemplate::Left, QStringLiteral("first")));
  first->SetOpacity(0.4f);
  first->SetShadow(true);
  first->Stroke()->SetKind(TBrushKind::Solid);
  first->Stroke()->SetThickness(5);
  first->Stroke()->SetColor(TAlphaColors::Red);
  TVEKTextFormat format;
  ClearTextFormat(format);
  // The format was cleared above, so size and colour are the two values that this call gives to
  // the text. The checks on the second text then look for exactly these, 22 and the blue.
  format.FontSize = 22;
  format.Color = Int64(TAlphaColor(0xFF2080C0));
  first->SetTextFormat(format);
  // A text above it that is hidden does not count.
  auto* hidden = Add<TVEKText>(Frame(), QStringLiteral("Hidden"), TRectF(200, 300, 500, 360));
  hidden->SetOpacity(0.9f);
  hidden->SetVisible(false);

  // Seen from the top, the hidden text comes first and is passed over in spite of its opacity of
  // 0.9. The next one down is visible, so the new text takes 0.4, the shadow, the colour and the
  // size from there.
  auto* second = dynamic_cast<TVEKText*>(W->Insertion().InsertText(QStringLiteral("second"), false, true, false));
  ASSERT_NE(second, nullptr);
  EXPECT_FLOAT_EQ(second->Opacity(), 0.4f);
  EXPECT_TRUE(second->Shadow());
  EXPECT_EQ(TAlphaColor(FormatOf(second).Color), TAlphaColor(0xFF2080C0));
  EXPECT_EQ(FormatOf(second).FontSize, 22);
  // The red outline of 5 must not travel along with the rest of the look. The new text still has a
  // stroke setting of its own and does not fall back to the default, which is why the flag is
  // checked too.
  EXPECT_NE(second->Stroke()->Kind(), TBrushKind::Solid);
  EXPECT_FALSE(second->StrokeDefault());
}

TEST_F(InsertTest, AStoredDefaultFormatServesWhenNoSiblingExists) {
  // A stored default is an ordinary object on the favourites canvas that owns it. Nothing
  // registers it; the lookup recognises it by its name alone.
  auto* stored = new TVEKText(&Favorites());
  stored->SetParent(&Favorites());
  // The end of the name ties the default to the class it serves: this one is for texts, while the
  // shapes further down use a name that ends in SHAPE.
  stored->SetName(QStringLiteral("DEFAULTSTYLE_ZORBIX_TEXT"));
  stored->SetOpacity(0.3f);
  stored->SetShadow(true);
  TVEKObject* text = W->Insertion().InsertText(QStringLiteral("t"), false, true, false);
  EXPECT_FLOAT_EQ(text->Opacity(), 0.3f);
  EXPECT_TRUE(text->Shadow());
  // A sibling wins over the stored default.
  text->SetOpacity(0.7f);
  // The text inserted before is now a visible sibling with opacity 0.7, while the stored default
  // still says 0.3. Getting 0.7 shows that the frame is searched first and the default serves as
  // the fallback.
  TVEKObject* next = W->Insertion().InsertText(QStringLiteral("u"), false, true, false);
  EXPECT_FLOAT_EQ(next->Opacity(), 0.7f);
}

TEST_F(InsertTest, AStoredDefaultThatIsNoDrawingObjectCountsAsNone) {
  // The name matches but the class does not: a bare component has no format to hand on. The lookup
  // must check the type of what it finds and answer null instead of using it blindly.
  auto* other = new TComponent(&Favorites());
  other->SetName(QStringLiteral("DEFAULTSTYLE_ZORBIX_TEXT"));
  TVEKText probe(View->CNV);
  EXPECT_EQ(W->Insertion().FindDefaultFormat(&probe), nullptr);
}

TEST_F(InsertTest, TheFormatSiblingIsTheTopmostVisibleOfTheClassAndStepType) {
  auto* below = Add<TVEKStepCallout>(Frame(), QStringLiteral("Below"), TRectF(0, 0, 60, 60));
  below->SetStepType(TVEKStepCallout::TStepType::StepCircle);
  auto* other = Add<TVEKStepCallout>(Frame(), QStringLiteral("Other"), TRectF(0, 0, 60, 60));
  other->SetStepType(TVEKStepCallout::TStepType::StepRect);
  auto* group = Add<TVEKGroup>(Frame(), QStringLiteral("Group"), TRectF(0, 0, 100, 100));
  auto* inner = Add<TVEKStepCallout>(group, QStringLiteral("Inner"), TRectF(0, 0, 60, 60));
  inner->SetStepType(TVEKStepCallout::TStepType::StepCircle);
  auto* hidden = Add<TVEKStepCallout>(Frame(), QStringLiteral("Hidden"), TRectF(0, 0, 60, 60));
  hidden->SetStepType(TVEKStepCallout::TStepType::StepCircle);
  hidden->SetVisible(false);

  // The probe is never put into the frame. It merely tells the search which class and which step
  // type to look for, as a newly created object would before it gets its format.
  TVEKStepCallout probe(View->CNV);
  probe.SetStepType(TVEKStepCallout::TStepType::StepCircle);
  // From the top down: Hidden is skipped because it is invisible, then the search goes into the
  // group and meets Inner. Below would match too but lies lower, so it is not reached.
  EXPECT_EQ(FindFormatSibling(&probe, Frame()), inner);
  probe.SetStepType(TVEKStepCallout::TStepType::StepRect);
  EXPECT_EQ(FindFormatSibling(&probe, Frame()), other);
  probe.SetStepType(TVEKStepCallout::TStepType::StepDrop);
  EXPECT_EQ(FindFormatSibling(&probe, Frame()), nullptr);
  // The object itself is never its own template; below the group the earlier one is found.
  EXPECT_EQ(FindFormatSibling(inner, group), nullptr);
  // Hiding the group takes Inner out of the search although Inner's own visibility is unchanged.
  // Other has the wrong step type, so Below is what remains.
  group->SetVisible(false);
  probe.SetStepType(TVEKStepCallout::TStepType::StepCircle);
  EXPECT_EQ(FindFormatSibling(&probe, Frame()), below);
}

// ---- Texts ----

TEST_F(InsertTest, TheTemplatesCarryTheDefaultFont) {
  // The name and size come from the user's settings, so they are fixed here before any template is
  // built. Georgia is in the font table and gets its fallback, which makes the family read
  // "Georgia, serif".
  Userdata->CanvasDefFontName = QStringLiteral("Georgia");
  Userdata->CanvasDefFontSize = 28;
  EXPECT_EQ(DefaultTextHTML(TTextTemplate::Left, QStringLiteral("x")),
            QStringLiteral("<body><p style=\"font-family:Georgia, serif;font-size:28px\">x</p></body>"));
  // The whole string is compared, so the order of the declarations matters: the curved template
  // puts the alignment after the font, the one for shapes puts it before.
  EXPECT_EQ(DefaultTextHTML(TTextTemplate::CentredCurved, QStringLiteral("x")),
            QStringLiteral("<body><p style=\"font-family:Georgia, serif;font-size:28px;text-align:center\">x</p></body>"));
  EXPECT_EQ(DefaultTextHTML(TTextTemplate::CentredShape, QStringLiteral("x")),
            QStringLiteral("<body><p style=\"text-align:center;font-family:Georgia, serif;font-size:28px\">x</p></body>"));
  // A name outside the font table goes in unchanged.
  Userdata->CanvasDefFontName = QStringLiteral("Noto Sans");
  EXPECT_TRUE(DefaultTextHTML(TTextTemplate::Left, QString()).contains(
      QStringLiteral("font-family:Noto Sans;")));
}

TEST_F(InsertTest, ANewTextIsThreeHundredWideSizesItselfAndKeepsItsStroke) {
  // HTML goes in as it is (no sibling yet whose text format would replace its own).
  auto* html = dynamic_cast<TVEKText*>(W->Insertion().InsertText(QStringLiteral("<body><p><b>bold</b></p></body>"), true, true, false));
  ASSERT_NE(html, nullptr);
  EXPECT_TRUE(html->BodyHTML().contains(QStringLiteral("<b>bold</b>"))) << html->BodyHTML().toStdString();
  // The first text is hidden so that it no longer counts as a sibling; the second one is then
  // created from the plain template and not with the format of the first.
  html->SetVisible(false);
  // Plain text has to be turned into HTML: the line break becomes a br element, and the "<" must
  // be escaped, or "<3" would be read as markup and vanish from the text. The checks read the
  // first from the HTML and the second from the plain text.
  auto* text = dynamic_cast<TVEKText*>(W->Insertion().InsertText(QStringLiteral("one\r\ntwo <3"), false, true, false));
  ASSERT_NE(text, nullptr);
  EXPECT_FLOAT_EQ(text->Width(), 300);
  EXPECT_TRUE(text->AutoSize());
  // All three flags are off, so kind, width and colour of the stroke belong to this object and do
  // not follow a default that changes later.
  EXPECT_FALSE(text->StrokeDefault() || text->StrokeWidthDefault() || text->StrokeColorDefault());
  EXPECT_TRUE(text->BodyHTML().contains(QStringLiteral("one<br"))) << text->BodyHTML().toStdString();
  EXPECT_TRUE(text->GetPlainText(0).contains(QStringLiteral("two <3")));
}

TEST_F(InsertTest, ACurvedTextIsCentredDoesNotSizeItselfAndTakesTheStrokeOfItsSibling) {
  // Unlike a plain text, a curved text does take over the outline of its sibling. The sibling gets
  // a solid stroke of 3 and an opacity of 0.6 so that both parts of the format can be told from
  // the defaults.
  auto* sibling = Add<TVEKCurvedText>(Frame(), QStringLiteral("Curve"), TRectF(300, 300, 500, 400));
  sibling->Stroke()->SetKind(TBrushKind::Solid);
  sibling->Stroke()->SetThickness(3);
  sibling->Stroke()->SetColor(TAlphaColors::Blue);
  sibling->SetOpacity(0.6f);
  // A text its curve carries at 300 wide.
  auto* text = dynamic_cast<TVEKCurvedText*>(W->Insertion().InsertCurvedText(QStringLiteral("Curve"), true, false));
  ASSERT_NE(text, nullptr);
  // The width must stay as it was set, because the curve is stretched to the object's rectangle;
  // an object that sized itself to its text would change the curve along with it.
  EXPECT_FALSE(text->AutoSize());
  EXPECT_FALSE(text->IsHTML());
  EXPECT_FLOAT_EQ(text->Width(), 300);
  EXPECT_TRUE(text->HTML().contains(QStringLiteral("text-align:center")));
  EXPECT_EQ(text->Stroke()->Kind(), TBrushKind::Solid);
  EXPECT_FLOAT_EQ(text->Stroke()->Thickness(), 3);
  EXPECT_FLOAT_EQ(text->Opacity(), 0.6f);
}

// ---- Tables ----

// The default curved text shows whole, "Double click to edit ..." from its first letter to its last: the
// new object is as wide as its curve needs to carry the text, as its picture lays it out.
TEST_F(InsertTest, ANewCurvedTextsCurveCarriesAllOfItsText) {
  auto* text = dynamic_cast<TVEKCurvedText*>(W->Insertion().InsertCurvedText(SDoubleClickToEdit(), true, false));
  ASSERT_NE(text, nullptr);
  // 300 is the least width, not a fixed one: a text that needs a longer curve makes the object
  // wider, while the height stays at 100.
  EXPECT_GE(text->Width(), 300);
  EXPECT_FLOAT_EQ(text->Height(), 100);
  TVEKTextFormat f;
  ClearTextFormat(f);
  text->GetPlainTextFormat(f);
  // From here the test lays the text out itself, with the object's own font, size and curve, so
  // that it depends on the geometry of the new object and not on a drawn picture.
  TTextPathRun run;
  run.Text = text->GetPlainText(0);
  run.Font = QFont(f.FontName);
  run.FontSize = f.FontSize;
  // PathDataFromShape hands over a new path, which is released here by the unique_ptr. The path
  // must be fitted to the object's size before the layout, since its length decides how many
  // letters find room.
  std::unique_ptr<TPathData> curve = text->PathDataFromShape(text->Shape(), true);
  curve->FitToRect(TRectF(0, 0, text->Width(), text->Height()));
  const std::vector<TTextPathGlyph> glyphs =
      LayoutTextOnPath(*curve, {run}, TTextPathPlacement{50, true, TTextPathAnchor::Middle});
  // The letters are collected from the glyphs that got a place on the curve, centred on its middle
  // at 50 percent. A curve that is too short would lose letters at both ends, and the joined text
  // would differ from the original.
  QString shown;
  for (const TTextPathGlyph& g : glyphs) shown += g.Text;
  // Blanks are taken out on both sides, so the comparison does not depend on whether the layout
  // gives a space its own glyph.
  EXPECT_EQ(shown.remove(QLatin1Char(' ')), SDoubleClickToEdit().remove(QLatin1Char(' ')));
}

TEST_F(InsertTest, ATableOfFourColumnsAndTwoRowsIsFourHundredWide) {
  // Font and size are written into each cell's paragraph, so they must be fixed before the table
  // is made or the exact HTML below could not be known.
  Userdata->CanvasDefFontName = QStringLiteral("Arial");
  Userdata->CanvasDefFontSize = 36;
  TVEKTable* table = Table(QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("1"));
  ASSERT_NE(table, nullptr);
  // Four columns make 400, that is 100 for each. One column alone does not follow this rule: it
  // gets 160, as a test further down shows.
  EXPECT_FLOAT_EQ(table->Width(), 400);
  EXPECT_EQ(table->RowCount(), 2);
  EXPECT_EQ(table->ColCount(), 4);
  EXPECT_FALSE(table->FillDefault());
  // The cell width is a share of the table: 100 percent over four columns is 25. The non-breaking
  // space keeps the empty paragraph from collapsing, so a cell without text still has the height
  // of a line.
  const QString cell = QStringLiteral(
      "<td style=\"vertical-align:top;border:1px solid #000000;border-collapse:collapse;width:25%\">"
      "<p style=\"font-family:Arial, Helvetica, sans-serif;font-size:36px\">&nbsp;</p></td>");
  const QString row = QStringLiteral("<tr>") + cell + cell + cell + cell + QStringLiteral("</tr>");
  EXPECT_EQ(TableHTML(2, 4, 1),
            QStringLiteral("<body><table style=\"width:100%;border:1px solid #000000;border-collapse:collapse\">") + row +
                row + QStringLiteral("</table></body>"));
  // Two columns give 50 percent each. A padding of 4 adds its own declaration at the end of the
  // cell's style, while a padding of 1 is left out entirely, as the next check shows.
  EXPECT_TRUE(TableHTML(1, 2, 4).contains(QStringLiteral("width:50%;padding:4px\"")));
  EXPECT_FALSE(TableHTML(1, 2, 1).contains(QStringLiteral("padding")));
  // One step.
  EXPECT_EQ(FrameChildren(), 1);
  Stack().Undo();
  EXPECT_EQ(FrameChildren(), 0);
}

// The dialog of a new table offers 3 rows, 3 columns and padding 1; OK as offered makes that table.
TEST_F(InsertTest, TheOfferedTableIsTheTableInserted) {
  QStringList shown;
  TScriptedResponder responder;
  responder.AnswerModal([&](QDialog* d) {
    auto* dialog = dynamic_cast<TFrmInsertTable*>(d);
    if (!dialog) return int(mr::Cancel);
    // The fields are read and not touched, so what is recorded here is the dialog's own offer, and
    // OK must produce exactly that table. The texts are checked as well as the counts, in case
    // both were wrong in a way that cancels out.
    shown << dialog->edRows->Edit()->text() << dialog->edCols->Edit()->text() << dialog->edCellPadding->Edit()->text();
    return int(mr::Ok);
  });
  auto* table = dynamic_cast<TVEKTable*>(W->Insertion().InsertTable(true, false));
  EXPECT_EQ(shown, QStringList({QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("1")}));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->RowCount(), 3);
  EXPECT_EQ(table->ColCount(), 3);
  EXPECT_EQ(table->CellPadding(), 1);
}

TEST_F(InsertTest, AColumnCountOfZeroMakesOneColumnOfTheFullWidth) {
  // Zero columns are raised to one instead of being refused, which also keeps the division for the
  // column width away from zero. Zero rows are treated differently: the next test expects no table
  // at all.
  TVEKTable* one = Table(QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1"));
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->ColCount(), 1);
  EXPECT_FLOAT_EQ(one->Width(), 160);
}

TEST_F(InsertTest, NoRowsOrACancelledDialogInsertNothing) {
  const auto before = Snapshot(Canvas());
  const Integer records = Stack().RecordCount();
  // This dialog is confirmed with OK, so it is the row count of 0 that stops the insertion. The
  // block after it covers the other way out, a dialog that is cancelled.
  EXPECT_EQ(Table(QStringLiteral("0"), QStringLiteral("3"), QStringLiteral("1")), nullptr);
  {
    TScriptedResponder responder;
    responder.AnswerModal(int(mr::Cancel));
    EXPECT_EQ(W->Insertion().InsertTable(true, false), nullptr);
  }
  EXPECT_EQ(Snapshot(Canvas()), before);
  // Equal snapshots alone would not show an empty step in the history. The unchanged record count
  // makes sure that the user has nothing pointless to undo.
  EXPECT_EQ(Stack().RecordCount(), records);
}

// ---- Copies of gallery objects and favourites ----

// A spotlight from the gallery covers its frame and keeps to its edges; the drag that places it draws its
// hole, and the dimming stays where it is.
TEST_F(InsertTest, AGallerySpotlightCoversItsFrameAndTheDragDrawsItsHole) {
  TVEKObject* source = GalleryObject("xMarker_Spotlight1");
  ASSERT_NE(source, nullptr);
  ASSERT_NE(dynamic_cast<TVEKSpotlight*>(source), nullptr);
  // The window is made large enough that the points of the drag below lie inside the view.
  W->resize(1100, 720);
  W->show();
  W->Insertion().DoInsertShapeClick(source);
  ASSERT_TRUE(S().IsInserting());
  auto* spot = dynamic_cast<TVEKSpotlight*>(S().ObjectToInsert());
  ASSERT_NE(spot, nullptr);
  EXPECT_TRUE(spot->Magnetic());
  EXPECT_EQ(spot->ParentControl(), Frame());
  // The copy is named after its kind with a running number and does not inherit the gallery's own
  // name. Shapes and step callouts follow the same pattern with Shape1 and Step1.
  EXPECT_EQ(spot->Name(), QStringLiteral("Spotlight1"));
  zbtest::TWidgetDriver driver;
  // The drag runs from (100, 80) to (300, 200). It does not size the object but its hole: the
  // centre is the middle, (200, 140), and the size is given as half the extent, so 200 by 120
  // becomes 100 by 60.
  driver.Press(View, At(100, 80));
  driver.Move(View, At(200, 150));
  driver.Move(View, At(300, 200));
  driver.Release(View, At(300, 200));
  EXPECT_FALSE(S().IsInserting());
  EXPECT_EQ(S().Objects().value(0), spot);
  EXPECT_TRUE(spot->Visible());
  // The object itself must still fill the frame from corner to corner after the drag. For an
  // ordinary shape the same mouse movement would have set position and size.
  ExpectExactlyAt(spot, 0, 0);
  EXPECT_FLOAT_EQ(spot->Width(), Frame()->Width());
  EXPECT_FLOAT_EQ(spot->Height(), Frame()->Height());
  EXPECT_NEAR(spot->SpotlightCenter().X, 200, 1.5);
  EXPECT_NEAR(spot->SpotlightCenter().Y, 140, 1.5);
  EXPECT_NEAR(spot->SpotlightSize().X, 100, 1.5);
  EXPECT_NEAR(spot->SpotlightSize().Y, 60, 1.5);
  ASSERT_TRUE(Stack().CanUndo());
  Stack().Undo();
  EXPECT_EQ(FrameChildren(), 0);
}

// Objects land where the user drags or clicks: a table from its dialog is dragged out like a text, and a
// plain click puts a gallery shape at the click with the size it was prepared with, inside the picture.
TEST_F(InsertTest, PlacedObjectsLandWhereTheMouseSaysInsideThePicture) {
  W->resize(1100, 720);
  W->show();
  zbtest::TWidgetDriver driver;
  {
    TScriptedResponder responder;
    responder.AnswerModal([](QDialog* d) {
      auto* dialog = dynamic_cast<TFrmInsertTable*>(d);
      if (!dialog) return int(mr::Cancel);
      dialog->edRows->Edit()->setText(QStringLiteral("2"));
      dialog->edCols->Edit()->setText(QStringLiteral("2"));
      return int(mr::Ok);
    });
    // Triggering the action runs the dialog to its end, so the responder needs to live just as
    // long as this block. When the trigger returns, the table exists but still waits for its
    // placement.
    W->findChild<QAction*>(QStringLiteral("popInsertTextTable"))->trigger();
  }
  ASSERT_TRUE(S().IsInserting());
  auto* table = dynamic_cast<TVEKTable*>(S().ObjectToInsert());
  ASSERT_NE(table, nullptr);
  // Press and release give the corners: from x 200 to x 400 makes a table 200 wide at (200, 150).
  // The move in between makes this a drag and not a click.
  driver.Press(View, At(200, 150));
  driver.Move(View, At(300, 200));
  driver.Move(View, At(400, 250));
  driver.Release(View, At(400, 250));
  EXPECT_FALSE(S().IsInserting());
  ExpectAt(table, 200, 150, 1.5);
  EXPECT_NEAR(table->Width(), 200, 1.5);
  // Any edit still open on the table is ended here, before the clicks that place the shapes.
  S().EndEdit(false);

  struct TClick {
    TPointF At;
    TPointF Expected;
  };
  // The shape is prepared at 120 by 120. In a frame 800 wide a click at 790 would let it reach
  // 910, so it is pushed back to 680, where its right edge meets the frame's; the height works the
  // same way.
  const Single fw = Frame()->Width(), fh = Frame()->Height();
  const TClick clicks[] = {
      {TPointF(300, 200), TPointF(300, 200)},
      // Near the frame's far corner the shape stays whole inside it.
      {TPointF(fw - 10, fh - 10), TPointF(fw - 120, fh - 120)},
  };
  for (const TClick& c : clicks) {
    SCOPED_TRACE(c.At.X);
    W->Insertion().DoInsertShapeClick(GalleryObject("basicShape03"));
    // The pointer is fetched before the click, because the selection gives up its pending object
    // once it is placed. The same object is then checked for position, size and visibility.
    TVEKObject* shape = S().ObjectToInsert();
    ASSERT_NE(shape, nullptr);
    driver.Click(View, At(c.At.X, c.At.Y));
    EXPECT_FALSE(S().IsInserting());
    ExpectAt(shape, c.Expected.X, c.Expected.Y, 1.5);
    EXPECT_FLOAT_EQ(shape->Width(), 120);
    EXPECT_FLOAT_EQ(shape->Height(), 120);
    EXPECT_TRUE(shape->Visible());
  }
}

TEST_F(InsertTest, AGalleryStepCalloutCountsOnFromTheLastOfItsKindAndIsNamedStep) {
  auto* source = dynamic_cast<TVEKStepCallout*>(GalleryObject("Step01"));
  ASSERT_NE(source, nullptr);
  auto* earlier = Add<TVEKStepCallout>(Frame(), QStringLiteral("Badge"), TRectF(300, 300, 360, 360));
  // Step type and numbering type are both copied from the gallery object, so the earlier callout
  // counts as one of the same kind and its value is the one to count on from.
  earlier->SetStepType(source->StepType());
  earlier->SetNumberingType(source->NumberingType());
  earlier->SetValue(3);
  W->Insertion().InsertShape(source, false, true, false);
  auto* step = dynamic_cast<TVEKStepCallout*>(S().Objects().value(0));
  ASSERT_NE(step, nullptr);
  EXPECT_NE(step, earlier);
  // The earlier callout has 3, so the new one gets 4. Its name starts at Step1 all the same: names
  // are numbered apart from the values, and "Badge" takes none of them.
  EXPECT_EQ(step->Value(), 4);
  EXPECT_EQ(step->Name(), QStringLiteral("Step1"));
  EXPECT_FLOAT_EQ(step->Width(), 60);
  EXPECT_FALSE(step->IsHTML());
  // A favourite keeps its look and also counts on.
  W->Insertion().InsertShape(source, true, true, false);
  auto* kept = dynamic_cast<TVEKStepCallout*>(S().Objects().value(0));
  ASSERT_NE(kept, nullptr);
  // The callout inserted just before holds 4 and is now the last of its kind, so this one gets 5.
  // Keeping the look of a favourite does not mean keeping its stored number.
  EXPECT_EQ(kept->Value(), 5);
  EXPECT_EQ(kept->Name(), QStringLiteral("Step2"));
}

TEST_F(InsertTest, WithoutSiblingOrDefaultAGalleryShapeKeepsTheNeutralLook) {
  TVEKObject* source = GalleryObject("basicShape01");
  auto* gallery = dynamic_cast<TVEKShape*>(source);
  ASSERT_NE(gallery, nullptr);
  // The look is complete as soon as the object is prepared, so everything below is read from the
  // pending object and no mouse is needed.
  W->Insertion().DoInsertShapeClick(source);
  ASSERT_TRUE(S().IsInserting());
  auto* shape = dynamic_cast<TVEKShape*>(S().ObjectToInsert());
  ASSERT_NE(shape, nullptr);
  EXPECT_NE(shape, gallery);
  // The copy must belong to the drawing's canvas. The gallery object itself stays where it is and
  // can be picked again.
  EXPECT_EQ(shape->Base(), View->CNV);
  EXPECT_FLOAT_EQ(shape->Width(), 120);
  EXPECT_FLOAT_EQ(shape->Height(), 120);
  EXPECT_FLOAT_EQ(shape->RotationAngle(), 0);
  EXPECT_FALSE(shape->Shadow());
  EXPECT_EQ(shape->Stroke()->Kind(), TBrushKind::Solid);
  EXPECT_EQ(shape->Stroke()->Color(), TAlphaColors::Black);
  EXPECT_FLOAT_EQ(shape->Stroke()->Thickness(), 2);
  EXPECT_EQ(shape->GetFillType(), TVEKCustomShape::TFillType::Color);
  EXPECT_EQ(shape->GetFillColor(), TAlphaColors::White);
  // Fill and outline are set on the object itself, not merely equal to a default, so the shape
  // keeps its look if the default changes later.
  EXPECT_FALSE(shape->FillDefault());
  EXPECT_TRUE(shape->IsHTML());
  EXPECT_EQ(shape->Name(), QStringLiteral("Shape1"));
}

TEST_F(InsertTest, AFavouriteKeepsItsLookTheShapesListGivesTheNeutralLookAndThenTheSiblingsFormat) {
  TVEKShape* fav = Add<TVEKShape>(&Favorites(), QStringLiteral("Fav"), TRectF(0, 0, 90, 40));
  fav->SetShape(new TRectangle());
  fav->SetFillType(TVEKCustomShape::TFillType::Color);
  fav->SetFillColor(TAlphaColors::Red);
  fav->SetRotationAngle(30);
  // The first flag of InsertShape asks to keep the look of the source. With it, the angle of 30,
  // the red fill and the width of 90 all come through, and no sibling is consulted.
  auto* kept = dynamic_cast<TVEKShape*>(W->Insertion().InsertShape(fav, true, true, false));
  ASSERT_NE(kept, nullptr);
  EXPECT_FLOAT_EQ(kept->RotationAngle(), 30);
  EXPECT_EQ(kept->GetFillColor(), TAlphaColors::Red);
  EXPECT_FLOAT_EQ(kept->Width(), 90);
  // A sibling above it with its own fill and outline.
  TVEKShape* sibling = Add<TVEKShape>(Frame(), QStringLiteral("Green"), TRectF(400, 300, 450, 350));
  sibling->SetShape(new TRectangle());
  sibling->SetFillType(TVEKCustomShape::TFillType::Color);
  sibling->SetFillColor(TAlphaColors::Green);
  sibling->SetOpacity(0.5f);
  // The same source without that flag: angle and size are set to 0 and 120, and the fill comes
  // from the frame. The red copy made above is a sibling too, but the green one was added later,
  // lies above it and wins.
  auto* neutral = dynamic_cast<TVEKShape*>(W->Insertion().InsertShape(fav, false, true, false));
  ASSERT_NE(neutral, nullptr);
  EXPECT_FLOAT_EQ(neutral->RotationAngle(), 0);
  EXPECT_FLOAT_EQ(neutral->Width(), 120);
  EXPECT_EQ(neutral->GetFillColor(), TAlphaColors::Green);
  EXPECT_FLOAT_EQ(neutral->Opacity(), 0.5f);
}

TEST_F(InsertTest, AGalleryShapeTakesTheStoredDefaultWhenNoSiblingExists) {
  TVEKShape* stored = Add<TVEKShape>(&Favorites(), QStringLiteral("DEFAULTSTYLE_ZORBIX_SHAPE"), TRectF(0, 0, 50, 50));
  stored->SetShape(new TRectangle());
  stored->SetFillType(TVEKCustomShape::TFillType::Color);
  stored->SetFillColor(TAlphaColors::Blue);
  stored->SetShadow(true);
  // No shape lies in the frame, so the stored one supplies fill and shadow. The gallery's own look
  // would have given a white fill without a shadow.
  auto* shape = dynamic_cast<TVEKShape*>(W->Insertion().InsertShape(GalleryObject("basicShape01"), false, true, false));
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->GetFillColor(), TAlphaColors::Blue);
  EXPECT_TRUE(shape->Shadow());
}

TEST_F(InsertTest, AFavouriteDroppedLandsWithItsGrabbedPointUnderThePointer) {
  TVEKShape* fav = Add<TVEKShape>(&Favorites(), QStringLiteral("Fav"), TRectF(0, 0, 90, 40));
  fav->SetShape(new TRectangle());
  TFrmPopup* gallery = W->FrmPopup();
  // The list is filled from the favourites canvas when it is updated, so the new favourite has no
  // list item to drag until this call.
  gallery->UpdateFavorites();
  ASSERT_EQ(gallery->lbFavorites->Count(), 1);
  TListBoxItem* item = gallery->lbFavorites->ListItems(0);
  // The point where the item was grabbed is noted both on the item and in the drag data. It
  // becomes the offset between the pointer and the object's corner after the drop.
  item->Tag = PressPointTag(QPoint(30, 20));
  TInternalDrag drag;
  drag.Kind = drag_kind::ListItem;
  drag.Source = gallery->lbFavorites;
  drag.Payload = item;
  drag.PressPoint = QPoint(30, 20);
  std::unique_ptr<QMimeData> mime(MakeInternalDragData(drag));
  TDragObject data;
  // The drag object just borrows the mime data. The unique_ptr keeps ownership and has to outlive
  // both the hover and the drop.
  data.MimeData = mime.get();

  TDragOperation operation = TDragOperation::None;
  W->Insertion().GalleryDragOver(View->CNV, data, TPointF(), operation);
  EXPECT_EQ(operation, TDragOperation::Copy);

  const TPointF point(200, 150);  // in the canvas
  const TPointF absolute = View->CNV->LocalToAbsolute(point);
  W->Insertion().GalleryDragDrop(View->CNV, data, point);
  auto* dropped = dynamic_cast<TVEKShape*>(S().Objects().value(0));
  ASSERT_NE(dropped, nullptr);
  EXPECT_EQ(dropped->ParentControl(), Frame());
  // The grabbed point is subtracted in the view's pixels, then the result is turned into frame
  // coordinates and rounded. If canvas, frame and view shared one origin and scale, a drop at
  // (200, 150) grabbed at (30, 20) would land at (170, 130).
  const TPointF expected = Frame()->AbsoluteToLocal(TPointF(absolute.X - 30, absolute.Y - 20));
  EXPECT_NEAR(dropped->Position().X, std::round(expected.X), 0.01);
  EXPECT_NEAR(dropped->Position().Y, std::round(expected.Y), 0.01);
  // A favourite keeps its size.
  EXPECT_FLOAT_EQ(dropped->Width(), 90);
  // No real drag loop runs here to finish the operation, so the test has to end it, or the next
  // test would begin with a drag under way.
  EndInternalDrag();
}

TEST_F(InsertTest, DragsOfOtherListsAreRefused) {
  // All else about this drag is right: the kind is a list item and the item stands for a real
  // shape. The source list is the one thing that differs, so it must be what the refusal goes by.
  TThumbnailGrid other;
  TVEKShape* shape = Add<TVEKShape>(Frame(), QStringLiteral("Shape"), TRectF(0, 0, 10, 10));
  TListBoxItem* item = other.AddThumbnail(QImage(8, 8, QImage::Format_ARGB32), shape);
  TInternalDrag drag;
  drag.Kind = drag_kind::ListItem;
  drag.Source = &other;
  drag.Payload = item;
  std::unique_ptr<QMimeData> mime(MakeInternalDragData(drag));
  TDragObject data;
  data.MimeData = mime.get();
  TDragOperation operation = TDragOperation::None;
  W->Insertion().GalleryDragOver(View->CNV, data, TPointF(), operation);
  EXPECT_EQ(operation, TDragOperation::None);
  const int before = FrameChildren();
  // The drop is sent although the hover was refused, because the drop has to check the source by
  // itself and must not rely on the hover having been asked first.
  W->Insertion().GalleryDragDrop(View->CNV, data, TPointF(100, 100));
  EXPECT_EQ(FrameChildren(), before);
  EndInternalDrag();
}

// ---- The toolbar's insert group ----

TEST_F(InsertTest, EveryTagRunsItsCommand) {
  // Menus are recorded through this hook and not shown, so the test can compare which menu was
  // asked for and at which point of the screen.
  QList<std::pair<QMenu*, QPoint>> menus;
  W->Options().OnPopupMenu = [&](QMenu* menu, const QPoint& at) { menus.append({menu, at}); };
  auto item = [this](const char* name) { return W->findChild<QAction*>(QString::fromLatin1(name)); };
  auto button = [this](const char* name) { return W->findChild<QToolButton*>(QString::fromLatin1(name)); };

  struct TTagRow {
    const char* Name;
    intptr_t Tag;
  };
  // The tag is what btnInsertClick goes by, for buttons and menu items alike. A changed tag in the
  // form would silently run another command, so the tags are checked before anything is clicked.
  for (const TTagRow& row : {TTagRow{"btnSelect", -1}, TTagRow{"btnInsertFav", 0}, TTagRow{"btnInsertShape", 1},
                             TTagRow{"btnInsertImage", 4}, TTagRow{"btnInsertText", 9}, TTagRow{"btnInsertMore", 99}}) {
    ASSERT_NE(button(row.Name), nullptr) << row.Name;
    EXPECT_EQ(WidgetTag(button(row.Name)), row.Tag) << row.Name;
  }
  for (const TTagRow& row : {TTagRow{"popInsertTextSimple", 5}, TTagRow{"popInsertTextTable", 6},
                             TTagRow{"popInsertTextCurved", 7}, TTagRow{"popInsertMoreWebframeYoutube", 10},
                             TTagRow{"popInsertMoreWebframeVimeo", 11}, TTagRow{"popInsertMoreWebframeMurvel", 12},
                             TTagRow{"popInsertMoreWebframeCustom", 13}}) {
    ASSERT_NE(item(row.Name), nullptr) << row.Name;
    EXPECT_EQ(WidgetTag(item(row.Name)), row.Tag) << row.Name;
  }

  // 5 and 7: texts to place, with the text that says how to edit them.
  item("popInsertTextSimple")->trigger();
  ASSERT_TRUE(S().IsInserting());
  auto* simple = dynamic_cast<TVEKText*>(S().ObjectToInsert());
  ASSERT_NE(simple, nullptr);
  EXPECT_TRUE(simple->GetPlainText(0).contains(SDoubleClickToEdit()));
  // -1 drops the pending insertion.
  button("btnSelect")->click();
  EXPECT_FALSE(S().IsInserting());
  EXPECT_TRUE(S().Objects().isEmpty());
  item("popInsertTextCurved")->trigger();
  EXPECT_NE(dynamic_cast<TVEKCurvedText*>(S().ObjectToInsert()), nullptr);
  // The handler is called directly with the Select button to drop the curved text, so the next
  // command begins without a pending object.
  W->Insertion().btnInsertClick(button("btnSelect"));

  // 6 and 10 to 13 ask their dialogs first.
  {
    TScriptedResponder responder;
    // Five answers are queued, one for the table and four for the web frames. A command that
    // opened no dialog, or a second one, would show in the count of recorded dialogs.
    for (int i = 0; i < 5; ++i) responder.AnswerModal(int(mr::Cancel));
    item("popInsertTextTable")->trigger();
    for (const char* name : {"popInsertMoreWebframeYoutube", "popInsertMoreWebframeVimeo",
                             "popInsertMoreWebframeMurvel", "popInsertMoreWebframeCustom"})
      item(name)->trigger();
    ASSERT_EQ(responder.Modals.size(), 5u);
    EXPECT_EQ(responder.Modals[0].ObjectName, QStringLiteral("FrmInsertTable"));
    const char* titles[] = {"Insert YouTube Video", "Insert Vimeo Video", "Insert Vyrelo Presentation",
                            "Insert Custom Web Content"};
    for (int i = 0; i < 4; ++i) {
      // Entry 0 is the table dialog, so the web frames begin at index 1. They share one dialog
      // class and are told apart by its title.
      EXPECT_EQ(responder.Modals[size_t(i) + 1].ObjectName, QStringLiteral("FrmInsertWebframe"));
      EXPECT_EQ(responder.Modals[size_t(i) + 1].Title, QString::fromLatin1(titles[i]));
    }
  }

  // 9 and 99 open their menus at the button's lower-left corner.
  button("btnInsertText")->click();
  button("btnInsertMore")->click();
  ASSERT_EQ(menus.size(), 2);
  EXPECT_EQ(menus[0].first, W->findChild<QMenu*>(QStringLiteral("popInsertText")));
  EXPECT_EQ(menus[1].first, W->findChild<QMenu*>(QStringLiteral("popInsertMore")));
  EXPECT_EQ(menus[0].second, button("btnInsertText")->mapToGlobal(QPoint(0, button("btnInsertText")->height())));

  // 1 opens the shapes, whose click inserts through the gallery's callback.
  button("btnInsertShape")->click();
  TFrmPopup* gallery = W->FrmPopup();
  EXPECT_TRUE(gallery->IsPopupOpen());
  ASSERT_TRUE(bool(gallery->OnInsertObjectClick));
  gallery->OnInsertObjectClick(GalleryObject("basicShape01"));
  EXPECT_FALSE(gallery->IsPopupOpen());
  EXPECT_NE(dynamic_cast<TVEKShape*>(S().ObjectToInsert()), nullptr);
  W->Insertion().btnInsertClick(button("btnSelect"));

  // 4 asks for a new picture from a file; cancelled, nothing is inserted.
  const int before = FrameChildren();
  {
    // No file is scripted, so the request to open one is recorded and comes back empty, which
    // stands for a user who cancels.
    TScriptedResponder responder;
    button("btnInsertImage")->click();
    ASSERT_EQ(responder.OpenRequests.size(), 1u);
    EXPECT_EQ(responder.OpenRequests[0].Title, QStringLiteral("Open Picture"));
  }
  EXPECT_EQ(FrameChildren(), before);
  // Errors raised along the way are gathered by the fixture instead of stopping the test, so one
  // check at the end covers all the commands run above.
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(InsertTest, AnUnknownTagOnlyClosesTheGalleryAndLeavesTheAnimationMode) {
  W->Insertion().btnInsertClick(W->findChild<QToolButton*>(QStringLiteral("btnInsertShape")));
  ASSERT_TRUE(W->FrmPopup()->IsPopupOpen());
  W->Action(QStringLiteral("actAnimate"))->trigger();
  ASSERT_TRUE(W->Animation().AnimationMode());
  // 42 is not among the tags of the toolbar and its menus. What still happens with it is the part
  // that runs before the command is chosen: closing the gallery and leaving the animation mode.
  QAction other;
  SetWidgetTag(&other, 42);
  const auto before = Snapshot(Canvas());
  W->Insertion().btnInsertClick(&other);
  EXPECT_FALSE(W->FrmPopup()->IsPopupOpen());
  EXPECT_FALSE(W->Animation().AnimationMode());
  // The action's checked state has to follow the mode, or the button would look pressed while
  // nothing is animated.
  EXPECT_FALSE(W->Action(QStringLiteral("actAnimate"))->isChecked());
  EXPECT_EQ(Snapshot(Canvas()), before);
  // Insert Shape while animating: the mode goes first, then the gallery opens.
  W->Action(QStringLiteral("actAnimate"))->trigger();
  ASSERT_TRUE(W->Animation().AnimationMode());
  W->findChild<QToolButton*>(QStringLiteral("btnInsertShape"))->click();
  EXPECT_FALSE(W->Animation().AnimationMode());
  EXPECT_TRUE(W->FrmPopup()->IsPopupOpen());
  W->FrmPopup()->HidePopup();
}

TEST_F(InsertTest, TheFavouritesButtonWithoutFavouritesShowsTheNoticeAndADisabledManageButton) {
  TFrmPopup* gallery = W->FrmPopup();
  W->findChild<QToolButton*>(QStringLiteral("btnInsertFav"))->click();
  EXPECT_TRUE(gallery->IsPopupOpen());
  EXPECT_EQ(gallery->lbFavorites->Count(), 0);
  EXPECT_FALSE(gallery->btnManageFavorites->isEnabled());
  EXPECT_FALSE(gallery->lbNoFavoritesInfo->isHidden());
  // Without favourites no callback is installed, so a click in the gallery has nothing to run.
  // Callers must therefore test it before they call it.
  EXPECT_FALSE(bool(gallery->OnInsertObjectClick));
  gallery->HidePopup();

  // With a favourite the notice goes, managing is offered and a click inserts the favourite as it is.
  TVEKShape* fav = Add<TVEKShape>(&Favorites(), QStringLiteral("Fav"), TRectF(0, 0, 70, 30));
  fav->SetShape(new TRectangle());
  fav->SetRotationAngle(15);
  gallery->UpdateFavorites();
  W->findChild<QToolButton*>(QStringLiteral("btnInsertFav"))->click();
  EXPECT_TRUE(gallery->lbNoFavoritesInfo->isHidden());
  EXPECT_TRUE(gallery->btnManageFavorites->isEnabled());
  ASSERT_TRUE(bool(gallery->OnInsertObjectClick));
  // A favourite is put down at once and becomes the selection, whereas a pick from the shapes list
  // waits to be placed. The last check of this test is the one that tells the two apart.
  gallery->OnInsertObjectClick(fav);
  auto* inserted = dynamic_cast<TVEKShape*>(S().Objects().value(0));
  ASSERT_NE(inserted, nullptr);
  EXPECT_FLOAT_EQ(inserted->RotationAngle(), 15);
  EXPECT_FALSE(S().IsInserting());
}

// ---- The format painter ----

TEST_F(InsertTest, TwoClicksWithinTheIntervalStartTheMultiplePainterOneTheSinglePainter) {
  TVEKShape* source = Add<TVEKShape>(Frame(), QStringLiteral("Source"), TRectF(10, 10, 60, 60));
  source->SetShape(new TRectangle());
  ASSERT_TRUE(source->CanCopyFrom());
  struct TRow {
    int Clicks;
    bool Sticky;
  };
  // The first row has two clicks and expects the painter that stays on, the second has one click
  // and expects the painter for a single use.
  for (const TRow& row : {TRow{2, true}, TRow{1, false}}) {
    SCOPED_TRACE(row.Clicks);
    S().ClearSelection(true);
    S().AddOrRemoveObject(source, false);
    for (int i = 0; i < row.Clicks; ++i) {
      W->Insertion().btnFormatPainterClick();
      // The clock is moved by hand, so no real time passes. The second click comes 0.1 seconds
      // after the first, well within the interval that joins the two.
      TAnimationTicker::Instance().Advance(0.1f);
    }
    EXPECT_TRUE(W->Action(QStringLiteral("actFormatPainter"))->isChecked());
    EXPECT_EQ(W->Action(QStringLiteral("actFormatPainter"))->shortcut(), QKeySequence(Qt::Key_Escape));
    // The button already looks pressed, but the painting must not begin yet: until the interval
    // has passed, a second click could still change which painter is wanted.
    EXPECT_FALSE(S().IsFormatPainting(false));
    // The single click is now 0.35 seconds old and the second of the double click as well. The
    // timer has fired in both rows, and the painter starts with the number of clicks seen.
    TAnimationTicker::Instance().Advance(0.25f);
    EXPECT_TRUE(S().IsFormatPainting(false));
    EXPECT_EQ(S().IsFormatPainting(true), row.Sticky);
    // The source is kept in the same slot as an object that waits for its placement, although
    // nothing is to be inserted. Code that reads this slot has to ask which of the two modes is
    // active.
    EXPECT_EQ(S().ObjectToInsert(), source);
    // Tag and timer are both back at rest, so the next click starts a new count instead of being
    // added to this one.
    EXPECT_EQ(W->Insertion().DblClickTimer()->Tag(), 0);
    EXPECT_FALSE(W->Insertion().DblClickTimer()->Enabled());
    // Executing it again ends the painting.
    W->Insertion().btnFormatPainterClick();
    EXPECT_FALSE(S().IsFormatPainting(false));
    EXPECT_FALSE(W->Action(QStringLiteral("actFormatPainter"))->isChecked());
    // Esc belongs to the action just while it paints. If the shortcut stayed, it would keep
    // catching a key that the rest of the window uses to end edits and abandon picks.
    EXPECT_TRUE(W->Action(QStringLiteral("actFormatPainter"))->shortcut().isEmpty());
    // Nothing selected now: nothing to hand on.
    EXPECT_FALSE(W->Action(QStringLiteral("actFormatPainter"))->isEnabled());
  }
}

TEST_F(InsertTest, EndingThePainterLeavesItEnabledForOneSelectedObjectThatHandsOnItsFormat) {
  TVEKShape* source = Add<TVEKShape>(Frame(), QStringLiteral("Source"), TRectF(10, 10, 60, 60));
  source->SetShape(new TRectangle());
  S().AddOrRemoveObject(source, false);
  W->Insertion().btnFormatPainterClick();
  TAnimationTicker::Instance().Advance(0.35f);
  ASSERT_TRUE(S().IsFormatPainting(false));
  // Nothing is selected at this point, so this call selects the source again rather than removing
  // it. With one object selected that can hand on its format, ending the painter must leave the
  // action enabled.
  S().AddOrRemoveObject(source, false);
  W->Insertion().btnFormatPainterClick();
  EXPECT_TRUE(W->Action(QStringLiteral("actFormatPainter"))->isEnabled());
}

// ---- The capture button ----

TEST_F(InsertTest, TheCaptureButtonShowsTheRedCameraWhileThePointerIsOverIt) {
  auto* capture = W->findChild<QToolButton*>(QStringLiteral("btnCapture"));
  ASSERT_NE(capture, nullptr);
  EXPECT_EQ(capture->property("zbImageIndex").toInt(), 0);
  // The events are sent straight to the button and handled before sendEvent returns, so the index
  // can be read on the next line and the real pointer does not matter.
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(capture, &enter);
  EXPECT_EQ(capture->property("zbImageIndex").toInt(), 1);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(capture, &leave);
  EXPECT_EQ(capture->property("zbImageIndex").toInt(), 0);
  // The two pictures: the same camera, grey and red.
  const QImage plain = CaptureButtonPicture(0).toImage();
  const QImage red = CaptureButtonPicture(1).toImage();
  ASSERT_EQ(plain.size(), QSize(64, 64));
  // Finds the pixel with the largest lead of red over green. A grey pixel gives about 0, while a
  // red of (200, 40, 40) gives 160, so the limits of 30 and 100 below separate the two pictures
  // clearly.
  auto reddest = [](const QImage& image) {
    int best = -255;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        // Pixels that are half transparent, as on smoothed edges, are left out because their
        // colour says little. If no pixel were opaque enough, the result would stay at -255.
        if (c.alpha() > 200) best = std::max(best, c.red() - c.green());
      }
    return best;
  };
  EXPECT_GT(reddest(red), 100);
  EXPECT_LT(reddest(plain), 30);
}

// ---- Web frames ----

// A picture file of that size in the test's folder.
QString PictureFile(const QString& name, int w, int h) {
  // The file's name matters as well as its size, since the dialog builds the poster's name from
  // it. The path is returned even if the file could not be written; that shows later, when the
  // poster fails to load.
  const QString path = zbtest::TempDir() + QLatin1Char('/') + name;
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(PngBytes(w, h, QColor(40, 120, 200)));
  return path;
}

TEST_F(InsertTest, TheWebFrameDialogOffersOkOnlyWithAnAddressAndAPosterThatDecodes) {
  TFrmInsertWebframe dialog;
  // Init without a frame prepares the dialog for a new one, so its title begins with "Insert"; for
  // an existing frame it begins with "Edit", as the editing test below expects.
  dialog.Init(nullptr, TVEKWebFrame::TContentType::Youtube);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Insert YouTube Video"));
  EXPECT_FALSE(dialog.OkButton()->isEnabled());
  dialog.edURL->setText(QStringLiteral("https://www.youtube.com/watch?v=abc123&t=90"));
  EXPECT_FALSE(dialog.OkButton()->isEnabled());
  // Bytes that are no picture keep OK off: the frame could not be sized by them.
  QFile broken(zbtest::TempDir() + QStringLiteral("/broken.png"));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("no picture");
  // The file is closed before the dialog reads it, so that its bytes are on the disk and not still
  // in the buffer.
  broken.close();
  // Loading succeeds because the file can be read; whether the bytes form a picture is a second
  // question. OK needs the answer to both, which is why the button stays off here although a
  // poster name is set.
  ASSERT_TRUE(dialog.LoadPosterFromFile(broken.fileName()));
  EXPECT_FALSE(dialog.FPosterImage.isEmpty());
  EXPECT_FALSE(dialog.OkButton()->isEnabled());
  EXPECT_FALSE(dialog.lbSelectPreviewInfo->isHidden());
  ASSERT_TRUE(dialog.LoadPosterFromFile(PictureFile(QStringLiteral("cover.png"), 64, 36)));
  // The name is made of the service, "$poster" and the file's name. OK goes on now because the
  // address from above is still in its field and this poster decodes.
  EXPECT_EQ(dialog.FPosterImage, QStringLiteral("youtube$postercover.png"));
  EXPECT_TRUE(dialog.OkButton()->isEnabled());
  EXPECT_TRUE(dialog.lbSelectPreviewInfo->isHidden());
  // Without an identifier a video address is not enough.
  dialog.edURL->setText(QStringLiteral("https://www.youtube.com/"));
  // The poster is still the good one, so the button can only have gone off because this address
  // holds no video.
  EXPECT_FALSE(dialog.OkButton()->isEnabled());

  struct TIdRow {
    TVEKWebFrame::TContentType Type;
    const char* Url;
    const char* Id;
  };
  // The identifier sits in different places: after the host in the short form, after live or
  // embed, or behind video. It ends at the "?" or "#", so "XyZ9?t=3" gives XyZ9 and "12345#t=45s"
  // gives 12345. A custom address has none.
  const TIdRow ids[] = {
      {TVEKWebFrame::TContentType::Youtube, "https://youtu.be/XyZ9?t=3", "XyZ9"},
      {TVEKWebFrame::TContentType::Youtube, "https://www.youtube.com/live/Ab_1?feature=x", "Ab_1"},
      {TVEKWebFrame::TContentType::Youtube, "https://www.youtube.com/embed/Q1?autoplay=1&start=90", "Q1"},
      {TVEKWebFrame::TContentType::Vimeo, "https://vimeo.com/12345#t=45s", "12345"},
      {TVEKWebFrame::TContentType::Vimeo, "https://player.vimeo.com/video/777?autoplay=1", "777"},
      {TVEKWebFrame::TContentType::Custom, "https://www.example.com/page", ""},
  };
  for (const TIdRow& row : ids) {
    // The dialog is set up anew for each row, because the service chosen in Init decides how the
    // address is taken apart.
    dialog.Init(nullptr, row.Type);
    EXPECT_EQ(dialog.ExtractID(QString::fromLatin1(row.Url)), QString::fromLatin1(row.Id)) << row.Url;
  }
  // A custom frame needs any address and the drawn poster will do.
  dialog.Init(nullptr, TVEKWebFrame::TContentType::Custom);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Insert Custom Web Content"));
  dialog.DrawPlaceholderPoster();
  EXPECT_TRUE(dialog.PosterDecodes());
  EXPECT_TRUE(dialog.FPosterImage.startsWith(QStringLiteral("placeholder.")));
  // The button is on although no video address was entered for this kind; clearing the field then
  // turns it off, so an address of some sort is still required.
  EXPECT_TRUE(dialog.OkButton()->isEnabled());
  dialog.edURL->clear();
  EXPECT_FALSE(dialog.OkButton()->isEnabled());
}

TEST_F(InsertTest, ANewWebFrameTakesThePostersProportionsTheLinkAndItsClasses) {
  const QString poster = PictureFile(QStringLiteral("poster.png"), 320, 180);
  struct TRow {
    const char* Item;
    const char* Url;
    bool Play;
    const char* Classes;
    const char* Image;
  };
  // The classes are the service's name, followed by "playbutton" if the box is ticked, so a custom
  // frame without the button has none at all. The image name carries the service as a prefix,
  // except for the custom kind, where the file's name stands alone.
  const TRow rows[] = {
      {"popInsertMoreWebframeYoutube", "https://www.youtube.com/watch?v=abc123", true, "youtube playbutton",
       "youtube$posterposter.png"},
      {"popInsertMoreWebframeVimeo", "https://vimeo.com/4711", false, "vimeo", "vimeo$posterposter.png"},
      {"popInsertMoreWebframeMurvel", "https://www.example.com/talk/show.html", true, "vyrelo playbutton",
       "vyrelo$posterposter.png"},
      {"popInsertMoreWebframeCustom", "https://www.example.com/", false, "", "poster.png"},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Item);
    TScriptedResponder responder;
    bool okOffered = false;
    responder.AnswerModal([&](QDialog* d) {
      auto* dialog = dynamic_cast<TFrmInsertWebframe*>(d);
      if (!dialog) return int(mr::Cancel);
      dialog->edURL->setText(QString::fromLatin1(row.Url));
      dialog->edTitle->setText(QStringLiteral("Watch this"));
      dialog->cbPlaybutton->setChecked(row.Play);
      dialog->LoadPosterFromFile(poster);
      // The lambda answers OK no matter what the button looks like, so its state is noted here and
      // checked after the dialog has closed. Without this, a button that wrongly stayed off would
      // go unnoticed.
      okOffered = dialog->OkButton()->isEnabled();
      return int(mr::Ok);
    });
    const Integer records = Stack().RecordCount();
    W->findChild<QAction*>(QString::fromLatin1(row.Item))->trigger();
    EXPECT_TRUE(okOffered);
    auto* frame = dynamic_cast<TVEKWebFrame*>(S().Objects().value(0));
    ASSERT_NE(frame, nullptr);
    // A web frame gets its size from the poster, 320 by 180 here, so there is nothing to drag out
    // and it is put down at once even from the menu.
    EXPECT_FALSE(S().IsInserting());
    EXPECT_GT(Stack().RecordCount(), records);
    EXPECT_FLOAT_EQ(frame->Width(), 320);
    EXPECT_FLOAT_EQ(frame->Height(), 180);
    EXPECT_EQ(frame->Href(), QString::fromLatin1(row.Url));
    EXPECT_EQ(frame->HrefTarget(), QStringLiteral("_lightbox"));
    EXPECT_EQ(frame->HrefTitle(), QStringLiteral("Watch this"));
    EXPECT_EQ(frame->HtmlClasses(), QString::fromLatin1(row.Classes));
    EXPECT_EQ(frame->ImageName(), QString::fromLatin1(row.Image));
  }
  // A poster wider than the canvas is fitted to the canvas's width.
  const QString wide = PictureFile(QStringLiteral("wide.png"), int(Canvas().Width()) * 2, 100);
  TScriptedResponder responder;
  responder.AnswerModal([&](QDialog* d) {
    auto* dialog = dynamic_cast<TFrmInsertWebframe*>(d);
    dialog->edURL->setText(QStringLiteral("https://www.example.com/"));
    dialog->LoadPosterFromFile(wide);
    return int(mr::Ok);
  });
  auto* frame = dynamic_cast<TVEKWebFrame*>(W->Insertion().InsertWebFrame(3, true));
  ASSERT_NE(frame, nullptr);
  EXPECT_FLOAT_EQ(frame->Width(), Canvas().Width());
  EXPECT_NEAR(frame->Height(), 50, 0.01);
}

TEST_F(InsertTest, AVideoLoadedFromItsServicePutsAWebFrameWithTitleAndPosterOnTheCanvas) {
  zbtest::TLoopbackServer server;
  // The settings are shared by the whole program, so they are saved and both hosts are pointed at
  // the local server. The test then needs no network and decides itself what the service answers.
  const TWebServices before = Userdata->WebServices;
  Userdata->WebServices.YoutubeInfoHost = Userdata->WebServices.YoutubeThumbnailHost = server.Base();
  Userdata->WebServices.RequestTimeout = 3000;
  server.Answer(QStringLiteral("/oembed"), 200, "<oembed><title>Loaded title</title></oembed>");
  // The path of the thumbnail contains the identifier taken from the address. If abc123 were read
  // wrongly, this answer would not match, no poster would arrive and OK would stay off.
  server.Answer(QStringLiteral("/vi/abc123/0.jpg"), 200, PngBytes(160, 90));
  TScriptedResponder responder;
  responder.AnswerModal([&](QDialog* d) {
    auto* dialog = dynamic_cast<TFrmInsertWebframe*>(d);
    if (!dialog) return int(mr::Cancel);
    dialog->edURL->setText(QStringLiteral("https://www.youtube.com/watch?v=abc123"));
    dialog->btnLoadClick();
    // The button is read right after the load, so loading must be finished when btnLoadClick
    // returns. If title or poster did not arrive, the dialog is cancelled and the null frame fails
    // the check below.
    return dialog->OkButton()->isEnabled() ? int(mr::Ok) : int(mr::Cancel);
  });
  auto* frame = dynamic_cast<TVEKWebFrame*>(W->Insertion().InsertWebFrame(0, true));
  // The settings go back before the first assertion, because a failed ASSERT leaves the test at
  // once and would leave the local hosts behind for the tests that follow.
  Userdata->WebServices = before;
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->Href(), QStringLiteral("https://www.youtube.com/watch?v=abc123"));
  EXPECT_EQ(frame->HrefTitle(), QStringLiteral("Loaded title"));
  EXPECT_EQ(frame->HtmlClasses(), QStringLiteral("youtube playbutton"));
  // A loaded poster is named after the video's identifier and not after the thumbnail's file name,
  // 0.jpg, which would be the same for all videos.
  EXPECT_EQ(frame->ImageName(), QStringLiteral("youtube$posterabc123.jpg"));
  EXPECT_EQ(frame->Bitmap()->Width(), 160);
  EXPECT_FLOAT_EQ(frame->Width(), 160);
  EXPECT_FLOAT_EQ(frame->Height(), 90);
}

TEST_F(InsertTest, ASecondWebFrameWithTheSamePosterNameTakesTheNextFreeName) {
  const QString poster = PictureFile(QStringLiteral("poster.png"), 64, 36);
  QStringList names;
  for (int i = 0; i < 3; ++i) {
    TScriptedResponder responder;
    responder.AnswerModal([&](QDialog* d) {
      auto* dialog = dynamic_cast<TFrmInsertWebframe*>(d);
      if (!dialog) return int(mr::Cancel);
      dialog->edURL->setText(QStringLiteral("https://www.youtube.com/watch?v=abc123"));
      dialog->LoadPosterFromFile(poster);
      return int(mr::Ok);
    });
    // The frames stay on the canvas, so their names remain taken. The number goes in front of the
    // extension and starts at 2: poster.png, then poster2.png, then poster3.png.
    auto* frame = dynamic_cast<TVEKWebFrame*>(W->Insertion().InsertWebFrame(0, true));
    ASSERT_NE(frame, nullptr);
    names << frame->ImageName();
  }
  EXPECT_EQ(names, QStringList({QStringLiteral("youtube$posterposter.png"), QStringLiteral("youtube$posterposter2.png"),
                                QStringLiteral("youtube$posterposter3.png")}));
}

TEST_F(InsertTest, EditingAWebFrameCropsThePosterToItsProportionsInOneUndoStep) {
  auto* frame = Add<TVEKWebFrame>(Frame(), QStringLiteral("Video"), TRectF(50, 50, 250, 150));
  QByteArray bytes = PngBytes(100, 100);
  TMemoryStream first(bytes);
  frame->LoadFromStream(first, QStringLiteral("youtube$posterold.png"));
  frame->SetHref(QStringLiteral("https://www.youtube.com/watch?v=old"));
  frame->SetHtmlClasses(QStringLiteral("youtube"));
  // The size is set after the picture is loaded, so the frame is 200 by 100 whatever the loading
  // did to it. The cropping checked below rests on this proportion of 2 to 1.
  frame->SetSize(200, 100);
  S().AddOrRemoveObject(frame, false);
  const auto before = Snapshot(Canvas());
  const QString poster = PictureFile(QStringLiteral("square.png"), 400, 400);

  TScriptedResponder responder;
  QString shownUrl;
  // Starts as true, so the false expected below must have come from the dialog, which reads the
  // missing "playbutton" class of the frame.
  bool shownPlay = true;
  responder.AnswerModal([&](QDialog* d) {
    auto* dialog = dynamic_cast<TFrmInsertWebframe*>(d);
    if (!dialog) return int(mr::Cancel);
    shownUrl = dialog->edURL->text();
    shownPlay = dialog->cbPlaybutton->isChecked();
    dialog->edURL->setText(QStringLiteral("https://www.youtube.com/watch?v=new"));
    dialog->edTitle->setText(QStringLiteral("New"));
    dialog->cbPlaybutton->setChecked(true);
    dialog->LoadPosterFromFile(poster);
    return int(mr::Ok);
  });
  // Answers are used in the order they were queued: the first edit gets the lambda, this cancel
  // waits for the second edit near the end of the test.
  responder.AnswerModal(int(mr::Cancel));
  // Action 32 opens the dialog for the selected web frame, the same way as a request from the view
  // does.
  W->DoViewAction(&S(), 32, TPoint(0, 0));
  ASSERT_EQ(responder.Modals.size(), 1u);
  EXPECT_EQ(responder.Modals[0].Title, QStringLiteral("Edit YouTube Video"));
  EXPECT_EQ(shownUrl, QStringLiteral("https://www.youtube.com/watch?v=old"));
  EXPECT_FALSE(shownPlay);
  EXPECT_EQ(frame->Href(), QStringLiteral("https://www.youtube.com/watch?v=new"));
  EXPECT_EQ(frame->HrefTitle(), QStringLiteral("New"));
  EXPECT_EQ(frame->HtmlClasses(), QStringLiteral("youtube playbutton"));
  EXPECT_EQ(frame->ImageName(), QStringLiteral("youtube$postersquare.png"));
  // 2:1 out of a square of 400: the middle band.
  const TRectF clip = frame->ImageCliprect();
  EXPECT_NEAR(clip.Left, 0, 0.01);
  EXPECT_NEAR(clip.Top, 100, 0.01);
  EXPECT_NEAR(clip.Right, 400, 0.01);
  EXPECT_NEAR(clip.Bottom, 300, 0.01);
  EXPECT_TRUE(View->AnyChanges());
  // A cancelled edit changes nothing.
  const auto edited = Snapshot(Canvas());
  const Integer records = Stack().RecordCount();
  W->DoViewAction(&S(), 32, TPoint(0, 0));
  EXPECT_EQ(Snapshot(Canvas()), edited);
  EXPECT_EQ(Stack().RecordCount(), records);
  // A single undo has to bring back address, title, classes, picture and crop together. The
  // cancelled edit wrote no record, so this undo reaches the real edit.
  Stack().Undo();
  EXPECT_EQ(Snapshot(Canvas()), before);
}

// ---- On a real display ----

class InsertX11 : public InsertTest {};

// A text being placed, a new table and a gallery shape after its placement, as pictures to look at.
TEST_F(InsertX11, ATextBeingPlacedANewTableAndAGalleryShape) {
  // The pictures are taken from the screen itself, which needs a real X11 display; on other
  // platforms the test is skipped and not failed.
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X11 display";
  const QString out = ScreenshotFolder(QStringLiteral("insert_screenshots"));
  W->resize(1100, 720);
  W->show();
  ASSERT_TRUE(WaitExposedFor(*W, 300));
  auto grab = [&](const char* name) {
    // Waits once more before each picture, so that the window has had time to paint the latest
    // change.
    WaitExposedFor(*W, 300);
    EXPECT_TRUE(W->screen()->grabWindow(W->winId()).save(out + QLatin1Char('/') + QString::fromLatin1(name)));
  };
  zbtest::TWidgetDriver driver;
  // Drags out the pending object from a to b in the view.
  auto place = [&](QPoint a, QPoint b, const char* midway) {
    driver.Press(View, a);
    driver.Move(View, (a + b) / 2);
    driver.Move(View, b);
    // This picture is taken while the button is still pressed, so it shows the object as it looks
    // during the drag. Passing null skips it.
    if (midway) grab(midway);
    driver.Release(View, b);
  };
  const QPoint origin = View->mapFrom(W, View->rect().topLeft());
  (void)origin;

  W->findChild<QAction*>(QStringLiteral("popInsertTextSimple"))->trigger();
  ASSERT_TRUE(S().IsInserting());
  place(QPoint(150, 120), QPoint(450, 220), "text_being_placed.png");

  {
    // The responder lives for this block alone, as the dialog has closed when the trigger returns;
    // the drag that places the table needs no dialog.
    TScriptedResponder responder;
    responder.AnswerModal([](QDialog* d) {
      auto* dialog = dynamic_cast<TFrmInsertTable*>(d);
      dialog->edRows->Edit()->setText(QStringLiteral("3"));
      dialog->edCols->Edit()->setText(QStringLiteral("4"));
      return int(mr::Ok);
    });
    W->findChild<QAction*>(QStringLiteral("popInsertTextTable"))->trigger();
  }
  ASSERT_NE(dynamic_cast<TVEKTable*>(S().ObjectToInsert()), nullptr);
  place(QPoint(150, 300), QPoint(450, 380), nullptr);
  ASSERT_NE(dynamic_cast<TVEKTable*>(S().Objects().value(0)), nullptr);
  // The edit is ended before the picture is taken, so that it shows the table as drawn and no
  // editor on top of it.
  S().EndEdit(true);
  grab("new_table.png");

  W->Insertion().DoInsertShapeClick(GalleryObject("basicShape03"));
  ASSERT_TRUE(S().IsInserting());
  place(QPoint(500, 300), QPoint(650, 420), nullptr);
  EXPECT_FALSE(S().IsInserting());
  grab("gallery_shape_placed.png");
}

}  // namespace

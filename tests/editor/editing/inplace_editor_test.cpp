// The in-place editor base: opening over the selection, the Apply and Cancel buttons, closing without
// being used afterwards, the button placement; and the program's cursor service.
#include "editor/editing/inplace_editor.h"

#include "editing_test_support.h"
#include "editor/editing/button_image.h"
#include "editor/editing/win_cursor_service.h"
#include "engine/model/text_shape.h"
#include "inplace_test_editor.h"
#include "platform/bitmap.h"
#include "platform/layout.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QDir>
#include <QImage>
#include <QPixmap>

namespace {

using zbtest::TEditing;
using zbtest::TTestEditors;

// A canvas and its selection in one host layout, as the view holds them, with a text shape selected.
struct TOpenable : TEditing {
  // A member of the derived struct is destroyed before the base's Canvas and Selection, so both
  // must be taken out of Host by the destructor while Host still exists.
  TLayout Host;
  TTestEditors Editors;
  TVEKShape* Box = nullptr;
  explicit TOpenable(Single Angle = 0) {
    Host.SetSize(400, 300);
    Canvas->SetParent(&Host);
    Selection->SetParent(&Host);
    Box = Make<TVEKShape>("Box", nullptr, TRectF(100, 80, 260, 160));
    Box->SetRotationAngle(Angle);
    Select({Box});
  }
  // Order matters here: the edit is closed first, then the selection leaves the host, and the
  // flush frees the editor that closing only released. The null tests are needed because a test
  // may already have destroyed the selection.
  ~TOpenable() {
    if (Selection) {
      Selection->EndEdit(false);
      Selection->SetParent(nullptr);
    }
    TComponent::FlushReleased();
    if (Canvas) Canvas->SetParent(nullptr);
  }
  // Goes through the selection as the program does, so the returned editor comes from the
  // installed factory and is owned by the selection. The pointer must not be used after the edit
  // has ended and the released components were flushed.
  TVEKCustomInplaceEditor* Open() {
    Selection->StartEdit(0, 0, TVEKSelection::TEditMode::Default);
    return Selection->Editor();
  }
};

TEST(InplaceEditor, OpensOverTheSelection_HidingItAndMarkingTheObject) {
  TOpenable t(30);
  // Read before opening, so that the editor is compared with the frame the user saw and not with
  // anything opening might change.
  const TRectF frame = t.Selection->BoundsRect();
  TVEKCustomInplaceEditor* editor = t.Open();
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(t.Selection->IsEditing());
  EXPECT_FALSE(t.Selection->Visible());
  EXPECT_TRUE(t.Box->Editing());
  EXPECT_EQ(editor->SelectedObject(), t.Box);
  EXPECT_EQ(editor->Parent(), &t.Host);
  // The bounds are those of the unturned frame; the 30 degrees are carried separately by the
  // rotation angle checked next.
  EXPECT_EQ(editor->BoundsRect(), frame);
  EXPECT_FLOAT_EQ(editor->RotationAngle(), 30);
  EXPECT_EQ(editor->Index(), t.Host.ChildrenCount() - 1);  // in front
  EXPECT_FALSE(editor->AnyChanges());
  EXPECT_EQ(editor->ApplyButton()->Hint(), QStringLiteral("Apply Changes"));
  EXPECT_EQ(editor->CancelButton()->Hint(), QStringLiteral("Cancel Editing"));
  EXPECT_EQ(editor->ApplyButton()->Cursor(), cursors::crHandPoint);
}

TEST(InplaceEditor, ButtonsCloseOnlyWithTheLeftButton_AndTheEditorIsGoneWhenTheHandlerReturns) {
  struct Case {
    bool apply;
    const char* expected;
  };
  for (const Case c : {Case{true, "apply"}, Case{false, "cancel"}}) {
    SCOPED_TRACE(c.apply);
    TOpenable t;
    TVEKCustomInplaceEditor* editor = t.Open();
    ASSERT_NE(editor, nullptr);
    // Without this mark the Apply button would end in a cancel, and the first case would log the
    // wrong call.
    editor->SetAnyChanges();
    TButtonImage* button = c.apply ? editor->ApplyButton() : editor->CancelButton();
    // A guarded pointer turns null when its object is freed, which lets the test tell "closed"
    // from "freed" without touching a dead editor.
    TGuardedPtr<TVEKCustomInplaceEditor> watch = editor;

    button->MouseUp(TMouseButton::mbRight, {}, 5, 5);
    EXPECT_EQ(t.Selection->Editor(), editor);
    EXPECT_TRUE(t.Editors.Log->Calls.isEmpty());

    button->MouseUp(TMouseButton::mbLeft, {}, 5, 5);
    EXPECT_EQ(t.Selection->Editor(), nullptr);
    EXPECT_FALSE(t.Selection->IsEditing());
    EXPECT_EQ(t.Editors.Log->Calls, QStringList{QString::fromLatin1(c.expected)});
    // Out of the tree at once; freed at the next flush, never before the handler has returned.
    ASSERT_TRUE(watch);
    EXPECT_EQ(watch->Parent(), nullptr);
    EXPECT_FALSE(t.Box->Editing());
    EXPECT_TRUE(t.Selection->Visible());
    // The release is deferred because the click handler belongs to a button of the editor itself:
    // freeing the editor inside it would destroy the object whose method is still running.
    TComponent::FlushReleased();
    EXPECT_FALSE(watch);
  }
}

// With nothing marked as changed, the Apply button takes the cancel path: ApplyChanges is not
// called, no undo record is added and the object's state stays byte for byte the same.
TEST(InplaceEditor, ApplyWithoutChanges_CancelsAndLeavesObjectAndHistoryAlone) {
  TOpenable t;
  const int records = t.Stack().RecordCount();
  const QByteArray before = zbtest::StateOf(t.Box);
  TVEKCustomInplaceEditor* editor = t.Open();
  ASSERT_NE(editor, nullptr);
  editor->ApplyButton()->MouseUp(TMouseButton::mbLeft, {}, 1, 1);
  EXPECT_EQ(t.Editors.Log->Calls, QStringList{"cancel"});
  EXPECT_EQ(t.Stack().RecordCount(), records);
  EXPECT_EQ(zbtest::StateOf(t.Box), before);
  EXPECT_FALSE(t.Log.Actions().contains("action 21 0 0"));
}

TEST(InplaceEditor, SelectedAndEditingComeBackAsTheyWere) {
  TOpenable t;
  // Compared with a stored value rather than with true, so the test holds whichever state the
  // fixture's selecting leaves in the shape.
  const bool wasSelected = t.Box->Selected();
  TVEKCustomInplaceEditor* editor = t.Open();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->WasSelected(), wasSelected);
  EXPECT_FALSE(t.Box->Selected());
  t.Selection->EndEdit(true);
  EXPECT_EQ(t.Box->Selected(), wasSelected);
  EXPECT_FALSE(t.Box->Editing());
}

TEST(InplaceEditor, AnyChanges_SetByChangedQuietly_AndByThePropertyWithADrawingChange) {
  TOpenable t;
  int drawingChanges = 0;
  t.Selection->OnDrawingChanged = [&](TVEKSelection*) { ++drawingChanges; };
  TVEKCustomInplaceEditor* editor = t.Open();
  ASSERT_NE(editor, nullptr);
  // Sets the flag only; the drawing callback must stay silent, as the zero count below checks.
  editor->Changed(nullptr);
  EXPECT_TRUE(editor->AnyChanges());
  EXPECT_EQ(drawingChanges, 0);
  // The flag is already set at this point, yet the callback still runs: the notice does not depend
  // on the flag going from false to true.
  editor->SetAnyChanges();
  EXPECT_EQ(drawingChanges, 1);
}

TEST(InplaceEditor, AdjustSizeAndPosition_PutsTheButtonsBackAtTheTopRight) {
  TOpenable t;
  TVEKCustomInplaceEditor* editor = t.Open();
  ASSERT_NE(editor, nullptr);
  // Both buttons are moved off their places first, otherwise the checks would pass even if nothing
  // put them back.
  editor->ApplyButton()->SetPosition(TPointF(0, 200));
  editor->CancelButton()->SetPosition(TPointF(0, 0));
  // The last two arguments are width and height: 50 + 320 gives the right edge 370, and 40 + 190
  // gives the bottom edge 230.
  t.Selection->SetBounds(50, 40, 320, 190);  // the view zoomed
  editor->AdjustSizeAndPosition();
  EXPECT_EQ(editor->BoundsRect(), TRectF(50, 40, 370, 230));
  // Positions are in the editor's own coordinates, so x = 320 is its width and the buttons stand
  // just outside its right edge. Cancel starts at y = 24, directly under the 24-high Apply button.
  EXPECT_EQ(editor->ApplyButton()->Position(), TPointF(320, 0));
  EXPECT_EQ(editor->CancelButton()->Position(), TPointF(320, 24));
  EXPECT_EQ(editor->CancelButton()->Size(), TSizeF(24, 24));
  EXPECT_FALSE(t.Selection->Visible());
  // Any later change of size puts them back too.
  editor->ApplyButton()->SetPosition(TPointF(3, 3));
  editor->SetSize(100, 50);
  EXPECT_EQ(editor->ApplyButton()->Position(), TPointF(100, 0));
  EXPECT_EQ(editor->CancelButton()->Position(), TPointF(100, 24));
}

TEST(InplaceEditor, FreedWithTheSelection_WhileOpen) {
  // Held by pointer so that the fixture's destructor can be run as an explicit last step, after
  // the selection is gone.
  auto t = std::make_unique<TOpenable>();
  ASSERT_NE(t->Open(), nullptr);
  t->Selection.reset();  // the owner goes first: the editor goes with it and touches nothing
  // The canvas is the one child left; a second one would mean that the editor outlived its owner
  // in the host.
  EXPECT_EQ(t->Host.ChildrenCount(), 1);
  t.reset();
}

TEST(InplaceEditor, TheEditedObjectFreedWhileOpen_ClosesWithoutTouchingIt) {
  TOpenable t;
  TVEKCustomInplaceEditor* editor = t.Open();
  ASSERT_NE(editor, nullptr);
  // The selection must drop its pointer before the shape is deleted. Afterwards Box dangles, which
  // is harmless to the fixture, since its destructor doesn't read it.
  t.Selection->ForgetObject(t.Box);
  delete t.Box;
  EXPECT_EQ(editor->SelectedObject(), nullptr);
  // Asks for an apply on purpose: with no object left, closing still has to work and leave no
  // editor behind.
  t.Selection->EndEdit(true);
  EXPECT_EQ(t.Selection->Editor(), nullptr);
}

// ---- The cursor service ----

struct TInstalledCursors {
  TInstalledCursors() { InstallWinCursorService(); }
  ~TInstalledCursors() { InstallCursorService(nullptr); }
};

TEST(WinCursorService, StandardProgramAndUnknownIds) {
  TInstalledCursors installed;
  ICursorService& service = CursorService();
  ASSERT_NE(dynamic_cast<TWinCursorService*>(&service), nullptr);
  service.SetCursor(cursors::crDefault);
  // The default id is resolved when it is set, so it reads back as the arrow.
  EXPECT_EQ(service.GetCursor(), cursors::crArrow);
  EXPECT_EQ(service.CurrentShape().shape(), Qt::ArrowCursor);
  service.SetCursor(cursors::crSizeNWSE);
  EXPECT_EQ(service.CurrentShape().shape(), Qt::SizeFDiagCursor);
  // An id the service doesn't know is still remembered as the current one; just its shape falls
  // back to the blank cursor.
  service.SetCursor(2000);
  EXPECT_EQ(service.GetCursor(), 2000);
  EXPECT_EQ(service.CurrentShape().shape(), Qt::BlankCursor);

  struct Case {
    TCursor id;
    QPoint hot;
  };
  // Each program cursor is paired with its hot spot, in pixels from the top left of its 32 by 32
  // picture.
  for (const Case c : {Case{1001, {16, 16}}, Case{1002, {16, 16}}, Case{1003, {10, 10}}, Case{1004, {3, 2}},
                       Case{1005, {2, 2}}}) {
    SCOPED_TRACE(c.id);
    service.SetCursor(c.id);
    const QCursor shape = service.CurrentShape();
    EXPECT_EQ(shape.shape(), Qt::BitmapCursor);
    EXPECT_EQ(shape.pixmap().size(), QSize(32, 32));
    EXPECT_EQ(shape.hotSpot(), c.hot);
  }
}

// For looking: the editor over a turned shape and the five cursors side by side.
TEST(InplaceEditorPicture, EditorOverATurnedShape_AndTheCursors) {
  const QByteArray dir = qgetenv("ZB_SCREENSHOT_DIR");
  TOpenable t(30);
  t.Box->Fill()->SetKind(TBrushKind::Solid);
  t.Box->SetFillColor(0xFFFFE7A0);
  TVEKCustomInplaceEditor* editor = t.Open();
  ASSERT_NE(editor, nullptr);
  TBitmap b(400, 300);
  b.Clear(0xFFFFFFFF);
  t.Host.PaintTo(&b.Canvas(), TRectF(0, 0, 400, 300));
  // The Apply button's dark square sits at the editor's turned top right corner.
  const TPointF corner = editor->LocalToAbsolute(TPointF(editor->Width() + 12, 12));
  // The button is 24 by 24 and begins at x = Width, so 12 further right and 12 down is its middle.
  // LocalToAbsolute adds the turn of 30 degrees.
  EXPECT_LT(RedOf(b.Pixel(int(corner.X), int(corner.Y))), 120);
  // Each 32-pixel cursor gets a 40-pixel cell with a margin of 4 on every side; the fourth one (i
  // = 3) starts at x = 3 * 40 + 4 = 124.
  QImage sheet(5 * 40, 40, QImage::Format_ARGB32);
  sheet.fill(0xFFB0C4DE);
  TInstalledCursors installed;
  for (int i = 0; i < 5; ++i) {
    CursorService().SetCursor(1001 + i);
    const QImage picture = CursorService().CurrentShape().pixmap().toImage();
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) {
        const QColor c = picture.pixelColor(x, y);
        // Setting a pixel replaces it and doesn't blend, so the mostly transparent ones are
        // skipped to keep the sheet's background.
        if (c.alpha() > 128) sheet.setPixelColor(i * 40 + 4 + x, 4 + y, c);
      }
  }
  if (dir.isEmpty()) return;
  QDir().mkpath(QString::fromLocal8Bit(dir));
  b.SaveToFile(QString::fromLocal8Bit(dir) + QStringLiteral("/inplace_editor.png"));
  sheet.save(QString::fromLocal8Bit(dir) + QStringLiteral("/cursors.png"));
}

}  // namespace

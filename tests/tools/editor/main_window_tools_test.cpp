// The annotation tools in a real tab, driven by keys and the mouse: each short path makes the object its
// long path makes (the gallery, the text menu, the image panel), a picked tool stays for the next object,
// texts are clicked and typed, steps count on, and screenshots start with the look that reads on them.
#include "tools/editor/insert.h"
#include "tools/editor/insert_formats.h"
#include "tools/editor/main_window.h"
#include "tools/editor/window_test_support.h"

#include "editor/dialogs/format_image.h"
#include "editor/dialogs/insert_gallery.h"
#include "editor/editing/document_view.h"
#include "editor/editing/image_editor.h"
#include "editor/editing/selection.h"
#include "editor/editing/undo_stack.h"
#include "editor/shell/list_box.h"
#include "editor/shell/screenshot_look.h"
#include "engine/format/project_writer.h"
#include "engine/model/callout.h"
#include "engine/model/canvas.h"
#include "engine/model/image.h"
#include "engine/model/line.h"
#include "engine/model/text_shape.h"
#include "platform/stream.h"
#include "support/host/widget_driver.h"
#include "support/object_state_probe.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <functional>

namespace {

using zbtest::StateOf;
using zbtest::TWidgetDriver;
using TTool = TMainInsert::TTool;
using Kind = TVEKImageEffect::TEffectKind;

// Runs the event loop until the condition holds; the limit is for a machine under full load.
bool WaitFor(const std::function<bool()>& condition) {
  QElapsedTimer timer;
  timer.start();
  while (!condition() && timer.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return condition();
}

class ToolsTest : public TEmptyPictureTest {
 protected:
  void SetUp() override {
    TEmptyPictureTest::SetUp();
    W->resize(1200, 820);
    TWidgetDriver::ShowActive(W);
    FocusCanvas();
  }

  TVEKSelection& S() { return *View->Selector; }
  TVEKUndoStack& Stack() { return *S().UndoStack(); }
  TVEKCanvas& Canvas() { return *View->CNV; }
  TVEKObject* Frame() { return Canvas().Frames().first(); }
  void FocusCanvas() {
    TWidgetDriver::Focus(View);
    Canvas().SetCanFocus(true);
    Canvas().SetFocus();
  }
  // The point of the view that shows the canvas point (x, y).
  QPoint At(Single x, Single y) {
    const TPointF a = Canvas().LocalToAbsolute(TPointF(x, y));
    return QPoint(int(std::lround(a.X)), int(std::lround(a.Y)));
  }
  TVEKObject* GalleryObject(const char* name) {
    W->FrmPopup()->EnsureGallery();
    return dynamic_cast<TVEKObject*>(W->FrmPopup()->ResCanvas()->FindComponent(QString::fromLatin1(name)));
  }
  // The frame's objects, without one a tool holds ready for its next placement.
  QList<TVEKObject*> Children() {
    QList<TVEKObject*> list;
    for (TVEKObject* o : ChildObjects(*Frame()))
      if (o != S().ObjectToInsert()) list << o;
    return list;
  }
  // A letter on the focused canvas, as the keyboard gives it.
  void Press(char letter) {
    FocusCanvas();
    Driver.Key(Qt::Key_A + (letter - 'a'), {}, QString(QChar::fromLatin1(letter)), View);
  }
  void DragOn(QPoint from, QPoint to) {
    Driver.Press(View, from);
    Driver.Move(View, (from + to) / 2);
    Driver.Move(View, to);
    Driver.Release(View, to);
  }
  // Lets every event posted so far run: a sentinel posted now runs after them.
  void Settle() {
    bool done = false;
    QTimer::singleShot(0, W, [&done] { done = true; });
    ASSERT_TRUE(WaitFor([&done] { return done; }));
  }
  // Waits for the picked tool to hold its next object ready.
  bool Armed() {
    return WaitFor([this] { return S().IsInserting(); });
  }
  // A picture filling the frame's top-left 600 × 400, of 1200 × 800 pixels.
  TVEKImage* Picture() {
    auto* image = new TVEKImage(View->CNV);
    image->SetParent(Frame());
    image->SetName(QStringLiteral("Shot"));
    TMemoryStream png(PngBytes(1200, 800, QColor(40, 120, 200)));
    image->LoadFromStream(png, QStringLiteral("shot.png"));
    image->SetBounds(0, 0, 600, 400);
    return image;
  }

  TWidgetDriver Driver;
};

// ---- Each short path makes the long path's object ----

TEST_F(ToolsTest, EachToolKeyPlacesTheObjectItsLongPathMakes_InOneUndoStep) {
  struct TCase {
    char Key;
    const char* Gallery;  // nullptr: the text menu's simple text
    bool Drag;
  };
  const TCase cases[] = {
      {'a', "Line02", true},
      {'r', "basicShape01", true},
      {'n', "Step01", false},
      {'t', nullptr, false},
  };
  const QPoint from = At(100, 120), to = At(320, 260);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Key);
    const auto place = [&] {
      if (c.Drag) DragOn(from, to);
      else Driver.Click(View, from);
      if (S().IsEditing()) S().EndEdit(true);
      const QList<TVEKObject*> made = Children();
      return made.size() == 1 ? StateOf(made.first()) : QByteArray();
    };
    // The long path: the gallery's item, or the text menu's command.
    if (c.Gallery) W->Insertion().DoInsertShapeClick(GalleryObject(c.Gallery));
    else W->findChild<QAction*>(QStringLiteral("popInsertTextSimple"))->trigger();
    ASSERT_TRUE(S().IsInserting());
    int before = Stack().Index();
    const QByteArray longPath = place();
    ASSERT_FALSE(longPath.isEmpty());
    const int longSteps = Stack().Index() - before;
    while (Stack().CanUndo()) Stack().Undo();
    TComponent::FlushReleased();
    ASSERT_TRUE(Children().isEmpty());

    Press(c.Key);
    ASSERT_TRUE(S().IsInserting());
    before = Stack().Index();
    EXPECT_EQ(place(), longPath);
    EXPECT_EQ(Stack().Index() - before, longSteps);
    Driver.Key(Qt::Key_Escape, {}, QString(), View);
    while (Stack().CanUndo()) Stack().Undo();
    TComponent::FlushReleased();
    EXPECT_TRUE(Children().isEmpty());
  }
}

TEST_F(ToolsTest, ABlurOrPixelateDragAddsTheImagePanelsRegionInOneUndoStep) {
  struct TCase {
    char Key;
    Kind EffectKind;
  };
  for (const TCase c : {TCase{'b', Kind::Blur}, TCase{'p', Kind::Pixelate}}) {
    SCOPED_TRACE(c.Key);
    TVEKImage* picture = Picture();
    const QByteArray untouched = StateOf(picture);
    Press(c.Key);
    EXPECT_EQ(W->Insertion().Tool(), c.Key == 'b' ? TTool::Blur : TTool::Pixelate);
    // Canvas (50, 40)-(250, 140) on a picture shown at half its pixels.
    DragOn(At(50, 40), At(250, 140));
    ASSERT_EQ(picture->ImageEffects().size(), 1);
    // The drag's pixels, to the rounding of the mouse's whole screen points.
    const TRect bounds = picture->ImageEffects().first()->EffectBounds;
    EXPECT_NEAR(bounds.Left, 100, 3);
    EXPECT_NEAR(bounds.Top, 80, 3);
    EXPECT_NEAR(bounds.Right, 500, 3);
    EXPECT_NEAR(bounds.Bottom, 280, 3);
    EXPECT_TRUE(View->AnyChanges());
    const QByteArray shortPath = StateOf(picture);
    // One step takes it back.
    Stack().Undo();
    TComponent::FlushReleased();
    picture = dynamic_cast<TVEKImage*>(Canvas().FindComponent(QStringLiteral("Shot")));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(StateOf(picture), untouched);
    Driver.Key(Qt::Key_Escape, {}, QString(), View);
    EXPECT_EQ(W->Insertion().Tool(), TTool::None);

    // The long path: the picture's editor, the panel's effect page, "Add Effect" of the kind, the region
    // dragged to the same pixels, the editor closed.
    S().ClearSelection(true);
    S().AddOrRemoveObject(picture, false);
    S().StartEdit(0, 0, TVEKSelection::TEditMode::Default);
    auto* ed = dynamic_cast<TVEKImageEditor*>(S().Editor());
    ASSERT_NE(ed, nullptr);
    auto* panel = W->findChild<TFrmFormatImage*>(QStringLiteral("frmFormatImage"));
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(WaitFor([&] { return panel->btnEffect->isVisible(); }));
    Driver.Click(panel->btnEffect);
    panel->lbImageEffects->ClearSelection();
    panel->OpenEffectTypeMenu(panel->ListItemAddEffect, panel->mapToGlobal(QPoint(10, 10)));
    QAction* item = panel->EffectTypeItem(c.EffectKind);
    ASSERT_NE(item, nullptr);
    Driver.Click(panel->popEffectType, panel->popEffectType->actionGeometry(item).center());
    ASSERT_EQ(ed->ImageEffects().size(), 1);
    ed->ImageEffects().first()->EffectBounds = bounds;
    S().EndEdit(true);
    EXPECT_EQ(StateOf(picture), shortPath);
    // Freed behind the selection's back, the picture must leave it first: the next case's new picture
    // updates the commands, which ask the selection about what it holds.
    S().ClearSelection(true);
    delete picture;
    TComponent::FlushReleased();
  }
}

TEST_F(ToolsTest, ADragOverAPicturesEdgeTakesThePartOverIt_ADragBesideItOrAClickNothing) {
  TVEKImage* picture = Picture();
  const int before = Stack().Index();
  Press('b');
  DragOn(At(700, 450), At(760, 500));
  EXPECT_TRUE(picture->ImageEffects().isEmpty());
  EXPECT_EQ(Stack().Index(), before);
  Driver.Click(View, At(100, 100));
  EXPECT_TRUE(picture->ImageEffects().isEmpty());
  // Most of this band lies beside the picture: its part over it is blurred.
  DragOn(At(500, 300), At(760, 500));
  ASSERT_EQ(picture->ImageEffects().size(), 1);
  const TRect bounds = picture->ImageEffects().first()->EffectBounds;
  EXPECT_NEAR(bounds.Left, 1000, 3);
  EXPECT_NEAR(bounds.Top, 600, 3);
  EXPECT_EQ(bounds.Right, 1200);
  EXPECT_EQ(bounds.Bottom, 800);
}

// ---- Tools stay picked ----

TEST_F(ToolsTest, APickedToolStaysForTheNextObjectUntilEscape) {
  Press('a');
  DragOn(At(100, 100), At(300, 150));
  ASSERT_TRUE(Armed());
  DragOn(At(100, 200), At(300, 250));
  EXPECT_EQ(Children().size(), 2);
  ASSERT_TRUE(Armed());
  Driver.Key(Qt::Key_Escape, {}, QString(), View);
  EXPECT_FALSE(S().IsInserting());
  EXPECT_EQ(W->Insertion().Tool(), TTool::None);
  DragOn(At(100, 300), At(300, 350));
  EXPECT_EQ(Children().size(), 2);
  for (TVEKObject* o : Children()) EXPECT_NE(dynamic_cast<TVEKLine*>(o), nullptr);
}

TEST_F(ToolsTest, EachClickWithTheStepToolPlacesTheNextNumber) {
  Press('n');
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(Armed()) << i;
    Driver.Click(View, At(100 + 80 * i, 100));
  }
  QList<int> values;
  for (TVEKObject* o : Children())
    if (auto* step = dynamic_cast<TVEKStepCallout*>(o)) values << step->Value();
  EXPECT_EQ(values, (QList<int>{1, 2, 3}));
}

TEST_F(ToolsTest, AnotherToolOrAnotherInsertionPutsTheToolDown) {
  Press('r');
  ASSERT_TRUE(S().IsInserting());
  Press('b');
  EXPECT_FALSE(S().IsInserting());
  EXPECT_EQ(W->Insertion().Tool(), TTool::Blur);
  W->Insertion().DoInsertShapeClick(GalleryObject("basicShape03"));
  EXPECT_EQ(W->Insertion().Tool(), TTool::None);
  DragOn(At(100, 100), At(200, 200));
  ASSERT_EQ(Children().size(), 1);
  // The gallery's shape is placed once: nothing waits to be placed after the events that follow it.
  Settle();
  EXPECT_FALSE(S().IsInserting());
}

TEST_F(ToolsTest, TheRegionButtonsPickTheirTools_FinishAnOpenText_AndEscapePutsThemDown) {
  auto* blur = W->findChild<QToolButton*>(QStringLiteral("btnToolBlur"));
  auto* pixelate = W->findChild<QToolButton*>(QStringLiteral("btnToolPixelate"));
  ASSERT_NE(blur, nullptr);
  ASSERT_NE(pixelate, nullptr);
  EXPECT_TRUE(blur->toolTip().endsWith(QStringLiteral("(B)")));
  Press('t');
  Driver.Click(View, At(100, 100));
  ASSERT_TRUE(S().IsEditing());
  Driver.Type(QStringLiteral("kept"));
  Driver.Click(pixelate);
  EXPECT_EQ(W->Insertion().Tool(), TTool::Pixelate);
  EXPECT_FALSE(S().IsEditing());
  ASSERT_EQ(Children().size(), 1);
  EXPECT_EQ(dynamic_cast<TVEKText*>(Children().first())->GetPlainText(0).trimmed(), QStringLiteral("kept"));
  Driver.Click(blur);
  EXPECT_EQ(W->Insertion().Tool(), TTool::Blur);
  // To whatever has the focus after the click, as the keyboard sends it.
  Driver.Key(Qt::Key_Escape);
  EXPECT_EQ(W->Insertion().Tool(), TTool::None);
  TComponent::FlushReleased();
}

// ---- Texts: click and type ----

TEST_F(ToolsTest, ATextIsClickedAndTyped_AClickElsewhereEndsItAndTheNextClickStartsAnother) {
  Press('t');
  Driver.Click(View, At(100, 100));
  ASSERT_TRUE(S().IsEditing());
  // The tools' letters are the text's while it is open.
  Driver.Type(QStringLiteral("Bart"));
  EXPECT_EQ(W->Insertion().Tool(), TTool::Text);
  Driver.Click(View, At(500, 400));
  EXPECT_FALSE(S().IsEditing());
  ASSERT_EQ(Children().size(), 1);
  auto* first = dynamic_cast<TVEKText*>(Children().first());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetPlainText(0).trimmed(), QStringLiteral("Bart"));
  ASSERT_TRUE(Armed());
  Driver.Click(View, At(100, 300));
  EXPECT_TRUE(S().IsEditing());
  EXPECT_EQ(Children().size(), 2);
  TComponent::FlushReleased();
}

// ---- The look of new annotations on screenshots ----

class ScreenshotLookTest : public TMainWindowTestBase {
 protected:
  void SetUp() override {
    TMainWindowTestBase::SetUp();
    CaptureErrors();
    W = &Make(Options());
  }
  TfrmVIEW* OpenShot() {
    const QString path = zbtest::TempDir() + QStringLiteral("/shot.png");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(PngBytes(640, 400, QColor(230, 230, 230)));
    file.close();
    W->Documents().OpenFile(nullptr, path);
    return W->CurrentView();
  }
  TVEKObject* Gallery(const char* name) {
    W->FrmPopup()->EnsureGallery();
    return dynamic_cast<TVEKObject*>(W->FrmPopup()->ResCanvas()->FindComponent(QString::fromLatin1(name)));
  }
  struct TLook {
    TAlphaColor Stroke;
    Single Thickness;
  };
  TLook Inserted(const char* name) {
    TVEKObject* o = W->Insertion().InsertShape(Gallery(name), false, true, false);
    if (!o) return {0, 0};
    return {o->Stroke()->Color(), o->Stroke()->Thickness()};
  }
  TfrmMAIN* W = nullptr;
};

TEST_F(ScreenshotLookTest, AnOpenedBitmapGivesRedThickAnnotations_ANewPictureKeepsTheNeutralLook) {
  TfrmVIEW* shot = OpenShot();
  ASSERT_NE(shot, nullptr);
  EXPECT_TRUE(shot->Screenshot());
  const TLook arrow = Inserted("Line02");
  EXPECT_EQ(arrow.Stroke, kScreenshotColor);
  EXPECT_FLOAT_EQ(arrow.Thickness, kScreenshotLineWidth);
  auto* box = dynamic_cast<TVEKShape*>(W->Insertion().InsertShape(Gallery("basicShape01"), false, true, false));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Stroke()->Color(), kScreenshotColor);
  EXPECT_EQ(box->GetFillType(), TVEKCustomShape::TFillType::None);
  auto* text = dynamic_cast<TVEKText*>(W->Insertion().InsertText(QStringLiteral("note"), false, true, false));
  ASSERT_NE(text, nullptr);
  TVEKTextFormat format;
  ClearTextFormat(format);
  text->GetTextFormat(format);
  EXPECT_EQ(TAlphaColor(format.Color), kScreenshotColor);
  EXPECT_EQ(format.bold, 1);

  W->Documents().New();
  ASSERT_NE(W->CurrentView(), shot);
  EXPECT_FALSE(W->CurrentView()->Screenshot());
  const TLook neutral = Inserted("Line02");
  EXPECT_EQ(neutral.Stroke, TAlphaColors::Black);
  EXPECT_FLOAT_EQ(neutral.Thickness, 3);
}

TEST_F(ScreenshotLookTest, CapturesAndBitmapsAreScreenshots_NewPicturesAndProjectsAreNot) {
  struct TCase {
    const char* Name;
    std::function<void()> Open;
    bool Screenshot;
  };
  const QString project = zbtest::TempDir() + QStringLiteral("/saved.zorbx");
  const TCase cases[] = {
      {"a bitmap file", [this] { OpenShot(); }, true},
      // A capture and a clipboard picture arrive as data.
      {"picture data", [this] {
         TMemoryStream png(PngBytes(320, 200));
         W->Documents().CreateViewFromFile(QString(), &png, QString(), false, 96);
       }, true},
      {"a new picture", [this] { W->Documents().New(); }, false},
      // The screenshot saved as a project opens as a project.
      {"a project", [&] {
         OpenShot();
         TVEKWriter writer(W->CurrentView()->CNV);
         QString why;
         ASSERT_TRUE(writer.SaveToFile(project, &why)) << why.toStdString();
         W->Documents().OpenFile(nullptr, project);
       }, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Open();
    ASSERT_NE(W->CurrentView(), nullptr);
    EXPECT_EQ(W->CurrentView()->Screenshot(), c.Screenshot);
  }
}

TEST_F(ScreenshotLookTest, TheUsersStoredDefaultWinsOverTheScreenshotLook) {
  auto* stored = AddObject<TVEKLine>(W->FrmPopup()->FavCanvas(), QStringLiteral("Stored"), TRectF(0, 0, 100, 2));
  stored->SetName(GetDefaultStyleName(stored));
  stored->Stroke()->SetKind(TBrushKind::Solid);
  stored->Stroke()->SetColor(TAlphaColors::Green);
  stored->Stroke()->SetThickness(7);
  ASSERT_NE(OpenShot(), nullptr);
  const TLook arrow = Inserted("Line02");
  EXPECT_EQ(arrow.Stroke, TAlphaColors::Green);
  EXPECT_FLOAT_EQ(arrow.Thickness, 7);
}

}  // namespace

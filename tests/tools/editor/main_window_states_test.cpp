// The window's command states, format panel choice, status line, view actions, keys, preview curtain and
// context menus, on documents in real tabs.

#include "tools/editor/main_window.h"
#include "tools/editor/animation_preview.h"
#include "tools/editor/window_test_support.h"

#include "editor/dialogs/format_image.h"
#include "editor/dialogs/format_object.h"
#include "editor/dialogs/insert_gallery.h"
#include "editor/dialogs/format_ani.h"
#include "editor/dialogs/format_frame.h"
#include "editor/editing/document_view.h"
#include "editor/editing/inplace_editor.h"
#include "editor/editing/plain_text_editor.h"
#include "editor/editing/selection.h"
#include "editor/shell/launcher.h"
#include "editor/shell/shell_routines.h"
#include "editor/shell/shell_test_support.h"
#include "editor/shell/tray_icon.h"
#include "editor/shell/userdata.h"
#include "engine/model/animation_item.h"
#include "engine/model/canvas.h"
#include "engine/model/frame.h"
#include "engine/model/image.h"
#include "engine/model/spotlight.h"
#include "engine/model/text_shape.h"
#include "platform/animation.h"
#include "platform/clipboard.h"
#include "platform/shapes.h"
#include "platform/stream.h"
#include "support/host/widget_driver.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGraphicsEffect>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QTabWidget>
#include <QToolButton>

#include <memory>

namespace {

using zbtest::TWidgetDriver;

// A picture editor that only opens: the panels care that one is open.
class TOpenEditor : public TVEKCustomInplaceEditor {
 public:
  explicit TOpenEditor(TVEKSelection* owner) : TVEKCustomInplaceEditor(owner) {}
  // Records the data value of each question before answering, whatever the command, so a test can
  // check what was asked and in which order. A move with a positive value is granted and nothing
  // else: 2 and 1 give true, -1 and -2 give false, which splits a menu's four move items into two
  // that are on and two that are off.
  bool CanExecute(TVEKEditorCommand command, NativeInt data) override {
    Asked.push_back(int(data));
    return command == TVEKEditorCommand::editMove && data > 0;
  }
  // Keeps the values of the moves that were run, in order. Other commands are dropped, so Moves
  // holds nothing but editMove values.
  void Command(TVEKEditorCommand command, NativeInt data) override {
    if (command == TVEKEditorCommand::editMove) Moves.push_back(int(data));
  }
  bool ApplyChanges() override { return true; }
  void CancelEdit() override {}
  std::vector<int> Asked, Moves;
};

// Each test gets a shown, active window without a notification area and with the stub picture
// editor installed. The tests build their documents through NewView, Add and Picture; Select
// changes the selection and refreshes the commands in one go, so a check can follow at once.
class StatesTest : public TMainWindowTestBase {
 protected:
  // The flag says whether a notification area is available; here there is none.
  std::unique_ptr<ITrayBackend> MakeTray() override { return std::make_unique<TQuietTray>(false); }

  void SetUp() override {
    TMainWindowTestBase::SetUp();
    // The stub is in place before the window is made. SetInplaceEditorFactory hands back the
    // factory it replaces, which is kept for TearDown; without that, later tests in the same
    // process would open the stub as well.
    FOldImageEditor = SetInplaceEditorFactory(TInplaceEditorKind::Image, [](TVEKSelection& s, const TInplaceEditRequest&) {
      return static_cast<TVEKCustomInplaceEditor*>(new TOpenEditor(&s));
    });
    Make(Options());
    Window->resize(1000, 700);
    // The window has to be the active one: Qt delivers keys to the focus widget of the active
    // window, and several tests type.
    TWidgetDriver::ShowActive(Window.get());
  }
  void TearDown() override {
    // The stub stays installed until the base has finished, and the former factory comes back
    // after that.
    TMainWindowTestBase::TearDown();
    SetInplaceEditorFactory(TInplaceEditorKind::Image, FOldImageEditor);
  }

  TfrmMAIN& W() { return *Window; }
  QAction* A(const char* name) { return W().Action(QString::fromLatin1(name)); }
  template <typename T>
  T* Child(const char* name) {
    return TWidgetDriver::Find<T>(Window.get(), QString::fromLatin1(name));
  }

  // A new picture in a tab of its own, current.
  TfrmVIEW* NewView() {
    // New() puts its picture in the place of an untouched new one, so two calls in a row leave a
    // single tab unless the first picture was changed. Events queued by the opening are run before
    // the view is handed out. A missing view is recorded as a failure, but the null pointer is
    // still returned.
    W().Documents().New();
    QApplication::processEvents();
    TfrmVIEW* view = W().CurrentView();
    EXPECT_NE(view, nullptr);
    return view;
  }
  // Makes an object for the view's canvas and places it under parent, or straight on the canvas
  // when none is given. The bounds come from the rectangle's corner and size: TRectF(100, 10, 160,
  // 60) gives a width of 60 and a height of 50. The object is not selected here.
  template <typename T = TVEKShape>
  T* Add(TfrmVIEW* view, const QString& name, TRectF r, TVEKObject* parent = nullptr) {
    auto* o = new T(view->CNV);
    o->SetName(name);
    // The cast gives both arms of the conditional one pointer type.
    o->SetParent(parent ? static_cast<TFmxObject*>(parent) : view->CNV);
    o->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    return o;
  }
  // The picture is encoded as a PNG of w x h pixels and loaded through a stream, so its pixel size
  // and the size it is shown at can differ.
  TVEKImage* Picture(TfrmVIEW* view, const QString& name, TRectF r, int w, int h) {
    auto* image = Add<TVEKImage>(view, name, r);
    TMemoryStream png(PngBytes(w, h, QColor(40, 120, 200)));
    image->LoadFromStream(png, QStringLiteral("p.png"));
    // Set again after the load, so that the object has the size of r whatever loading did to it.
    image->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    return image;
  }
  // Replaces the selection in one update and then refreshes the commands by hand, so the result
  // can be checked without running events. An empty list just clears the selection. Selecting the
  // same objects again also serves to refresh the states after a lock or a file name has changed.
  void Select(TfrmVIEW* view, const QList<TVEKObject*>& objects) {
    TVEKSelection* sel = view->Selector;
    sel->ClearSelection(true);
    sel->BeginUpdate();
    for (TVEKObject* o : objects) sel->AddOrRemoveObject(o, false);
    sel->EndUpdate();
    W().UpdateCommandStates(view, TCommandScope::Changed);
  }
  // Gives the view's canvas the keyboard, as activating the tab does.
  void FocusCanvas(TfrmVIEW* view) {
    // Two levels of focus are needed: Qt's on the view widget and the canvas's own inside it. The
    // canvas is made focusable before it is asked to take the focus.
    TWidgetDriver::Focus(view);
    view->CNV->SetCanFocus(true);
    view->CNV->SetFocus();
  }
  bool Enabled(const char* name) { return A(name)->isEnabled(); }

  TWidgetDriver Driver;

 private:
  // The factory that was in force before the test; TearDown puts it back.
  TInplaceEditorFactory FOldImageEditor;
};

// ---- Command states ----

TEST_F(StatesTest, CommandStatesFollowTheViewAndItsSelection) {
  struct TRow {
    const char* name;
    bool on;
  };
  // Checks a table of actions with EXPECT, so one wrong state does not hide the rest; the message
  // names the document state and the action.
  auto expect = [&](const char* state, std::initializer_list<TRow> rows) {
    for (const TRow& r : rows) EXPECT_EQ(Enabled(r.name), r.on) << state << ": " << r.name;
  };

  // No tab at all.
  W().UpdateCommandStates(nullptr, TCommandScope::Changed);
  // Without a view the commands that work on a document are off, while New and Open stay on, since
  // they are the way to get one.
  expect("no tab", {{"actSave", false},       {"actSaveAs", false},       {"actSaveAll", false},
                    {"actUndo", false},       {"actRedo", false},         {"actCopy", false},
                    {"actCut", false},        {"actSelectDelete", false}, {"actPaste", false},
                    {"actFind", false},       {"actClose", false},        {"actSelectAll", false},
                    {"actAlignTop", false},   {"actFlipHorz", false},     {"actZoomIn", false},
                    {"actAutosize", false},   {"actFormatPainter", false}, {"actPositionSize", false},
                    {"actNew", true},         {"actOpen", true}});
  EXPECT_EQ(W().StatusText(), QString());
  EXPECT_FALSE(Child<QToolButton>("btnSave")->isEnabled());
  EXPECT_FALSE(Child<QWidget>("tbInsert")->isEnabled());
  EXPECT_EQ(Child<QToolButton>("btnZoom")->text(), QStringLiteral("100% \u25BC"));

  TfrmVIEW* view = NewView();
  ASSERT_NE(view, nullptr);
  auto* a = Add(view, "A", TRectF(10, 10, 60, 60));
  auto* b = Add(view, "B", TRectF(100, 10, 160, 60));
  auto* c = Add(view, "C", TRectF(200, 10, 260, 60));

  // Two objects are enough to align or to line up, but equal spacing needs a gap on either side of
  // one in the middle. The two commands ending in Space are therefore off for a and b, and on once
  // c joins.
  Select(view, {a, b});
  expect("two", {{"actAlignTop", true},          {"actAlignLeft", true},         {"actAlignRight", true},
                 {"actAlignBottom", true},       {"actAlignCenterHorz", true},   {"actAlignCenterVert", true},
                 {"actAlignSeqHorz", true},      {"actAlignSeqVert", true},      {"actAlignSeqHorzSpace", false},
                 {"actAlignSeqVertSpace", false}, {"actPaste", true},            {"actFind", true},
                 {"actClose", true},             {"actSaveAs", true},            {"actGroupObjects", true},
                 {"actImageModFile", false}});
  EXPECT_TRUE(Child<QWidget>("tbInsert")->isEnabled());

  Select(view, {a, b, c});
  expect("three", {{"actAlignTop", true}, {"actAlignSeqHorzSpace", true}, {"actAlignSeqVertSpace", true}});

  // One locked object holds back the whole selection: b is free, yet moving, aligning, flipping
  // and reordering go off for both. Copy, cut and delete stay on. The commands are not refreshed
  // by SetLocked here but by the Select that follows.
  a->SetLocked(true);
  Select(view, {a, b});
  expect("locked", {{"actPositionSize", false},     {"actMoveObjectFront", false}, {"actMoveObjectForwards", false},
                    {"actMoveObjectBackwards", false}, {"actMoveObjectBack", false}, {"actAlignTop", false},
                    {"actAlignSeqHorz", false},     {"actCenterObjects", false},   {"actFlipHorz", false},
                    {"actFlipVert", false},         {"actCopy", true},             {"actSelectDelete", true},
                    {"actCut", true}});
  // Unlocked again, because a is selected once more further down.
  a->SetLocked(false);

  TVEKImage* picture = Picture(view, "Pic", TRectF(300, 100, 400, 200), 64, 48);
  Select(view, {picture});
  expect("picture", {{"actImageModFile", true}, {"actImageModClipboard", true}, {"actImageModSize", true}});
  auto* changeImage = W().findChild<QMenu*>(QStringLiteral("mnuEditImage"));
  ASSERT_NE(changeImage, nullptr);
  // These two menus are shown or hidden as a whole and not just greyed: a selected picture brings
  // them up, a plain shape takes them away, while the arrange menu is still enabled for the shape.
  EXPECT_TRUE(changeImage->menuAction()->isVisible());
  auto* copy = W().findChild<QMenu*>(QStringLiteral("mnuEditImage_popView"));
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->menuAction()->isVisible());
  Select(view, {a});
  EXPECT_FALSE(changeImage->menuAction()->isVisible());
  EXPECT_FALSE(copy->menuAction()->isVisible());
  EXPECT_TRUE(W().findChild<QMenu*>(QStringLiteral("mnuEditArrange_popView"))->menuAction()->isEnabled());

  // A shown frame with nothing selected still copies, cuts and deletes (the frame).
  auto* frame = Add<TVEKFrame>(view, "F", TRectF(0, 0, 500, 400));
  frame->SetIsFrame(true);
  // The frame has to be the shown one. With the selection empty, it is what the clipboard and
  // delete commands work on; position and flip need a real selection and stay off.
  view->SetFrameIndex(0);
  Select(view, {});
  expect("frame", {{"actCopy", true}, {"actCut", true}, {"actSelectDelete", true}, {"actCopyImage", true},
                   {"actPositionSize", false}, {"actFlipHorz", false}});
  EXPECT_TRUE(W().findChild<QMenu*>(QStringLiteral("mnuEditArrange"))->menuAction()->isEnabled() == false);
}

TEST_F(StatesTest, TheFavouritesFileAsADocumentOffersNoFavouriteCommands) {
  auto* gallery = dynamic_cast<TFrmPopup*>(W().findChild<QWidget*>(QStringLiteral("FrmPopup")));
  ASSERT_NE(gallery, nullptr);
  // The favourites are loaded before their file name is read. An empty name would make the
  // comparison below meaningless, so the test stops there.
  gallery->LoadFavorites();
  ASSERT_FALSE(gallery->FavFile().isEmpty());
  TfrmVIEW* view = NewView();
  auto* a = Add(view, "A", TRectF(10, 10, 60, 60));
  Select(view, {a});
  EXPECT_TRUE(Enabled("actAddToFavorites"));
  EXPECT_TRUE(Enabled("actSetAsDefault"));
  EXPECT_TRUE(Child<QToolButton>("btnInsertFav")->isEnabled());

  // The name is given in capitals, so the window must ignore case when it compares the two. The
  // selection stays the same before and after, which leaves the file name as the one difference.
  view->SetFilename(gallery->FavFile().toUpper());
  Select(view, {a});
  EXPECT_FALSE(Enabled("actAddToFavorites"));
  EXPECT_FALSE(Enabled("actSetAsDefault"));
  EXPECT_FALSE(Child<QToolButton>("btnInsertFav")->isEnabled());
  EXPECT_FALSE(W().findChild<QAction*>(QStringLiteral("mnuFileFavorites"))->isEnabled());
}

TEST_F(StatesTest, SaveUndoAndTheFormatPainterFollowTheView) {
  TfrmVIEW* view = NewView();
  W().UpdateCommandStates(view, TCommandScope::Changed);
  EXPECT_FALSE(Enabled("actSave"));  // an untouched new picture
  EXPECT_FALSE(Enabled("actUndo"));
  auto* a = Add(view, "A", TRectF(10, 10, 60, 60));
  view->SetAnyChanges(true);
  // The scope is Moved and not Changed: the Save command has to follow the change flag under this
  // scope too.
  W().UpdateCommandStates(view, TCommandScope::Moved);
  EXPECT_TRUE(Enabled("actSave"));
  EXPECT_TRUE(Child<QToolButton>("btnSave")->isEnabled());

  Select(view, {a});
  // Outside painting, the command depends on what the selected object says about itself.
  EXPECT_EQ(Enabled("actFormatPainter"), a->CanCopyFrom());
  view->Selector->StartFormatPaint(a, false);
  W().UpdateCommandStates(view, TCommandScope::Moved);
  EXPECT_TRUE(Enabled("actFormatPainter"));
  // The button keeps one glow effect, switched on while painting.
  QGraphicsEffect* glow = Child<QToolButton>("btnFormatPainter")->graphicsEffect();
  ASSERT_NE(glow, nullptr);
  EXPECT_TRUE(glow->isEnabled());
  view->Selector->EndFormatPaint();
  W().UpdateCommandStates(view, TCommandScope::Moved);
  // The same pointer as before: the effect is switched off and kept, not removed and made anew for
  // the next painting.
  EXPECT_EQ(Child<QToolButton>("btnFormatPainter")->graphicsEffect(), glow);
  EXPECT_FALSE(glow->isEnabled());
}

// ---- Status line and tab caption ----

TEST_F(StatesTest, StatusLineForms) {
  TfrmVIEW* view = NewView();
  // A plain shape keeps its fractions in the status line: the left edge reads 12.5, the width
  // 112.5 - 12.5 = 100 without a decimal, and the height 60.5 - 10 = 50.5.
  auto* box = Add(view, "Box", TRectF(12.5f, 10, 112.5f, 60.5f));
  box->SetRotationAngle(30);
  Select(view, {box});
  EXPECT_EQ(W().StatusText(), QStringLiteral("Box, X=12.5px  Y=10px  W=100px  H=50.5px  Rotation=30\u00B0"));

  auto* spot = Add<TVEKSpotlight>(view, "Spot", TRectF(0, 20, 300, 220));
  // The spotlight's own size is rounded to whole numbers: 80.4 reads 80 and 59.6 reads 60. It is
  // added after the rotation.
  spot->SetSpotlightSize(TPointF(80.4f, 59.6f));
  Select(view, {spot});
  EXPECT_EQ(W().StatusText(),
            QStringLiteral("Spot, X=0px  Y=20px  W=300px  H=200px  Rotation=0\u00B0 Spotlight=80 x 60"));

  // A picture's position and size are rounded to whole pixels: 10.4 reads 10, 20.6 reads 21, the
  // width 330.6 - 10.4 = 320.2 reads 320 and the height 261.3 - 20.6 = 240.7 reads 241. The angle
  // keeps one decimal, and 12.25 goes up to 12.3. The physical size is that of the bitmap.
  TVEKImage* picture = Picture(view, "Pic", TRectF(10.4f, 20.6f, 330.6f, 261.3f), 640, 480);
  picture->SetRotationAngle(12.25f);
  Select(view, {picture});
  EXPECT_EQ(W().StatusText(),
            QStringLiteral("Pic, X=10px  Y=21px  W=320px  H=241px (Physical size: 640 x 480)  Rotation=12.3\u00B0"));

  // Several objects have no common position to show, so the line gives their number instead; an
  // empty selection gives an empty line.
  Select(view, {box, spot, picture});
  EXPECT_EQ(W().StatusText(), QStringLiteral("3 objects selected"));
  Select(view, {});
  EXPECT_EQ(W().StatusText(), QString());
}

TEST_F(StatesTest, AChangedTabEndsInOneStar_ASavedOneInNone) {
  TfrmVIEW* view = NewView();
  auto* tabs = Child<QTabWidget>("tabWorkarea");
  const QString caption = tabs->tabText(tabs->currentIndex());
  ASSERT_FALSE(caption.endsWith(QLatin1Char('*')));
  view->SetAnyChanges(true);
  // The second call must leave the caption alone: a star appended at each change would make two of
  // them by now.
  W().ViewDrawingChanged(view);
  W().ViewDrawingChanged(view);
  EXPECT_EQ(tabs->tabText(tabs->currentIndex()), caption + QLatin1Char('*'));
  view->SetAnyChanges(false);
  W().ViewDrawingChanged(view);
  EXPECT_EQ(tabs->tabText(tabs->currentIndex()), caption);
}

// ---- Format panels ----

TEST_F(StatesTest, OnePanelFitsTheSelection_NoneWithoutAView) {
  auto* picture = Child<TfrmFormatFrame>("frmFormatFrame");
  auto* object = Child<TfrmFormatObject>("frmFormatObject");
  auto* image = Child<TFrmFormatImage>("frmFormatImage");
  auto* ani = Child<TfrmFormatAni>("frmFormatAni");
  QWidget* tools = Child<QWidget>("pnlTools");
  // With no view the whole tools area is hidden, not just the panels in it.
  W().ShowFormatPanel();
  EXPECT_TRUE(tools->isHidden());

  TfrmVIEW* view = NewView();
  auto* box = Add(view, "Box", TRectF(10, 10, 60, 60));
  TVEKImage* pic = Picture(view, "Pic", TRectF(100, 100, 200, 200), 32, 32);
  struct TCase {
    const char* state;
    QWidget* shown;
  };
  // Exactly one of the four panels may be shown. isHidden is asked and not isVisible, because it
  // tells what was decided for the panel itself and does not depend on whether its parents are on
  // the screen.
  auto shownIs = [&](QWidget* expected, const char* state) {
    EXPECT_FALSE(tools->isHidden()) << state;
    for (QWidget* p : {static_cast<QWidget*>(picture), static_cast<QWidget*>(object), static_cast<QWidget*>(image),
                       static_cast<QWidget*>(ani)})
      EXPECT_EQ(!p->isHidden(), p == expected) << state << ": " << p->objectName().toStdString();
  };

  Select(view, {});
  shownIs(picture, "nothing");
  EXPECT_EQ(picture->AView, view);

  Select(view, {box});
  shownIs(object, "a selection");
  EXPECT_EQ(object->AView, view);

  Select(view, {pic});
  // This opens the stub editor that SetUp installed. The image panel belongs to an open editor and
  // not to a selected picture: once the edit has ended, the picture is still selected but the
  // object panel is back.
  view->Selector->StartEdit(0, 0, TVEKSelection::TEditMode::Default);
  ASSERT_TRUE(view->Selector->IsEditing());
  // The window chooses its panel when the action reaches it, so the action is passed on here right
  // after the state has changed.
  W().DoViewAction(view->Selector, TSelectionAction::EditOpened, TPoint(0, 0));
  shownIs(image, "an image being edited");
  EXPECT_EQ(image->AView, view);
  view->Selector->EndEdit(false);
  W().DoViewAction(view->Selector, TSelectionAction::EditClosed, TPoint(0, 0));
  shownIs(object, "the edit ended");

  QAction* animate = A("actAnimate");
  // An action counts as checked only when it is checkable, so that comes first. The checked state
  // is what puts the window into animation mode.
  animate->setCheckable(true);
  animate->setChecked(true);
  Select(view, {});
  shownIs(ani, "animation mode, nothing selected");
  EXPECT_EQ(ani->AView, view);
  // In animation mode a selected shape no longer brings up the object panel; the animation panel
  // serves with and without a selection.
  Select(view, {box});
  shownIs(ani, "animation mode, no editor");
  animate->setChecked(false);
}

TEST_F(StatesTest, NoPanelSwitchWhileATabCloses) {
  // A changed first picture keeps its tab when the second opens.
  Add(NewView(), "Kept", TRectF(0, 0, 10, 10));
  TfrmVIEW* second = NewView();
  auto* box = Add(second, "Box", TRectF(10, 10, 60, 60));
  Select(second, {box});
  auto* picture = Child<TfrmFormatFrame>("frmFormatFrame");
  QWidget* object = Child<QWidget>("frmFormatObject");
  // InitCalls counts how often the panel was set up, so an unchanged count shows that the window
  // did not turn to it.
  auto inits = [&] { return picture->InitCalls; };
  const int before = inits();
  int during = -1;
  bool objectShownDuring = false;
  // The tab control reports the new current tab while the closed one is being removed.
  auto c = QObject::connect(Child<QTabWidget>("tabWorkarea"), &QTabWidget::currentChanged, [&] {
    // Taken inside the signal, between the removal of the tab and the return of CloseView; nothing
    // outside could see this moment.
    during = inits();
    objectShownDuring = !object->isHidden();
  });
  ASSERT_TRUE(W().Documents().CloseView(second, false));
  QObject::disconnect(c);

  // The value started at -1, so this check also fails if the tab control reported no change at
  // all.
  EXPECT_EQ(during, before);
  EXPECT_TRUE(objectShownDuring);
  // Afterwards the panel follows the view that is now current.
  EXPECT_GT(inits(), before);
  EXPECT_FALSE(picture->isHidden());
  EXPECT_TRUE(object->isHidden());
}

// ---- View actions ----

TEST_F(StatesTest, ViewActions) {
  TfrmVIEW* view = NewView();
  TVEKSelection* sel = view->Selector;
  auto* box = Add(view, "Box", TRectF(10, 10, 60, 60));
  Select(view, {box});

  // 3 and 5 choose the panel again.
  auto* picture = Child<TfrmFormatFrame>("frmFormatFrame");
  // With nothing selected the frame panel is the one that fits, so its count goes up by one at
  // each action. The count is read after the clearing, which keeps that step out of it.
  sel->ClearSelection(true);
  const int before = picture->InitCalls;
  W().DoViewAction(sel, TSelectionAction::EditOpened, TPoint(0, 0));
  EXPECT_EQ(picture->InitCalls, before + 1);
  W().DoViewAction(sel, TSelectionAction::EditClosed, TPoint(0, 0));
  EXPECT_EQ(picture->InitCalls, before + 2);

  // 23 rebuilds the background from the canvas.
  view->CNV->SetBackgroundColor(0xFFCC2020);
  W().DoViewAction(view, TSelectionAction::BackgroundChanged, TPoint(0, 0));
  EXPECT_EQ(view->rectCheckeredBackgroundLight->Fill().Kind(), TBrushKind::Solid);
  EXPECT_EQ(view->rectCheckeredBackgroundLight->Fill().Color(), 0xFFCC2020u);

  // Codes without meaning here change nothing.
  for (Word code : {Word(0), Word(2), Word(4), Word(6), Word(21), Word(22), Word(24), Word(31), Word(99)})
    W().DoViewAction(sel, code, TPoint(5, 5));
  EXPECT_EQ(W().Animation().AnimationCurtain(), nullptr);
}

TEST_F(StatesTest, ThePreviewRunsUnderACurtainWithItsProgress) {
  TfrmVIEW* view = NewView();
  TVEKSelection* sel = view->Selector;
  auto* box = Add(view, "Box", TRectF(10, 10, 60, 60));
  auto* item = new TVEKAnimationItem;
  item->Kind = TAnimationKind::FadeIn;
  item->Duration = 3;
  item->Target = box;
  box->AddAnimationItem(item);
  // The preview's length comes from the item: one fade of 3 seconds makes a total of 3.
  ASSERT_TRUE(sel->AnimateSelection({TVEKSelection::TPreviewEntry{box, nullptr}}));
  ASSERT_FLOAT_EQ(sel->TotalAnimationPlayTime(), 3);

  W().DoViewAction(sel, TSelectionAction::PreviewScheduled, TPoint(0, 0));
  QWidget* curtain = W().Animation().AnimationCurtain();
  ASSERT_NE(curtain, nullptr);
  EXPECT_TRUE(curtain->isVisible());
  EXPECT_EQ(curtain->geometry(), W().centralWidget()->rect());
  auto* bar = curtain->findChild<QProgressBar*>();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->height(), 10);
  // QRect::bottom() is the last row inside the rectangle, so a bar touching the lower edge ends at
  // the height less one. On the right it stops before the tools area.
  EXPECT_EQ(bar->geometry().bottom(), curtain->height() - 1);
  EXPECT_LE(bar->geometry().right(), curtain->width() - Child<QWidget>("pnlTools")->width());
  // A second start while one runs adds no second curtain.
  W().DoViewAction(sel, TSelectionAction::PreviewScheduled, TPoint(0, 0));
  EXPECT_EQ(W().Animation().AnimationCurtain(), curtain);

  // The point's X carries the time in milliseconds: 1500 of 3000 is 50 percent. A time beyond the
  // end stops at 100.
  W().DoViewAction(sel, TSelectionAction::PreviewTime, TPoint(1500, 0));
  EXPECT_EQ(W().Animation().AnimationProgress(), 50);
  W().DoViewAction(sel, TSelectionAction::PreviewTime, TPoint(999999, 0));
  EXPECT_EQ(W().Animation().AnimationProgress(), 100);

  std::vector<int> values;
  // The bar goes away with its curtain, so its last value cannot be read afterwards; the values
  // are collected while it still lives.
  QObject::connect(bar, &QProgressBar::valueChanged, [&](int v) { values.push_back(v); });
  // The bar stood at 100, and valueChanged is sent only for a new value. Going back to 0 first
  // makes the final step to 100 visible.
  W().DoViewAction(sel, TSelectionAction::PreviewTime, TPoint(0, 0));
  W().DoViewAction(sel, TSelectionAction::PreviewFinished, TPoint(0, 0));
  ASSERT_FALSE(values.empty());
  EXPECT_EQ(values.back(), 100);
  EXPECT_EQ(W().Animation().AnimationCurtain(), nullptr);
  EXPECT_FALSE(sel->IsAnimating());

  QApplication::processEvents();
  TComponent::FlushReleased();
}

TEST_F(StatesTest, APressAKeyOrAMenuEndsThePreview) {
  TfrmVIEW* view = NewView();
  // A preview without length is at its end at once.
  W().DoViewAction(view->Selector, TSelectionAction::PreviewScheduled, TPoint(0, 0));
  ASSERT_FLOAT_EQ(view->Selector->TotalAnimationPlayTime(), 0);
  // A length of 0 cannot serve as a divisor; the progress must read 100 here.
  W().DoViewAction(view->Selector, TSelectionAction::PreviewTime, TPoint(10, 0));
  EXPECT_EQ(W().Animation().AnimationProgress(), 100);
  W().Animation().StopAnimating();
  // The three ways are a mouse press on the curtain, a key, and a menu of the window that is about
  // to open. Each pass needs a curtain of its own, as the one before is gone.
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(way);
    W().DoViewAction(view->Selector, TSelectionAction::PreviewScheduled, TPoint(0, 0));
    QWidget* curtain = W().Animation().AnimationCurtain();
    ASSERT_NE(curtain, nullptr);
    int undos = 0;
    auto c = QObject::connect(A("actUndo"), &QAction::triggered, [&] { ++undos; });
    // Undo is switched on by hand so that Ctrl+Z could really run it. A count of 0 then shows that
    // the curtain took the key, and not that the command was off.
    A("actUndo")->setEnabled(true);
    if (way == 0) Driver.Click(curtain, QPoint(200, 200));
    if (way == 1) Driver.Key(Qt::Key_Z, Qt::ControlModifier);  // no shortcut runs under the curtain
    // The signal is sent without opening the menu, which would otherwise stay on the screen.
    if (way == 2) Q_EMIT W().findChild<QMenu*>(QStringLiteral("mnuView"))->aboutToShow();
    EXPECT_EQ(W().Animation().AnimationCurtain(), nullptr);
    EXPECT_EQ(undos, 0);
    QObject::disconnect(c);
    QApplication::processEvents();
  }
}

TEST_F(StatesTest, ContextMenusOpenAtThePoint) {
  TfrmVIEW* view = NewView();
  auto* frame = Add<TVEKFrame>(view, "F", TRectF(0, 0, 500, 400));
  frame->SetIsFrame(true);
  Select(view, {frame});
  auto* popView = W().findChild<QMenu*>(QStringLiteral("popView"));
  W().DoViewAction(view, 1, TPoint(40, 30));
  QApplication::processEvents();
  EXPECT_TRUE(popView->isVisible());
  // The point is in the view's own coordinates, so it is mapped to the screen before the
  // comparison; two pixels of difference are allowed.
  EXPECT_LE((popView->pos() - view->mapToGlobal(QPoint(40, 30))).manhattanLength(), 2);
  popView->close();

  auto* popText = W().findChild<QMenu*>(QStringLiteral("popViewText"));
  W().DoViewAction(view->Selector, TSelectionAction::TextContextMenu, TPoint(10, 10));
  QApplication::processEvents();
  EXPECT_TRUE(popText->isVisible());
  // No table is being edited: no "Table" item.
  EXPECT_FALSE(W().findChild<QMenu*>(QStringLiteral("popViewTextTable"))->menuAction()->isVisible());
  popText->close();
}

// The whole path: a real right-button click on the canvas reaches the window's menu at that point.
TEST_F(StatesTest, ARightClickOnTheCanvasOpensTheViewMenuThere) {
  TfrmVIEW* view = NewView();
  auto* popView = W().findChild<QMenu*>(QStringLiteral("popView"));
  const QPoint at(40, 30);
  Driver.Click(view, at, Qt::RightButton);
  QApplication::processEvents();
  ASSERT_TRUE(popView->isVisible());
  EXPECT_LE((popView->pos() - view->mapToGlobal(at)).manhattanLength(), 2);
  popView->close();
}

TEST_F(StatesTest, TheImageMenuAsksTheOpenEditorWhichWayItsRegionsMove) {
  TfrmVIEW* view = NewView();
  TVEKImage* pic = Picture(view, "Pic", TRectF(100, 100, 200, 200), 32, 32);
  Select(view, {pic});
  view->Selector->StartEdit(0, 0, TVEKSelection::TEditMode::Default);
  auto* editor = dynamic_cast<TOpenEditor*>(view->Selector->Editor());
  ASSERT_NE(editor, nullptr);
  auto* pop = W().findChild<QMenu*>(QStringLiteral("popViewImage"));
  W().DoViewAction(view->Selector, TSelectionAction::PictureContextMenu, TPoint(20, 20));
  QApplication::processEvents();
  ASSERT_TRUE(pop->isVisible());
  // The menu asks once for each of its four moves while it opens, from the front to the back. The
  // stub grants the positive ones, which are the first two items.
  EXPECT_EQ(editor->Asked, (std::vector<int>{2, 1, -1, -2}));
  QStringList on, off;
  for (QAction* item : pop->actions())
    if (item->objectName().startsWith(QStringLiteral("popViewImageMove")))
      (item->isEnabled() ? on : off) << item->text();
  EXPECT_EQ(on, (QStringList{"Bring to Front", "Bring Forward"}));
  EXPECT_EQ(off, (QStringList{"Send Backwards", "Send to Back"}));
  // The item carries the same value that the editor was asked about: 1 for one step forward.
  W().findChild<QAction*>(QStringLiteral("popViewImageMoveForwards"))->trigger();
  EXPECT_EQ(editor->Moves, (std::vector<int>{1}));
  pop->close();
  view->Selector->EndEdit(false);
}

// ---- Keys through the window ----

TEST_F(StatesTest, EscapeWhileMovingClearsTheSelection) {
  TfrmVIEW* view = NewView();
  auto* box = Add(view, "Box", TRectF(10, 10, 60, 60));
  Select(view, {box});
  FocusCanvas(view);
  Driver.Key(Qt::Key_Escape);
  EXPECT_EQ(view->Selector->Objects().size(), 1);  // not moving: kept
  // The flag stands in for a drag in progress. It is set by hand, so it is also taken back by hand
  // at the end.
  view->Selector->SetMovingSelection(true);
  Driver.Key(Qt::Key_Escape);
  EXPECT_TRUE(view->Selector->Objects().isEmpty());
  view->Selector->SetMovingSelection(false);
}

TEST_F(StatesTest, KeysTypedIntoAnEditBoxNeverReachTheDrawing) {
  TfrmVIEW* view = NewView();
  auto* box = Add(view, "Box", TRectF(10, 10, 60, 60));
  Select(view, {box});
  FocusCanvas(view);
  // The edit box sits inside the window, so its keys can pass through the window's own key
  // handling on their way.
  auto* edit = new QLineEdit(Child<QWidget>("pnlTools"));
  edit->show();
  TWidgetDriver::Focus(edit);
  ASSERT_EQ(QApplication::focusWidget(), edit);
  int deletes = 0;
  QObject::connect(A("actSelectDelete"), &QAction::triggered, [&] { ++deletes; });
  // With a move in progress, an Escape that got through to the drawing would clear the selection.
  // The other keys would leave traces too: Delete would run its command, F2 would open an editor
  // and the arrow would shift the box from 10 to 11.
  view->Selector->SetMovingSelection(true);
  for (int key : {Qt::Key_Escape, Qt::Key_Delete, Qt::Key_F2, Qt::Key_Right}) Driver.Key(key);
  EXPECT_EQ(view->Selector->Objects().size(), 1);
  EXPECT_EQ(deletes, 0);
  EXPECT_FALSE(view->Selector->IsEditing());
  EXPECT_NEAR(box->Position().X, 10, 0.01);
  view->Selector->SetMovingSelection(false);
  delete edit;
}

TEST_F(StatesTest, EscapeInATextEditorClosesItAndDropsTheChanges_F2OpensIt) {
  TfrmVIEW* view = NewView();
  auto* text = Add<TVEKText>(view, "T", TRectF(50, 50, 350, 150));
  text->SetIsHTML(false);
  text->SetPlainText(QStringLiteral("old"));
  text->SetHTML(text->HTML());
  Select(view, {text});
  FocusCanvas(view);
  // F2 opens the editor that fits the selected object; for a text that is not HTML this is the
  // plain text editor.
  Driver.Key(Qt::Key_F2);
  ASSERT_TRUE(view->Selector->IsEditing());
  ASSERT_NE(dynamic_cast<TVEKPlainTextEditor*>(view->Selector->Editor()), nullptr);
  Driver.Type(QStringLiteral("new"));
  // Delete reaches the editor, not the selection.
  Driver.Key(Qt::Key_Delete);
  EXPECT_TRUE(view->Selector->IsEditing());
  EXPECT_EQ(view->Selector->Objects().size(), 1);
  // The first Escape ends the edit and leaves the text selected. What was typed is dropped, so the
  // text reads as before.
  Driver.Key(Qt::Key_Escape);
  EXPECT_FALSE(view->Selector->IsEditing());
  EXPECT_EQ(text->GetPlainText(0), QStringLiteral("old"));
  EXPECT_EQ(view->Selector->Objects().size(), 1);
  TComponent::FlushReleased();
}

TEST_F(StatesTest, InsertAndDeleteKeysRunTheirCommandsOnlyWhenEnabled) {
  TfrmVIEW* view = NewView();
  auto* box = Add(view, "Box", TRectF(10, 10, 60, 60));
  Select(view, {box});
  FocusCanvas(view);
  struct TCase {
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* action;
  };
  // Each row is a key with exactly these modifiers and the command it has to run.
  const TCase cases[] = {{Qt::Key_Insert, Qt::ControlModifier, "actCopy"},
                         {Qt::Key_Insert, Qt::ShiftModifier, "actPaste"},
                         {Qt::Key_Delete, Qt::NoModifier, "actSelectDelete"},
                         {Qt::Key_Delete, Qt::ShiftModifier, "actCut"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.action);
    int runs = 0;
    auto conn = QObject::connect(A(c.action), &QAction::triggered, [&] { ++runs; });
    // The state is forced before each press, so a row does not depend on what the commands of
    // earlier rows did to the selection or the clipboard.
    A(c.action)->setEnabled(true);
    Driver.Key(c.key, c.modifiers);
    EXPECT_EQ(runs, 1);
    A(c.action)->setEnabled(false);
    // The count has to stay at 1: a key for a command that is off does nothing, just like its menu
    // item.
    Driver.Key(c.key, c.modifiers);
    EXPECT_EQ(runs, 1);
    // Other modifiers are other keys.
    A(c.action)->setEnabled(true);
    Driver.Key(c.key, c.modifiers | Qt::AltModifier);
    EXPECT_EQ(runs, 1);
    QObject::disconnect(conn);
  }
}

TEST_F(StatesTest, ArrowKeysReachTheSelection_ControlKeysDoNot) {
  TfrmVIEW* view = NewView();
  auto* box = Add(view, "Box", TRectF(10, 10, 60, 60));
  Select(view, {box});
  FocusCanvas(view);
  // One press moves the selection by one unit, from 10 to 11. Return is no arrow and leaves it
  // there.
  Driver.Key(Qt::Key_Right);
  EXPECT_NEAR(box->Position().X, 11, 0.01);
  Driver.Key(Qt::Key_Return);
  EXPECT_NEAR(box->Position().X, 11, 0.01);
}

TEST_F(StatesTest, F1WithoutATabAsksForHelp) {
  const QString folder = Home.Root() + QStringLiteral("/help");
  QDir().mkpath(folder);
  // Two empty files are enough: the start of the help program is recorded and not carried out, so
  // their content does not matter.
  for (const char* name : {"Tolvex", "Zorbix.vrek"}) {
    QFile f(folder + QLatin1Char('/') + QString::fromLatin1(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  SetProgramFolder(folder);
  TLaunchRecorder launches;
  ASSERT_EQ(W().CurrentView(), nullptr);
  // Sent to the window itself, as no view is there to have the focus.
  Driver.Key(Qt::Key_F1, Qt::NoModifier, QString(), Window.get());
  ASSERT_EQ(launches.Launches.size(), 1u);
  EXPECT_TRUE(launches.Launches[0].Target.endsWith(QStringLiteral("Tolvex")));
  // The help file, then the look the editor wears.
  ASSERT_EQ(launches.Launches[0].Arguments.size(), 2);
  EXPECT_TRUE(launches.Launches[0].Arguments[0].startsWith(QStringLiteral("quillet://")));
  EXPECT_TRUE(launches.Launches[0].Arguments[1].startsWith(QStringLiteral("quillet://?look=")));
  // And the same when the key arrives without its shortcut.
  Word key = 112;
  QChar keyChar;
  // Here 112 stands for F1. The key is passed by reference, and the handler sets it to 0 to say
  // that it was used up.
  W().ProcessGlobalKey(nullptr, key, keyChar, TShiftState());
  EXPECT_EQ(key, 0);
  EXPECT_EQ(launches.Launches.size(), 2u);
  // These are free functions whose effect would outlive the window, so the help is closed and the
  // program folder is put back before the test ends.
  HelpCommand(QStringLiteral("CLOSE"));
  SetProgramFolder(QString());
}

}  // namespace

namespace {

// What the window shows with a selection, its context menu and a preview's curtain; saved as pictures
// when ZB_SCREENSHOT_DIR names a folder (run on a virtual X display to see them as the server does).
TEST_F(StatesTest, WhatTheWindowShows) {
  const QString shots = QString::fromLocal8Bit(qgetenv("ZB_SCREENSHOT_DIR"));
  if (!shots.isEmpty()) QDir().mkpath(shots);
  // Runs the waiting events first, so that the picture shows the finished layout. The rendering is
  // checked even when no folder is named; just the saving is left out then.
  auto save = [&](QWidget* w, const char* name) {
    QApplication::processEvents();
    const QImage image = TWidgetDriver::Render(w);
    EXPECT_FALSE(image.isNull()) << name;
    if (!shots.isEmpty()) image.save(shots + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".png"));
    return image;
  };
  TfrmVIEW* view = NewView();
  auto* box = Add(view, "Box", TRectF(120, 80, 320, 200));
  box->SetRotationAngle(15);
  Select(view, {box});
  EXPECT_TRUE(Child<QLabel>("lbStatus")->isVisible());
  EXPECT_FALSE(Child<TfrmFormatObject>("frmFormatObject")->isHidden());
  save(Window.get(), "states_selection");

  auto* popView = W().findChild<QMenu*>(QStringLiteral("popView"));
  W().DoViewAction(view, 1, TPoint(200, 150));
  QApplication::processEvents();
  ASSERT_TRUE(popView->isVisible());
  save(popView, "states_popview");
  popView->close();

  W().DoViewAction(view->Selector, TSelectionAction::PreviewScheduled, TPoint(0, 0));
  ASSERT_NE(W().Animation().AnimationCurtain(), nullptr);
  auto* bar = W().Animation().AnimationCurtain()->findChild<QProgressBar*>();
  // The bar is set directly, since no preview is playing that could move it.
  bar->setValue(60);
  save(Window.get(), "states_curtain");
  // The preview is stopped before the window is taken down.
  W().Animation().StopAnimating();
}

}  // namespace

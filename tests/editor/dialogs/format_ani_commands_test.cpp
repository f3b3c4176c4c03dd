// The animations panel's commands driven through its menus, keys and buttons: deleting, renaming the
// element through the position command, playing a group on the stepped clock, the browser preview with the
// launcher recorded, and moving a group to another trigger.

#include "format_ani_fixture.h"

#include "editor/editing/undo_file.h"
#include "engine/model/frame.h"
#include "editor/shell/launcher.h"
#include "platform/animation.h"

#include <QCoreApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QXmlStreamReader>

namespace zbtest {
namespace {

using K = TAnimationKind;
using S = TAnimationScope;

// Drives the panel's commands with mouse, key and menu events, then reads the outcome back from
// the animation stacks, the panel's lines, the undo stack and the recorded launches. A test puts
// items on elements with TAniFixture::Ani and calls Show, which has the panel build its lines;
// rows are then looked up by item, because the panel sorts the lines itself. MenuOnRow selects a
// line, opens the list's menu through ContextMenuOn and clicks an entry, while ChooseTrigger does
// the like for the trigger button. UndoDepth replays the document and makes the items anew, so
// item pointers are read before it is called.
int RowOf(TAniFixture& f, const TVEKAnimationItem* item) {
  for (int r = 0; r < f.Panel->Lines().size(); ++r)
    if (f.Panel->Lines()[r].Item == item) return r;
  return -1;
}

// The right button's context-menu event on a line, as the window system sends it after the click.
void ContextMenuOn(TAniFixture& f, int row) {
  f.Driver.Click(f.List()->viewport(), f.RowPoint(row), Qt::RightButton);
  QWidget* viewport = f.List()->viewport();
  // The viewport point and the screen point both come from the same RowPoint as the click, so the
  // event names the line that was just clicked.
  QContextMenuEvent event(QContextMenuEvent::Mouse, f.RowPoint(row), viewport->mapToGlobal(f.RowPoint(row)));
  // sendEvent delivers at once, so the panel's handler has run when this returns and the caller
  // can test the menu straight away.
  QCoreApplication::sendEvent(viewport, &event);
}

// The list's menu opened on a line with the right button, and one of its entries clicked.
void MenuOnRow(TAniFixture& f, int row, QAction* action) {
  // A plain left click first makes this the selected line, which is what the menu's commands work
  // on.
  f.ClickRow(row);
  ContextMenuOn(f, row);
  QMenu* menu = f.Panel->popAnimations;
  // A failed ASSERT leaves only this helper; the calling test carries on with its own checks.
  ASSERT_TRUE(menu->isVisible());
  // A click on a disabled entry would do nothing, so this is checked first and the message names
  // the entry.
  ASSERT_TRUE(action->isEnabled()) << action->text().toStdString();
  f.Driver.Click(menu, menu->actionGeometry(action).center());
}

// The trigger button's menu, and an entry of one of its submenus (nullptr: "Mouse is over SVG Image").
void ChooseTrigger(TAniFixture& f, QMenu* submenu, const QString& name) {
  f.Driver.Click(f.Panel->btnAniTrigger);
  QMenu* menu = f.Panel->popTrigger;
  ASSERT_TRUE(menu->isVisible());
  // The image entry sits on the top menu itself, so one click finishes the choice and name is not
  // used.
  if (!submenu) {
    f.Driver.Click(menu, menu->actionGeometry(f.Panel->mnuTriggerImage).center());
    return;
  }
  // The submenu opens from the keyboard at once (the pointer opens it after a delay).
  menu->setActiveAction(submenu->menuAction());
  f.Driver.Key(Qt::Key_Right, {}, QString(), menu);
  ASSERT_TRUE(submenu->isVisible());
  QAction* entry = nullptr;
  // Names are compared with case and without surrounding blanks; as the loop does not stop at a
  // match, the last of several equal entries is taken.
  for (QAction* a : submenu->actions())
    if (a->text().trimmed() == name) entry = a;
  ASSERT_NE(entry, nullptr) << name.toStdString();
  f.Driver.Click(submenu, submenu->actionGeometry(entry).center());
}

// Removing the Show item of a hidden element also turns its display on, and both changes make up
// one undo step.
TEST(AniCommands, DeletingAShowOfAHiddenElementShowsIt_TheDeleteKeyWorksToo) {
  TAniFixture f;
  TVEKShape* a = f.Box(QStringLiteral("A"));
  TVEKAnimationItem* show = TAniFixture::Ani(a, K::Show, S::Hover, QStringLiteral("*"));
  TAniFixture::Ani(a, K::MoveBy, S::Hover, QStringLiteral("*"));
  a->SetDisplay(false);
  f.Show();
  f.ClickRow(RowOf(f, show));
  f.Driver.Key(Qt::Key_Delete, {}, QString(), f.List());
  EXPECT_TRUE(a->Display());
  ASSERT_EQ(a->AnimationStack().size(), 1);
  EXPECT_EQ(a->AnimationStack().first()->Kind, K::MoveBy);
  EXPECT_EQ(f.UndoDepth(), 1);
  f.Stack().Undo();
  // The undo went past the panel, so the panel is shown again to take up the restored items.
  f.Show();
  EXPECT_FALSE(a->Display());
  EXPECT_EQ(a->AnimationStack().size(), 2);
}

TEST(AniCommands, DeletingTheLastLineSelectsTheNewLastLine_AGroupLineTakesItsAnimations) {
  TAniFixture f;
  TVEKShape* a = f.Box(QStringLiteral("A"));
  TVEKShape* b = f.Box(QStringLiteral("B"));
  TAniFixture::Ani(a, K::MoveBy, S::Hover, QStringLiteral("*"));
  TAniFixture::Ani(a, K::RotateBy, S::Hover, QStringLiteral("*"));
  TAniFixture::Ani(b, K::MoveBy, S::Click, QString());
  TVEKAnimationItem* last = TAniFixture::Ani(b, K::Opacity, S::Click, QString());
  f.Show();
  // Two group lines and four item lines.
  ASSERT_EQ(f.List()->count(), 6);
  MenuOnRow(f, RowOf(f, last), f.Panel->mnuDelete);
  ASSERT_EQ(f.List()->count(), 5);
  // Row 5 is gone, so the selection falls back to row 4, now the last one.
  EXPECT_EQ(f.SelectedRows(), QList<int>{4});
  EXPECT_EQ(f.List()->currentRow(), 4);
  // The first group line: the group goes with it.
  MenuOnRow(f, 0, f.Panel->mnuDelete);
  EXPECT_TRUE(a->AnimationStack().isEmpty());
  EXPECT_EQ(b->AnimationStack().size(), 1);
  // Three of the five lines went, the group line and A's two items; B's group line and its MoveBy
  // are left.
  EXPECT_EQ(f.List()->count(), 2);
  EXPECT_EQ(f.SelectedRows(), QList<int>{0});
}

// The target trigger already has a MoveBy for A, so the whole Button1 group is refused, although
// its RotateBy alone would not clash. Hovering Button1 has no items yet and is accepted.
TEST(AniCommands, AClashingTriggerIsRefused_AnAllowedOneMovesTheGroupInOneStep) {
  TAniFixture f;
  TScriptedResponder responder;
  TVEKShape* a = f.Box(QStringLiteral("A"));
  f.Box(QStringLiteral("Button1"));
  TAniFixture::Ani(a, K::MoveBy, S::Hover, QStringLiteral("*"));
  TAniFixture::Ani(a, K::MoveBy, S::Click, QStringLiteral("Button1"));
  TVEKAnimationItem* rotate = TAniFixture::Ani(a, K::RotateBy, S::Click, QStringLiteral("Button1"));
  f.Show();
  ASSERT_EQ(f.GroupCount(), 2);
  // MoveBy sorts before RotateBy, so the rows are 0 hover group, 1 move, 2 click group, 3 move, 4
  // rotate, and 4 - 2 gives the group line.
  const int clickGroup = RowOf(f, rotate) - 2;
  f.ClickRow(clickGroup);
  ChooseTrigger(f, nullptr, QString());
  ASSERT_EQ(responder.Messages.size(), 1u);
  EXPECT_EQ(responder.Messages[0].Text,
            QStringLiteral("There are one or more animations with the same trigger and the same target element. It is "
                           "not possible to change the trigger."));
  EXPECT_EQ(responder.Messages[0].Type, TMsgDlgType::Error);
  EXPECT_EQ(f.GroupCount(), 2);
  EXPECT_EQ(rotate->Scope, S::Click);
  // The refusal must leave no undo step behind.
  EXPECT_FALSE(f.Stack().CanUndo());

  // The group is not clicked again: the refused attempt has to leave it selected. The message
  // count then stays at 1.
  ChooseTrigger(f, f.Panel->mnuTriggerHover, QStringLiteral("Button1"));
  EXPECT_EQ(responder.Messages.size(), 1u);
  EXPECT_EQ(rotate->Scope, S::Hover);
  EXPECT_EQ(rotate->Trigger, QStringLiteral("Button1"));
  EXPECT_EQ(f.GroupTexts(), (QStringList{QStringLiteral("When mouse is over SVG image"),
                                         QStringLiteral("When mouse is over \"Button1\"")}));
  // The moved animations stay selected.
  QList<const TVEKAnimationItem*> selected;
  for (int r : f.SelectedRows()) selected.append(f.Panel->Lines()[r].Item);
  EXPECT_EQ(selected.size(), 2);
  EXPECT_TRUE(selected.contains(rotate));
  EXPECT_EQ(f.UndoDepth(), 1);
}

TEST(AniCommands, RenameGoesThroughThePositionCommand_AndRenamesTheTriggers) {
  TAniFixture f;
  TVEKShape* a = f.Box(QStringLiteral("A"));
  TVEKShape* btn = f.Box(QStringLiteral("Button1"));
  TAniFixture::Ani(a, K::MoveBy, S::Click, QStringLiteral("Button1"));
  TAniFixture::Ani(a, K::Show, S::Hover, QStringLiteral("Gone"));
  f.Show();
  int calls = 0;
  // Stands in for the main window's position command in its name-only mode.
  f.Panel->OnPositionSize = [&](QObject* sender) {
    ++calls;
    EXPECT_EQ(sender, f.Panel);
    // The menu was opened on a group line of A's animation, yet the trigger's element must be the
    // one selected when the command runs, since the command renames the selection.
    ASSERT_EQ(f.Selection().Objects(), QList<TVEKObject*>{btn});
    btn->SetOldName(btn->Name());
    f.Canvas().RenameObject(btn, QStringLiteral("Start"), true);
  };
  // Stays -1 if no group line matches, which the ASSERT_GE below catches before the value is used
  // as a row.
  int group = -1;
  for (int r = 0; r < f.List()->count(); ++r)
    if (f.Panel->Lines()[r].Group && f.Panel->Lines()[r].Text.contains(QLatin1String("Button1"))) group = r;
  ASSERT_GE(group, 0);
  MenuOnRow(f, group, f.Panel->mnuRename);
  // The caption still has the name from when the menu was opened, though the element is called
  // Start by now.
  EXPECT_EQ(f.Panel->mnuRename->text(), QStringLiteral("Rename \"Button1\""));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(btn->Name(), QStringLiteral("Start"));
  EXPECT_TRUE(f.GroupTexts().contains(QStringLiteral("When user clicks on \"Start\"")));
  // A trigger that names no element: nothing to rename.
  for (int r = 0; r < f.List()->count(); ++r)
    if (f.Panel->Lines()[r].Group && f.Panel->Lines()[r].Text.contains(QLatin1String("(Element not found!)"))) group = r;
  // MenuOnRow cannot be used here, because it insists on an enabled entry.
  f.ClickRow(group);
  ContextMenuOn(f, group);
  EXPECT_FALSE(f.Panel->mnuRename->isEnabled());
  EXPECT_EQ(f.Panel->mnuRename->text(), QStringLiteral("Rename"));
  // No entry was clicked, so the menu is still open and is closed by hand.
  f.Panel->popAnimations->hide();
}

TEST(AniCommands, PlaySetsTheOrderRunsThePreviewAndWritesNoStep) {
  // On the stepped clock time moves only through Advance. It is switched on before the fixture
  // exists and off after the inner block has destroyed it.
  TAnimationTicker::Instance().SetStepped(true);
  {
    TAniFixture f;
    TVEKShape* a = f.Box(QStringLiteral("A"));
    TVEKAnimationItem* m = TAniFixture::Ani(a, K::MoveBy, S::Hover, QStringLiteral("*"), 0.3f, 0, 10, 10);
    TVEKAnimationItem* r = TAniFixture::Ani(a, K::RotateBy, S::Hover, QStringLiteral("*"), 0.3f, 0, 45);
    TVEKAnimationItem* c = TAniFixture::Ani(a, K::MoveBy, S::Click, QString(), 0.3f);
    f.Show();
    auto* play = f.Panel->findChild<QToolButton*>(QStringLiteral("btnPlay0"));
    ASSERT_NE(play, nullptr);
    f.List()->scrollToItem(f.List()->item(0));
    f.Driver.Click(play);
    QCoreApplication::processEvents();
    // The index is the item's row: the group line is 0, the move 1, the rotation 2. The click item
    // in the other group stays untouched.
    EXPECT_EQ(m->Index, 1);
    EXPECT_EQ(r->Index, 2);
    EXPECT_TRUE(m->StartWithPrev && r->StartWithPrev);
    EXPECT_FALSE(c->StartWithPrev);
    EXPECT_EQ(f.SelectedRows(), (QList<int>{1, 2}));
    EXPECT_TRUE(f.Selection().IsAnimating());
    // At most 200 steps of 0.02, or 4 seconds, for animations of 0.3 seconds; a preview that never
    // ends fails the next check instead of hanging the test.
    for (int n = 0; n < 200 && f.Selection().IsAnimating(); ++n) TAnimationTicker::Instance().Advance(0.02f);
    EXPECT_FALSE(f.Selection().IsAnimating());
    // Playing writes Index and StartWithPrev into the items but must not count as an edit.
    EXPECT_FALSE(f.Stack().CanUndo());
    // The menu plays the group of the selected animation line.
    MenuOnRow(f, RowOf(f, c), f.Panel->mnuPlay);
    EXPECT_EQ(c->Index, RowOf(f, c));
    EXPECT_TRUE(c->StartWithPrev);
    // The clock was not advanced after the second play, so that preview is still running.
    f.Selection().StopAnimations();
  }
  TAnimationTicker::Instance().SetStepped(false);
}

TEST(AniCommands, TheBrowserPreviewWritesAPrivateSvg_RecordedOnce) {
  TAniFixture f;
  TLaunchRecorder launches;
  // The preview shows the first frame.
  auto* frame = f.Make<TVEKFrame>(QStringLiteral("Frame1"), TRectF(0, 0, 400, 300));
  frame->SetIsFrame(true);
  if (f.Canvas().Frames().isEmpty()) f.Canvas().AddFrame(frame);
  TVEKShape* a = f.Make<TVEKShape>(QStringLiteral("A"), TRectF(20, 20, 120, 80), frame);
  a->SetShape(new TRectangle());
  TAniFixture::Ani(a, K::MoveBy, S::Hover, QStringLiteral("*"));
  f.Show();
  MenuOnRow(f, 1, f.Panel->mnuPreview);
  MenuOnRow(f, 1, f.Panel->mnuPreview);
  // Two previews of one view share one path, so the file is listed once while the launcher is
  // called twice.
  ASSERT_EQ(f.View->TemporaryFiles().Count(), 1);
  const QString path = f.View->TemporaryFiles()[0];
  EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("zorbix-animation-preview-(temp-file-will-be-deleted).svg"));
  EXPECT_TRUE(path.startsWith(PrivateTempFolder() + QLatin1Char('/')));
  EXPECT_EQ(QFileInfo(QFileInfo(path).absolutePath()).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&file);
  bool root = false;
  // Reads to the end even after the root is found, so that malformed XML anywhere in the file
  // shows up.
  while (!xml.atEnd())
    if (xml.readNext() == QXmlStreamReader::StartElement && !root) {
      root = true;
      EXPECT_EQ(xml.name(), QLatin1String("svg"));
    }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_TRUE(root);
  ASSERT_EQ(launches.Launches.size(), 2u);
  const auto& l = launches.Launches.back();
  // The path may be the launch target itself or an argument to a program.
  EXPECT_TRUE(l.Target == path || l.Arguments.contains(path));
  // Another view has a file of its own.
  EXPECT_NE(TfrmFormatAni::PreviewPathFor(f.View.get()), QString());
  std::unique_ptr<TfrmVIEW> other(TfrmVIEW::CreateSize(nullptr, 100, 100, 96, QString()));
  EXPECT_NE(TfrmFormatAni::PreviewPathFor(other.get()), path);
  // Taken now, because the view's end must remove the folder along with the file.
  const QString folder = QFileInfo(path).absolutePath();
  f.View.reset();
  EXPECT_FALSE(QFileInfo::exists(folder));
  // Detaches the panel from the view that was just destroyed before the fixture is torn down.
  f.Panel->Init(nullptr);
}

TEST(AniCommands, AFailingExportRecordsAndOpensNothing) {
  TAniFixture f;
  TLaunchRecorder launches;
  TVEKShape* a = f.Box(QStringLiteral("A"));
  TAniFixture::Ani(a, K::MoveBy, S::Hover, QStringLiteral("*"));
  f.Show();
  // A folder where the file should go: the file cannot be written.
  const QString path = TfrmFormatAni::PreviewPathFor(f.View.get());
  // mkdir makes a single level, so its success also shows that the parent folder is there already.
  ASSERT_TRUE(QDir().mkdir(path));
  MenuOnRow(f, 1, f.Panel->mnuPreview);
  EXPECT_EQ(f.View->TemporaryFiles().Count(), 0);
  EXPECT_TRUE(launches.Launches.empty());
  QDir().rmdir(path);
}

}  // namespace
}  // namespace zbtest

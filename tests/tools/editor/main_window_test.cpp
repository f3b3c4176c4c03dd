/*
 * Tests the editor's main window in-process: its commands, menus, start-up, closing, notification
 * icon, capture hotkey and hand-over between two starts. The fixture builds the window through
 * Make with a fake notification area and a recording hotkey hook, so a test acts on the window and
 * then reads the shared tray state, the Hotkeys list or Userdata. Settings and start parameters
 * have to be in place before Make, because the window takes them up as it starts. Two cases step
 * outside this pattern: one runs the real program twice as separate processes, and one needs a
 * live X11 display to check keyboard focus.
 */
#include "tools/editor/main_window.h"
#include "tools/editor/capture.h"
#include "tools/editor/window_test_support.h"

#include "editor/dialogs/color_selection.h"
#include "editor/dialogs/find_window.h"
#include "editor/dialogs/insert_gallery.h"
#include "editor/dialogs/format_ani.h"
#include "editor/dialogs/format_frame.h"
#include "editor/shell/dialog_seams.h"
#include "editor/shell/shell_routines.h"
#include "editor/shell/shell_test_support.h"
#include "editor/shell/tray_icon.h"
#include "editor/shell/userdata.h"
#include "engine/model/canvas.h"
#include "engine/model/text_shape.h"
#include "platform/animation.h"
#include "platform/clipboard.h"
#include "platform/error_sink.h"
#include "platform/exception.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <QTabWidget>
#include <QWidget>

#include <functional>
#include <memory>

// Qt exports this function without declaring it in a public header, so it is declared here by
// hand. The signature has to match Qt's own or the program won't link.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text, bool autorep, ushort count);

namespace {

// What the fake notification area was told, kept apart from the fake itself. The window side owns
// the backend through a unique_ptr, so a test holds on to this record instead and can still read
// it after the window is gone.
struct TTrayState {
  bool available = true;
  bool shown = false;
  QString tip;
  QString title, text;
  TBalloonIconType balloon = TBalloonIconType::None;
  int messages = 0;
};

// Stands in for the desktop's notification area: it draws nothing and writes what it is asked to
// show into the shared TTrayState. Availability is read from the state at each call, so a test can
// switch the area off before it makes the window.
class TFakeTray : public ITrayBackend {
 public:
  explicit TFakeTray(std::shared_ptr<TTrayState> s) : S(std::move(s)) {}
  bool IsAvailable() const override { return S->available; }
  void Show(const QIcon&, const QString& tip) override {
    S->shown = true;
    S->tip = tip;
  }
  void Hide() override { S->shown = false; }
  void SetTip(const QString& tip) override { S->tip = tip; }
  void SetIcon(const QIcon&) override {}
  void ShowMessage(const QString& title, const QString& text, TBalloonIconType icon) override {
    S->title = title;
    S->text = text;
    S->balloon = icon;
    // Counts calls, so a test can tell that a second balloon did not appear even when its text
    // would be the same.
    ++S->messages;
  }
  bool SetHostMenu(QMenu*) override { return false; }
  void Popup(QMenu*, QPoint) override {}
  QPoint CursorPos() const override { return {}; }
  QRect Geometry() const override { return {}; }
  std::shared_ptr<TTrayState> S;
};

// Adds the fake tray, the hotkey recorder and typed shortcuts to the shared window fixture.
class MainWindowTest : public TMainWindowTestBase {
 protected:
  // Each backend made here shares the one Tray record, so what it holds carries over when a test
  // builds several windows in a row.
  std::unique_ptr<ITrayBackend> MakeTray() override { return std::make_unique<TFakeTray>(Tray); }

  // Builds the window as if the program had been started with these parameters. The hotkey hook
  // notes the shortcut and reports success, so nothing is registered with the desktop. The
  // reference is good until Window is reset.
  TfrmMAIN& Make(QStringList params = {}) {
    TMainWindowOptions options = Options();
    options.Params = std::move(params);
    options.RegisterHotkey = [this](uint16_t shortcut) {
      Hotkeys.push_back(shortcut);
      return true;
    };
    return TMainWindowTestBase::Make(options);
  }

  // Call it before Make. A failed write fails the test, but the ASSERT leaves just this helper, so
  // the test body still runs on.
  void WriteSettings(const QByteArray& text) { ASSERT_TRUE(WriteBytes(Home.DefaultConfigFile(), text)); }

  // A typed key as Qt delivers it: shortcuts first. True when a shortcut took it.
  bool TypeShortcut(int key, Qt::KeyboardModifiers modifiers) {
    // No widget has the focus while no window of the program is active; the main window then
    // receives the key.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : Window.get();
    // The time stamp grows by one with each key, starting at 1001, so no two keys carry the same
    // time.
    return qt_sendShortcutOverrideEvent(target, ++FTime, key, modifiers, QString(), false, 1);
  }

  std::shared_ptr<TTrayState> Tray = std::make_shared<TTrayState>();
  std::vector<uint16_t> Hotkeys;
  // The close test reads from here which message boxes came up.
  TScriptedResponder Responder;

 private:
  ulong FTime = 1000;
};

// Joins the shortcuts in the action's own order, so redo gives "Ctrl+Shift+Z|Ctrl+Y" and swapping
// the two would fail the table. An action without shortcuts gives an empty string. PortableText
// keeps the key names the same on each platform and in each language.
QString Shortcuts(const QAction* action) {
  QStringList keys;
  for (const QKeySequence& k : action->shortcuts()) keys << k.toString(QKeySequence::PortableText);
  return keys.join(QLatin1Char('|'));
}

// Checks the command table in both directions: the count catches a command that has no row here,
// and the lookup by name catches a row that has no command. Adding, renaming or rebinding a
// command therefore means changing this table too.
TEST_F(MainWindowTest, CommandTableNamesCaptionsShortcutsAndTags) {
  struct TRow {
    const char* name;
    const char* caption;
    const char* keys;
    int tag;  // INT_MIN: no tag
  };
  // 0 and -1 are real tags, as for actImageModFile and actUndo, so "no tag" needs a value outside
  // those in use.
  constexpr int kNone = INT_MIN;
  const TRow rows[] = {
      {"actNew", "&New", "Ctrl+N", kNone},
      {"actOpen", "&Open...", "Ctrl+O", kNone},
      {"actSave", "&Save", "Ctrl+S", kNone},
      {"actSaveAs", "Save &As...", "Ctrl+Alt+S", kNone},
      {"actSaveAll", "Save A&ll", "", kNone},
      {"actClose", "Close", "Ctrl+W", kNone},
      {"actCloseNoSave", "actCloseNoSave", "Ctrl+Shift+W", kNone},
      {"actFileExit", "Quit Zorbix", "Ctrl+Shift+X", kNone},
      {"actUndo", "&Undo", "Ctrl+Z", -1},
      {"actRedo", "&Redo", "Ctrl+Shift+Z|Ctrl+Y", 1},
      {"actCut", "Cu&t", "Ctrl+X", kNone},
      {"actCopy", "&Copy", "Ctrl+C", kNone},
      {"actCopyImage", "Co&py as Image", "Ctrl+Shift+C", kNone},
      {"actPaste", "&Paste", "Ctrl+V", kNone},
      {"actPasteNew", "Paste as &New Image", "Ctrl+Shift+V", kNone},
      {"actSelectDelete", "&Delete", "", kNone},
      {"actSelectAll", "Select &All", "Ctrl+A", kNone},
      {"actFind", "Find Element...", "Ctrl+F", kNone},
      {"actGroupObjects", "Group", "Ctrl+Alt+G", kNone},
      {"actUngroupObjects", "Ungroup", "Ctrl+Alt+U", kNone},
      {"actFlipHorz", "Horizontally", "", 1},
      {"actFlipVert", "Vertically", "", 2},
      {"actMoveObjectFront", "Bring to Front", "Ctrl+Alt+F", 2},
      {"actMoveObjectForwards", "Bring Forward", "", 1},
      {"actMoveObjectBackwards", "Move Backward", "", -1},
      {"actMoveObjectBack", "Move to Back", "Ctrl+Alt+B", -2},
      {"actCenterObjects", "Center Selection on Parent", "", kNone},
      {"actAlignTop", "Align Top Borders", "", 1},
      {"actAlignLeft", "Align Left Borders", "", 2},
      {"actAlignRight", "Align Right Borders", "", 3},
      {"actAlignBottom", "Align Bottom Borders", "", 4},
      {"actAlignCenterHorz", "Align Horizontally Centered", "", 5},
      {"actAlignCenterVert", "Align Vertically Centered", "", 6},
      {"actAlignSeqHorz", "Horizontal Sequence (No Spaces)", "", 7},
      {"actAlignSeqVert", "Vertical Sequence (No Spaces)", "", 8},
      {"actAlignSeqHorzSpace", "Horizontal Sequence (Space Equally)", "", 10},
      {"actAlignSeqVertSpace", "Vertical Sequence (Space Equally)", "", 11},
      {"actPositionSize", "Position, Size and Name...", "", kNone},
      {"actShapesCombine", "Combine Shapes", "", kNone},
      {"actShapesCombineUnion", "Add Shapes", "", 1},
      {"actShapesCombineXOR", "XOR Combine", "", 3},
      {"actImageModFile", "Replace Image from File...", "", 0},
      {"actImageModClipboard", "Replace Image from Clipboard", "", 1},
      {"actImageModSize", "Physically Resize Image...", "", 2},
      {"actAutosize", "Autosize", "Ctrl+R", kNone},
      {"actAnimate", "", "", kNone},
      {"actAddToFavorites", "Add to Favorites", "", kNone},
      {"actSetAsDefault", "Set Format as Default", "", kNone},
      {"actFormatPainter", "", "", kNone},
      {"actFormatTextBold", "", "Ctrl+B", 1},
      {"actFormatTextItalic", "", "Ctrl+I", 2},
      {"actFormatTextUnderline", "", "Ctrl+U", 3},
      {"actZoomIn", "Zoom &In", "Ctrl+=|Ctrl++", 1},
      {"actZoomOut", "Zoom &Out", "Ctrl+-", -1},
      {"actZoom100", "&Actual Size (100%)", "Ctrl+0", 100},
      {"actZoomFit", "Fit in Window", "Ctrl+1", 0},
      {"actHelp", "Zorbix &Help", "F1", kNone},
  };
  TfrmMAIN& w = Make();
  int commands = 0;
  // Counts just the window's direct children marked as commands; other actions, such as those a
  // menu owns, stay out of the total.
  for (QAction* a : w.findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly))
    if (a->property("zbCommand").toBool()) ++commands;
  EXPECT_EQ(commands, int(std::size(rows)));
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.name);
    QAction* a = w.Action(QString::fromLatin1(row.name));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(), QString::fromLatin1(row.caption));
    EXPECT_EQ(Shortcuts(a), QString::fromLatin1(row.keys));
    const QVariant tag = a->property("zbTag");
    // An untagged command must lack the property altogether. Looking at the property itself keeps
    // a tag of 0 from passing as none.
    if (row.tag == kNone) EXPECT_FALSE(tag.isValid());
    else EXPECT_EQ(WidgetTag(a), row.tag);
  }
  EXPECT_EQ(w.Action(QStringLiteral("actAutosize"))->toolTip(), QStringLiteral("Autosize picture"));
  EXPECT_EQ(w.Action(QStringLiteral("actSetAsDefault"))->toolTip(),
            QStringLiteral("Set current object format as default for new objects"));
  EXPECT_EQ(w.Action(QStringLiteral("actFormatPainter"))->toolTip(),
            QStringLiteral("Format Painter\r\n\r\nTo apply the same formatting\r\nin multiple places, "
                           "double-click\r\nFormat Painter"));
  EXPECT_EQ(w.Action(QStringLiteral("actAnimate"))->toolTip(),
            QStringLiteral("Animate\r\n\r\nCreate an animated SVG by applying\r\nmouse-over animations to objects"));
  // The close-without-saving command lives in no menu.
  for (QMenu* m : w.findChildren<QMenu*>())
    EXPECT_FALSE(m->actions().contains(w.Action(QStringLiteral("actCloseNoSave")))) << m->objectName().toStdString();
}

// Sends real key events through Qt's shortcut handling, where the table test above compares just
// the stored bindings. It covers a sample of the keys, among them both redo shortcuts.
TEST_F(MainWindowTest, TypedShortcutsTriggerTheirCommandsAndTheNumericPadDoesNotZoom) {
  TfrmMAIN& w = Make();
  w.show();
  w.activateWindow();
  QApplication::processEvents();
  // Qt matches window shortcuts only for the active window, so without this check each key below
  // would fail for an unrelated reason.
  ASSERT_TRUE(w.isActiveWindow());
  struct TKey {
    const char* action;
    int key;
    Qt::KeyboardModifiers modifiers;
  };
  const TKey keys[] = {
      {"actNew", Qt::Key_N, Qt::ControlModifier},
      {"actSaveAs", Qt::Key_S, Qt::ControlModifier | Qt::AltModifier},
      {"actCloseNoSave", Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier},
      {"actRedo", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier},
      {"actRedo", Qt::Key_Y, Qt::ControlModifier},
      {"actMoveObjectBack", Qt::Key_B, Qt::ControlModifier | Qt::AltModifier},
      {"actZoomIn", Qt::Key_Equal, Qt::ControlModifier},
      {"actZoomOut", Qt::Key_Minus, Qt::ControlModifier},
      {"actZoomFit", Qt::Key_1, Qt::ControlModifier},
      {"actHelp", Qt::Key_F1, Qt::NoModifier},
  };
  for (const TKey& k : keys) {
    SCOPED_TRACE(k.action);
    int fired = 0;
    // Without a document most commands are off; the binding is what counts here.
    w.Action(QString::fromLatin1(k.action))->setEnabled(true);
    auto c = QObject::connect(w.Action(QString::fromLatin1(k.action)), &QAction::triggered, [&] { ++fired; });
    EXPECT_TRUE(TypeShortcut(k.key, k.modifiers));
    EXPECT_EQ(fired, 1);
    // The lambda refers to this round's counter. actRedo comes up twice, and a connection left
    // over from its first round would write to a variable that no longer exists.
    QObject::disconnect(c);
  }
  int zooms = 0;
  QObject::connect(w.Action(QStringLiteral("actZoomIn")), &QAction::triggered, [&] { ++zooms; });
  QObject::connect(w.Action(QStringLiteral("actZoomOut")), &QAction::triggered, [&] { ++zooms; });
  // Ctrl++ is one of the zoom-in shortcuts, so KeypadModifier alone tells this key from a bound
  // one; the same holds for minus. The loop above has already enabled both zoom actions, which
  // rules out a key being refused because its command was off.
  EXPECT_FALSE(TypeShortcut(Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier));
  EXPECT_FALSE(TypeShortcut(Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier));
  EXPECT_EQ(zooms, 0);
}

// Looks at what construction alone sets up: the window is not shown in this test.
TEST_F(MainWindowTest, StartUpSetsTheEditorTextDefaultsMenusAndRecentFiles) {
  // The recent files are plain lines without keys, and their order in the file is their order in
  // the menu.
  WriteSettings("[MRU]\r\na\r\nb\r\nc\r\n");
  TfrmMAIN& w = Make();
  EXPECT_EQ(DefaultDocumentCSS(),
            QStringLiteral("a { color:#0070C0 }\r\nbody { margin:0; padding:0 }\r\n"
                           "p { line-height:1.2em; margin:0; padding:0 }\r\n"
                           "h1,h2,h3 { line-height:1.2em; margin:0 0 0.5em 0; padding:0 }\r\n"
                           "ul { margin-top:0; margin-bottom:0 }\r\nol { margin-top:0; margin-bottom:0 }\r\n"
                           "li { line-height: 1.2em }\r\n"));
  EXPECT_TRUE(TextBaseCSS().isEmpty());
  EXPECT_FALSE(w.IsUpdatingControls());

  auto* recent = w.findChild<QMenu*>(QStringLiteral("mnuFileRecent"));
  ASSERT_NE(recent, nullptr);
  EXPECT_TRUE(recent->isEnabled());
  QStringList files;
  // The menu may hold other entries as well, so the files are picked out by their shared object
  // name.
  for (QAction* a : recent->actions())
    if (a->objectName() == QStringLiteral("mnuFileRecentItem")) files << a->text();
  EXPECT_EQ(files, (QStringList{"a", "b", "c"}));
  EXPECT_EQ(Userdata->MRU.Count(), 3);

  // The view's context menu is the Edit menu again, submenus included.
  auto* edit = w.findChild<QMenu*>(QStringLiteral("mnuEdit"));
  auto* popView = w.findChild<QMenu*>(QStringLiteral("popView"));
  // Has to be an ASSERT: the loop below uses one index for both menus and would run past the end
  // of the shorter one.
  ASSERT_EQ(popView->actions().size(), edit->actions().size());
  for (qsizetype i = 0; i < edit->actions().size(); ++i) {
    QAction* a = edit->actions()[i];
    QAction* b = popView->actions()[i];
    EXPECT_EQ(a->isSeparator(), b->isSeparator());
    EXPECT_EQ(a->text(), b->text());
    if (a->menu()) {
      ASSERT_NE(b->menu(), nullptr);
      // For a submenu just the number of entries is compared, not their texts.
      EXPECT_EQ(a->menu()->actions().size(), b->menu()->actions().size());
    }
  }

  // The icon exists, hidden, with its tip; the counter never goes below 0.
  ASSERT_NE(w.TrayIcon(), nullptr);
  EXPECT_FALSE(Tray->shown);
  EXPECT_EQ(w.TrayIcon()->Hint(), QStringLiteral("Zorbix"));
  // Starts with one release too many. A counter that went to -1 would come back to 0 on the next
  // line and report no update; held at 0, it goes 0, 1, 0 as the checks expect.
  w.SetIsUpdatingControls(false);
  w.SetIsUpdatingControls(true);
  EXPECT_TRUE(w.IsUpdatingControls());
  w.SetIsUpdatingControls(false);
  EXPECT_FALSE(w.IsUpdatingControls());

  // The custom clipboard formats (by their MIME names) and PNG are known to the clipboard; the private
  // format and the file lists go at the end.
  IClipboardService* clipboard = ClipboardService();
  for (const char* f : {"quadrel.vyrelo.object", "text/uri-list", "x-special/gnome-copied-files", "text/html",
                        "image/svg+xml", "image/png"})
    EXPECT_TRUE(clipboard->IsRegistered(QString::fromLatin1(f))) << f;
  // Destroying the window takes its private format and the file lists off the clipboard's list,
  // while text/html stays registered.
  Window.reset();
  EXPECT_FALSE(clipboard->IsRegistered(QStringLiteral("quadrel.vyrelo.object")));
  EXPECT_FALSE(clipboard->IsRegistered(QStringLiteral("text/uri-list")));
  EXPECT_TRUE(clipboard->IsRegistered(QStringLiteral("text/html")));
}

TEST_F(MainWindowTest, TheGalleryIsMadeAtStart_NeverShown_WithTheFavouritesBesideTheSettings) {
  TfrmMAIN& w = Make();
  TFrmPopup* gallery = w.FrmPopup();
  ASSERT_NE(gallery, nullptr);
  // As a child of the window, the gallery is deleted together with it.
  EXPECT_EQ(gallery->parentWidget(), &w);
  EXPECT_FALSE(gallery->isVisible());
  EXPECT_FALSE(gallery->IsPopupOpen());
  const QFileInfo favorites(gallery->FavFile());
  EXPECT_EQ(favorites.fileName(), QStringLiteral("Favorites.zorbx"));
  EXPECT_EQ(favorites.absolutePath(), QFileInfo(Userdata->GetConfigFile()).absolutePath());
  // This test has written no favourites file, and the age then reads -1.
  EXPECT_EQ(gallery->FavFileAge(), -1);
}

// The parameters wait for the first showing and are not opened by the constructor. FirstShowing is
// the switch: true until the window has been shown, false from then on.
TEST_F(MainWindowTest, FirstShowingOpensEachParameterOnce) {
  TfrmMAIN& w = Make({QStringLiteral("/tmp/one.zorbx"), QStringLiteral("/tmp/two.svg")});
  EXPECT_TRUE(w.FirstShowing());
  w.show();
  QApplication::processEvents();
  EXPECT_FALSE(w.FirstShowing());
  EXPECT_EQ(w.Documents().OpenedParams(), (QStringList{"/tmp/one.zorbx", "/tmp/two.svg"}));
  EXPECT_NE(w.findChild<QWidget*>(QStringLiteral("frmFormatObject")), nullptr);
  // A second showing must not open the files again, so the list stays at two.
  w.hide();
  w.show();
  EXPECT_EQ(w.Documents().OpenedParams().size(), 2);
}

// The two languages behave differently without their file: the German entry stays visible but
// disabled, while the French one disappears from the menu.
TEST_F(MainWindowTest, LanguageMarksFollowTheLanguageFilesBesideTheProgram) {
  struct TCase {
    bool de, fr;
  };
  for (const TCase c : {TCase{false, false}, TCase{true, false}, TCase{true, true}}) {
    SCOPED_TRACE(std::to_string(c.de) + std::to_string(c.fr));
    // An earlier round may have left its files behind, so both go first. The suffix is added to
    // the full program path, giving a name such as "program.DE".
    QFile::remove(Home.ProgramPath() + QStringLiteral(".DE"));
    QFile::remove(Home.ProgramPath() + QStringLiteral(".FR"));
    // One letter is no usable language file, yet it turns the entry on, so the menu does not
    // depend on the content here.
    if (c.de) WriteBytes(Home.ProgramPath() + QStringLiteral(".DE"), "x");
    if (c.fr) WriteBytes(Home.ProgramPath() + QStringLiteral(".FR"), "x");
    TfrmMAIN& w = Make();
    auto* de = w.findChild<QAction*>(QStringLiteral("mnuViewUILangDE"));
    auto* fr = w.findChild<QAction*>(QStringLiteral("mnuViewUILangFR"));
    EXPECT_EQ(de->isEnabled(), c.de);
    EXPECT_TRUE(de->isVisible());
    EXPECT_EQ(fr->isEnabled(), c.fr);
    EXPECT_EQ(fr->isVisible(), c.fr);
    // The built-in texts are English whatever files lie beside the program.
    EXPECT_TRUE(w.findChild<QAction*>(QStringLiteral("mnuViewUILangEN"))->isChecked());
    EXPECT_EQ(Userdata->UILanguage, QStringLiteral("EN"));
    Window.reset();
  }
}

// Follows one window from a minimized start to the notification area, back to the screen, into the
// area again and out through the icon's Quit entry. The stored count of 2 leaves room for exactly
// one more balloon.
TEST_F(MainWindowTest, StartedMinimizedGoesToTheNotificationAreaAfterItsTimer) {
  WriteSettings("[UI]\r\nMinimizeWarningCount=2\r\n");
  TfrmMAIN& w = Make({QStringLiteral("/minimized"), QStringLiteral("/tmp/never.zorbx")});
  EXPECT_TRUE(w.StartedMinimized());
  EXPECT_FALSE(w.isVisible());
  // The settings written above don't contain this option; starting with /minimized turns it on.
  // That is why the close further down hides the window instead of ending the program.
  EXPECT_TRUE(Userdata->CloseMinimizeTray);
  EXPECT_FALSE(Tray->shown);
  // Going to the notification area hangs on the animation ticker, which the test moves by hand
  // rather than waiting. Before this line the icon must still be hidden.
  TAnimationTicker::Instance().AdvanceBy(0.06f, 0.01f);
  EXPECT_TRUE(Tray->shown);
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(Tray->messages, 1);
  EXPECT_EQ(Tray->title, QStringLiteral("Zorbix is now minimized"));
  EXPECT_EQ(Tray->text, QStringLiteral("Right-click the Zorbix icon to bring it back to the screen."));
  EXPECT_EQ(Tray->balloon, TBalloonIconType::Info);
  EXPECT_EQ(Userdata->MinimizeWarningCount, 3);
  // The window has not been shown yet, so its file parameter has not been opened.
  EXPECT_TRUE(w.Documents().OpenedParams().isEmpty());

  // A click on the icon brings the window back; closing it again hides it without a second balloon.
  w.TrayIcon()->OnClick();
  EXPECT_TRUE(w.isVisible());
  EXPECT_FALSE(Tray->shown);
  EXPECT_FALSE(w.ForceExit());
  w.close();
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(Tray->shown);
  // The first balloon raised the count from 2 to 3, which uses up the warnings, so the total stays
  // at one.
  EXPECT_EQ(Tray->messages, 1);
  EXPECT_EQ(ProgramEnds, 0);

  // "Quit Zorbix" from the icon's menu ends the program.
  w.findChild<QAction*>(QStringLiteral("popTrayExit"))->trigger();
  EXPECT_EQ(ProgramEnds, 1);
}

// The upper edge of the rule: with 3 stored no balloon appears and the count stays put, while the
// test above shows that 2 still gives one.
TEST_F(MainWindowTest, TheBalloonShowsOnlyWhileTheWarningCountIsBelowThree) {
  WriteSettings("[UI]\r\nMinimizeWarningCount=3\r\nCloseMinimizeTray=1\r\n");
  TfrmMAIN& w = Make();
  w.show();
  w.close();
  EXPECT_TRUE(Tray->shown);
  EXPECT_EQ(Tray->messages, 0);
  EXPECT_EQ(Userdata->MinimizeWarningCount, 3);
}

// The balloon would be in the picture the capture tool takes of the screen.
TEST_F(MainWindowTest, GoingOffTheScreenForACapture_ShowsNoBalloon_TheUsersOwnMinimiseStillDoes) {
  // With a count of 0 a balloon is due, so its absence below comes from the capture path and not
  // from used-up warnings.
  WriteSettings("[UI]\r\nMinimizeWarningCount=0\r\nCloseMinimizeTray=1\r\n");
  TfrmMAIN& w = Make();
  w.LeaveScreenForCapture();
  EXPECT_TRUE(Tray->shown);
  EXPECT_EQ(Tray->messages, 0);
  // Leaving for a capture must not use up one of the user's warnings either.
  EXPECT_EQ(Userdata->MinimizeWarningCount, 0);
  w.RestoreFromTray();
  // The same window closed by the user does show the balloon, so the capture's silence must not
  // outlast the capture.
  w.close();
  EXPECT_TRUE(Tray->shown);
  EXPECT_EQ(Tray->messages, 1);
}

TEST_F(MainWindowTest, WithoutANotificationAreaTheWindowMinimizesInstead) {
  // Set before Make, so the window finds no notification area from its very start.
  Tray->available = false;
  TfrmMAIN& w = Make({QStringLiteral("/minimized")});
  TAnimationTicker::Instance().AdvanceBy(0.06f, 0.01f);
  // Qt counts a minimized window as visible, so both checks hold together; a hidden window would
  // fail the first and be out of reach without an icon.
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(w.isMinimized());
  EXPECT_FALSE(Tray->shown);
  EXPECT_EQ(Tray->messages, 0);
}

TEST_F(MainWindowTest, ASecondStartWhileInTheNotificationAreaRestoresAndOpensItsFiles) {
  TfrmMAIN& w = Make({QStringLiteral("/minimized")});
  TAnimationTicker::Instance().AdvanceBy(0.06f, 0.01f);
  ASSERT_TRUE(Tray->shown);
  // Calls the handler directly with the parameters of a second start, so no other process is
  // needed here.
  w.InstanceStarted(w.OneInstance(), {QStringLiteral("/tmp/a.zorbx"), QStringLiteral("/tmp/b.png")});
  EXPECT_TRUE(w.isVisible());
  EXPECT_FALSE(Tray->shown);
  EXPECT_EQ(w.Documents().OpenedParams(), (QStringList{"/tmp/a.zorbx", "/tmp/b.png"}));
}

TEST_F(MainWindowTest, TheCaptureHotkeyIsRegisteredOnlyWhenStoredAndReleasedAtTheEnd) {
  Make();
  EXPECT_TRUE(Hotkeys.empty());
  Window.reset();
  EXPECT_TRUE(Hotkeys.empty());
  // The settings object goes as well, so that the second window starts from the file written next
  // and not from values already in memory.
  Userdata.reset();

  WriteSettings("[Capture]\r\nShortcutStart=24645\r\n");
  TfrmMAIN& w = Make();
  ASSERT_EQ(Hotkeys, std::vector<uint16_t>{24645});
  EXPECT_EQ(w.CaptureTool().CurrentHotkey(), 24645);
  Window.reset();
  // Release is a second call of the same hook with 0. In the first half nothing was registered, so
  // no 0 was recorded there either.
  EXPECT_EQ(Hotkeys, (std::vector<uint16_t>{24645, 0}));
}

// The first half asks CloseQuery directly and reads the file it wrote; the second half makes
// saving impossible and checks that closing still goes through.
TEST_F(MainWindowTest, CloseQueryStoresTheWindowAndPanelsAndSurvivesAFailedSave) {
  TfrmMAIN& w = Make();
  w.show();
  QApplication::processEvents();
  w.ColorSelection()->SetCustomColors({0xFF112233, 0xFF445566});
  EXPECT_TRUE(w.CloseQuery());
  EXPECT_EQ(Userdata->CustomColors, (std::vector<TAlphaColor>{0xFF112233, 0xFF445566}));
  const QByteArray saved = [&] {
    QFile f(Home.DefaultConfigFile());
    // A file that cannot be opened gives an empty array, which then fails the contains checks
    // below.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  EXPECT_TRUE(saved.contains("frmMAIN="));
  EXPECT_TRUE(saved.contains("ToolsPanelWidth="));

  // A settings file that cannot be replaced: one box naming it, and the close goes on.
  ASSERT_TRUE(QFile::remove(Home.DefaultConfigFile()));
  // A folder under the settings file's name blocks the save. Unlike removed write permission, this
  // also works when the tests run as root.
  ASSERT_TRUE(QDir().mkpath(Home.DefaultConfigFile()));
  w.close();
  // Exactly one box: the user is told once, and ProgramEnds below shows that the failure did not
  // hold up the close.
  ASSERT_EQ(Responder.Messages.size(), 1u);
  EXPECT_TRUE(Responder.Messages[0].Text.contains(Home.DefaultConfigFile()));
  EXPECT_EQ(ProgramEnds, 1);
}

// Runs the other side of the hand-over in a real second process, so this process is the one that
// finds an editor already running.
TEST_F(MainWindowTest, ASecondStartBuildsNothingAndHandsItsParametersOver) {
  QProcess holder;
  // The holder is this same test program, started with a switch that makes it hold the instance.
  holder.setProgram(QCoreApplication::applicationFilePath());
  holder.setArguments({QStringLiteral("--hold-instance")});
  holder.start();
  ASSERT_TRUE(holder.waitForReadyRead(10000));
  // Waiting for this line matters: before it the holder may not hold the instance yet, and Make
  // would then build a full window. Reading the line also removes it, so readAll at the end sees
  // just what was handed over.
  ASSERT_EQ(holder.readLine().trimmed(), QByteArray("ready"));

  TfrmMAIN& w = Make({QStringLiteral("/tmp/handed.zorbx")});
  EXPECT_TRUE(w.Terminating());
  // Not even the form: a second start ends as fast as it can.
  EXPECT_EQ(w.findChild<QWidget*>(), nullptr);
  // The settings are not even loaded, and the next check shows that no configuration folder was
  // made.
  EXPECT_EQ(Userdata, nullptr);
  EXPECT_FALSE(QFileInfo::exists(Home.ConfigFolder()));
  ASSERT_TRUE(holder.waitForFinished(10000));
  EXPECT_EQ(holder.exitCode(), 0) << holder.readAllStandardError().toStdString();
  // The hand-over carries this process's own command line (here none: the test framework took its
  // switches); the running side got it and ended.
  EXPECT_EQ(holder.readAll(), QByteArray("\n"));
  // The window's destructor must not write settings either, hence the second look at the folder.
  Window.reset();
  EXPECT_FALSE(QFileInfo::exists(Home.ConfigFolder()));
}

}  // namespace

namespace {

// The empty window and each menu as a person sees them; ZB_SHOT_DIR keeps the pictures.
TEST_F(MainWindowTest, TheWindowAndItsMenusDraw) {
  TfrmMAIN& w = Make();
  // A set size keeps the pictures comparable between runs.
  w.resize(1000, 640);
  w.show();
  QApplication::processEvents();
  std::vector<std::pair<QString, QImage>> shots = {{QStringLiteral("window"), w.grab().toImage()}};
  for (const char* name : {"mnuFile", "mnuEdit", "mnuView", "mnuHelp", "popTray", "popZoom"}) {
    auto* menu = w.findChild<QMenu*>(QString::fromLatin1(name));
    ASSERT_NE(menu, nullptr) << name;
    // The menus are drawn without being opened, so they have to be given their proper size here
    // before the grab.
    menu->adjustSize();
    shots.emplace_back(QString::fromLatin1(name), menu->grab().toImage());
  }
  const QString keep = qEnvironmentVariable("ZB_SHOT_DIR");
  for (const auto& [name, image] : shots) {
    SCOPED_TRACE(name.toStdString());
    // Stops here because the pixel reads below need a real image.
    ASSERT_FALSE(image.isNull());
    // Something is drawn: more than one colour.
    const QRgb first = image.pixel(0, 0);
    bool varied = false;
    // Samples each third pixel in both directions and stops at the first one that differs from the
    // top left corner.
    for (int y = 0; y < image.height() && !varied; y += 3)
      for (int x = 0; x < image.width() && !varied; x += 3) varied = image.pixel(x, y) != first;
    EXPECT_TRUE(varied);
    // The folder must already exist, since QImage::save does not create one.
    if (!keep.isEmpty()) image.save(keep + QLatin1Char('/') + name + QStringLiteral(".png"));
  }
}

}  // namespace

namespace {

// The program itself: a second start hands its files to the running editor and ends with 0 at once.
TEST(ZorbixProgram, ASecondStartExitsZeroWithoutAWindow) {
  const QString root = zbtest::TempDir();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The offscreen platform lets both processes run without a display.
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/run"));
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
  QDir().mkpath(root + QStringLiteral("/run"));
  QDir().mkpath(root + QStringLiteral("/config"));

  QProcess first;
  first.setProcessEnvironment(env);
  first.start(QStringLiteral(ZB_ZORBIX), {});
  ASSERT_TRUE(first.waitForStarted(10000));
  const QString sockets = root + QStringLiteral("/run/com.quadrel.zorbix");
  bool listening = false;
  // Waits at most 200 times 50 ms, that is 10 seconds, for the first process to listen. A second
  // start made too early would find nobody to hand its file to.
  for (int i = 0; i < 200 && !listening; ++i) {
    // Qt lists a socket as a system file, so QDir::Files alone would not find it.
    listening = QDir(sockets).entryList(QDir::System | QDir::Files).size() > 0;
    if (!listening) QThread::msleep(50);
  }
  ASSERT_TRUE(listening);

  QProcess second;
  second.setProcessEnvironment(env);
  // The picture is not created by this test; what counts is that its path is handed over and the
  // process ends.
  second.start(QStringLiteral(ZB_ZORBIX), {root + QStringLiteral("/picture.png")});
  ASSERT_TRUE(second.waitForFinished(15000));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();

  // Asks the first process to end and waits for it, because destroying a QProcess that still runs
  // kills the process. That is also what happens when an ASSERT above leaves the test early.
  first.terminate();
  first.waitForFinished(10000);
}

}  // namespace

namespace {

// Under a real X server, where a tool window is focused only when the program asks for it.
class MainWindowFindX11 : public MainWindowTest {
 protected:
  void SetUp() override {
    // Skips before the base set-up runs; GTEST_SKIP returns from here, and the test body is then
    // not run.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X11 display";
    MainWindowTest::SetUp();
  }
  // Keeps the event loop turning until the condition holds or 30 seconds have passed, since X11
  // reports activation some time after the request. The condition is asked many times and once
  // more at the end, so it must not change anything.
  static bool WaitFor(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
  }
};

TEST_F(MainWindowFindX11, FindOpensWithTheKeys_SoThatTheArrowsMoveInItsList) {
  TfrmMAIN& w = Make();
  // Most commands are off without a document, and trigger() does nothing on a disabled action, so
  // one is made first.
  w.Documents().New();
  w.show();
  w.activateWindow();
  ASSERT_TRUE(WaitFor([&] { return w.isActiveWindow(); }));
  w.Action(QStringLiteral("actFind"))->trigger();
  TFrmFind* find = w.FindWindow();
  ASSERT_NE(find, nullptr);
  // Both conditions matter: the find window must be active and its list must hold the focus, or
  // the arrow keys would go elsewhere. On failure the message names who had them instead.
  EXPECT_TRUE(WaitFor([&] { return QApplication::activeWindow() == find && QApplication::focusWidget() == find->List(); }))
      << "active: " << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "none")
      << ", focus: " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
}

}  // namespace

// The preferences: every setting read into its control and written back, the font size in points, the
// grid bit, the save format, the coupled close and start controls, the autostart entry and the tab that
// comes back.

#include "editor/dialogs/preferences.h"

#include "editor/dialogs/track_bar.h"
#include "editor/dialogs/value_box.h"
#include "editor/shell/autostart.h"
#include "settings_folder.h"
#include "support/host/widget_driver.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>

#include <memory>

namespace zbtest {
namespace {

// Settings comes first among the members because C++ destroys them in reverse order: the dialog
// goes while the settings folder it works with still stands. Tests change Userdata after building
// the fixture and before calling Open, since the dialog fills its controls from it there.
struct TPreferencesFixture {
  TSettingsFolder Settings;
  std::unique_ptr<TFrmPreferences> Dialog;
  TWidgetDriver Driver;

  explicit TPreferencesFixture(const QString& program = QString()) : Settings(QStringLiteral("preferences")) {
    // An empty program leaves Userdata as it stands. Otherwise it is replaced by one built for
    // that path, once Settings has been constructed.
    if (!program.isEmpty()) Userdata = std::make_unique<TUserdata>(program);
    // The index is static and outlives each dialog, so a tab left by an earlier test would
    // otherwise open here. With -1 the first tab comes up.
    TFrmPreferences::LastTabIndex = -1;
  }
  // Each call replaces the dialog, so a reference kept from an earlier call dangles afterwards.
  // Widgets fetched from the old dialog go with it.
  TFrmPreferences& Open() {
    Dialog = std::make_unique<TFrmPreferences>();
    Dialog->Init();
    TWidgetDriver::ShowActive(Dialog.get());
    return *Dialog;
  }
  // A real click on the tab, not setCurrentIndex, so the page changes the way a user changes it.
  // Controls on another page have to be brought up like this before the driver can click them.
  void ShowTab(int index) {
    QTabBar* bar = Dialog->tabPreferences->tabBar();
    Driver.Click(bar, bar->tabRect(index).center());
  }
  // A check box or radio button clicked on its indicator, at its left.
  void Tick(QAbstractButton* button) { Driver.Click(button, QPoint(8, button->height() / 2)); }
  // Ctrl+A selects the old text first, so the typed characters replace it instead of being added
  // to it.
  void TypeInto(QComboBox* box, const QString& text) {
    Driver.Click(box->lineEdit());
    Driver.Key(Qt::Key_A, Qt::ControlModifier);
    Driver.Type(text);
  }
  // "Save", as the caller follows it.
  void Save() {
    // The button has to end the dialog with 1, which is QDialog::Accepted, before Dialog->Save()
    // is called. A failing ASSERT returns from this helper only: the settings stay unsaved and the
    // calling test runs on.
    Driver.Click(TWidgetDriver::Find<QPushButton>(Dialog.get(), QStringLiteral("btnOK")));
    ASSERT_EQ(Dialog->result(), 1);
    Dialog->Save();
  }
  // A missing or unreadable entry file gives an empty array, so a comparison with the expected
  // text fails instead of crashing.
  QByteArray Entry() const {
    QFile f(AutostartFile());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
};

TEST(Preferences, TheFormHasItsCaptionsTabsAndButtons) {
  TPreferencesFixture f;
  TFrmPreferences& d = f.Open();
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Zorbix Preferences"));
  ASSERT_EQ(d.tabPreferences->count(), 4);
  const QStringList tabs = {QStringLiteral("Main Window"), QStringLiteral("Canvas"), QStringLiteral("New Picture"),
                            QStringLiteral("Text Defaults")};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(d.tabPreferences->tabText(i), tabs[i]);
    d.tabPreferences->setCurrentIndex(i);
    // The help context follows the page being shown, 390 for the first and 393 for the last, which
    // is why the page is switched before it is read.
    EXPECT_EQ(d.CurrentHelpContext(), 390 + i);
  }
  EXPECT_EQ(d.cbStartWithWindows->text(), QStringLiteral("Automatically start Zorbix when I log in"));
  auto* save = TWidgetDriver::Find<QPushButton>(&d, QStringLiteral("btnOK"));
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->text(), QStringLiteral("Save"));
  EXPECT_TRUE(save->isDefault());
  QStringList items;
  for (int i = 0; i < d.cbDefaultSaveExt->count(); ++i) items << d.cbDefaultSaveExt->itemText(i);
  EXPECT_EQ(items, TFrmPreferences::SaveExtensions());
  EXPECT_EQ(d.cbDefaultFontsize->itemText(0), QStringLiteral("8"));
  EXPECT_EQ(d.cbDefaultFontsize->itemText(d.cbDefaultFontsize->count() - 1), QStringLiteral("144"));
  // Windows lists the vertical-writing variant of a font under its name with a leading @; none of
  // these may be offered.
  for (int i = 0; i < d.cbDefaultFontname->count(); ++i) EXPECT_FALSE(d.cbDefaultFontname->itemText(i).startsWith('@'));
}

TEST(Preferences, SavingUnchangedKeepsEverySetting) {
  TPreferencesFixture f;
  TUserdata& u = *Userdata;
  u.CloseMinimizeTray = true;
  u.MinimizeAskSave = false;
  // The check box says the opposite of the setting: a slippy canvas shows as scrollbars unchecked,
  // and saving has to turn it round again.
  u.SetSlippyCanvas(true);
  // The options are bits: 1 for corners, 2 for objects, 4 for the grid. So 6 = 2 + 4 leaves only
  // the corner box unchecked.
  u.SetSnapOptions(6);
  u.SetSnapGridSize(30);
  u.CanvasDefWidth = 1024;
  u.CanvasDefHeight = 333;
  u.DefaultSaveExt = QStringLiteral(".png");
  u.CanvasAutosizeOnSave = true;
  u.CheckClipboardOnNew = false;
  // A font the machine lacks has to survive a save, so the box must keep a name that is not in its
  // list.
  u.CanvasDefFontName = QStringLiteral("Some Font That Is Not Installed");
  u.CanvasDefFontSize = 48;
  TFrmPreferences& d = f.Open();
  EXPECT_TRUE(d.rbCloseMinimizeTray->isChecked());
  EXPECT_FALSE(d.cbCanvasScrollbars->isChecked());
  EXPECT_FALSE(d.cbSnapToCorner->isChecked());
  EXPECT_TRUE(d.cbSnapToObjects->isChecked());
  EXPECT_TRUE(d.cbSnapToGrid->isChecked());
  EXPECT_EQ(d.lbGridsizeHint->text(), QStringLiteral("30 px"));
  EXPECT_EQ(d.edCanvasWidth->Text(), QStringLiteral("1024"));
  // 48 pixels at 96 per inch are 48 * 72 / 96 = 36 points.
  EXPECT_EQ(d.cbDefaultFontsize->currentText(), QStringLiteral("36"));
  f.Save();
  EXPECT_TRUE(u.CloseMinimizeTray);
  EXPECT_FALSE(u.MinimizeAskSave);
  EXPECT_TRUE(u.SlippyCanvas());
  EXPECT_EQ(u.SnapOptions(), 6);
  EXPECT_EQ(u.SnapGridSize(), 30);
  EXPECT_EQ(u.CanvasDefWidth, 1024);
  EXPECT_EQ(u.CanvasDefHeight, 333);
  EXPECT_EQ(u.DefaultSaveExt, QStringLiteral(".png"));
  EXPECT_TRUE(u.CanvasAutosizeOnSave);
  EXPECT_FALSE(u.CheckClipboardOnNew);
  EXPECT_EQ(u.CanvasDefFontName, QStringLiteral("Some Font That Is Not Installed"));
  EXPECT_EQ(u.CanvasDefFontSize, 48);
}

// Points become pixels by 96 / 72, so 12 gives 16 and 72 gives 96. Going the other way, the stored
// 36 pixels show as 27. Only whole numbers count as sizes: 12.5 is not rounded but stores 36.
TEST(Preferences, TheFontSizeShowsPointsAndStoresPixels) {
  struct TCase {
    const char* Typed;
    int Stored;
  };
  // What is no size a text can have stores 36 pixels (27 points).
  const TCase cases[] = {{"12", 16}, {"27", 36}, {"72", 96}, {"12.5", 36}, {"big", 36}, {"", 36}, {"0", 36}, {"-5", 36}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Typed);
    // A fixture for each case, so no case starts from the size or the dialog that the one before
    // it left.
    TPreferencesFixture f;
    Userdata->CanvasDefFontSize = 36;
    TFrmPreferences& d = f.Open();
    EXPECT_EQ(d.cbDefaultFontsize->currentText(), QStringLiteral("27"));
    f.ShowTab(3);
    f.TypeInto(d.cbDefaultFontsize, QString::fromLatin1(c.Typed));
    f.Save();
    EXPECT_EQ(Userdata->CanvasDefFontSize, c.Stored);
  }
}

TEST(Preferences, AGridOfSizeZeroDropsTheGridBit) {
  TPreferencesFixture f;
  Userdata->SetSnapOptions(7);
  Userdata->SetSnapGridSize(20);
  TFrmPreferences& d = f.Open();
  f.ShowTab(1);
  // The click gives the slider the focus wherever it lands on the track; Home then takes the value
  // to its minimum of 0.
  f.Driver.Click(d.tbGridSize->Slider());
  f.Driver.Key(Qt::Key_Home);
  EXPECT_EQ(d.lbGridsizeHint->text(), QStringLiteral("0 px"));
  // The box stays ticked while the dialog is open. The grid bit is dropped only on saving, where 7
  // without 4 becomes 3.
  EXPECT_TRUE(d.cbSnapToGrid->isChecked());
  f.Save();
  EXPECT_EQ(Userdata->SnapGridSize(), 0);
  EXPECT_EQ(Userdata->SnapOptions(), 3);
}

// An extension that the list does not offer falls back to .svg when shown, and a save without any
// change then replaces the stored one.
TEST(Preferences, AnUnknownSaveFormatShowsAndSavesSvg) {
  TPreferencesFixture f;
  Userdata->DefaultSaveExt = QStringLiteral(".webp");
  TFrmPreferences& d = f.Open();
  EXPECT_EQ(d.cbDefaultSaveExt->currentText(), QStringLiteral(".svg"));
  f.Save();
  EXPECT_EQ(Userdata->DefaultSaveExt, QStringLiteral(".svg"));
}

// The coupling runs both ways: ticking the start box moves the close choice to the tray, and
// choosing exit clears the start box. The question about saving is enabled only with the tray
// choice.
TEST(Preferences, TheStartBoxAndTheCloseChoicesGoTogether) {
  TPreferencesFixture f;
  Userdata->CloseMinimizeTray = false;
  TFrmPreferences& d = f.Open();
  EXPECT_TRUE(d.rbCloseExit->isChecked());
  EXPECT_FALSE(d.cbMinimizeAskSave->isEnabled());
  f.Tick(d.cbStartWithWindows);
  EXPECT_TRUE(d.cbStartWithWindows->isChecked());
  EXPECT_TRUE(d.rbCloseMinimizeTray->isChecked());
  EXPECT_TRUE(d.cbMinimizeAskSave->isEnabled());
  f.Tick(d.rbCloseExit);
  EXPECT_TRUE(d.rbCloseExit->isChecked());
  EXPECT_FALSE(d.cbStartWithWindows->isChecked());
  EXPECT_FALSE(d.cbMinimizeAskSave->isEnabled());
}

TEST(Preferences, AnEntryOfAnotherCopyShowsUnticked_AndSavingTickedTakesItOver) {
  TPreferencesFixture f;
  // The entry is present but names another program, so the box must compare the path and not just
  // look for the file.
  ASSERT_TRUE(EnableAutostart(QStringLiteral("/opt/other copy/Zorbix")));
  TFrmPreferences& d = f.Open();
  EXPECT_FALSE(d.cbStartWithWindows->isChecked());
  f.Tick(d.cbStartWithWindows);
  f.Save();
  EXPECT_EQ(f.Entry(), AutostartEntryText(Userdata->AppExeName()));
  // Nobody clicked the tray choice here; ticking the start box set it, and the save stored it.
  EXPECT_TRUE(Userdata->CloseMinimizeTray);
  // Cleared and saved: the entry goes.
  TFrmPreferences& again = f.Open();
  EXPECT_TRUE(again.cbStartWithWindows->isChecked());
  f.Tick(again.cbStartWithWindows);
  f.Save();
  EXPECT_FALSE(QFile::exists(AutostartFile()));
}

// Blanks, quotes and percent signs all need care in a command line, so the path written must be
// recognised when read back. The second Open proves it from a fresh dialog.
TEST(Preferences, AProgramPathWithABlankAQuoteAndAPercentReadsBackTicked) {
  TPreferencesFixture f(QStringLiteral("/opt/my \"apps\" 100%/Zorbix"));
  TFrmPreferences& d = f.Open();
  EXPECT_FALSE(d.cbStartWithWindows->isChecked());
  f.Tick(d.cbStartWithWindows);
  f.Save();
  EXPECT_TRUE(IsAutostartPresent(Userdata->AppExeName()));
  EXPECT_TRUE(f.Open().cbStartWithWindows->isChecked());
}

TEST(Preferences, AnAutostartFolderThatCannotBeWrittenChangesNothing) {
  TPreferencesFixture f;
  // A file where the folder should be: nothing can be written there, whoever runs the test.
  QFile blocker(f.Settings.Dir + QStringLiteral("/autostart"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.write("x");
  blocker.close();
  TFrmPreferences& d = f.Open();
  // The tick also switches the close choice to the tray, which gives the last check a setting that
  // has nothing to do with the folder.
  f.Tick(d.cbStartWithWindows);
  f.Save();
  EXPECT_FALSE(IsAutostartPresent(Userdata->AppExeName()));
  // The single byte still being there shows that the blocking file was neither replaced nor
  // overwritten.
  ASSERT_TRUE(blocker.open(QIODevice::ReadOnly));
  EXPECT_EQ(blocker.readAll(), QByteArray("x"));
  // The other settings are kept all the same.
  EXPECT_TRUE(Userdata->CloseMinimizeTray);
}

TEST(Preferences, TheTabLastUsedComesBack) {
  TPreferencesFixture f;
  EXPECT_EQ(f.Open().tabPreferences->currentIndex(), 0);
  f.ShowTab(2);
  // Here the dialog is destroyed without being saved or cancelled, and further down it is rejected
  // first. The tab has to be remembered in both cases.
  f.Dialog.reset();
  EXPECT_EQ(f.Open().tabPreferences->currentIndex(), 2);
  f.ShowTab(3);
  f.Dialog->reject();
  f.Dialog.reset();
  EXPECT_EQ(f.Open().tabPreferences->currentIndex(), 3);
}

}  // namespace
}  // namespace zbtest

namespace zbtest {
namespace {

// Where the editor cannot take a system-wide shortcut, the Main Window page gives the command for the
// desktop's keyboard settings; where it can, the page says nothing of it.
TEST(Preferences, WithoutASystemWideShortcutTheMainPageGivesTheCaptureCommand) {
  // The function is static and shared by all tests, so its value is kept here and put back after
  // the loop.
  const auto saved = TFrmPreferences::SystemWideShortcutAvailable;
  for (const bool available : {false, true}) {
    SCOPED_TRACE(available);
    // Set before Open, because the two controls are either created or left null when the dialog is
    // built; they are not merely hidden.
    TFrmPreferences::SystemWideShortcutAvailable = [available] { return available; };
    TPreferencesFixture f;
    TFrmPreferences& d = f.Open();
    EXPECT_EQ(d.lbCaptureShortcut != nullptr, !available);
    ASSERT_EQ(d.edCaptureCommand != nullptr, !available);
    if (!available) {
      EXPECT_TRUE(d.edCaptureCommand->isReadOnly());
      EXPECT_EQ(d.edCaptureCommand->text(), TFrmPreferences::CaptureCommand(QCoreApplication::applicationFilePath()));
      // isVisible() is true only if the parents are visible too, so this also relies on the Main
      // Window page being the one that opens.
      EXPECT_TRUE(d.lbCaptureShortcut->isVisible());
    }
  }
  TFrmPreferences::SystemWideShortcutAvailable = saved;
}

TEST(Preferences, TheCaptureCommandQuotesTheProgramWhereItMust) {
  struct TCase {
    const char* Program;
    const char* Command;
  };
  // A plain path stays bare. A blank or a shell character puts it in double quotes, where $,
  // backtick, double quote and backslash each get a backslash. An apostrophe calls for the quotes
  // but gets no backslash inside them.
  for (const TCase& c : {TCase{"/usr/bin/Zorbix", "/usr/bin/Zorbix /capture"},
                         TCase{"/opt/My Apps/Zorbix", "\"/opt/My Apps/Zorbix\" /capture"},
                         TCase{"/home/a$b/`x`/\"q\"\\/Zorbix", "\"/home/a\\$b/\\`x\\`/\\\"q\\\"\\\\/Zorbix\" /capture"},
                         TCase{"/home/it's/Zorbix", "\"/home/it's/Zorbix\" /capture"}}) {
    SCOPED_TRACE(c.Program);
    EXPECT_EQ(TFrmPreferences::CaptureCommand(QString::fromUtf8(c.Program)), QString::fromUtf8(c.Command));
  }
}

}  // namespace
}  // namespace zbtest

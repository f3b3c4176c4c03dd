/*
 * Checks how the shell starts the help viewer, other programs and the browser, along with small
 * helpers for captions, fonts, colours and the cursor. In most launch tests a TLaunchRecorder
 * keeps what would have been started, so the tests read targets and arguments from it instead of
 * running anything. THelpFolder and TFakeXdg supply the files the code looks up and point
 * process-wide settings at them, so they have to exist before the call under test. The last test
 * runs without a recorder and starts a real script, to see what arrives on the other side.
 */
#include "editor/shell/launcher.h"
#include "editor/shell/mime_apps.h"
#include "editor/shell/shell_routines.h"
#include "editor/shell/userdata.h"
#include "platform/string_list.h"

#include "shell_test_support.h"

#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QWidget>

namespace {

using TLaunch = TLaunchRecorder::TLaunch;

// A program folder with, as asked, the viewer (beside it or in Tools) and the help file.
class THelpFolder {
 public:
  // The files are only stubs: the code under test has to find them, and nothing runs or opens
  // them. inTools matters only together with viewer, and it moves the viewer instead of adding a
  // second one. The program folder is set for the whole process, so two of these must not overlap.
  explicit THelpFolder(bool viewer = true, bool helpFile = true, bool inTools = false) : FRoot(zbtest::TempDir()) {
    if (viewer) WriteBytes(FRoot + (inTools ? QStringLiteral("/Tools/Tolvex") : QStringLiteral("/Tolvex")), "#!");
    if (helpFile) WriteBytes(FRoot + QStringLiteral("/Zorbix.vrek"), "PK");
    SetProgramFolder(FRoot);
  }
  // Whether help is shown outlives a test, so it is reset here; otherwise a later CLOSE would find
  // a viewer to close. The test's own recorder was declared after the folder and is already gone,
  // so a new one catches this launch.
  ~THelpFolder() {
    if (IsHelpShown()) {
      TLaunchRecorder quiet;
      HelpCommand(QStringLiteral("CLOSE"));
    }
    // This comes after CLOSE, which launches the viewer from the program folder.
    SetProgramFolder(QString());
  }
  const QString& Root() const { return FRoot; }

 private:
  QString FRoot;
};

TEST(HelpCommand, ShowStartsTheViewerOnTheHelpFileWithTheContext) {
  THelpFolder folder;
  TLaunchRecorder launches;
  HelpCommand(QStringLiteral("SHOW"), 0);
  // The command is taken in any case of letters. A context of 0 means none and adds nothing to the
  // address, while 720 becomes "?loadcontext=720".
  HelpCommand(QStringLiteral("show"), 720);
  // A wrong count has to end the test here, as the lines below index into the list.
  ASSERT_EQ(launches.Launches.size(), 2u);
  const QString viewer = folder.Root() + QStringLiteral("/Tolvex");
  const QString url = QStringLiteral("quillet://") + folder.Root() + QStringLiteral("/Zorbix.vrek");
  EXPECT_EQ(launches.Launches[0].Target, viewer);
  EXPECT_EQ(launches.Launches[0].Arguments, QStringList{url});
  EXPECT_EQ(launches.Launches[1].Arguments, QStringList{url + QStringLiteral("?loadcontext=720")});
  // One CLOSE closes the viewer once; a second finds nothing to close.
  HelpCommand(QStringLiteral("CLOSE"));
  HelpCommand(QStringLiteral("CLOSE"));
  ASSERT_EQ(launches.Launches.size(), 3u);
  EXPECT_EQ(launches.Launches[2].Target, viewer);
  // Closing is a launch as well: the viewer is started once more with an address that tells it to
  // close.
  EXPECT_EQ(launches.Launches[2].Arguments, QStringList{QStringLiteral("quillet://?close")});
}

TEST(HelpCommand, Show_Should_TellTheViewerTheLookInEffect) {
  THelpFolder folder;
  const QString url = QStringLiteral("quillet://") + folder.Root() + QStringLiteral("/Zorbix.vrek");
  struct Case {
    TSystemThemeKind theme;
    const char* look;
  };
  const Case cases[] = {{TSystemThemeKind::Dark, "quillet://?look=dark"}, {TSystemThemeKind::Light, "quillet://?look=light"}};
  for (const auto& c : cases) {
    // The look is passed as a second argument only while there is user data. The other help tests
    // have none and so expect the address alone.
    Userdata = std::make_unique<TUserdata>();
    Userdata->SetUserTheme(c.theme);
    TLaunchRecorder launches;
    HelpCommand(QStringLiteral("SHOW"), 0);
    // The global is cleared before the first assert, which may leave the test, so a failure here
    // cannot hand the theme on to other tests.
    Userdata.reset();
    ASSERT_EQ(launches.Launches.size(), 1u) << c.look;
    EXPECT_EQ(launches.Launches[0].Arguments, (QStringList{url, QString::fromUtf8(c.look)})) << c.look;
  }
}

TEST(HelpCommand, CloseBeforeAnyShowDoesNothing) {
  THelpFolder folder;
  TLaunchRecorder launches;
  HelpCommand(QStringLiteral("CLOSE"));
  // Nothing was shown since the last THelpFolder cleaned up, so CLOSE must not start a viewer just
  // to close it.
  EXPECT_TRUE(launches.Launches.empty());
}

TEST(HelpCommand, AMissingViewerOrHelpFileDoesNothing) {
  struct Case {
    const char* name;
    bool viewer, helpFile;
  };
  // Each case lacks one of the two files, which shows that either one missing is enough to stop
  // the launch.
  const Case cases[] = {{"no viewer", false, true}, {"no help file", true, false}};
  for (const auto& c : cases) {
    THelpFolder folder(c.viewer, c.helpFile);
    TLaunchRecorder launches;
    HelpCommand(QStringLiteral("SHOW"), 5);
    // A SHOW that started nothing must not count as shown, or this CLOSE would launch something.
    HelpCommand(QStringLiteral("CLOSE"));
    EXPECT_TRUE(launches.Launches.empty()) << c.name;
    EXPECT_FALSE(IsHelpShown()) << c.name;
  }
}

TEST(HelpCommand, TheViewerInToolsIsTakenWhenNoneIsBesideTheProgram) {
  // The third argument puts the viewer in Tools and leaves none beside the program.
  THelpFolder folder(true, true, true);
  TLaunchRecorder launches;
  HelpCommand(QStringLiteral("SHOW"), 0);
  ASSERT_EQ(launches.Launches.size(), 1u);
  EXPECT_EQ(launches.Launches[0].Target, folder.Root() + QStringLiteral("/Tools/Tolvex"));
}

TEST(HelpCommand, ShowHelpForTakesTheWidgetsContext) {
  THelpFolder folder;
  TLaunchRecorder launches;
  QWidget w;
  SetHelpContext(&w, 390);
  ShowHelpFor(&w);
  // Without a widget the help still opens, but with no context: the address ends with the help
  // file's name.
  ShowHelpFor(nullptr);
  ASSERT_EQ(launches.Launches.size(), 2u);
  EXPECT_TRUE(launches.Launches[0].Arguments.first().endsWith(QStringLiteral("?loadcontext=390")));
  EXPECT_TRUE(launches.Launches[1].Arguments.first().endsWith(QStringLiteral(".vrek")));
}

TEST(ShellRoutines, SectionCaptionsTurnTheirMarkAndTag) {
  QLabel label(QStringLiteral("▶ Callouts"));
  // Two things change together: the mark at the front of the caption, with the text behind it
  // kept, and the tag, which is 1 for open and 0 for closed.
  SetSectionExpanded(&label, true);
  EXPECT_EQ(label.text(), QStringLiteral("▼ Callouts"));
  EXPECT_EQ(WidgetTag(&label), 1);
  SetSectionExpanded(&label, false);
  EXPECT_EQ(label.text(), QStringLiteral("▶ Callouts"));
  EXPECT_EQ(WidgetTag(&label), 0);
  // A button works like a label, and it can be closed without having been opened by a call before,
  // since its caption already carries the open mark.
  QPushButton button(QStringLiteral("▼ Lines"));
  SetSectionExpanded(&button, false);
  EXPECT_EQ(button.text(), QStringLiteral("▶ Lines"));
}

TEST(ShellRoutines, AFamilyReportedTwiceInARowIsListedOnce) {
  TStringList list;
  const QString longName = QStringLiteral("A Family Name Longer Than Thirty-Two Characters");
  // Only neighbours are compared, without regard to case: "ARIAL" goes because "Arial" is just
  // before it, but the last "Arial" stays because the long name lies between. A caller must not
  // take the list as free of duplicates.
  AppendFontFamilies(list, {QStringLiteral("Arial"), QStringLiteral("ARIAL"), QStringLiteral("DejaVu Sans"), longName,
                            QStringLiteral("Arial")});
  EXPECT_EQ(list.ToStringList(), QStringList({QStringLiteral("Arial"), QStringLiteral("DejaVu Sans"), longName,
                                              QStringLiteral("Arial")}));
  // The entry already at the end of the caller's list counts too.
  AppendFontFamilies(list, {QStringLiteral("arial")});
  EXPECT_EQ(list.Count(), 4);
  TStringList installed;
  GetFontFamilies(installed);
  // The families depend on the machine, so the test asks only that there are some.
  EXPECT_GT(installed.Count(), 0);
}

TEST(ShellRoutines, AColourButtonsHintIsItsSwatchesColour) {
  QPushButton button;
  // A child of another kind comes first, so the swatch has to be found by its type and not by its
  // position. The button owns both children and deletes them.
  new QLabel(QStringLiteral("▼"), &button);
  auto* swatch = new TColorRectangle(&button);
  // The top byte is the alpha value, which the hint leaves out: 80FF8000 is shown as #FF8000.
  swatch->SetFillColor(0x80FF8000);
  EXPECT_EQ(UpdateColorButtonHint(&button), swatch);
  EXPECT_EQ(button.toolTip(), QStringLiteral("#FF8000"));
  QPushButton plain;
  plain.setToolTip(QStringLiteral("kept"));
  // Without a swatch the result is null and the hint set before is left alone.
  EXPECT_EQ(UpdateColorButtonHint(&plain), nullptr);
  EXPECT_EQ(plain.toolTip(), QStringLiteral("kept"));
}

TEST(ShellRoutines, TheCursorGoesThroughTheServiceOnlyWhenThereIsOne) {
  SetMouseCursor(cursors::crHourGlass);  // no service: nothing
  std::vector<int> shown;
  SetCursorService([&](int c) { shown.push_back(c); });
  SetMouseCursor(cursors::crHourGlass);
  SetMouseCursor(cursors::crDefault);
  // The service holds a reference to the local list, so it must be removed before the test ends; a
  // later cursor change would write to a list that is gone.
  SetCursorService({});
  // The first call, made before there was a service, is dropped and not sent on later.
  EXPECT_EQ(shown, (std::vector<int>{cursors::crHourGlass, cursors::crDefault}));
}

TEST(ShellRoutines, FilesAndProgramsGoThroughTheLauncher) {
  TLaunchRecorder launches;
  ShellOpen(QStringLiteral("/tmp/a b.png"));
  // Arguments travel as a list, so spaces and quotes in them need no quoting and must arrive
  // unchanged.
  DoShellExecute(QStringLiteral("/opt/tool"), {QStringLiteral("x y"), QStringLiteral("\"z\"")});
  ASSERT_EQ(launches.Launches.size(), 2u);
  EXPECT_EQ(launches.Launches[0].Kind, TLaunch::TKind::File);
  EXPECT_EQ(launches.Launches[0].Target, QStringLiteral("/tmp/a b.png"));
  EXPECT_EQ(launches.Launches[1].Arguments, QStringList({QStringLiteral("x y"), QStringLiteral("\"z\"")}));
}

// --- XDG associations -----------------------------------------------------------------------------------

// Config and data folders of a fake desktop, set for as long as it lives.
class TFakeXdg {
 public:
  // Lists and entries are looked up in these folders instead of the machine's own, so the results
  // depend only on what a test writes. The desktop's name also decides which list file is the
  // desktop's own: "Fake" leads to fake-mimeapps.list, in small letters.
  TFakeXdg()
      : FRoot(zbtest::TempDir()),
        FConfigHome("XDG_CONFIG_HOME", (FRoot + QStringLiteral("/config")).toLocal8Bit()),
        FConfigDirs("XDG_CONFIG_DIRS", (FRoot + QStringLiteral("/etc")).toLocal8Bit()),
        FDataHome("XDG_DATA_HOME", (FRoot + QStringLiteral("/data")).toLocal8Bit()),
        FDataDirs("XDG_DATA_DIRS", (FRoot + QStringLiteral("/share")).toLocal8Bit()),
        FDesktop("XDG_CURRENT_DESKTOP", "Fake") {}
  // The path starts with one of the folders set above, such as "share" or "data", followed by
  // "applications". The extra text lands at the end of the same group, so it can add a key such as
  // Hidden.
  void Entry(const QString& relative, const QString& exec, const QString& mime = QStringLiteral("text/html;"),
             const QString& extra = QString()) {
    WriteBytes(FRoot + QLatin1Char('/') + relative,
               (QStringLiteral("[Desktop Entry]\nType=Application\nName=X\nExec=") + exec +
                QStringLiteral("\nMimeType=") + mime + QLatin1Char('\n') + extra)
                   .toUtf8());
  }
  void List(const QString& relative, const QString& text) { WriteBytes(FRoot + QLatin1Char('/') + relative, text.toUtf8()); }
  const QString& Root() const { return FRoot; }

 private:
  QString FRoot;
  // These must stay below FRoot: members are initialised in the order they are declared, and the
  // folder variables are built from it.
  TEnvGuard FConfigHome, FConfigDirs, FDataHome, FDataDirs, FDesktop;
};

TEST(MimeApps, TheFirstInstalledDefaultWinsInPrecedenceOrder) {
  TFakeXdg xdg;
  xdg.Entry(QStringLiteral("share/applications/system.desktop"), QStringLiteral("system %u"));
  // A subfolder becomes part of the entry's id, with a dash for the slash: vendor/browser.desktop
  // is known as vendor-browser.desktop.
  xdg.Entry(QStringLiteral("share/applications/vendor/browser.desktop"), QStringLiteral("vendor %u"));
  xdg.Entry(QStringLiteral("data/applications/user.desktop"), QStringLiteral("user %u"));
  xdg.Entry(QStringLiteral("data/applications/hidden.desktop"), QStringLiteral("hidden %u"), QStringLiteral("text/html;"),
            QStringLiteral("Hidden=true\n"));
  // Without any list, an entry that names the type, the user's folder first.
  EXPECT_EQ(DefaultApplicationFor(QStringLiteral("text/html")).Id, QStringLiteral("user.desktop"));
  xdg.List(QStringLiteral("share/applications/mimeapps.list"),
           QStringLiteral("[Added Associations]\ntext/html=vendor-browser.desktop;\n"));
  // An added association in a list beats the types that entries name themselves, even though this
  // list is in the system's folder and user.desktop in the user's. The lists change between calls,
  // so an answer kept from the call before would fail here.
  EXPECT_EQ(DefaultApplicationFor(QStringLiteral("text/html")).Id, QStringLiteral("vendor-browser.desktop"));
  xdg.List(QStringLiteral("etc/mimeapps.list"), QStringLiteral("[Default Applications]\ntext/html=user.desktop\n"));
  EXPECT_EQ(DefaultApplicationFor(QStringLiteral("text/html")).Id, QStringLiteral("user.desktop"));
  // The user's list first; a missing or hidden default is passed over; the desktop's own list before it.
  xdg.List(QStringLiteral("config/mimeapps.list"),
           QStringLiteral("[Default Applications]\ntext/html=gone.desktop;hidden.desktop;system.desktop\n"));
  // The names are tried from left to right: the first is not installed, the second is marked
  // hidden, so the third is taken.
  EXPECT_EQ(DefaultApplicationFor(QStringLiteral("text/html")).Id, QStringLiteral("system.desktop"));
  xdg.List(QStringLiteral("config/fake-mimeapps.list"),
           QStringLiteral("# comment\n[Default Applications]\ntext/html=vendor-browser.desktop\n"));
  // The desktop's own list wins over the general one in the same folder, and its comment line is
  // skipped. Exec is compared here, which shows that the id led to the file in the subfolder.
  EXPECT_EQ(DefaultApplicationFor(QStringLiteral("text/html")).Exec, QStringLiteral("vendor %u"));
}

TEST(MimeApps, RemovedAssociationsAreNotTaken) {
  TFakeXdg xdg;
  xdg.Entry(QStringLiteral("share/applications/a.desktop"), QStringLiteral("a %u"));
  xdg.Entry(QStringLiteral("share/applications/b.desktop"), QStringLiteral("b %u"));
  xdg.List(QStringLiteral("config/mimeapps.list"), QStringLiteral("[Removed Associations]\ntext/html=a.desktop;\n"));
  // Both entries name the type, so with the first removed the second is left.
  EXPECT_EQ(DefaultApplicationFor(QStringLiteral("text/html")).Id, QStringLiteral("b.desktop"));
  // A type that no entry names gives an entry that is not valid, which callers have to check for.
  EXPECT_FALSE(DefaultApplicationFor(QStringLiteral("image/x-none")).IsValid());
}

TEST(MimeApps, ExecLinesExpandTheirFieldCodes) {
  // The space, the ampersand and the quotes would split or change the address if it were put into
  // the line before the line is divided into arguments.
  const QString url = QStringLiteral("https://example.org/a b?x=1&y=\"2\"");
  struct Case {
    QString exec;
    QStringList expected;
  };
  // The codes for one address, several addresses and a file all give the address, also inside a
  // longer argument, while the icon and name codes vanish without leaving an empty argument. In
  // the last line a backslash keeps the quote or dollar sign behind it as plain text, so $HOME is
  // not replaced, and a doubled percent sign gives one.
  const Case cases[] = {
      {QStringLiteral("browser %u"), {QStringLiteral("browser"), url}},
      {QStringLiteral("browser --new %U"), {QStringLiteral("browser"), QStringLiteral("--new"), url}},
      {QStringLiteral("browser %f"), {QStringLiteral("browser"), url}},
      {QStringLiteral("\"/opt/My Browser/run\" \"--open=%u\" %i %c"),
       {QStringLiteral("/opt/My Browser/run"), QStringLiteral("--open=") + url}},
      {QStringLiteral("sh -c \"echo \\\"\\$HOME\\\"\" 100%%"),
       {QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("echo \"$HOME\""), QStringLiteral("100%")}},
  };
  for (const auto& c : cases) {
    QStringList got;
    EXPECT_TRUE(ExpandExec(c.exec, url, got)) << c.exec.toStdString();
    EXPECT_EQ(got, c.expected) << c.exec.toStdString();
  }
  QStringList got;
  // A quote that is not closed, or a line of blanks, gives no command to run, so the call reports
  // failure.
  EXPECT_FALSE(ExpandExec(QStringLiteral("browser \"unclosed %u"), url, got));
  EXPECT_FALSE(ExpandExec(QStringLiteral("   "), url, got));
}

TEST(OpenInBrowser, TheAddressTravelsAsOneArgumentToTheHtmlHandler) {
  const QString url = QStringLiteral("https://example.org/a b?x=1&y=2#top");
  struct Case {
    QString exec;
    QStringList arguments;
  };
  // The first word becomes the target and the rest the arguments. The last case has no field code
  // at all, and the address is then added at the end, so it is not lost.
  const Case cases[] = {
      {QStringLiteral("/opt/browser %u"), {url}},
      {QStringLiteral("/opt/browser %U"), {url}},
      {QStringLiteral("/opt/browser %f"), {url}},
      {QStringLiteral("/opt/browser \"--url=%u\""), {QStringLiteral("--url=") + url}},
      {QStringLiteral("/opt/browser --new-window"), {QStringLiteral("--new-window"), url}},
  };
  for (const auto& c : cases) {
    // A new fake desktop for each case keeps the entry of the case before from being found.
    TFakeXdg xdg;
    xdg.Entry(QStringLiteral("share/applications/browser.desktop"), c.exec);
    TLaunchRecorder launches;
    OpenInBrowser(url);
    ASSERT_EQ(launches.Launches.size(), 1u) << c.exec.toStdString();
    EXPECT_EQ(launches.Launches[0].Kind, TLaunch::TKind::Program);
    EXPECT_EQ(launches.Launches[0].Target, QStringLiteral("/opt/browser"));
    EXPECT_EQ(launches.Launches[0].Arguments, c.arguments) << c.exec.toStdString();
  }
}

TEST(OpenInBrowser, WithoutAHandlerTheDesktopsUrlHandlerIsAsked) {
  TFakeXdg xdg;
  TLaunchRecorder launches;
  OpenInBrowser(QStringLiteral("https://example.org/"));
  ASSERT_EQ(launches.Launches.size(), 1u);
  // With no entry to read, no program is chosen here: the address is handed over as an address and
  // not as a program's argument.
  EXPECT_EQ(launches.Launches[0].Kind, TLaunch::TKind::Url);
  EXPECT_EQ(launches.Launches[0].Target, QStringLiteral("https://example.org/"));
}

TEST(OpenInBrowser, AHandlerScriptReceivesTheAddressWhole) {
  TFakeXdg xdg;
  // The system's MIME database tells the type of "page.html"; the fake entry still comes first.
  TEnvGuard dataDirs("XDG_DATA_DIRS", (xdg.Root() + QStringLiteral("/share:/usr/share")).toLocal8Bit());
  // No recorder is made in this test, so the launcher really starts this script.
  const QString script = xdg.Root() + QStringLiteral("/bin/record");
  const QString out = xdg.Root() + QStringLiteral("/args.txt");
  // The script writes one line for each argument, so an address split in two would show as two
  // lines. It fills a side file and renames it at the end, so the final name appears after the
  // loop is done. The call to arg replaces only the numbered places and leaves the %s of printf
  // alone.
  WriteBytes(script, QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1.part'\nmv '%1.part' '%1'\n")
                         .arg(out)
                         .toUtf8());
  // A file just written cannot be run; the owner's execute right has to be added.
  QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  xdg.Entry(QStringLiteral("share/applications/rec.desktop"), QLatin1Char('"') + script + QStringLiteral("\" %u"));
  // The result is the program alone, without the quotes around its path and without the field
  // code.
  EXPECT_EQ(FindAssociatedProgram(QStringLiteral("page.html")), script);
  // A shell would split this at the space, replace $HOME and run what stands in the backquotes.
  // Getting it back unchanged shows that no shell reads the address on the way.
  const QString url = QStringLiteral("https://example.org/x y?a=1&b=$HOME;c=`id`");
  OpenInBrowser(url);
  // The file may exist before the program has written all of it: wait for what it must hold.
  const QString expected = url + QLatin1Char('\n');
  zbtest::WaitUntil([&] { return QFile::exists(out) && QString::fromUtf8(zbtest::ReadFileBytes(out)) == expected; });
  // If the wait runs out, this comparison fails and shows what the script did write.
  EXPECT_EQ(QString::fromUtf8(zbtest::ReadFileBytes(out)), expected);
}

}  // namespace

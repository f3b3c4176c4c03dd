/*
 * Checks that settings read from configuration text, and written back to it, keep to fixed rules
 * for defaults, fallbacks, sections and encodings. Many tests stay in memory: LoadText turns bytes
 * into lines for LoadConfigStrings, and SaveConfigStrings rewrites a list of lines that
 * ConfigBytes turns back into bytes. The others build a TSettingsHome and run Load and Save on
 * real files, because Save reads the current file again to keep its [Capture] blocks.
 * TFailingUserdata makes single file steps fail, which shows when Save raises, when it quietly
 * does nothing and that the old file survives. The last tests cover the theme choice and the
 * language overrides in the Locales file.
 */
#include "editor/shell/userdata.h"

#include "editor/shell/config_text.h"
#include "platform/error_sink.h"
#include "platform/exception.h"
#include "platform/save_file.h"
#include "shell_test_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <functional>
#include <initializer_list>

namespace {

// Each line followed by CR LF, as the file holds them.
QByteArray Crlf(std::initializer_list<const char*> lines) {
  // An empty string in the list gives a bare CR LF, which is how the expected texts spell a blank
  // line.
  QByteArray out;
  for (const char* line : lines) out += QByteArray(line) + "\r\n";
  return out;
}

// Goes through ReadConfigLines like the bytes of a file, so the line splitting is tested together
// with the key rules, and no file is needed.
void LoadText(TUserdata& settings, const QByteArray& text) {
  TStringList lines;
  ReadConfigLines(text, lines);
  settings.LoadConfigStrings(lines);
}

// What a fresh object writes into an empty file.
const QByteArray kDefaultUI = Crlf({
    "[UI]",
    "UILanguage=",
    "ColorTheme=",
    "DefaultThemes=7",
    "ShadowPreset0=45,3,$FF000000,3",
    "ShadowPreset1=45,3,$FF000000,1",
    "ShadowPreset2=45,0,$FF000000,7",
    "ShadowPreset3=45,0,$FFFCB700,7",
    "ShadowPreset4=45,0,$FFFF0000,7",
    "CloseMinimizeTray=0",
    "MinimizeAskSave=1",
    "MinimizeWarningCount=0",
    "ShareFormat=PNG",
    "ShareFolder=",
    "ShareScaleImage=1",
    "ShareNumberingTable=1",
    "ShareOpen=0",
    "ToolbarIconsText=0",
    "SlippyCanvas=0",
    "SnapOptions=5",
    "SnapGridSize=20",
    "LastOpenFolder=",
    "LastSaveFolder=",
    "LastPictureFolder=",
    "ToolsPanelWidth=0",
    "QuickFormatHeight=0",
    "AniDetailsHeight=0",
    "CanvasAutosizeOnSave=0",
    "CanvasDefWidth=800",
    "CanvasDefHeight=600",
    "CanvasLockAspectRatio=1",
    "CanvasDefFontName=Arial",
    "CanvasDefFontSize=36",
    "CheckClipboardOnNew=1",
    "DefaultSaveExt=.svg",
    "DefaultSaveShowCode=0",
});
// The raw sections come before [UI], and each ends with a blank line even when it has no entries.
// [Syntax Highlight] is not among them: it follows [UI] and is left out when it is empty.
const QByteArray kEmptyRawSections = Crlf({"[Windows]", "", "[MRU]", "", "[Custom Palettes]", ""});

// Settings whose file operations fail on request, where permission bits stop nothing (CI runs as root).
class TFailingUserdata : public TUserdata {
 public:
  using TUserdata::TUserdata;
  // The flags are public and read at each call, so a test can let Load succeed and make only the
  // following Save fail.
  bool FailOpen = false, FailRead = false, FailCommit = false;

 protected:
  // With FailOpen set every path is refused, so a portable file that exists still counts as
  // unusable.
  bool CanOpenReadWrite(const QString& path) const override { return !FailOpen && TUserdata::CanOpenReadWrite(path); }
  // On a forced failure the bytes stay untouched and the error text is filled in, as the caller
  // gets both through references.
  bool ReadFileBytes(const QString& path, QByteArray& bytes, QString& error) const override {
    if (FailRead) {
      error = QStringLiteral("Input/output error");
      return false;
    }
    return TUserdata::ReadFileBytes(path, bytes, error);
  }
  // A forced failure comes after the new content has been prepared, the last moment at which the
  // old file can still be kept.
  bool CommitFile(TSaveFile& file) override {
    if (!FailCommit) return TUserdata::CommitFile(file);
    // Cancel drops the pending content before the failure is returned. The commit test relies on
    // it when it lists the folder and expects no leftover file.
    file.Cancel();
    return false;
  }
};

}  // namespace

// With no file on disk, Load must leave the constructor's values alone. Save then has to create
// the file, and its bytes show the order of all sections and keys.
TEST(Userdata, NoFileKeepsTheDefaultsAndTheFirstSaveCreatesTheFile) {
  TSettingsHome home;
  TUserdata settings(home.ProgramPath());
  EXPECT_EQ(settings.GetConfigFile(), home.DefaultConfigFile());
  settings.Load();
  EXPECT_EQ(settings.SnapOptions(), 5);
  EXPECT_EQ(settings.SnapGridSize(), 20);
  EXPECT_EQ(settings.UserTheme(), TSystemThemeKind::Unspecified);
  EXPECT_EQ(settings.CanvasDefWidth, 800);
  EXPECT_EQ(settings.CanvasDefHeight, 600);
  EXPECT_EQ(settings.CanvasDefFontName, QStringLiteral("Arial"));
  EXPECT_TRUE(settings.CheckClipboardOnNew);
  EXPECT_TRUE(settings.MinimizeAskSave);
  EXPECT_EQ(settings.DefaultThemes, 7);
  EXPECT_TRUE(settings.CustomColors.empty());
  EXPECT_EQ(settings.AppExeName(), home.ProgramPath());

  settings.Save();
  // Compares the whole file, so a key that is added, moved or given another default must also be
  // changed in kDefaultUI.
  EXPECT_EQ(zbtest::ReadFileBytes(home.DefaultConfigFile()), kEmptyRawSections + kDefaultUI);
}

// Without a constructor argument the path comes from Qt, which needs a QCoreApplication to exist
// by then.
TEST(Userdata, TheRunningProgramIsTheDefaultExecutable) {
  TUserdata settings;
  EXPECT_EQ(settings.AppExeName(), QCoreApplication::applicationFilePath());
}

// Each case loads its text into a fresh object, so a key that was ignored shows its default. Many
// inputs are picked so that the default differs from what a wrong rule would give.
TEST(Userdata, LoadReadsEachKeyByItsRule) {
  struct Case {
    const char* name;
    QByteArray file;
    // A failed ASSERT inside a check leaves only that lambda, so the remaining cases still run.
    std::function<void(const TUserdata&)> check;
  };
  const Case cases[] = {
      {"lines before the first header are dropped", Crlf({"UILanguage=DE", "[MRU]", "/a.zorbx"}),
       [](const TUserdata& u) {
         EXPECT_EQ(u.UILanguage, QString());
         ASSERT_EQ(u.MRU.Count(), 1);
       }},
      {"a bracketed line in [MRU] is a recent-file line", Crlf({"[MRU]", "/a.zorbx", "[Recent]", "/b.zorbx"}),
       [](const TUserdata& u) {
         // Only a known header ends a section. Inside [MRU] any other bracketed line is kept as an
         // entry, since a file name may look like that.
         EXPECT_EQ(u.MRU.ToStringList(), QStringList({"/a.zorbx", "[Recent]", "/b.zorbx"}));
       }},
      {"a bracketed line in [UI] is ignored and the section goes on", Crlf({"[UI]", "[Other]", "UILanguage=DE"}),
       [](const TUserdata& u) { EXPECT_EQ(u.UILanguage, QStringLiteral("DE")); }},
      {"headers ignore case but not blanks", Crlf({"[ui]", "UILanguage=FR", "[UI] ", "ShareFormat=JPG"}),
       [](const TUserdata& u) {
         // The trailing blank makes "[UI] " an ordinary line without a key. ShareFormat is still
         // read because the section opened by "[ui]" goes on.
         EXPECT_EQ(u.UILanguage, QStringLiteral("FR"));
         EXPECT_EQ(u.ShareFormat, QStringLiteral("JPG"));
       }},
      {"blank lines are not loaded", Crlf({"[Windows]", "", " \t", "frmMAIN=1,2,3,4,0", "[Syntax Highlight]", "  ", "x"}),
       [](const TUserdata& u) {
         // A line of blanks and tabs counts as blank too, so neither raw section gets an entry for
         // it.
         EXPECT_EQ(u.Windows().ToStringList(), QStringList({"frmMAIN=1,2,3,4,0"}));
         EXPECT_EQ(u.SYN.ToStringList(), QStringList({"x"}));
       }},
      {"a blank before = hides the key", Crlf({"[UI]", "UILanguage =DE", " ShareFormat=BMP"}),
       [](const TUserdata& u) {
         // Names are not trimmed: "UILanguage " and " ShareFormat" are unknown keys, and both
         // settings keep their defaults.
         EXPECT_EQ(u.UILanguage, QString());
         EXPECT_EQ(u.ShareFormat, QStringLiteral("PNG"));
       }},
      {"names ignore case; the value runs from the first =", Crlf({"[UI]", "sharefolder=/a=b ", "UILANGUAGE=de"}),
       [](const TUserdata& u) {
         // The value is "/a=b " with its second equals sign and its trailing blank, since values
         // are not trimmed either.
         EXPECT_EQ(u.ShareFolder, QStringLiteral("/a=b "));
         EXPECT_EQ(u.UILanguage, QStringLiteral("de"));
       }},
      {"custom colours: $ hexadecimal, a word is opaque black", Crlf({"[UI]", "CustomColors=$FF112233,word"}),
       [](const TUserdata& u) {
         // An entry that is no number is not skipped: it takes a place in the list, so the two
         // entries give two colours.
         EXPECT_EQ(u.CustomColors, (std::vector<TAlphaColor>{0xFF112233u, 0xFF000000u}));
       }},
      {"integers that are no number take the key's fallback",
       Crlf({"[UI]", "SnapOptions=x", "SnapGridSize=", "DefaultThemes=?", "MinimizeWarningCount=two",
             "ToolsPanelWidth=wide", "CanvasDefWidth=x", "CanvasDefFontSize=", "QuickFormatHeight=$10"}),
       [](const TUserdata& u) {
         EXPECT_EQ(u.SnapOptions(), 4);  // a fresh object holds 5
         // For this key the fallback and the initial value agree. SnapOptions above is different:
         // a bad value gives 4 while an absent key leaves 5.
         EXPECT_EQ(u.SnapGridSize(), 20);
         EXPECT_EQ(u.DefaultThemes, 7);
         EXPECT_EQ(u.MinimizeWarningCount, 0);
         EXPECT_EQ(u.ToolsPanelWidth, 0);
         EXPECT_EQ(u.CanvasDefWidth, 800);
         EXPECT_EQ(u.CanvasDefFontSize, 36);
         // The $ prefix marks hexadecimal here as well, so $10 is 16.
         EXPECT_EQ(u.QuickFormatHeight, 16);
       }},
      {"rule A: a word is false, above 0 is true", Crlf({"[UI]", "MinimizeAskSave=word", "ShareOpen=5", "HighPerformance=1"}),
       [](const TUserdata& u) {
         // The default is true, so false proves that the word overwrote the value instead of being
         // ignored.
         EXPECT_FALSE(u.MinimizeAskSave);
         EXPECT_TRUE(u.ShareOpen);
         EXPECT_TRUE(u.HighPerformance);
       }},
      {"rule B: a word keeps the value, only 1 is true",
       Crlf({"[UI]", "CheckClipboardOnNew=word", "CanvasLockAspectRatio=2", "DefaultSaveShowCode=1"}),
       [](const TUserdata& u) {
         // The default is true and the word leaves it so. CanvasLockAspectRatio also starts as
         // true, yet 2 turns it off, while under rule A a 2 would count as true.
         EXPECT_TRUE(u.CheckClipboardOnNew);
         EXPECT_FALSE(u.CanvasLockAspectRatio);
         EXPECT_TRUE(u.DefaultSaveShowCode);
       }},
      {"rule B: 2 is false", Crlf({"[UI]", "CheckClipboardOnNew=2"}),
       [](const TUserdata& u) { EXPECT_FALSE(u.CheckClipboardOnNew); }},
      {"shadow presets: longer than 14 characters, index 0 to 4",
       Crlf({"[UI]", "ShadowPreset2=90,5,$FF00FF00,4", "ShadowPreset1=90,5,$FF00FF00", "ShadowPreset7=90,5,$FF00FF00,4",
             "shadowpresetX=10,1,$FF0000FF,2"}),
       [](const TUserdata& u) {
         // The value has 16 characters and passes. The one for preset 1 stops after the colour at
         // exactly 14, so it is ignored and the default stays.
         EXPECT_EQ(u.ShadowPresets[2], QStringLiteral("90,5,$FF00FF00,4"));
         EXPECT_EQ(u.ShadowPresets[1], QStringLiteral("45,3,$FF000000,1"));
         EXPECT_EQ(u.ShadowPresets[0], QStringLiteral("10,1,$FF0000FF,2"));  // no digit counts as 0
         // Index 7 is dropped, not clamped: clamping would have put the green preset here.
         EXPECT_EQ(u.ShadowPresets[4], QStringLiteral("45,0,$FFFF0000,7"));
       }},
      {"user theme: dark or light in any case", Crlf({"[UI]", "UserTheme=DARK"}),
       [](const TUserdata& u) { EXPECT_EQ(u.UserTheme(), TSystemThemeKind::Dark); }},
      {"user theme: another word changes nothing", Crlf({"[UI]", "UserTheme=Light", "UserTheme=blue"}),
       [](const TUserdata& u) { EXPECT_EQ(u.UserTheme(), TSystemThemeKind::Light); }},
      {"only [Capture] holds the capture hotkey", Crlf({"[UI]", "ShortcutStart=1", "[Capture]", "ShortcutStart=8313", "UILanguage=DE"}),
       [](const TUserdata& u) {
         // The 1 under [UI] is not taken, and UILanguage under [Capture] is not taken either, so a
         // key counts only in its own section.
         EXPECT_EQ(u.CaptureHotkey, 8313);
         EXPECT_EQ(u.UILanguage, QString());
       }},
      {"a capture hotkey that is no number keeps the current one", Crlf({"[Capture]", "ShortcutStart=8313", "ShortcutStart=F10"}),
       [](const TUserdata& u) { EXPECT_EQ(u.CaptureHotkey, 8313); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The path does not exist, and the tests that use it exchange lines only in memory, so no
    // settings file is read or written.
    TUserdata settings(QStringLiteral("/nonexistent/Zorbix"));
    LoadText(settings, c.file);
    c.check(settings);
  }
}

// Loading clears the raw sections first. Otherwise /a would stay in front of /b, and the palettes
// and windows that the second text does not mention would survive.
TEST(Userdata, ASecondLoadReplacesTheRawSections) {
  TUserdata settings(QStringLiteral("/nonexistent/Zorbix"));
  LoadText(settings, Crlf({"[MRU]", "/a", "[Custom Palettes]", "p", "[Windows]", "w=1,2,3,4"}));
  LoadText(settings, Crlf({"[MRU]", "/b"}));
  EXPECT_EQ(settings.MRU.ToStringList(), QStringList({"/b"}));
  EXPECT_EQ(settings.CLR.Count(), 0);
  EXPECT_EQ(settings.Windows().Count(), 0);
}

// SaveConfigStrings takes the file's present lines and rewrites them in place. Of the old lines
// only the [Capture] blocks stay, in their order and with their own spelling of the header;
// everything else comes from the object's members.
TEST(Userdata, SaveKeepsOnlyTheCaptureBlocksAndWritesTheEditorsSections) {
  TUserdata settings(QStringLiteral("/nonexistent/Zorbix"));
  TStringList lines;
  ReadConfigLines(Crlf({"stray", "[UI]", "UILanguage=DE", "[capture]", "ShortcutStart=8313", "",
                                  "[MRU]", "/old", "[Capture]", "Mode=1", "[Windows]", "x=1,2,3,4,0"}),
                  lines);
  // The old lines were never loaded into this object, so /old and the window line x must vanish
  // while /new is written.
  settings.MRU.Add(QStringLiteral("/new"));
  settings.CLR.Add(QStringLiteral("1,2,3,4,5"));
  // The blank entry is left out on writing, so the section holds just HTML=1 and CSS=2.
  settings.SYN.AddStrings(QStringList({"HTML=1", " ", "CSS=2"}));
  settings.SaveConfigStrings(lines);
  // The first block brings its own blank line and gets no second one. The last block has none, so
  // one is added before [Windows].
  const QByteArray expected = Crlf({"[capture]", "ShortcutStart=8313", "", "[Capture]", "Mode=1", "", "[Windows]", "",
                                    "[MRU]", "/new", "", "[Custom Palettes]", "1,2,3,4,5", ""}) +
                              kDefaultUI + Crlf({"", "[Syntax Highlight]", "HTML=1", "CSS=2"});
  EXPECT_EQ(ConfigBytes(lines, TConfigEncoding::Utf8), expected);
}

// Optional keys get a line only when they hold something. HighPerformance is read but not written,
// and the hotkey lives in the capture block, which saving copies but does not build.
TEST(Userdata, ConditionalLinesAreWrittenOnlyWhenSet) {
  TUserdata settings(QStringLiteral("/nonexistent/Zorbix"));
  settings.HighPerformance = true;
  settings.CaptureHotkey = 8313;
  TStringList lines;
  settings.SaveConfigStrings(lines);
  EXPECT_EQ(ConfigBytes(lines, TConfigEncoding::Utf8), kEmptyRawSections + kDefaultUI);

  settings.SetUserTheme(TSystemThemeKind::Dark);
  // Colours are written with eight hexadecimal digits, so the leading zeros of 0x00ABCDEF are
  // kept.
  settings.CustomColors = {0xFF112233u, 0x00ABCDEFu};
  settings.ShapeGalleriesHidden = QStringLiteral("Arrows;Stars");
  settings.SaveConfigStrings(lines);
  const QString text = QString::fromUtf8(ConfigBytes(lines, TConfigEncoding::Utf8));
  // The neighbouring lines are part of the searched text, which checks the place of the optional
  // keys as well as their values.
  EXPECT_TRUE(text.contains(QStringLiteral("UILanguage=\r\nUserTheme=dark\r\nCustomColors=$FF112233,$00ABCDEF\r\nColorTheme=")));
  EXPECT_TRUE(text.contains(QStringLiteral("ShareOpen=0\r\nShapeGalleriesHidden=Arrows;Stars\r\nToolbarIconsText=0")));
  EXPECT_FALSE(text.contains(QStringLiteral("HighPerformance")));
  EXPECT_FALSE(text.contains(QStringLiteral("ShortcutStart")));

  settings.SetUserTheme(TSystemThemeKind::Light);
  // The list still holds the earlier output. Saving into it again drops the old [UI] lines and
  // writes the section anew.
  settings.SaveConfigStrings(lines);
  EXPECT_TRUE(QString::fromUtf8(ConfigBytes(lines, TConfigEncoding::Utf8)).contains(QStringLiteral("\r\nUserTheme=light\r\n")));
}

// A service setting is written only when it differs from its default, so the file of an unchanged
// program has no Web lines, as kDefaultUI shows.
TEST(Userdata, TheWebServicesAreWrittenWhenChangedAndReadBack) {
  TUserdata settings(QStringLiteral("/nonexistent/Zorbix"));
  settings.WebServices.YoutubeInfoHost = QStringLiteral("http://127.0.0.1:8080");
  settings.WebServices.RequestTimeout = 2500;
  TStringList lines;
  settings.SaveConfigStrings(lines);
  const QString text = QString::fromUtf8(ConfigBytes(lines, TConfigEncoding::Utf8));
  EXPECT_TRUE(text.contains(QStringLiteral("\r\nWebYoutubeInfoHost=http://127.0.0.1:8080\r\n")));
  EXPECT_TRUE(text.contains(QStringLiteral("\r\nWebRequestTimeout=2500\r\n")));
  EXPECT_FALSE(text.contains(QStringLiteral("WebVimeoInfoHost")));
  TUserdata loaded(QStringLiteral("/nonexistent/Zorbix"));
  LoadText(loaded, ConfigBytes(lines, TConfigEncoding::Utf8));
  EXPECT_EQ(loaded.WebServices.YoutubeInfoHost, QStringLiteral("http://127.0.0.1:8080"));
  EXPECT_EQ(loaded.WebServices.RequestTimeout, 2500);
  // No line was written for this host, so the loaded object must still have the value a fresh
  // TWebServices holds.
  EXPECT_EQ(loaded.WebServices.VimeoInfoHost, TWebServices().VimeoInfoHost);
  // A timeout that is no positive number keeps the default.
  for (const char* bad : {"WebRequestTimeout=0", "WebRequestTimeout=-5", "WebRequestTimeout=soon"}) {
    // A fresh object for each value keeps an earlier result from hiding a bad one.
    TUserdata other(QStringLiteral("/nonexistent/Zorbix"));
    LoadText(other, Crlf({"[UI]", bad}));
    EXPECT_EQ(other.WebServices.RequestTimeout, 10000) << bad;
  }
}

// Each CR and each LF becomes one blank when the value is written. Left in, the rest of the folder
// name would be read back as a [Capture] header with a hotkey of 1, and the recent file as the
// start of a new [UI] section.
TEST(Userdata, ALineBreakInAValueCannotStartALineOfItsOwn) {
  TUserdata settings(QStringLiteral("/nonexistent/Zorbix"));
  settings.LastOpenFolder = QStringLiteral("/home/a\r\n[Capture]\nShortcutStart=1");
  settings.MRU.Add(QStringLiteral("/x\n[UI]"));
  TStringList lines;
  settings.SaveConfigStrings(lines);
  TUserdata again(QStringLiteral("/nonexistent/Zorbix"));
  LoadText(again, ConfigBytes(lines, TConfigEncoding::Utf8));
  // The two blanks after /home/a stand for the CR and the LF; the single LF later on gives one
  // blank.
  EXPECT_EQ(again.LastOpenFolder, QStringLiteral("/home/a  [Capture] ShortcutStart=1"));
  EXPECT_EQ(again.MRU.ToStringList(), QStringList({"/x [UI]"}));
  EXPECT_EQ(again.CaptureHotkey, 0);
}

TEST(Userdata, ACaptureBlockAloneSurvivesTheSaveFirstAndUnchanged) {
  TSettingsHome home;
  const QByteArray capture = Crlf({"[Capture]", "ShortcutStart=8313"});
  ASSERT_TRUE(WriteBytes(home.DefaultConfigFile(), capture));
  TUserdata settings(home.ProgramPath());
  settings.Load();
  EXPECT_EQ(settings.CaptureHotkey, 8313);  // Shift+F10
  settings.Save();
  // The block ended without a blank line, so one is put after it. Its own bytes are unchanged,
  // although the settings object had loaded the hotkey.
  EXPECT_EQ(zbtest::ReadFileBytes(home.DefaultConfigFile()), capture + "\r\n" + kEmptyRawSections + kDefaultUI);
}

// The first save may rearrange the file, but the second must reproduce it byte for byte, or the
// file would change with every run of the program.
TEST(Userdata, SavedFilesLoadAndSaveAgainToTheSameBytes) {
  // The text mixes what a save has to sort out: a stray line, two capture blocks with blank lines
  // inside, a bracketed recent-file line and letters outside ASCII, which would come back wrong
  // under a mistaken encoding.
  const QString source = QString::fromUtf8(
      "; written by hand\r\n"
      "[Capture]\r\nShortcutStart=8313\r\n\r\nRegion=1\r\n\r\n"
      "[Windows]\r\nfrmMAIN=100,100,900,700,1\r\nFrmFind=10,10,300,200,0\r\n"
      "[UI]\r\nUILanguage=DE\r\nUserTheme=dark\r\nCustomColors=$FF112233,$80FFFFFF\r\nShareFolder=/home/ü/Bilder\r\n"
      "ShapeGalleriesHidden=Arrows\r\nShadowPreset3=30,2,$FF123456,5\r\nSnapOptions=7\r\nCanvasDefFontName=Noto Sans\r\n"
      "[MRU]\r\n/home/ü/a.zorbx\r\n[not a header]\r\n"
      "[Capture]\r\nMergeCursor=1\r\n  \r\n"
      "[Custom Palettes]\r\nMine=1,2,3,4,5\r\n"
      "[Syntax Highlight]\r\nHTML.Tag=$FF0000,1\r\n");
  struct Case {
    const char* name;
    TConfigEncoding encoding;
    QByteArray mark;
  };
  const Case cases[] = {
      {"no mark", TConfigEncoding::Utf8, QByteArray()},
      {"UTF-8 mark", TConfigEncoding::Utf8Bom, QByteArray("\xEF\xBB\xBF")},
      {"UTF-16 little-endian mark", TConfigEncoding::Utf16LE, QByteArray("\xFF\xFE")},
      {"UTF-16 big-endian mark", TConfigEncoding::Utf16BE, QByteArray("\xFE\xFF")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TSettingsHome home;
    TStringList sourceLines;
    sourceLines.SetText(source);
    // ConfigBytes puts the mark in front itself, so the file on disk starts as the case describes.
    ASSERT_TRUE(WriteBytes(home.DefaultConfigFile(), ConfigBytes(sourceLines, c.encoding)));

    TUserdata first(home.ProgramPath());
    first.Load();
    EXPECT_EQ(first.ShareFolder, QStringLiteral("/home/ü/Bilder"));
    first.Save();
    const QByteArray saved = zbtest::ReadFileBytes(home.DefaultConfigFile());
    EXPECT_TRUE(saved.startsWith(c.mark));
    // Save keeps the encoding it finds and does not turn the file into UTF-8.
    EXPECT_EQ(DetectConfigEncoding(saved), c.encoding);
    TStringList savedLines;
    ReadConfigLines(saved, savedLines);
    // Both capture blocks lead, with their blank lines, and the stray line is gone.
    EXPECT_EQ(savedLines.ToStringList().mid(0, 9),
              QStringList({"[Capture]", "ShortcutStart=8313", "", "Region=1", "", "[Capture]", "MergeCursor=1", "  ", ""}));
    // The line of two blanks belongs to the second block and is kept. It does not count as empty,
    // so a truly empty line follows it before [Windows] at index 9.
    EXPECT_EQ(savedLines[9], QStringLiteral("[Windows]"));

    // A new object takes everything from the saved file, so a value that was lost in the first
    // save could not be hidden by memory.
    TUserdata second(home.ProgramPath());
    second.Load();
    second.Save();
    EXPECT_EQ(zbtest::ReadFileBytes(home.DefaultConfigFile()), saved);
  }
}

// The portable file is named after the whole program path with .ini added. While it opens for
// reading and writing, it is both loaded and saved, and no file appears in the settings folder.
TEST(Userdata, APortableFileBesideTheProgramIsUsedWhenItOpens) {
  TSettingsHome home;
  const QString portable = home.ProgramPath() + QStringLiteral(".ini");
  ASSERT_TRUE(WriteBytes(portable, Crlf({"[UI]", "UILanguage=FR"})));

  TUserdata settings(home.ProgramPath());
  EXPECT_EQ(settings.GetConfigFile(), portable);
  settings.Load();
  EXPECT_EQ(settings.UILanguage, QStringLiteral("FR"));
  settings.Save();
  EXPECT_TRUE(zbtest::ReadFileBytes(portable).contains("UILanguage=FR\r\n"));
  EXPECT_FALSE(QFileInfo::exists(home.DefaultConfigFile()));

  // The same file still exists, but it cannot be opened, so the default path is chosen.
  TFailingUserdata locked(home.ProgramPath());
  locked.FailOpen = true;
  EXPECT_EQ(locked.GetConfigFile(), home.DefaultConfigFile());
}

// Existence alone is not enough: the path is there, and only the attempt to open it rules it out.
TEST(Userdata, APortablePathThatCannotBeOpenedIsIgnored) {
  TSettingsHome home;
  ASSERT_TRUE(QDir().mkpath(home.ProgramPath() + QStringLiteral(".ini")));  // a folder opens for nobody
  TUserdata settings(home.ProgramPath());
  EXPECT_EQ(settings.GetConfigFile(), home.DefaultConfigFile());
}

// Two failures with different outcomes: when the settings folder cannot be made, Save returns
// quietly, and when the commit fails, it raises. In both the old bytes stay.
TEST(Userdata, AFailedSaveLeavesTheOldFileAsItWas) {
  {
    SCOPED_TRACE("the settings folder is a file");
    TSettingsHome home;
    const QByteArray old("not a folder");
    ASSERT_TRUE(WriteBytes(home.ConfigFolder(), old));
    TUserdata settings(home.ProgramPath());
    EXPECT_NO_THROW(settings.Save());
    EXPECT_EQ(zbtest::ReadFileBytes(home.ConfigFolder()), old);
  }
  {
    SCOPED_TRACE("the commit fails");
    TSettingsHome home;
    const QByteArray old = Crlf({"[Capture]", "ShortcutStart=8313", "[UI]", "UILanguage=DE"});
    ASSERT_TRUE(WriteBytes(home.DefaultConfigFile(), old));
    TFailingUserdata settings(home.ProgramPath());
    settings.Load();
    settings.UILanguage = QStringLiteral("FR");
    // Set after Load so that only the final step of the save fails.
    settings.FailCommit = true;
    try {
      settings.Save();
      // Reached only if Save did not raise. The try block is used instead of EXPECT_THROW because
      // the message must name the file.
      ADD_FAILURE() << "no error";
    } catch (const EFCreateError& e) {
      EXPECT_TRUE(e.Message().contains(home.DefaultConfigFile())) << e.Message().toStdString();
    }
    EXPECT_EQ(zbtest::ReadFileBytes(home.DefaultConfigFile()), old);
    // Hidden files are listed too, so a temporary file left by the cancelled save would be
    // noticed.
    EXPECT_EQ(QDir(home.ConfigFolder()).entryList(QDir::Files | QDir::Hidden), QStringList({"Zorbix.ini"}));
  }
}

// A failed Load blocks saving: the object then holds defaults, and writing them would wipe out the
// user's settings. Save stays silent, and a later Load that succeeds lifts the block.
TEST(Userdata, AnUnreadableFileKeepsTheDefaultsIsReportedOnceAndIsNotOverwritten) {
  TSettingsHome home;
  const QByteArray old = Crlf({"[UI]", "UILanguage=DE", "SnapOptions=1"});
  ASSERT_TRUE(WriteBytes(home.DefaultConfigFile(), old));
  // The capture must be in place before Load, which reports the error.
  TErrorSinkCapture errors;
  TFailingUserdata settings(home.ProgramPath());
  settings.FailRead = true;
  settings.Load();
  // The second failing Load must add no further message.
  settings.Load();
  EXPECT_EQ(settings.UILanguage, QString());
  EXPECT_EQ(settings.SnapOptions(), 5);
  ASSERT_EQ(errors.Messages().size(), 1);
  EXPECT_TRUE(errors.Messages()[0].contains(home.DefaultConfigFile()));
  EXPECT_NO_THROW(settings.Save());
  EXPECT_EQ(zbtest::ReadFileBytes(home.DefaultConfigFile()), old);

  // Once it reads again (after a capture the file is read anew), saving goes on as usual.
  settings.FailRead = false;
  settings.Load();
  EXPECT_EQ(settings.UILanguage, QStringLiteral("DE"));
  settings.Save();
  // SnapOptions=1 comes from the file and a fresh object holds 5, so this shows that the file's
  // values were saved, not the defaults.
  EXPECT_TRUE(zbtest::ReadFileBytes(home.DefaultConfigFile()).contains("SnapOptions=1\r\n"));
}

// The same rule with a real failure in place of a forced one: a folder at the settings path cannot
// be read as a file, so it is reported once and Save does not touch it.
TEST(Userdata, ASettingsPathThatIsAFolderIsReportedAndLeftAlone) {
  TSettingsHome home;
  ASSERT_TRUE(QDir().mkpath(home.DefaultConfigFile()));
  TErrorSinkCapture errors;
  TUserdata settings(home.ProgramPath());
  settings.Load();
  EXPECT_EQ(errors.Messages().size(), 1);
  EXPECT_NO_THROW(settings.Save());
  EXPECT_TRUE(QFileInfo(home.DefaultConfigFile()).isDir());
}

// Here Load succeeded, so Save is not blocked and has to read the file again for its capture
// blocks. If that fails it must raise before writing, since going on would lose them.
TEST(Userdata, SaveRaisesWhenTheCurrentFileCannotBeRead) {
  TSettingsHome home;
  const QByteArray old = Crlf({"[Capture]", "ShortcutStart=8313"});
  ASSERT_TRUE(WriteBytes(home.DefaultConfigFile(), old));
  TFailingUserdata settings(home.ProgramPath());
  settings.Load();
  settings.FailRead = true;  // the capture tool's block could not be kept
  EXPECT_THROW(settings.Save(), EFOpenError);
  EXPECT_EQ(zbtest::ReadFileBytes(home.DefaultConfigFile()), old);
}

TEST(Userdata, CurrentThemeFollowsTheUserOrElseTheDesktop) {
  TUserdata settings(QStringLiteral("/nonexistent/Zorbix"));
  // The desktop's theme depends on the machine, so the expected value is asked for and not fixed.
  const TSystemThemeKind desktop = settings.DarkMode() ? TSystemThemeKind::Dark : TSystemThemeKind::Light;
  EXPECT_EQ(settings.DarkMode(), GetSystemThemeKind() == TSystemThemeKind::Dark);
  struct Case {
    TSystemThemeKind user, theme;
    bool dark;
  };
  // With no user choice the desktop decides; an explicit choice wins over it, so one of the last
  // two cases contradicts the desktop on any machine.
  const Case cases[] = {
      {TSystemThemeKind::Unspecified, desktop, settings.DarkMode()},
      {TSystemThemeKind::Light, TSystemThemeKind::Light, false},
      {TSystemThemeKind::Dark, TSystemThemeKind::Dark, true},
  };
  for (const Case& c : cases) {
    settings.SetUserTheme(c.user);
    EXPECT_EQ(settings.CurrentTheme(), c.theme) << int(c.user);
    EXPECT_EQ(settings.CurrentThemeDarkmode(), c.dark) << int(c.user);
  }
}

// Each line of the Locales file is a program path, an equals sign and a language. Saving sets the
// line of this program, and that of the capture tool when its file exists, and leaves other
// programs alone.
TEST(Userdata, SaveUILanguageWritesTheOverrideForEachProgram) {
  struct Case {
    const char* language;
    bool captureTool;
    QString editorValue, captureValue;  // captureValue empty: no line
  };
  // EN is stored as EXE, while DE and FR are stored as they are. An empty language still gets a
  // line, with nothing after the equals sign.
  const Case cases[] = {
      {"EN", true, QStringLiteral("EXE"), QStringLiteral("EXE")},
      {"DE", true, QStringLiteral("DE"), QStringLiteral("DE")},
      {"FR", false, QStringLiteral("FR"), QString()},
      {"", true, QString(), QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    TSettingsHome home;
    const QString captureTool = home.Root() + QStringLiteral("/bin/Morravel");
    if (c.captureTool) {
      ASSERT_TRUE(WriteBytes(captureTool, "#!/bin/sh\n"));
    }
    const QString locales = home.ConfigFolder() + QStringLiteral("/Locales");
    // The file starts with a foreign line and an outdated line for this program, so replacing can
    // be told from appending.
    ASSERT_TRUE(WriteBytes(locales, "/opt/other/Program=FR\r\n" + home.ProgramPath().toUtf8() + "=XX\r\n"));

    TUserdata settings(home.ProgramPath());
    settings.UILanguage = QString::fromLatin1(c.language);
    settings.SaveUILanguage();

    // The program's own line is replaced where it stood, and the capture tool's line is new and
    // goes to the end.
    QByteArray expected = "/opt/other/Program=FR\r\n" + home.ProgramPath().toUtf8() + "=" + c.editorValue.toUtf8() + "\r\n";
    if (c.captureTool) expected += captureTool.toUtf8() + "=" + c.editorValue.toUtf8() + "\r\n";
    EXPECT_EQ(zbtest::ReadFileBytes(locales), expected);
    EXPECT_EQ(TUserdata::ReadUILanguageOverride(home.ProgramPath()), c.editorValue);
    if (c.captureTool) {
      EXPECT_EQ(TUserdata::ReadUILanguageOverride(captureTool), c.editorValue);
    }
    EXPECT_EQ(TUserdata::ReadUILanguageOverride(QStringLiteral("/opt/other/Program")), QStringLiteral("FR"));
  }
}

// The language is stored even when the settings folder does not exist yet. A failure is told only
// by the result and raises nothing.
TEST(Userdata, SaveUILanguageCreatesTheFolderAndIgnoresErrors) {
  TSettingsHome home;
  TUserdata settings(home.ProgramPath());
  settings.UILanguage = QStringLiteral("DE");
  EXPECT_TRUE(settings.SaveUILanguage());
  EXPECT_EQ(zbtest::ReadFileBytes(home.ConfigFolder() + QStringLiteral("/Locales")),
            home.ProgramPath().toUtf8() + "=DE\r\n");

  TSettingsHome blocked;
  // A file takes the folder's name, so the folder cannot be created and Locales cannot be written.
  ASSERT_TRUE(WriteBytes(blocked.ConfigFolder(), "a file"));
  TUserdata other(blocked.ProgramPath());
  other.UILanguage = QStringLiteral("DE");
  // Starts as true so that the false checked below must come from the call.
  bool stored = true;
  EXPECT_NO_THROW(stored = other.SaveUILanguage());
  EXPECT_FALSE(stored);
  // Reading the override gives an empty string when there is no Locales file to read.
  EXPECT_EQ(TUserdata::ReadUILanguageOverride(blocked.ProgramPath()), QString());
}

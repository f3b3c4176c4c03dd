/*
 * Reads and writes the settings file, plus a separate file of per-program language choices. Load
 * turns the file into lines, and LoadConfigStrings sorts them by section into raw string lists or,
 * for "[UI]", into fields through the table from UIKeys. Save goes the other way: it reads the
 * existing lines first, because SaveConfigStrings takes the capture blocks from them, and rebuilds
 * everything else from memory. Both directions share the header constants and the key table, so a
 * setting's name and text format are kept in one place. A failed Load leaves a mark on the path,
 * which Save checks before it touches the disk.
 */
#include "editor/shell/userdata.h"

#include "editor/shell/config_text.h"
#include "platform/error_sink.h"
#include "platform/exception.h"
#include "platform/numeric.h"
#include "platform/program_language.h"
#include "platform/resource_strings.h"
#include "platform/save_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <functional>

// Null until an instance is assigned, so code that runs before then must not dereference it.
std::unique_ptr<TUserdata> Userdata;

namespace {

// Load compares a whole line with these headers, ignoring case, and Save writes them exactly as
// spelled here. Changing one makes that section unrecognized in files already on disk.
const QString kWindowsHeader = QStringLiteral("[Windows]");
const QString kMRUHeader = QStringLiteral("[MRU]");
const QString kPalettesHeader = QStringLiteral("[Custom Palettes]");
const QString kUIHeader = QStringLiteral("[UI]");
const QString kCaptureHeader = QStringLiteral("[Capture]");
const QString kSyntaxHeader = QStringLiteral("[Syntax Highlight]");
// A name prefix, not a full key: Save appends an index from 0, and LoadUIValue reads the index
// back from the character after it.
const QString kShadowPreset = QStringLiteral("ShadowPreset");

bool SameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool IsBlank(const QString& s) {
  // An empty string counts as blank, and so do tabs and other control characters up to the space.
  // A no-break space is above that limit and does not.
  for (QChar c : s)
    if (c.unicode() > u' ') return false;
  return true;
}

// A value holding a line break would split into lines that read back as other keys or sections.
QString OneLine(QString s) {
  // Each break character is replaced on its own, so the length stays the same and "a\r\nb" becomes
  // "a", two spaces, "b".
  for (QChar& c : s)
    if (c == u'\r' || c == u'\n') c = u' ';
  return s;
}

// Both reading rules below take "1" as true and "0" as false, so either one reads this text back
// correctly.
QString BoolText(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

// Rule A: a number above 0 is true, anything else false.
bool RuleA(const QString& v) { return StrToIntDef(v, 0) > 0; }
// Rule B: 1 is true, any other number false, and a value that is no number keeps the current one.
bool RuleB(const QString& v, bool current) {
  // The two rules differ on other numbers: "2" is true under rule A but false here. With text such
  // as "yes", rule A gives false while this one returns current.
  Integer i;
  return TryStrToInt(v, i) ? i == 1 : current;
}

// One key of "[UI]": how Load reads it and which lines Save writes for it, in the order of this table.
struct TUIKey {
  const char* Name;
  std::function<void(TUserdata&, const QString&)> Read;  // empty: read by a rule of its own
  std::function<void(const TUserdata&, TStringList&)> Write;  // empty: never written
};

// Line breaks are removed here, so the helpers that write through this function need not do it
// themselves. Writers that call out.Add directly must apply OneLine to free text on their own.
void AddValue(TStringList& out, const char* name, const QString& value) {
  out.Add(QLatin1String(name) + QLatin1Char('=') + OneLine(value));
}

// The field is a template argument, so the lambdas need to capture only the name. They keep the
// bare pointer, not a copy, so the name must live as long as the table; string literals do.
template <QString TUserdata::*F>
TUIKey TextKey(const char* name) {
  return {name, [](TUserdata& u, const QString& v) { u.*F = v; },
          [name](const TUserdata& u, TStringList& out) { AddValue(out, name, u.*F); }};
}

// Text written only when not empty.
template <QString TUserdata::*F>
TUIKey OptionalTextKey(const char* name) {
  return {name, [](TUserdata& u, const QString& v) { u.*F = v; },
          [name](const TUserdata& u, TStringList& out) {
            if (!(u.*F).isEmpty()) AddValue(out, name, u.*F);
          }};
}

// Default replaces an unreadable value whatever the field held before: "DefaultThemes=abc" gives
// 7. It is separate from the member's initializer, which applies when the key is absent.
template <Integer TUserdata::*F, Integer Default>
TUIKey IntKey(const char* name) {
  return {name, [](TUserdata& u, const QString& v) { u.*F = StrToIntDef(v, Default); },
          [name](const TUserdata& u, TStringList& out) { AddValue(out, name, QString::number(u.*F)); }};
}

// An integer whose unreadable value keeps the current one.
template <Integer TUserdata::*F>
TUIKey IntKeepKey(const char* name) {
  // The field's own value is passed as the fallback, so "CanvasDefWidth=wide" on a fresh object
  // leaves 800.
  return {name, [](TUserdata& u, const QString& v) { u.*F = StrToIntDef(v, u.*F); },
          [name](const TUserdata& u, TStringList& out) { AddValue(out, name, QString::number(u.*F)); }};
}

template <bool TUserdata::*F>
TUIKey RuleAKey(const char* name) {
  return {name, [](TUserdata& u, const QString& v) { u.*F = RuleA(v); },
          [name](const TUserdata& u, TStringList& out) { AddValue(out, name, BoolText(u.*F)); }};
}

template <bool TUserdata::*F>
TUIKey RuleBKey(const char* name) {
  // The current value goes in as the fallback, so an empty "CanvasLockAspectRatio=" leaves the
  // initial true in place, where rule A would turn it to false.
  return {name, [](TUserdata& u, const QString& v) { u.*F = RuleB(v, u.*F); },
          [name](const TUserdata& u, TStringList& out) { AddValue(out, name, BoolText(u.*F)); }};
}

// The web-frame dialog's table of services, after the other keys; each written only when it differs from
// its default.
std::vector<TUIKey> WithWebServiceKeys(std::vector<TUIKey> keys) {
  // Static storage lets the lambdas below use defaults without capturing it and keeps it valid for
  // as long as they exist.
  static const TWebServices defaults;
  for (const TWebServices::TKey& key : TWebServices::Keys()) {
    const char* name = key.Name;
    if (QString TWebServices::*field = key.Text) {
      keys.push_back({name, [field](TUserdata& u, const QString& v) { u.WebServices.*field = v.trimmed(); },
                      [name, field](const TUserdata& u, TStringList& out) {
                        // A value equal to the default leaves no line, so a user who never changed
                        // it follows the program's default if that changes.
                        if (u.WebServices.*field != defaults.*field) AddValue(out, name, u.WebServices.*field);
                      }});
    } else {
      // Each key without a Text pointer is handled as RequestTimeout. A second numeric setting
      // would need some other way to be told apart.
      keys.push_back({name,
                      [](TUserdata& u, const QString& v) {
                        const Integer ms = StrToIntDef(v, defaults.RequestTimeout);
                        // Zero and negative numbers fall back just as unreadable text does: "0",
                        // "-5" and "abc" all give 10000, while "5000" is kept.
                        u.WebServices.RequestTimeout = ms > 0 ? ms : defaults.RequestTimeout;
                      },
                      [name](const TUserdata& u, TStringList& out) {
                        if (u.WebServices.RequestTimeout != defaults.RequestTimeout)
                          AddValue(out, name, QString::number(u.WebServices.RequestTimeout));
                      }});
    }
  }
  return keys;
}

// The order of entries is the order of lines in the saved section, and reading does not depend on
// it. A new setting needs one entry here to be both loaded and saved.
const std::vector<TUIKey>& UIKeys() {
  using U = TUserdata;
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<TUIKey> keys = WithWebServiceKeys({
      TextKey<&U::UILanguage>("UILanguage"),
      {"UserTheme",
       [](U& u, const QString& v) {
         // Text other than these two words leaves the current choice alone. The writer below has
         // no line for Unspecified, so following the system theme is stored as an absent key.
         if (SameText(v, QStringLiteral("dark"))) u.SetUserTheme(TSystemThemeKind::Dark);
         else if (SameText(v, QStringLiteral("light"))) u.SetUserTheme(TSystemThemeKind::Light);
       },
       [](const U& u, TStringList& out) {
         if (u.UserTheme() == TSystemThemeKind::Light) out.Add(QStringLiteral("UserTheme=light"));
         else if (u.UserTheme() == TSystemThemeKind::Dark) out.Add(QStringLiteral("UserTheme=dark"));
       }},
      {"CustomColors",
       [](U& u, const QString& v) {
         u.CustomColors.clear();
         // Splitting an empty string yields one empty item, which would add a single fallback
         // colour to a list meant to be empty.
         if (v.isEmpty()) return;
         for (const QString& item : v.split(QLatin1Char(',')))
           u.CustomColors.push_back(TAlphaColor(StrToIntDef(item, Integer(0xFF000000u))));
       },
       [](const U& u, TStringList& out) {
         if (u.CustomColors.empty()) return;
         QStringList items;
         // Eight hex digits after "$", padded with zeros so that the alpha byte is always present:
         // 0x00FF8000 becomes "$00FF8000".
         for (TAlphaColor c : u.CustomColors)
           items << QLatin1Char('$') + QStringLiteral("%1").arg(c, 8, 16, QLatin1Char('0')).toUpper();
         AddValue(out, "CustomColors", items.join(QLatin1Char(',')));
       }},
      TextKey<&U::ColorTheme>("ColorTheme"),
      IntKey<&U::DefaultThemes, 7>("DefaultThemes"),
      {"ShadowPreset", nullptr,
       [](const U& u, TStringList& out) {
         // This entry has no reader, since its keys carry an index: "ShadowPreset0" to
         // "ShadowPreset4" are matched by prefix in LoadUIValue.
         for (size_t i = 0; i < u.ShadowPresets.size(); ++i)
           out.Add(QStringLiteral("ShadowPreset%1=%2").arg(i).arg(OneLine(u.ShadowPresets[i])));
       }},
      RuleAKey<&U::CloseMinimizeTray>("CloseMinimizeTray"),
      RuleAKey<&U::MinimizeAskSave>("MinimizeAskSave"),
      IntKey<&U::MinimizeWarningCount, 0>("MinimizeWarningCount"),
      TextKey<&U::ShareFormat>("ShareFormat"),
      TextKey<&U::ShareFolder>("ShareFolder"),
      RuleAKey<&U::ShareScaleImage>("ShareScaleImage"),
      RuleAKey<&U::ShareNumberingTable>("ShareNumberingTable"),
      RuleAKey<&U::ShareOpen>("ShareOpen"),
      OptionalTextKey<&U::ShapeGalleriesHidden>("ShapeGalleriesHidden"),
      RuleAKey<&U::ToolbarIconsText>("ToolbarIconsText"),
      {"SlippyCanvas", [](U& u, const QString& v) { u.SetSlippyCanvas(RuleA(v)); },
       [](const U& u, TStringList& out) { AddValue(out, "SlippyCanvas", BoolText(u.SlippyCanvas())); }},
      {"SnapOptions", [](U& u, const QString& v) { u.SetSnapOptions(StrToIntDef(v, 4)); },
       [](const U& u, TStringList& out) { AddValue(out, "SnapOptions", QString::number(u.SnapOptions())); }},
      {"SnapGridSize", [](U& u, const QString& v) { u.SetSnapGridSize(StrToIntDef(v, 20)); },
       [](const U& u, TStringList& out) { AddValue(out, "SnapGridSize", QString::number(u.SnapGridSize())); }},
      TextKey<&U::LastOpenFolder>("LastOpenFolder"),
      TextKey<&U::LastSaveFolder>("LastSaveFolder"),
      TextKey<&U::LastPictureFolder>("LastPictureFolder"),
      IntKey<&U::ToolsPanelWidth, 0>("ToolsPanelWidth"),
      IntKey<&U::QuickFormatHeight, 0>("QuickFormatHeight"),
      IntKey<&U::AniDetailsHeight, 0>("AniDetailsHeight"),
      RuleBKey<&U::CanvasAutosizeOnSave>("CanvasAutosizeOnSave"),
      IntKeepKey<&U::CanvasDefWidth>("CanvasDefWidth"),
      IntKeepKey<&U::CanvasDefHeight>("CanvasDefHeight"),
      RuleBKey<&U::CanvasLockAspectRatio>("CanvasLockAspectRatio"),
      TextKey<&U::CanvasDefFontName>("CanvasDefFontName"),
      IntKeepKey<&U::CanvasDefFontSize>("CanvasDefFontSize"),
      RuleBKey<&U::CheckClipboardOnNew>("CheckClipboardOnNew"),
      TextKey<&U::DefaultSaveExt>("DefaultSaveExt"),
      RuleBKey<&U::DefaultSaveShowCode>("DefaultSaveShowCode"),
      {"HighPerformance", [](U& u, const QString& v) { u.HighPerformance = RuleA(v); }, nullptr},
  });
  return keys;
}

// Locale lines are "program path=language"; the language never holds "=", a path may.
Integer IndexOfProgram(const TStringList& lines, const QString& program) {
  for (Integer i = 0; i < lines.Count(); ++i) {
    const QString& line = lines[i];
    // The last "=" is the separator: "/opt/a=b/tool=DE" splits into the program "/opt/a=b/tool"
    // and the language "DE". Splitting at the first one would cut the path short, and the program
    // would never be found.
    const qsizetype eq = line.lastIndexOf(QLatin1Char('='));
    if (eq >= 0 && QStringView(line).left(eq) == program) return i;
  }
  return -1;
}

bool ReadBytes(const QString& path, QByteArray& bytes, QString& error) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    error = f.errorString();
    return false;
  }
  bytes = f.readAll();
  // readAll signals failure only through the error state, so without this check a failed read
  // would pass for an empty or shortened file.
  if (f.error() != QFileDevice::NoError) {
    error = f.errorString();
    return false;
  }
  return true;
}

QString CannotOpenText(const QString& path, const QString& reason) {
  return ZB_RESSTR("Appdata", "Cannot open file \"%1\". %2").arg(path, reason);
}

QString CannotCreateText(const QString& path, const QString& reason) {
  return ZB_RESSTR("Appdata", "Cannot create file \"%1\". %2").arg(path, reason);
}

}  // namespace

// An empty appExeName is resolved through Qt, so the application object must exist by then. The
// system theme is sampled once here, and CurrentTheme uses that sample later.
TUserdata::TUserdata(const QString& appExeName)
    : FAppExeName(appExeName.isEmpty() ? QCoreApplication::applicationFilePath() : appExeName),
      FDarkMode(GetSystemThemeKind() == TSystemThemeKind::Dark) {}

TUserdata::~TUserdata() = default;

// ---- the file

QString TUserdata::GetConfigFile() const {
  // The path is worked out again on each call, so its result can change during a run. The lambda
  // goes through the virtual CanOpenReadWrite, so an override also affects which file is chosen.
  return ResolveConfigFile(FAppExeName, [this](const QString& path) { return CanOpenReadWrite(path); });
}

bool TUserdata::CanOpenReadWrite(const QString& path) const { return DefaultCanOpenReadWrite(path); }

bool TUserdata::ReadFileBytes(const QString& path, QByteArray& bytes, QString& error) const {
  return ReadBytes(path, bytes, error);
}

bool TUserdata::CommitFile(TSaveFile& file) { return file.Commit(); }

void TUserdata::Load() {
  const QString path = GetConfigFile();
  if (!QFileInfo::exists(path)) return;
  QByteArray bytes;
  QString error;
  if (!ReadFileBytes(path, bytes, error)) {
    // Saving over it later would replace the user's settings with the defaults.
    FUnreadableFile = path;
    if (!FLoadErrorReported) {
      FLoadErrorReported = true;
      ReportError(ZB_RESSTR("Appdata", "The settings file \"%1\" cannot be read (%2). The program starts with "
                                       "the default settings and leaves the file as it is.")
                      .arg(path, error));
    }
    return;
  }
  // The block on saving belongs to one path and ends once that same path has been read
  // successfully.
  if (FUnreadableFile == path) FUnreadableFile.clear();
  TStringList lines;
  ReadConfigLines(bytes, lines);
  LoadConfigStrings(lines);
}

void TUserdata::Save() {
  const QString path = GetConfigFile();
  // Only the path that failed is blocked. If GetConfigFile now resolves to a different file,
  // saving goes ahead.
  if (path == FUnreadableFile) return;
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) return;
  TStringList lines;
  TConfigEncoding encoding = TConfigEncoding::Utf8;
  if (QFileInfo::exists(path)) {
    QByteArray bytes;
    QString error;
    // Without the current lines the capture tool's block would be lost.
    if (!ReadFileBytes(path, bytes, error)) throw EFOpenError(CannotOpenText(path, error));
    // The existing file's encoding is kept for the rewrite, because the capture tool reads the
    // same file. UTF-8 applies only when the file is new.
    encoding = ReadConfigLines(bytes, lines);
  }
  SaveConfigStrings(lines);
  const QByteArray bytes = ConfigBytes(lines, encoding);
  TSaveFile file(path);
  // The chain stops at the first step that fails, so CommitFile runs only after all bytes were
  // written, and the existing file is not replaced by a partial one.
  if (!file.open(QIODevice::WriteOnly) || !file.WriteAll(bytes) || !CommitFile(file)) {
    file.Cancel();
    throw EFCreateError(CannotCreateText(path, file.errorString()));
  }
}

void TUserdata::LoadConfigStrings(const TStringList& strings) {
  // These lists are filled by appending, so a second load would double them without the clearing.
  // Other fields are not reset: a key absent from the lines keeps its current value.
  FWindows.Clear();
  MRU.Clear();
  CLR.Clear();
  SYN.Clear();
  enum class TSection { None, Windows, MRU, Palettes, UI, Capture, Syntax };
  static const std::pair<const QString*, TSection> kHeaders[] = {
      {&kWindowsHeader, TSection::Windows}, {&kMRUHeader, TSection::MRU},         {&kPalettesHeader, TSection::Palettes},
      {&kUIHeader, TSection::UI},           {&kCaptureHeader, TSection::Capture}, {&kSyntaxHeader, TSection::Syntax}};
  TSection section = TSection::None;
  for (const QString& line : strings) {
    bool isHeader = false;
    for (const auto& [header, kind] : kHeaders) {
      if (SameText(line, *header)) {
        section = kind;
        isHeader = true;
        break;
      }
    }
    // Blank lines are dropped in all sections, so the separators Save writes do not come back as
    // list entries.
    if (isHeader || IsBlank(line)) continue;
    switch (section) {
      case TSection::None: break;
      case TSection::Windows: FWindows.Add(line); break;
      case TSection::MRU: MRU.Add(line); break;
      case TSection::Palettes: CLR.Add(line); break;
      case TSection::Syntax: SYN.Add(line); break;
      case TSection::UI:
      case TSection::Capture: {
        // The first "=" ends the name and the rest is value, so a web address ending in "watch?v="
        // keeps its own equals sign. A line without one is skipped.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0) break;
        const QString name = line.left(eq), value = line.mid(eq + 1);
        // "ShortcutStart" is the one capture key taken over, for reading only. Saving copies the
        // capture block as text and never writes CaptureHotkey into it.
        if (section == TSection::UI) LoadUIValue(name, value);
        else if (SameText(name, QStringLiteral("ShortcutStart"))) CaptureHotkey = StrToIntDef(value, CaptureHotkey);
        break;
      }
    }
  }
}

void TUserdata::LoadUIValue(const QString& name, const QString& value) {
  for (const TUIKey& key : UIKeys()) {
    // The first entry with a matching name wins. A bare "ShadowPreset" also matches a table entry,
    // but that one has no reader, so the name goes on to the prefix rule below.
    if (key.Read && SameText(name, QLatin1String(key.Name))) {
      key.Read(*this, value);
      return;
    }
  }
  // Presets shorter than the shortest valid one are damaged and ignored.
  if (name.size() >= kShadowPreset.size() && SameText(name.left(kShadowPreset.size()), kShadowPreset) &&
      value.size() > 14) {
    // "ShadowPreset3" gives index 3. A missing or non-digit suffix gives 0, and "ShadowPreset7" is
    // dropped by the bounds check because there are five presets.
    const QChar digit = name.size() > kShadowPreset.size() ? name[kShadowPreset.size()] : QChar(u'0');
    const int index = digit >= u'0' && digit <= u'9' ? digit.unicode() - u'0' : 0;
    if (index < int(ShadowPresets.size())) ShadowPresets[size_t(index)] = value;
  }
}

void TUserdata::SaveUIValues(TStringList& strings) const {
  for (const TUIKey& key : UIKeys())
    if (key.Write) key.Write(*this, strings);
}

void TUserdata::SaveConfigStrings(TStringList& strings) const {
  // Only the capture tool's blocks survive: each runs from its header to the next line starting with "[".
  QStringList kept;
  bool inCapture = false;
  for (const QString& line : strings) {
    // Each line starting with "[" decides anew whether copying is on, so several capture blocks
    // are all kept, and any other header ends the copying.
    if (line.startsWith(QLatin1Char('['))) inCapture = SameText(line, kCaptureHeader);
    if (inCapture) kept << line;
  }
  strings.BeginUpdate();
  strings.Clear();
  strings.AddStrings(kept);
  // The capture block now stands first and ends at "[Windows]", so the next save copies this
  // separator along with it. Testing the last line keeps blank lines from piling up with each
  // save.
  if (strings.Count() > 0 && !strings[strings.Count() - 1].isEmpty()) strings.Add(QString());

  const std::pair<const QString*, const TStringList*> raw[] = {
      {&kWindowsHeader, &FWindows}, {&kMRUHeader, &MRU}, {&kPalettesHeader, &CLR}};
  for (const auto& [header, list] : raw) {
    // These three headers are written even when their lists are empty, unlike the syntax section
    // below, which appears only when SYN has lines.
    strings.Add(*header);
    for (const QString& line : *list) strings.Add(OneLine(line));
    strings.Add(QString());
  }
  strings.Add(kUIHeader);
  SaveUIValues(strings);
  if (SYN.Count() > 0) {
    strings.Add(QString());
    strings.Add(kSyntaxHeader);
    for (const QString& line : SYN)
      if (!IsBlank(line)) strings.Add(OneLine(line));
  }
  strings.EndUpdate();
}

// ---- theme

TSystemThemeKind TUserdata::CurrentTheme() const {
  // An explicit user choice wins; otherwise the system theme sampled at construction decides.
  // CurrentThemeDarkmode follows the same precedence and must be changed along with this.
  if (FUserTheme != TSystemThemeKind::Unspecified) return FUserTheme;
  return FDarkMode ? TSystemThemeKind::Dark : TSystemThemeKind::Light;
}

bool TUserdata::CurrentThemeDarkmode() const {
  if (FUserTheme != TSystemThemeKind::Unspecified) return FUserTheme == TSystemThemeKind::Dark;
  return FDarkMode;
}

// ---- language

bool TUserdata::SaveUILanguage() const {
  try {
    // The built-in texts are English; on this platform the program name carries no extension for them.
    const QString language = SameText(UILanguage, QStringLiteral("EN")) ? QStringLiteral("EXE") : UILanguage;
    const QString file = LocalesFile(GetConfigFile());
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) return false;
    TStringList lines;
    if (QFileInfo::exists(file)) {
      QByteArray bytes;
      QString error;
      if (!ReadBytes(file, bytes, error)) return false;  // never replace other programs' lines with nothing
      ReadConfigLines(bytes, lines);
    }
    const QString captureTool = QFileInfo(FAppExeName).absolutePath() + QStringLiteral("/Morravel");
    for (const QString& program : {FAppExeName, captureTool}) {
      // Only the capture tool's entry depends on its program file being there. The editor's own
      // line is written in any case.
      if (program == captureTool && !QFileInfo::exists(captureTool)) continue;
      const QString line = OneLine(program) + QLatin1Char('=') + OneLine(language);
      // The lookup uses the same cleaned path that was written, so a path containing a line break
      // still finds its earlier line. A match is replaced where it stands, and lines of other
      // programs are left as they are.
      const Integer i = IndexOfProgram(lines, OneLine(program));
      if (i >= 0) lines.SetStrings(i, line);
      else lines.Add(line);
    }
    const QByteArray bytes = ConfigBytes(lines, TConfigEncoding::Utf8);
    QString error;
    if (!WriteFileAtomically(file, bytes, &error)) throw EFCreateError(CannotCreateText(file, error));
    return true;
  } catch (const EFCreateError&) {
    // Handlers are tried in order, so this one must stay ahead of the general one, which would
    // turn a write failure into a plain false and lose its reason.
    throw;
  } catch (const Exception&) {
    return false;
  }
}

QString TUserdata::ReadUILanguageOverride(const QString& appExeName) {
  // Being static, this runs without an instance and uses the default access check, not the virtual
  // one.
  return ReadLanguageChoice(LocalesFile(ResolveConfigFile(appExeName, DefaultCanOpenReadWrite)), appExeName);
}

#pragma once

// The editor's user settings: every preference, the window placements, recent files, custom colours and
// palettes, shadow presets and remembered folders, kept in one ini-style file that the screen-capture tool
// shares (its "[Capture]" block survives every save). Panels and dialogs read and set the public fields
// of the one global instance directly; only the calls below read or write the file.

#include "editor/shell/system_theme.h"
#include "editor/shell/web_services.h"
#include "platform/geometry.h"
#include "platform/string_list.h"
#include "platform/types.h"

#include <QString>

#include <array>
#include <memory>
#include <vector>

class QByteArray;
class TSaveFile;
class QWidget;

class TUserdata {
 public:
  // appExeName: the program's full path; empty takes the running program's.
  explicit TUserdata(const QString& appExeName = QString());
  TUserdata(const TUserdata&) = delete;
  TUserdata& operator=(const TUserdata&) = delete;
  virtual ~TUserdata();

  // The file
  // $XDG_CONFIG_HOME (default ~/.config) + "/com.quadrel.zorbix/Zorbix.ini", or the program's path +
  // ".ini" when that file exists and opens for reading and writing (a portable install).
  QString GetConfigFile() const;
  // Reads the file when it exists. One that exists but cannot be read keeps the current values, is
  // reported once to the error sink, and is not overwritten by Save in this run.
  void Load();
  // Writes the file atomically, keeping the capture tool's blocks. Raises EFOpenError when the current
  // file cannot be read and EFCreateError when the new one cannot be written; either leaves the file as it
  // was. Writes nothing, silently, when the folder cannot be created.
  void Save();
  void LoadConfigStrings(const TStringList& strings);
  // Turns the current lines of the file into the lines to write.
  void SaveConfigStrings(TStringList& strings) const;

  // Window placement: "name=left,top,right,bottom,maximized" under the window's object name.
  void StoreWindow(const QWidget* form);
  void RestoreWindow(QWidget* form) const;
  // The stored rectangle of name ((0,0,0,0) when none); true when it was stored maximized.
  bool ReadWindowRect(const QString& name, TRect& rect) const;

  // Theme
  TSystemThemeKind CurrentTheme() const;
  bool CurrentThemeDarkmode() const;

  // Writes UILanguage as the language the editor and, when it lies beside it, the capture tool take at
  // their next start: the file "Locales" beside the settings file, one "program path=language" line per
  // program. "EN" is written as "EXE" (the built-in texts), an empty UILanguage as an empty value (the
  // desktop's language). A file that cannot be written raises EFCreateError with the reason; a Locales
  // file that cannot be read, or a folder that cannot be made, is left alone and the result is false.
  bool SaveUILanguage() const;
  // The language stored for appExeName by SaveUILanguage; empty when none.
  static QString ReadUILanguageOverride(const QString& appExeName);

  // Properties
  const QString& AppExeName() const { return FAppExeName; }
  bool DarkMode() const { return FDarkMode; }
  TSystemThemeKind UserTheme() const { return FUserTheme; }
  void SetUserTheme(TSystemThemeKind value) { FUserTheme = value; }
  Integer SnapOptions() const { return FSnapOptions; }
  void SetSnapOptions(Integer value) { FSnapOptions = value; }
  Integer SnapGridSize() const { return FSnapGridSize; }
  void SetSnapGridSize(Integer value) { FSnapGridSize = value; }
  bool SlippyCanvas() const { return FSlippyCanvas; }
  void SetSlippyCanvas(bool value) { FSlippyCanvas = value; }
  const TStringList& Windows() const { return FWindows; }

  // Public fields
  TStringList MRU;  // "[MRU]": recent files
  TStringList CLR;  // "[Custom Palettes]"
  TStringList SYN;  // "[Syntax Highlight]"
  QString LastOpenFolder;
  QString LastSaveFolder;
  QString LastPictureFolder;
  Integer ToolsPanelWidth = 0;
  Integer QuickFormatHeight = 0;
  Integer AniDetailsHeight = 0;
  bool ToolbarIconsText = false;
  bool HighPerformance = false;
  bool CanvasAutosizeOnSave = false;
  Integer CanvasDefWidth = 800;
  Integer CanvasDefHeight = 600;
  bool CanvasLockAspectRatio = true;
  QString CanvasDefFontName = QStringLiteral("Arial");
  Integer CanvasDefFontSize = 36;  // pixels at 96 DPI
  bool CheckClipboardOnNew = true;
  QString DefaultSaveExt = QStringLiteral(".svg");
  bool DefaultSaveShowCode = false;
  std::vector<TAlphaColor> CustomColors;
  QString ColorTheme;
  Integer DefaultThemes = 7;
  std::array<QString, 5> ShadowPresets = {
      QStringLiteral("45,3,$FF000000,3"), QStringLiteral("45,3,$FF000000,1"), QStringLiteral("45,0,$FF000000,7"),
      QStringLiteral("45,0,$FFFCB700,7"), QStringLiteral("45,0,$FFFF0000,7")};
  QString ShapeGalleriesHidden;
  QString UILanguage;
  bool CloseMinimizeTray = false;
  bool MinimizeAskSave = true;
  Integer MinimizeWarningCount = 0;
  QString ShareFormat = QStringLiteral("PNG");
  QString ShareFolder;
  bool ShareScaleImage = true;
  bool ShareNumberingTable = true;
  bool ShareOpen = false;
  Integer CaptureHotkey = 0;  // the capture tool's start shortcut, taken from its "[Capture]" block
  TWebServices WebServices;  // the web-frame dialog's services and example addresses

 protected:
  // The file operations, overridable so that tests can make them fail where permissions stop nothing.
  virtual bool CanOpenReadWrite(const QString& path) const;
  // False with a reason when the file cannot be read.
  virtual bool ReadFileBytes(const QString& path, QByteArray& bytes, QString& error) const;
  virtual bool CommitFile(TSaveFile& file);

 private:
  void LoadUIValue(const QString& name, const QString& value);
  void SaveUIValues(TStringList& strings) const;

  QString FAppExeName;
  TStringList FWindows;
  bool FDarkMode = false;
  TSystemThemeKind FUserTheme = TSystemThemeKind::Unspecified;
  Integer FSnapOptions = 5;
  Integer FSnapGridSize = 20;
  bool FSlippyCanvas = false;
  // The file that could not be read at Load: Save leaves it alone.
  QString FUnreadableFile;
  bool FLoadErrorReported = false;
};

// The editor's one instance, created and loaded by the main window and freed when the program ends.
extern std::unique_ptr<TUserdata> Userdata;

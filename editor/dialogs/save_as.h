#pragma once

// The save-as dialog: the kind of file (the editor's project, SVG, or a picture format from a list), a
// folder and a file name. A grid shows which editing features each kind keeps; an expandable panel shows
// the HTML code that embeds the saved picture in a web page, read-only, with a button that copies it. The
// dialog only chooses the target; the caller saves.

#include "editor/dialogs/kit_dialog.h"

#include <QString>

#include <memory>
#include <utility>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QVariantAnimation;
class THtmlEditor;
class TSceneHost;

class TFrmSaveAs : public TKitDialog {
 public:
  explicit TFrmSaveAs(QWidget* parent = nullptr);
  ~TFrmSaveAs() override;

  // The folder is AFilename's, else the last save folder, else the user's pictures folder; the name is
  // its name part; the format follows its extension.
  void Init(const QString& AFilename, bool HasImageMod, bool HasLinks, int AWidth, int AHeight);
  // The folder, "/" and the file name.
  QString GetFilename() const;
  // Caret at the start of the name, the name up to its first "." selected, the field focused.
  void SetFocusFilename();
  void UpdateEmbedCode();
  // The embed code as "Copy" puts it on the clipboard: plain text, lines ended by CR LF.
  QString EmbedCodeText() const;
  // The first character of text that a file name (or, with FileName false, a folder) may not hold; a null
  // character when there is none.
  static QChar FirstInvalidCharacter(const QString& text, bool FileName);
  // The extension of the chosen format (".zorbx", ".svg" or the list's).
  QString ChosenExtension() const;

  bool HasImageMod() const { return FHasImageMod; }
  bool HasLinks() const { return FHasLinks; }
  int ImageWidth() const { return FImageWidth; }
  int ImageHeight() const { return FImageHeight; }
  THtmlEditor* EmbedCode() const { return FEmbedCode.get(); }

  QLabel* lbIntro = nullptr;
  QTableWidget* Info = nullptr;
  QRadioButton* rbZorbx = nullptr;
  QRadioButton* rbSVG = nullptr;
  QRadioButton* rbBitmap = nullptr;
  QComboBox* cbBitmapExt = nullptr;
  QLineEdit* edFolder = nullptr;
  QPushButton* btnEdFolder = nullptr;
  QLineEdit* edFilename = nullptr;
  QWidget* colHighlight = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnEmbedcode = nullptr;
  QWidget* pnlEmbed = nullptr;         // the panel, as high as the window shows of it
  QWidget* pnlEmbedContent = nullptr;  // what it shows, visible only when fully open
  QRadioButton* rbEmbedFull = nullptr;
  QRadioButton* rbEmbedFlex = nullptr;
  QPushButton* btnCopy = nullptr;
  QVariantAnimation* aniExpandwindow = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void FormatChanged(QObject* sender);
  void GridClicked(int column);
  void AddMissingExtension();
  void btnEdFolderClick();
  void btnOKClick();
  void btnEmbedcodeClick();
  void btnCopyClick();
  void SetPanelHeight(int windowHeight, bool contentVisible);
  int ChosenColumn() const;
  // Over the chosen format's column: 2 pixels left of it and 4 pixels wider.
  void PlaceHighlight();

  QString FInitFilename;
  bool FHasImageMod = false;
  bool FHasLinks = false;
  int FImageWidth = 0;
  int FImageHeight = 0;
  bool FUpdatingControls = false;
  TSceneHost* FEmbedHost = nullptr;
  std::unique_ptr<THtmlEditor> FEmbedCode;  // shown by FEmbedHost
  std::vector<std::pair<QString, int>> FFeatures;
  int FCollapsedHeight = 0;
};

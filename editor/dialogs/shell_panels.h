#pragma once

// Minimal forms of the insert gallery and the four format panels: only what the main
// window touches, so that the window can be built and tested before the panels themselves. The full forms
// replace these behind the same members.

#include "platform/geometry.h"
#include "platform/types.h"

#include <QLabel>
#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QToolButton;
class TStringList;
class TVEKCanvas;
class TVEKSelection;
class TfrmVIEW;

// The insert gallery (minimal form): created once, it lives until the program ends.
class TFrmPopup : public QWidget {
 public:
  explicit TFrmPopup(QWidget* parent = nullptr);

  // The canvas that holds the favourites; none in the minimal form.
  TVEKCanvas* FavCanvas() const { return nullptr; }
  // Loads the built-in shapes for the light or dark theme.
  void LoadResources(bool dark);
  bool ResourcesDark() const { return FResourcesDark; }
  int ResourceLoads() const { return FResourceLoads; }
  // Finds the favourites file beside the settings file.
  void LoadFavorites();
  // The favourites file's full path (empty until the first LoadFavorites) and the number of objects it held.
  QString FavFile() const { return FFavFile; }
  int FavCount() const { return 0; }
  void ShowPopup(QWidget* button);
  void HidePopup();

  std::function<void(QObject* sender)> OnInsertObjectClick;

 private:
  bool FResourcesDark = false;
  int FResourceLoads = 0;
  QString FFavFile;
};

// Base of the four format panels of the tools panel (minimal form: a labelled placeholder).
class TFormatPanelStandIn : public QWidget {
 public:
  TFormatPanelStandIn(const QString& objectName, const QString& caption, QWidget* parent);
  // Loads the panel from the view (nullptr: none); counted here, done by the full panels.
  void Init(TfrmVIEW* Source = nullptr) {
    ++InitCalls;
    AView = Source;
  }
  void UpdateControls(QObject* = nullptr) { ++UpdateControlsCalls; }

  TfrmVIEW* AView = nullptr;
  int InitCalls = 0;
  int UpdateControlsCalls = 0;
};

// The picture panel.
class TfrmFormatFrame : public TFormatPanelStandIn {
 public:
  explicit TfrmFormatFrame(QWidget* parent = nullptr);

  // A new picture size (0, 0, width, height) typed into the panel.
  std::function<void(QObject* Sender, TRectF& NewRect)> OnSizeChanged;
};

// The object panel: its quick-format area and palette.
class TfrmFormatObject : public TFormatPanelStandIn {
 public:
  explicit TfrmFormatObject(QWidget* parent = nullptr);

  // Height of the quick-format area in pixels.
  double QuickFormatHeight() const { return FQuickFormatHeight; }
  void SetQuickFormatHeight(double h) { FQuickFormatHeight = h; }
  // The current quick-format palette as its palette text.
  QString PaletteText() const { return FPaletteText; }
  void SetPaletteText(const QString& text) { FPaletteText = text; }
  void BuildPaletteList() { ++FPaletteBuilds; }
  int PaletteBuilds() const { return FPaletteBuilds; }
  // Loads the text-format section from the selection.
  void InitText(TVEKSelection* Sender) {
    ++InitTextCalls;
    TextSource = Sender;
  }
  int InitTextCalls = 0;
  TVEKSelection* TextSource = nullptr;

  // The text-format area; its bold, italic and underline toggles carry the tags 1, 2 and 4.
  QWidget* pnlTextFormat = nullptr;
  QToolButton* btnTextBold = nullptr;
  QToolButton* btnTextItalic = nullptr;
  QToolButton* btnTextUnderline = nullptr;
  // The tags of the text-style toggles clicked, in order (the minimal form applies nothing).
  const std::vector<int>& TextStyleClicks() const { return FTextStyleClicks; }

 private:
  std::vector<int> FTextStyleClicks;
  double FQuickFormatHeight = 0;
  QString FPaletteText;
  int FPaletteBuilds = 0;
};

// The image panel.
class TFrmFormatImage : public TFormatPanelStandIn {
 public:
  explicit TFrmFormatImage(QWidget* parent = nullptr);
  // Reloads the effect list from the selection's image editor.
  void InitEffects(QObject* = nullptr) { ++InitEffectsCalls; }
  int InitEffectsCalls = 0;
};

// The animations panel: its details area.
class TfrmFormatAni : public TFormatPanelStandIn {
 public:
  explicit TfrmFormatAni(QWidget* parent = nullptr);

  // Rebuilds the list for the view; the names in ANewSelection are selected.
  void Init(TfrmVIEW* Source = nullptr, bool SelectionChanged = false, TStringList* ANewSelection = nullptr) {
    TFormatPanelStandIn::Init(Source);
    LastSelectionChanged = SelectionChanged;
    (void)ANewSelection;
  }
  bool LastSelectionChanged = false;

  double DetailsHeight() const { return FDetailsHeight; }
  void SetDetailsHeight(double h) { FDetailsHeight = h; }

 private:
  double FDetailsHeight = 0;
};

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
class TVEKCanvas;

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
  void LoadFavorites() {}
  void ShowPopup(QWidget* button);
  void HidePopup();

  std::function<void(QObject* sender)> OnInsertObjectClick;

 private:
  bool FResourcesDark = false;
  int FResourceLoads = 0;
};

// Base of the four format panels of the tools panel (minimal form: a labelled placeholder).
class TFormatPanelStandIn : public QWidget {
 public:
  TFormatPanelStandIn(const QString& objectName, const QString& caption, QWidget* parent);
  virtual void Init() {}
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
};

// The animations panel: its details area.
class TfrmFormatAni : public TFormatPanelStandIn {
 public:
  explicit TfrmFormatAni(QWidget* parent = nullptr);

  double DetailsHeight() const { return FDetailsHeight; }
  void SetDetailsHeight(double h) { FDetailsHeight = h; }

 private:
  double FDetailsHeight = 0;
};

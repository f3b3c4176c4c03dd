#pragma once

// The drop-down colour chooser that every colour button opens: a palette of 120 colours, a free colour
// panel, red, green and blue boxes, a hexadecimal box, an optional opacity row, an eyedropper that
// samples the window that owns the picker, and up to 15 custom colours. Each opening passes an initial
// colour and a callback, which gets every colour the user makes at once; there is no cancel.

#include "editor/dialogs/popup_panel.h"
#include "platform/types.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class TColorRectangle;
class TTrackBar;
class TValueBox;

using TColorChangeRef = std::function<void(TAlphaColor)>;

// The palette: 12 columns of 10 rows; entry index = column × 10 + row.
TAlphaColor PaletteColor(int column, int row);

// A saturation-value square with a hue strip at its right; no alpha.
class TColorPanel : public QWidget {
 public:
  explicit TColorPanel(QWidget* parent = nullptr);
  TAlphaColor Color() const { return FColor; }
  // No event.
  void SetColor(TAlphaColor color);
  // A press or drag of the user.
  std::function<void()> OnChange;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void Pick(QPoint p, bool start);
  QRect SquareRect() const;
  QRect HueRect() const;
  TAlphaColor FColor = 0xFFFF0000;
  double FHue = 0, FSat = 1, FVal = 1;
  int FDragging = 0;  // 1 square, 2 hue
};

// The palette grid: 12 × 10 cells of 18, drawn by the picker's rule.
class TPaletteGrid : public QWidget {
 public:
  explicit TPaletteGrid(QWidget* parent = nullptr);
  int SelectedColumn() const { return FColumn; }
  int SelectedRow() const { return FRow; }
  // No event.
  void SetSelected(int column, int row);
  QRect CellRect(int column, int row) const;
  std::function<void(int column, int row)> OnSelectCell;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  int FColumn = -1, FRow = -1;
};

class TFMXColorSelection : public TPopupPanel {
 public:
  // owner: the window the eyedropper samples (the picker lives as long as it).
  explicit TFMXColorSelection(QWidget* owner);
  ~TFMXColorSelection() override;

  void ColorDropdown(QWidget* AControl, TAlphaColor AInitColor, bool AEnableAlpha, TColorChangeRef AOnColorChange,
                     const QString& AHeaderText = QString());
  void SetSelectedColor(TAlphaColor AColor);
  // The colour the controls make now.
  TAlphaColor SelectedColor() const;
  // "#RRGGBB", with "AA" after it when the colour is not opaque and the opacity row is shown.
  QString ColorToText(TAlphaColor AColor) const;

  std::vector<TAlphaColor> GetCustomColors() const { return FCustomColors; }
  // Replaces the list; OnCustomColorsChanged does not fire.
  void SetCustomColors(const std::vector<TAlphaColor>& AColors);
  void AddCustomColor(TAlphaColor AColor, int AIndex);
  void RemoveCustomColor(int AIndex);
  // The button of custom colour i (nullptr outside the list), and the "+" button.
  QWidget* CustomColorButton(int index) const;
  QToolButton* AddButton() const { return FAddButton; }
  int CustomColorCapacity() const;

  std::function<void(TFMXColorSelection*)> OnCustomColorsChanged;

  bool AlphaEnabled() const;
  QWidget* LastActiveForm() const { return FLastActiveForm; }
  // The crosshair layer over the sampled window during an eyedropper drag; nullptr otherwise.
  QWidget* ColorPickerLayout() const { return FColorPickerLayout; }
  TPaletteGrid* PaletteGrid() const { return FPalette; }

  // The eyedropper's steps (the button drives them; public for the picker's owner and tests).
  void EyedropperStart();
  void EyedropperDrop(QPoint globalPoint);
  void EyedropperCancel();

  // The seven colours a first start shows.
  static std::vector<TAlphaColor> DefaultCustomColors();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Build();
  void UpdateSelectedColor(QObject* sender);
  void ColorGridRGBChange(QObject* sender);
  void ColorPanelChange();
  void GridPaletteColorsSelectCell(int column, int row);
  void TbColorGridAlphaChange();
  void EdColorGridHexChangeTracking();
  void SetSelectedGridColor(TAlphaColor AColor);
  void SetBoxes(TAlphaColor color);
  void PopColorSelectionClosePopup();
  void LayoutCustomColorButtons();
  QWidget* MakeCustomColorButton(TAlphaColor color);
  int IndexOfCustomButton(const QObject* button) const;
  void MoveCustomColor(int from, int to);
  void FireCustomColorsChanged();

  bool FUpdatingControls = false;
  TColorChangeRef FOnColorChange;
  QPointer<QWidget> FLastActiveForm;
  QPointer<QWidget> FColorPickerLayout;
  std::vector<TAlphaColor> FCustomColors;
  std::vector<QWidget*> FCustomButtons;
  bool FCustomEventsHeld = false;

  QWidget* FHeader;
  QLabel* FHeaderLabel;
  QWidget* FBody;
  QTabWidget* FTabs;
  TPaletteGrid* FPalette;
  TColorPanel* FColorPanel;
  QToolButton* FEyedropper;
  TValueBox* FR;
  TValueBox* FG;
  TValueBox* FB;
  QLineEdit* FHex;
  QWidget* FCustomLayout;
  QWidget* FAlphaLayout;
  TTrackBar* FAlpha;
  QLineEdit* FAlphaText;
  TColorRectangle* FSelected;
  QWidget* FCustomGrid;
  QToolButton* FAddButton;
  QPushButton* FOk;
  QPoint FPress;
  QPointer<QWidget> FPressed;
  bool FEyedropperDragging = false;
};


class TUserdata;
// The main window's part: a first start keeps the seven defaults; saved colours replace them.
void LoadCustomColors(TFMXColorSelection& picker, const TUserdata& settings);
// Every addition and removal goes into the settings; another picker's change (the theme editor's) is
// loaded into mainPicker as well.
void KeepCustomColorsInSettings(TFMXColorSelection& picker, TUserdata& settings, TFMXColorSelection* mainPicker = nullptr);

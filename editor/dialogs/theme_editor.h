#pragma once

// The modal dialog "Edit Custom Themes": the user's own colour themes (five colours each), which groups
// of built-in themes the object panel lists, and the five shadow presets of the quick formats. It edits
// copies: nothing reaches the settings until the caller, after OK, calls SaveConfiguration; only the
// custom colours of its own colour picker go to the picker's handler at once.

#include "editor/dialogs/kit_dialog.h"
#include "editor/dialogs/quick_formats.h"
#include "platform/guarded.h"
#include "platform/types.h"

#include <QString>

#include <array>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPainter;
class QPushButton;
class QRectF;
class QTabWidget;
class QToolButton;
class TButtonGridPopup;
class TColorButton;
class TFMXColorSelection;
class TGridOwnerButton;
class TListBox;
class TListBoxItem;
class TTrackBar;
class TValueBox;

class TFrmCustomTheme : public TKitDialog {
 public:
  using TOnPaintEvent = std::function<void(const TListBoxItem* Item, QPainter& Canvas, const QRectF& ARect)>;

  explicit TFrmCustomTheme(QWidget* AOwner = nullptr);
  ~TFrmCustomTheme() override;

  // Loads presets, themes and theme groups from the settings.
  void Init();
  // Writes them back to the settings object (the file is written later).
  void SaveConfiguration();
  // Refreshes the theme controls from the list's current entry.
  void UpdateDisplay();
  TListBoxItem* AddPaletteItem(const QString& Colors);

  // The painter of a theme entry; without one the entries show empty.
  TOnPaintEvent OnItemPaint() const { return FItemPaint; }
  void SetOnItemPaint(TOnPaintEvent Paint) { FItemPaint = std::move(Paint); }
  // The dialog's own picker, so that its eyedropper samples the dialog.
  TFMXColorSelection* ColorSelection() const { return FColorSelection; }

  // The preset being edited (0 to 4) and the preview values of one preset.
  int CurrentPreset() const { return FCurrentPreset; }
  const TShadowPreset& ShadowEffect(int Index) const { return FEffects[size_t(Index)]; }
  // "direction,distance,$AARRGGBB,softness × 10", each rounded.
  static QString ShadowPresetToText(const TShadowPreset& Preset);

  // ---- Controls. ----
  QTabWidget* tcMain;
  QWidget* tabColorThemes;
  QWidget* tabShadowPresets;
  TListBox* lbPaletteList;
  QGroupBox* grpThemeColors;
  std::array<TColorButton*, 5> btnColor;
  QPushButton* btnAddTheme;
  QPushButton* btnDelete;
  QPushButton* btnMoveUp;
  QPushButton* btnMoveDown;
  QCheckBox* cbShowCustom;
  QCheckBox* cbShowModern;
  QCheckBox* cbShowClassic;
  QCheckBox* cbShowColorful;
  QPushButton* btnShadowNone;
  std::array<QPushButton*, 5> btnShadow;
  QGroupBox* grpShadowSettings;
  TGridOwnerButton* btnDirection;
  TValueBox* edDistance;
  TColorButton* btnShadowColor;
  TTrackBar* tbSoftness;
  TButtonGridPopup* popDirection;

  // Handlers, public for the tests' and the owner's use.
  void ShadowButtonClick(int Index);
  void ShadowChanged(QObject* Sender);

 private:
  void BuildThemesTab();
  void BuildShadowTab();
  void AddThemeClick();
  void DeleteClick();
  void MoveClick(int Step);
  void ThemeColorClick(int Index);
  void ShadowColorClick();
  void ShowEffect(int Index);
  // Runs an event handler; what it throws is reported, with the updating flag cleared first.
  void Safely(const std::function<void()>& Handler) { RunGuarded(Handler, [this] { FUpdating = false; }); }

  TOnPaintEvent FItemPaint;
  bool FUpdating = false;
  TFMXColorSelection* FColorSelection;
  std::array<TShadowPreset, 5> FEffects;
  int FCurrentPreset = 0;
};

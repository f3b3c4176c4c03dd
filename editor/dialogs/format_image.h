#pragma once

// The image panel of the tools area: the control surface of the picture editor that the current view's
// selection holds while a picture is edited in place. Its mode buttons switch the editor between crop,
// effect and skew; the crop page offers crop shapes, rounded corners, border trimming and the permanent
// crop; the effect page edits the colour modifications and the effect regions; the skew page applies skew
// presets. Apart from the permanent crop every change goes into the editor's working state and reaches the
// picture when the edit is applied.
//
// The main window makes the panel once (with the insert gallery, whose crop shapes it lists), gives it the
// shared colour picker and calls Init(view) whenever a picture is being edited in place; a change inside
// the editor calls UpdateControls (crop mode) or InitEffects (effect mode).

#include "engine/model/image_effects.h"
#include "platform/guarded.h"
#include "platform/types.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QAction;
class QButtonGroup;
class QIcon;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class TColorButton;
class TDropDownButton;
class TFMXColorSelection;
class TFrmPopup;
class TListBox;
class TListBoxItem;
class TThumbnailGrid;
class TTrackBar;
class TValueBox;
class TVEKImageEditor;
class TVEKSelection;
class TfrmVIEW;

// "Apply permanent crop and physically cut off everything outside the crop area?"
QString SConfirmPermanentCrop();

// A skew preset's text ("x,y x,y x,y x,y", top left, top right, bottom right, bottom left): x the whole
// number before the first comma, y the one of at most two characters after it; an unreadable part is 0.
std::vector<TPointF> ParseSkewPreset(const QString& Text);

// The radius a crop shape stands for when it is a rounded rectangle the panel made ("M0,a C0,c ..." with
// a = 2c), in bitmap pixels; 0 for any other shape.
Integer RadiusOfClipShape(const QString& PathText, Single EditorWidth, Integer BitmapWidth);

// The border trim a crop rectangle stands for: its left when it is inset equally on all sides, else 0.
Integer TrimOfClipRect(const TRectF& R, Integer BitmapWidth, Integer BitmapHeight);

class TFrmFormatImage : public QWidget {
 public:
  // The gallery's "Basic Shapes", "Paper Edges" and "Symbols" become the crop shapes at the first Init
  // with a view (its objects stay the gallery's); without a gallery the list holds only the remove item.
  explicit TFrmFormatImage(QWidget* parent = nullptr, TFrmPopup* Gallery = nullptr);
  ~TFrmFormatImage() override;

  // Shows or hides the mode buttons; hiding also shows the crop page.
  void EnableImageEffects(bool Value);
  // Source is the view whose selection edits a picture in place (nullptr: none); the page follows the
  // editor's mode.
  void Init(TfrmVIEW* Source = nullptr);
  // Enables the permanent crop from the editor's crop state.
  void UpdateControls(QObject* Sender = nullptr);
  // The crop sliders from the editor.
  void InitCrop(TVEKSelection* Sender);
  // The effect page's list and block from the editor.
  void InitEffects(TVEKSelection* Sender);
  void UpdateSelectedEffects(TVEKSelection* Sender);
  // The change the control Sender made, into the editor's effects.
  void ApplyImageEffects(QObject* Sender);

  // 0 crop, 1 effect, 2 skew.
  int Page() const { return FPage; }
  void SetPage(int Value);

  // The editor of the stored view's selection while it edits a picture; nullptr otherwise.
  TVEKImageEditor* Editor() const;

  // ---- Handlers, public for the window and the tests. ----
  void ImageEditModeClick(QToolButton* Sender);
  // The remove item, a crop-shape item (Item) or one of the two sliders (Slider).
  void CropShapeClick(TListBoxItem* Item, TTrackBar* Slider);
  void lbSkewItemClick(TListBoxItem* Item);
  void btnPermantentCropClick();

  // ---- State. ----
  bool UpdatingControls = false;
  TfrmVIEW* AView = nullptr;
  // The shared colour picker; not owned.
  TFMXColorSelection* FColorSelection = nullptr;

  // ---- Controls. ----
  QWidget* tbImageTools;
  QToolButton* btnEffect;
  QToolButton* btnCrop;
  QToolButton* btnSkew;
  QButtonGroup* grpImageTools;

  QWidget* pnlCrop;
  QLabel* lblCropShapes;
  TThumbnailGrid* lbCropshapes;
  TListBoxItem* liRemoveCropshape;
  TTrackBar* tbRoundCorners;
  QLineEdit* edRoundCorners;
  TTrackBar* tbBorderTrim;
  QLineEdit* edBorderTrim;
  QPushButton* btnPermantentCrop;

  QWidget* pnlSkew;
  QLabel* lblSkewPresets;
  TThumbnailGrid* lbSkewDefaults;

  QWidget* pnlEffect;
  QLabel* lblColorMods;
  QLabel* lbInfoEffect = nullptr;
  TValueBox* edEffectBrightness;
  TValueBox* edEffectContrast;
  TValueBox* edEffectSaturation;
  QLabel* lblImageEffects;
  TListBox* lbImageEffects = nullptr;
  TListBoxItem* ListItemAddEffect;
  QWidget* pnlEffectEdit;
  TDropDownButton* btnEffectType;
  TDropDownButton* btnEffectShape;
  TValueBox* edEffectOutlineWidth;
  TColorButton* btnEffectOutlineColor;
  QLabel* lbEffectSize;
  TTrackBar* tbEffectSize;
  TColorButton* btnEffectColor;
  QMenu* popEffectType;
  QAction* popEffectDeleteSeparator;
  QAction* popEffectDelete;
  QMenu* popEffectShape;

  // ---- Effect page handlers. ----
  // The item of the effect list that was clicked or became current.
  void ListItemEffectClick(TListBoxItem* Sender);
  // Opens the effect-type menu for a popup component (the Add item, an effect item, the list or the Type
  // button) at a screen point.
  void OpenEffectTypeMenu(const void* Component, const QPoint& Global);
  // The visibility of the type menu's items for the current popup component.
  void popEffectTypePopup();
  void popEffectTypeClick(QAction* Item);
  void popEffectShapeClick(QAction* Item);
  void btnEffecColorClick(TColorButton* Sender);
  // The menu item of a kind (nullptr for the colour modifications).
  QAction* EffectTypeItem(TVEKImageEffect::TEffectKind Kind) const;
  // The popup component of the type menu's last opening.
  const void* EffectTypePopupComponent() const { return FPopupComponent; }

 private:
  void InitControls(TFrmPopup* Gallery);
  // The gallery's shapes into the crop-shape list, once, at the first Init with a view.
  void FillCropShapes();
  void BuildModeButtons();
  void BuildCropPage();
  void BuildSkewPage();
  void BuildEffectPage();
  void ShowPixels();
  void SetTypeButton(int Tag, const QString& Text, const QIcon& Icon);
  void SetShapeButton(int Tag);
  void DeleteSelectedEffects();
  void pnlEffectResize();
 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  // Runs an event handler; what it throws is reported, with the updating flag cleared first.
  void Safely(const std::function<void()>& Handler) { RunGuarded(Handler, [this] { UpdatingControls = false; }); }

  int FPage = 0;
  QPointer<TFrmPopup> FGallery;
  bool FCropShapesFilled = false;
  const void* FPopupComponent = nullptr;
};

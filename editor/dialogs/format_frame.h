#pragma once

// The picture panel of the tools area, shown while nothing is selected: the size of the picture (with
// ratio presets, the aspect lock and a menu of common sizes), autosize, the background (transparent or a
// colour) and the title and description the SVG export writes. The panel changes the background (one
// undo step each) and the options (no step) itself; a new size goes to OnSizeChanged, whose owner resizes
// the picture with its own undo step.

#include "platform/geometry.h"
#include "platform/guarded.h"

#include <QString>
#include <QWidget>

#include <functional>

class QAction;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class TColorButton;
class TFMXColorSelection;
class TSectionHeading;
class TValueBox;
class TVEKImage;
class TfrmVIEW;

class TfrmFormatFrame : public QWidget {
 public:
  using TOnSizeChanged = std::function<void(QObject* Sender, TRectF& NewRect)>;

  explicit TfrmFormatFrame(QWidget* parent = nullptr);

  // Loads the panel from the view's canvas (nullptr: none). Nothing reaches the document.
  void Init(TfrmVIEW* Source = nullptr);
  // Stacks the sections and shows the expanded ones.
  void UpdateControls(QObject* Sender = nullptr);
  // The ratio button that fits the boxes is pressed, and the lock takes their ratio.
  void UpdateAspectRatio();
  // The picture's first frame's picture object (its first direct child picture, else the first among the
  // descendants); nullptr without a view, frame or picture.
  TVEKImage* FindMainImage() const;

  // Handlers, also run by the controls.
  void SectionClick(TSectionHeading* Sender);
  void btnAspectClick(QToolButton* Sender);
  void edCanvasWidthChange(TValueBox* Sender);
  void btnLockRatioClick();
  void popCommonSizesPopup();
  void mnuCommonSizeClick(QAction* Sender);
  // A change of the background or of "Autosize on save" (Sender says which).
  void ApplyChanges(QObject* Sender);
  void edMetaChange();
  void btnCanvasFillColorClick();

  // The lock's ratio, width / height x 1000 rounded; 0 or less: none.
  int LockRatio() const;
  void SetLockRatio(int ratio);

  // ---- State. ----
  bool UpdatingControls = false;
  TfrmVIEW* AView = nullptr;
  // How often Init ran (the window's tests count the loads).
  int InitCalls = 0;
  // (0, 0, width, height) after every change of a size box.
  TOnSizeChanged OnSizeChanged;
  // The shared colour picker; not owned.
  TFMXColorSelection* ColorSelection = nullptr;

  // ---- Controls. ----
  TSectionHeading* lblPictureSize;
  QWidget* pnlPictureSize;
  TValueBox* edCanvasWidth;
  TValueBox* edCanvasHeight;
  QToolButton* btnLockRatio;
  QToolButton* btnCommonSizes;
  QMenu* popCommonSizes;
  QAction* mnuDefaultSize;
  QAction* mnuMainImageSize;
  QToolButton* btnAspect169;
  QToolButton* btnAspect43;
  QToolButton* btnAspect32;
  QToolButton* btnAspectCustom;
  QToolButton* btnAutosize;
  QCheckBox* cbAutosizeOnSave;
  QLabel* lbAutosizeDeactivated;

  TSectionHeading* lblBackground;
  QWidget* pnlBackground;
  QRadioButton* rbBackgroundTransparent;
  QRadioButton* rbBackgroundColor;
  TColorButton* btnCanvasFillColor;

  TSectionHeading* lblOptions;
  QWidget* pnlOptions;
  QLineEdit* edTitle;
  QPlainTextEdit* meDescription;

 private:
  void BuildSize();
  void BuildBackground();
  void BuildOptions();
  void BuildCommonSizes();
  // Runs a handler; an error is reported, never thrown into the event loop.
  void Safely(const std::function<void()>& handler) { RunGuarded(handler); }
  QButtonGroup* FAspectGroup = nullptr;
};

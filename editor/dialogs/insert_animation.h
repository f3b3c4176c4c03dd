#pragma once

// The add-animation dialog: three numbered steps ask for a trigger (anywhere over the picture, the pointer
// over an element, a click on an element), the elements to animate and the properties to animate. A step's
// circle turns light green once the step is complete; the next step opens only then. The dialog only
// collects the choices; the animations panel reads them after "Add Animation" and makes the items.

#include "editor/dialogs/kit_dialog.h"
#include "engine/model/animation_item.h"

#include <QImage>
#include <QList>
#include <QVector>

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QRadioButton;
class TVEKObject;
class TfrmVIEW;

// The numbered circle of a step: white, light green when the step is complete.
class TStepCircle : public QWidget {
 public:
  TStepCircle(const QString& number, QWidget* parent);
  TAlphaColor FillColor() const { return FFill; }
  void SetFillColor(TAlphaColor color);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString FNumber;
  TAlphaColor FFill = 0xFFFFFFFF;
};

class TFrmInsertAnimation : public TKitDialog {
 public:
  static constexpr TAlphaColor kCompleteColor = 0xFFD1FBD1;

  explicit TFrmInsertAnimation(QWidget* parent = nullptr);

  // The pictures of the animations panel (indexed as its list): the property items show 0 to 8, the two
  // trigger headings 9 and 10.
  void SetImages(const QVector<QImage>& images);
  // Source: the document view; AAni: an animation whose trigger and element are preselected, or nullptr.
  void Init(TfrmVIEW* Source, const TVEKAnimationItem* AAni);
  // Availability of the property items and the completeness of the steps.
  void UpdateControls();
  void rbTriggerClick(QRadioButton* Sender);
  void cbTriggerChange(QComboBox* Sender);

  // ---- What the panel reads after "Add Animation". ----
  // The objects of the selected element entries, in list order.
  QList<TVEKObject*> SelectedElements() const;
  // The tags of the enabled and selected property items, in list order.
  QList<int> SelectedPropertyTags() const;
  // The scope and trigger the choices give (the trigger before the element's own name is taken out).
  TAnimationScope ChosenScope() const;
  QString ChosenTrigger() const;
  // The object of element entry i (nullptr outside the list).
  TVEKObject* EntryObject(int i) const { return i >= 0 && i < FObjects.size() ? FObjects[i] : nullptr; }
  TVEKObject* FirstObject() const { return FFirstObject; }

  // ---- Controls. ----
  TStepCircle* circStep1;
  TStepCircle* circStep2;
  TStepCircle* circStep3;
  QGroupBox* gbTrigger;
  QLabel* imgHover;
  QLabel* imgClick;
  QRadioButton* rbHoverRoot;
  QRadioButton* rbHoverObject;
  QComboBox* cbHoverTarget;
  QRadioButton* rbClickObject;
  QComboBox* cbClickTarget;
  QGroupBox* gbAnimatedObjects;
  QListWidget* lbAnimatedObjects;
  QGroupBox* gbProperties;
  QListWidget* lbAnimationTypes;
  QPushButton* btnOK;
  QPushButton* btnCancel;

 private:
  void FillElementLists(TfrmVIEW* Source);
  void SelectOnly(const TVEKObject* AObject);

  bool FIsUpdating = false;
  TVEKObject* FFirstObject = nullptr;
  QList<TVEKObject*> FObjects;
  QVector<QImage> FImages;
};

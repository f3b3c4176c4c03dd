#pragma once

// The position dialog: the element name, position, size, rotation and three flags of the objects selected
// in a document view. It changes no object: it shows the values as texts and check states and keeps the
// texts it started with, so that the caller can tell what the user changed. An empty value box means the
// objects differ there ("(Mixed)"). In the name-only mode only the name and the hidden flag can be edited.
//
// The aspect lock is one state for the whole program run: every dialog starts with it and the lock
// button changes it.

#include "editor/dialogs/kit_dialog.h"

#include <QLineEdit>
#include <QString>

class QCheckBox;
class QLabel;
class QToolButton;
class TfrmVIEW;

// A text box with a prompt and up and down buttons inside it; the text is free (the dialog reads it).
class TPositionValueBox : public QWidget {
 public:
  TPositionValueBox(QWidget* parent, const QString& objectName);
  QLineEdit* Edit() const { return FEdit; }
  QToolButton* SpinUp() const { return FUp; }
  QToolButton* SpinDown() const { return FDown; }
  QString Text() const { return FEdit->text(); }
  void SetText(const QString& text) { FEdit->setText(text); }
  QString Prompt() const { return FEdit->placeholderText(); }
  void SetPrompt(const QString& prompt) { FEdit->setPlaceholderText(prompt); }

 private:
  QLineEdit* FEdit;
  QToolButton* FUp;
  QToolButton* FDown;
};

class TFrmPosition : public TKitDialog {
 public:
  // Indexes into the smallest and largest values (the largest are 5 further on).
  enum TQuantity { qLeft = 0, qTop = 1, qWidth = 2, qHeight = 3, qRotation = 4 };

  explicit TFrmPosition(QWidget* parent = nullptr);
  // Fills the dialog from the objects selected in the view; NameChangeOnly leaves only the name and the
  // hidden flag usable.
  void Init(TfrmVIEW* Source, bool NameChangeOnly);

  // The program-wide state of the aspect lock (pressed at start).
  static bool LockRatioState();
  static void SetLockRatioState(bool pressed);

  // The five value boxes in the order of TQuantity.
  TPositionValueBox* ValueBox(int quantity) const;
  float MinValue(int quantity) const { return FMinMaxSize[quantity]; }
  float MaxValue(int quantity) const { return FMinMaxSize[quantity + 5]; }

  // Handlers, also run by the controls.
  void FormShow();
  void edValueEnter(TPositionValueBox* box);
  void edValueExit(TPositionValueBox* box);
  void edSizeChange(TPositionValueBox* box);
  void SpinEditButtonUpClick(TPositionValueBox* box);
  void SpinEditButtonDownClick(TPositionValueBox* box);
  void btnLockRatioClick();

  QLabel* lbInfo;
  QLineEdit* edName;
  QCheckBox* cbDisplayNone;
  QWidget* pnlPositionOptions;
  TPositionValueBox* edLeft;
  TPositionValueBox* edTop;
  TPositionValueBox* edWidth;
  TPositionValueBox* edHeight;
  TPositionValueBox* edRotation;
  QToolButton* btnLockRatio;
  QCheckBox* cbMagnetic;
  QCheckBox* cbHideOffline;

  // The texts shown at start: the common value (at most two decimals) or empty where the objects
  // differ; the flags as "1" or "0".
  QString sLeft, sTop, sWidth, sHeight, sRotation;
  QString sMagnetic, sDisplayNone, sHideOffline;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int QuantityOf(const TPositionValueBox* box) const;
  void Spin(TPositionValueBox* box, int direction);

  float FMinMaxSize[10] = {};
  bool FIsUpdating = false;
};

/*
 * Shows the name, place, size, angle and flags of the selected objects for editing, with an empty
 * box and a prompt where they differ. Init reads the selection into FMinMaxSize, the lowest of
 * each quantity in slots 0 to 4 and the highest in 5 to 9, and keeps the starting texts and flags
 * for comparison. Typing and the arrows then change only the controls; nothing here writes to the
 * objects. FIsUpdating is held while code fills the boxes, so that their change signals do not set
 * off the ratio lock.
 */
#include "editor/dialogs/position_dialog.h"

#include "editor/dialogs/dialogs_messages.h"
#include "editor/dialogs/kit_guards.h"
#include "editor/dialogs/value_box.h"
#include "editor/dialogs/lock_icon.h"
#include "editor/dialogs/position_dialog_texts.h"
#include "editor/editing/document_view.h"
#include "editor/editing/selection.h"
#include "engine/format/project_text.h"
#include "engine/model/object.h"
#include "engine/model/text_forms.h"
#include "platform/guarded.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace {

// The help topic of "?" and F1.
constexpr int kHelpContext = 830;

// Static, so the lock choice outlives the dialog and carries over to the next one; it starts
// pressed.
bool& LockState() {
  static bool pressed = true;
  return pressed;
}

const QString kHideOfflineClass = QStringLiteral("mvlhideoffline");

// The number the text holds; NaN when it holds none.
double NumberOf(const QString& text) {
  // With NaN instead of 0 as the fallback, an empty or half-typed box can be told from a typed 0.
  return StrToFloatLoose(text, std::numeric_limits<float>::quiet_NaN());
}

// To the nearest whole number, a half to the even neighbour.
double RoundEven(double v) { return std::nearbyint(v); }

// Flags are kept as text because Init needs a third state: empty, for objects that disagree.
QString Flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

}  // namespace

// The inner controls take their names from objectName: "edLeft" gives "edLeftEdit", "edLeftUp" and
// "edLeftDown".
TPositionValueBox::TPositionValueBox(QWidget* parent, const QString& objectName) : QWidget(parent) {
  setObjectName(objectName);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  FEdit = new QLineEdit(this);
  FEdit->setObjectName(objectName + QStringLiteral("Edit"));
  FEdit->setPlaceholderText(SMixed());
  // Only what reads as a number (with the unit the prompt shows) can be typed or pasted: text that reads as
  // none would change nothing, yet count as a change.
  FEdit->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("\\s*[-+]?[0-9]*([.,][0-9]*)?\\s*(px|°)?\\s*")), FEdit));
  row->addWidget(FEdit, 1);
  FUp = new QToolButton(this);
  FUp->setObjectName(objectName + QStringLiteral("Up"));
  FUp->setArrowType(Qt::UpArrow);
  FDown = new QToolButton(this);
  FDown->setObjectName(objectName + QStringLiteral("Down"));
  FDown->setArrowType(Qt::DownArrow);
  row->addWidget(FUp);
  row->addWidget(FDown);
  MakeSpinField(this, FEdit, FUp, FDown);
}

bool TFrmPosition::LockRatioState() { return LockState(); }
void TFrmPosition::SetLockRatioState(bool pressed) { LockState() = pressed; }

TFrmPosition::TFrmPosition(QWidget* parent) : TKitDialog(parent, kHelpContext) {
  setObjectName(QStringLiteral("FrmPosition"));
  setWindowTitle(SPositionCaption());
  auto* column = new QVBoxLayout(Body());
  lbInfo = new QLabel(Body());
  lbInfo->setObjectName(QStringLiteral("lbInfo"));
  column->addWidget(lbInfo);

  auto* nameRow = new QGridLayout;
  auto* nameLabel = new QLabel(SPositionElementName(), Body());
  edName = new QLineEdit(Body());
  edName->setObjectName(QStringLiteral("edName"));
  edName->setPlaceholderText(SMixed());
  // The validator limits typing and pasting but not setText, so Init can still show a name that
  // holds other characters.
  edName->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9_A-Za-z]*")), edName));
  edName->setEnabled(false);
  nameLabel->setBuddy(edName);
  auto* note = new QLabel(SPositionNameNote(), Body());
  note->setObjectName(QStringLiteral("lbNameNote"));
  nameRow->addWidget(nameLabel, 0, 0);
  nameRow->addWidget(edName, 0, 1);
  nameRow->addWidget(note, 1, 1);
  column->addLayout(nameRow);
  cbDisplayNone = new QCheckBox(SPositionDisplayNone(), Body());
  cbDisplayNone->setObjectName(QStringLiteral("cbDisplayNone"));
  column->addWidget(cbDisplayNone);

  pnlPositionOptions = new QWidget(Body());
  pnlPositionOptions->setObjectName(QStringLiteral("pnlPositionOptions"));
  auto* grid = new QGridLayout(pnlPositionOptions);
  grid->setContentsMargins(0, 8, 0, 0);
  // The order decides the grid rows: width and height land in rows 2 and 3, which the lock button
  // spans. Each entry also points at the member that receives its box.
  const struct {
    TPositionValueBox** Box;
    const char* Name;
    QString Caption;
  } boxes[] = {{&edLeft, "edLeft", SPositionLeft()},
               {&edTop, "edTop", SPositionTop()},
               {&edWidth, "edWidth", SPositionWidth()},
               {&edHeight, "edHeight", SPositionHeight()},
               {&edRotation, "edRotation", SPositionRotation()}};
  int row = 0;
  for (const auto& b : boxes) {
    auto* box = new TPositionValueBox(pnlPositionOptions, QString::fromLatin1(b.Name));
    *b.Box = box;
    auto* label = new QLabel(b.Caption, pnlPositionOptions);
    label->setBuddy(box->Edit());
    grid->addWidget(label, row, 0);
    grid->addWidget(box, row, 1);
    ++row;
    // Lets eventFilter see the focus come and go, which swaps the prompt of an empty box.
    box->Edit()->installEventFilter(this);
    ConnectGuarded(box->SpinUp(), &QToolButton::clicked, this, [this, box] { SpinEditButtonUpClick(box); });
    ConnectGuarded(box->SpinDown(), &QToolButton::clicked, this, [this, box] { SpinEditButtonDownClick(box); });
  }
  // Every keystroke of the two sizes counts for the lock.
  for (TPositionValueBox* box : {edWidth, edHeight})
    ConnectGuarded(box->Edit(), &QLineEdit::textChanged, this, [this, box] { edSizeChange(box); });
  btnLockRatio = new QToolButton(pnlPositionOptions);
  btnLockRatio->setObjectName(QStringLiteral("btnLockRatio"));
  btnLockRatio->setCheckable(true);
  btnLockRatio->setToolTip(SPositionLockRatio());
  SetLockRatioIcon(btnLockRatio);
  btnLockRatio->setIconSize(QSize(16, 16));
  // Connected to clicked, not toggled: setChecked in Init raises only toggled, so filling the
  // dialog does not overwrite the remembered lock state.
  ConnectGuarded(btnLockRatio, &QToolButton::clicked, this, [this] { btnLockRatioClick(); });
  grid->addWidget(btnLockRatio, 2, 2, 2, 1, Qt::AlignVCenter);
  cbMagnetic = new QCheckBox(SPositionMagnetic(), pnlPositionOptions);
  cbMagnetic->setObjectName(QStringLiteral("cbMagnetic"));
  cbHideOffline = new QCheckBox(SPositionHideOffline(), pnlPositionOptions);
  cbHideOffline->setObjectName(QStringLiteral("cbHideOffline"));
  // The loop leaves row at 5, so the two check boxes take rows 5 and 6.
  grid->addWidget(cbMagnetic, row++, 0, 1, 3);
  grid->addWidget(cbHideOffline, row++, 0, 1, 3);
  column->addWidget(pnlPositionOptions);
  column->addStretch(1);

  AddOkCancel();
  SetMinimumClientSize(360, 330);
}

TPositionValueBox* TFrmPosition::ValueBox(int quantity) const {
  switch (quantity) {
    case qLeft: return edLeft;
    case qTop: return edTop;
    case qWidth: return edWidth;
    case qHeight: return edHeight;
    case qRotation: return edRotation;
    default: return nullptr;
  }
}

int TFrmPosition::QuantityOf(const TPositionValueBox* box) const {
  for (int q = qLeft; q <= qRotation; ++q)
    if (ValueBox(q) == box) return q;
  return -1;
}

// Reads the selection in one pass: the first object sets both ends of each range and the flags,
// and later ones widen the ranges. Widths of 100, 100 and 150 put 100 in slot 2 and 150 in slot 7,
// so the width box starts empty. A missing Source or Selector counts as an empty selection.
void TFrmPosition::Init(TfrmVIEW* Source, bool NameChangeOnly) {
  if (NameChangeOnly) {
    setWindowTitle(SPositionRenameCaption());
    pnlPositionOptions->setEnabled(false);
  }
  const QList<TVEKObject*> objects =
      Source && Source->Selector ? Source->Selector->Objects() : QList<TVEKObject*>();
  lbInfo->setText(SPositionObjectsSelected(int(objects.size())));

  // Held until Init returns: filling the width would otherwise make edSizeChange rewrite the
  // height while the lock is on.
  TUpdatingGuard updating(FIsUpdating);
  for (float& v : FMinMaxSize) v = 0;
  sMagnetic.clear();
  sDisplayNone.clear();
  sHideOffline.clear();
  bool first = true;
  for (const TVEKObject* o : objects) {
    const float values[5] = {o->Position().X, o->Position().Y, o->Width(), o->Height(), o->RotationAngle()};
    const QString magnetic = Flag(o->Magnetic());
    const QString displayNone = Flag(!o->Display());
    const QString hideOffline = Flag(o->HtmlClasses().contains(kHideOfflineClass));
    if (first) {
      for (int q = 0; q < 5; ++q) FMinMaxSize[q] = FMinMaxSize[q + 5] = values[q];
      if (objects.size() == 1) {
        edName->setText(o->Name());
        edName->setEnabled(true);
      }
      sMagnetic = magnetic;
      sDisplayNone = displayNone;
      sHideOffline = hideOffline;
      first = false;
      continue;
    }
    for (int q = 0; q < 5; ++q) {
      FMinMaxSize[q] = std::min(FMinMaxSize[q], values[q]);
      FMinMaxSize[q + 5] = std::max(FMinMaxSize[q + 5], values[q]);
    }
    // Once emptied, a flag stays empty, since neither "0" nor "1" can match it again.
    if (magnetic != sMagnetic) sMagnetic.clear();
    if (displayNone != sDisplayNone) sDisplayNone.clear();
    if (hideOffline != sHideOffline) sHideOffline.clear();
  }

  QString* starts[5] = {&sLeft, &sTop, &sWidth, &sHeight, &sRotation};
  // The comparison is exact, so 10 and 10.001 count as different. An empty selection has equal
  // zeros at both ends and must be ruled out separately.
  for (int q = 0; q < 5; ++q)
    *starts[q] = !objects.isEmpty() && MinValue(q) == MaxValue(q) ? FloatToText(MinValue(q), 2) : QString();

  // The lock needs one common size, not just a common ratio: 100 by 50 together with 200 by 100
  // turns it off. The remembered state is left alone for the next dialog.
  const bool sameSize = MinValue(qWidth) == MaxValue(qWidth) && MinValue(qHeight) == MaxValue(qHeight);
  btnLockRatio->setEnabled(sameSize);
  btnLockRatio->setChecked(sameSize && LockRatioState());

  for (int q = 0; q < 5; ++q) {
    ValueBox(q)->SetText(*starts[q]);
    ValueBox(q)->SetPrompt(SMixed());
  }

  // Differing angles leave sRotation empty, so they disable the box just as a turned object does.
  // A disabled box is shown unticked whatever the objects hold.
  cbMagnetic->setEnabled(sRotation == QStringLiteral("0"));
  cbMagnetic->setChecked(cbMagnetic->isEnabled() && sMagnetic == QStringLiteral("1"));
  cbDisplayNone->setChecked(sDisplayNone == QStringLiteral("1"));
  cbHideOffline->setChecked(sHideOffline == QStringLiteral("1"));
  // A flag that differed starts unticked, and "0" is what the caller compares with.
  sMagnetic = Flag(cbMagnetic->isChecked());
  sDisplayNone = Flag(cbDisplayNone->isChecked());
  sHideOffline = Flag(cbHideOffline->isChecked());
}

// A single object starts in its name with the text selected, ready to be typed over; otherwise the
// name is disabled and the left box takes the focus.
void TFrmPosition::FormShow() {
  QLineEdit* target = edName->isEnabled() ? edName : edLeft->Edit();
  target->setFocus(Qt::OtherFocusReason);
  target->selectAll();
}

void TFrmPosition::showEvent(QShowEvent* event) {
  TKitDialog::showEvent(event);
  FormShow();
}

// Only watches: the event still goes on to the base class, and the edit handles its own focus.
bool TFrmPosition::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
    for (int q = qLeft; q <= qRotation; ++q)
      if (ValueBox(q)->Edit() == watched) {
        if (event->type() == QEvent::FocusIn) edValueEnter(ValueBox(q));
        else edValueExit(ValueBox(q));
        break;
      }
  return TKitDialog::eventFilter(watched, event);
}

// Only the prompt changes. The text stays empty, so entering a box with mixed values and leaving
// it again does not count as an edit.
void TFrmPosition::edValueEnter(TPositionValueBox* box) {
  if (!box || !box->Text().isEmpty()) return;
  const int q = QuantityOf(box);
  // Where the box would start counting: the smallest place, the largest size and angle.
  const float value = q == qLeft || q == qTop ? MinValue(q) : MaxValue(q);
  box->SetPrompt(FloatToText(value, 2) + (q == qRotation ? QStringLiteral("°") : QStringLiteral("px")));
}

void TFrmPosition::edValueExit(TPositionValueBox* box) {
  if (box) box->SetPrompt(SMixed());
}

// The ratio comes from the size Init read, not from the other box, so rounding does not build up
// over keystrokes. From 200 by 100, typing a width of 125 gives 62.5, which rounds to the even 62.
void TFrmPosition::edSizeChange(TPositionValueBox* box) {
  if (FIsUpdating || !btnLockRatio->isChecked()) return;
  const double w = MinValue(qWidth);
  const double h = MinValue(qHeight);
  // A zero side gives no ratio and would end up as a divisor below.
  if (w <= 0 || h <= 0) return;
  const double typed = NumberOf(box->Text());
  if (std::isnan(typed)) return;
  // Setting the other box raises its own textChanged; without the guard that would come back here
  // and recompute the box being typed in.
  TUpdatingGuard updating(FIsUpdating);
  if (box == edWidth) edHeight->SetText(QString::number(qint64(RoundEven(typed / w * h))));
  else if (box == edHeight) edWidth->SetText(QString::number(qint64(RoundEven(typed / h * w))));
}

// Stores the choice for later dialogs. On locking, the width leads: the height is recomputed from
// it at once, replacing one typed while unlocked.
void TFrmPosition::btnLockRatioClick() {
  if (FIsUpdating) return;
  SetLockRatioState(btnLockRatio->isChecked());
  if (btnLockRatio->isChecked()) edSizeChange(edWidth);
}

void TFrmPosition::SpinEditButtonUpClick(TPositionValueBox* box) { Spin(box, 1); }
void TFrmPosition::SpinEditButtonDownClick(TPositionValueBox* box) { Spin(box, -1); }

// Steps from the typed number, rounded first, so 10.4 goes up to 11. A box without a number starts
// from the end of the range that lies in the direction of the step: widths of 100 and 150 give 151
// going up and 99 going down.
void TFrmPosition::Spin(TPositionValueBox* box, int direction) {
  const int q = QuantityOf(box);
  if (q < 0) return;
  const double typed = NumberOf(box->Text());
  const double start = RoundEven(std::isnan(typed) ? (direction > 0 ? MaxValue(q) : MinValue(q)) : typed);
  double value = start + direction;
  // The angle wraps by one full turn: 359 goes up to 0, and 0 goes down to 359.
  if (q == qRotation) {
    if (direction > 0 && start >= 359) value = start - 359;
    else if (direction < 0 && value < 0) value = start + 359;
  }
  // FIsUpdating is not held here, so a step on one size also moves the other while the lock is on.
  box->SetText(QString::number(qint64(value)));
}

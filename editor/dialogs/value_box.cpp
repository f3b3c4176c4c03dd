/*
 * Keeps a number field's text, value and spin buttons in step. Typing only calls OnChangeTracking;
 * Commit reads, rounds, clamps and rewrites the number when editing finishes, while the buttons
 * and arrow keys go through Spin. FValue is unset for an emptied box, FTag keeps the last number
 * as a fallback for unreadable text, and FCommitted holds the text last written, by which Commit
 * detects an edit.
 */
#include "editor/dialogs/value_box.h"

#include "engine/model/text_forms.h"
#include "platform/guarded.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QValidator>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace {

// Refuses any text holding a character outside the set, typed or pasted.
class TCharsValidator : public QValidator {
 public:
  TCharsValidator(QString chars, QObject* parent) : QValidator(parent), FChars(std::move(chars)) {}
  State validate(QString& input, int&) const override {
    for (const QChar c : input)
      if (!FChars.contains(c)) return Invalid;
    return Acceptable;
  }

 private:
  QString FChars;
};

// The arrow keys in a number field press its spin buttons.
class TSpinKeys : public QObject {
 public:
  TSpinKeys(QLineEdit* edit, QToolButton* up, QToolButton* down) : QObject(edit), FUp(up), FDown(down) {
    edit->installEventFilter(this);
  }
  // Arrow keys may carry the keypad modifier, so it is let through; with other modifiers the key
  // goes on to the edit. Up and Down are consumed even when their button is disabled.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & ~Qt::KeypadModifier) return false;
    QToolButton* b = key->key() == Qt::Key_Up ? FUp : key->key() == Qt::Key_Down ? FDown : nullptr;
    if (!b) return false;
    if (b->isEnabled()) b->click();
    return true;
  }

 private:
  QToolButton* FUp;
  QToolButton* FDown;
};

}  // namespace

// The buttons take no focus, so clicking one does not end the edit and trigger a commit first. The
// key filter is owned by the edit and goes with it.
void MakeSpinField(QWidget* field, QLineEdit* edit, QToolButton* up, QToolButton* down) {
  for (QToolButton* b : {up, down}) b->setFocusPolicy(Qt::NoFocus);
  field->setFocusProxy(edit);
  new TSpinKeys(edit, up, down);
}

TValueBox::TValueBox(QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  FEdit = new QLineEdit(this);
  FEdit->setObjectName(QStringLiteral("edit"));
  FUnit = new QLabel(this);
  FUnit->setObjectName(QStringLiteral("unit"));
  FUnit->hide();
  auto* spins = new QVBoxLayout;
  spins->setContentsMargins(0, 0, 0, 0);
  spins->setSpacing(0);
  FUp = new QToolButton(this);
  FUp->setObjectName(QStringLiteral("spinUp"));
  FUp->setArrowType(Qt::UpArrow);
  FDown = new QToolButton(this);
  FDown->setObjectName(QStringLiteral("spinDown"));
  FDown->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {FUp, FDown}) {
    b->setFixedSize(14, 10);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRepeat(true);
    spins->addWidget(b);
  }
  row->addWidget(FEdit, 1);
  row->addWidget(FUnit);
  row->addLayout(spins);
  MakeSpinField(this, FEdit, FUp, FDown);

  ConnectGuarded(FEdit, &QLineEdit::textEdited, this, [this] {
    if (OnChangeTracking) OnChangeTracking(this);
  });
  ConnectGuarded(FEdit, &QLineEdit::editingFinished, this, [this] { Commit(); });
  ConnectGuarded(FUp, &QToolButton::clicked, this, [this] { Spin(+1); });
  ConnectGuarded(FDown, &QToolButton::clicked, this, [this] { Spin(-1); });
}

// The edit is a child and is deleted by QWidget's destructor, after this class's members are gone;
// a late editingFinished would run Commit on them.
TValueBox::~TValueBox() { FEdit->disconnect(this); }

void TValueBox::SetRange(double min, double max) {
  FMin = min;
  FMax = max;
  if (FValue) SetValue(*FValue);
}

double TValueBox::Clamp(double value) const {
  if (!HasRange()) return value;
  return std::max(FMin, std::min(FMax, value));
}

QString TValueBox::FormatValue(double value) const {
  if (FDecimals == 0) return QString::number(std::llround(value));
  return FormatFloatTrimmed(Single(value), 1);
}

std::optional<double> TValueBox::ReadText(const QString& text) const {
  const Single nan = std::numeric_limits<Single>::quiet_NaN();
  const Single v = StrToFloatLoose(text, nan);
  if (std::isnan(v)) return std::nullopt;
  // Any nonzero FDecimals rounds to one place: 2.37 × 10 rounds to 24 and gives 2.4.
  double value = FDecimals == 0 ? std::round(double(v)) : std::round(double(v) * 10) / 10;
  return Clamp(value);
}

// Raises no event: setText does not emit textEdited, and OnChange is left to the callers.
void TValueBox::SetValue(double value) {
  value = Clamp(value);
  FValue = value;
  FTag = value;
  FEdit->setText(FormatValue(value));
  FCommitted = FEdit->text();
}

void TValueBox::Clear() {
  FValue.reset();
  FEdit->clear();
  FCommitted.clear();
}

QString TValueBox::Prompt() const { return FEdit->placeholderText(); }
void TValueBox::SetPrompt(const QString& prompt) { FEdit->setPlaceholderText(prompt); }

void TValueBox::SetUnit(const QString& unit) {
  FUnit->setText(unit);
  FUnit->setVisible(!unit.isEmpty());
}
QString TValueBox::Unit() const { return FUnit->text(); }

void TValueBox::SetAcceptedChars(const QString& chars) {
  FAccepted = chars;
  delete FEdit->validator();
  FEdit->setValidator(chars.isEmpty() ? nullptr : new TCharsValidator(chars, FEdit));
}

void TValueBox::SetReadOnly(bool readOnly) {
  FEdit->setReadOnly(readOnly);
  // Disabling the buttons also stops the arrow keys, since the key filter clicks only enabled
  // ones.
  FUp->setEnabled(!readOnly);
  FDown->setEnabled(!readOnly);
}

void TValueBox::Commit() {
  const QString text = FEdit->text();
  if (text.trimmed().isEmpty()) {
    // An emptied box stays empty: nothing to apply.
    FValue.reset();
    FCommitted.clear();
    return;
  }
  const std::optional<double> read = ReadText(text);
  const double value = read ? *read : FTag;
  // Return and then losing focus can both finish an edit; the second finds nothing changed and
  // stays silent. The text counts too: with 0 decimals, "5.2" typed over 5 reads as 5 again but
  // still calls OnChange.
  const bool changed = !FValue || *FValue != value || text != FCommitted;
  FValue = value;
  FTag = value;
  FEdit->setText(FormatValue(value));
  FCommitted = FEdit->text();
  if (changed && OnChange) OnChange(this);
}

void TValueBox::Spin(int direction) {
  if (FEdit->isReadOnly()) return;
  if (OnSpin) OnSpin(this, direction);
  else DefaultSpin(direction);
}

void TValueBox::DefaultSpin(int direction) {
  // Starts from the text shown, even if not yet committed: 7 typed over 3 with step 1 spins up to
  // 8, range permitting.
  const std::optional<double> shown = ReadText(FEdit->text());
  const double base = shown ? *shown : FTag;
  SetValue(base + direction * FStep);
  if (OnChange) OnChange(this);
}

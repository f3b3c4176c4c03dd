#pragma once

// A number box: an edit with a unit label and spin buttons inside it. It holds a number or nothing (a
// prompt shows while it is empty, "(Mixed)" where several objects differ), shown with 0 or 1 decimals
// and kept in its range when it has one. Text is read leniently ("13,5" and "13.5" are both 13.5, "12px"
// is 12); text that holds no number keeps the last valid one, which the Tag carries. OnChangeTracking
// fires on every keystroke, OnChange when the text is committed (Enter or leaving the box). The spin
// buttons report to the owner; without a handler they add or take the step within the range. An
// optional set of accepted characters keeps every other character out.

#include <QLineEdit>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QToolButton;

// One tab stop for a number field: its spin buttons take no focus, and the arrow keys in its edit press
// them.
void MakeSpinField(QWidget* field, QLineEdit* edit, QToolButton* up, QToolButton* down);

class TValueBox : public QWidget {
 public:
  explicit TValueBox(QWidget* parent = nullptr);
  // The edit loses the focus while the base class is destroyed: its signals must not reach us then.
  ~TValueBox() override;

  // The number shown, or nothing.
  std::optional<double> Value() const { return FValue; }
  bool IsEmpty() const { return !FValue.has_value(); }
  // Shows the number (kept in the range); no event.
  void SetValue(double value);
  // Empties the box (the prompt shows); no event.
  void Clear();
  // The last valid number.
  double Tag() const { return FTag; }

  int Decimals() const { return FDecimals; }
  void SetDecimals(int decimals) { FDecimals = decimals <= 0 ? 0 : 1; }
  // A range; min > max means none.
  void SetRange(double min, double max);
  bool HasRange() const { return FMin <= FMax; }
  double Min() const { return FMin; }
  double Max() const { return FMax; }
  double Step() const { return FStep; }
  void SetStep(double step) { FStep = step; }
  QString Prompt() const;
  void SetPrompt(const QString& prompt);
  void SetUnit(const QString& unit);
  QString Unit() const;
  // Only these characters can be typed or pasted; empty accepts all.
  void SetAcceptedChars(const QString& chars);
  QString AcceptedChars() const { return FAccepted; }
  void SetReadOnly(bool readOnly);

  QLineEdit* Edit() const { return FEdit; }
  QToolButton* SpinUp() const { return FUp; }
  QToolButton* SpinDown() const { return FDown; }
  QString Text() const { return FEdit->text(); }

  // The number as the box shows it ("13", "13.5").
  QString FormatValue(double value) const;
  // The number the text stands for, in the range; nothing when it holds none.
  std::optional<double> ReadText(const QString& text) const;
  // Clamped to the range when there is one.
  double Clamp(double value) const;
  // What a spin button does without a handler: plus or minus the step from the shown number (or the Tag),
  // within the range, with OnChange.
  void DefaultSpin(int direction);

  std::function<void(TValueBox*)> OnChangeTracking;
  std::function<void(TValueBox*)> OnChange;
  // direction +1 (up) or -1 (down).
  std::function<void(TValueBox*, int direction)> OnSpin;

 private:
  void Commit();
  void Spin(int direction);

  QLineEdit* FEdit;
  QLabel* FUnit;
  QToolButton* FUp;
  QToolButton* FDown;
  std::optional<double> FValue;
  double FTag = 0;
  int FDecimals = 0;
  double FMin = 1;
  double FMax = 0;
  double FStep = 1;
  QString FAccepted;
  QString FCommitted;
};

#pragma once

// A horizontal track bar with a float value, a range and a frequency (the values it snaps to; 0 moves
// freely), reporting while it is dragged, with a read-only value text beside it ("50%", "3px", "M").

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;
class QSlider;

class TTrackBar : public QWidget {
 public:
  using TFormatter = std::function<QString(float value)>;

  explicit TTrackBar(QWidget* parent = nullptr, float min = 0, float max = 100, float frequency = 1);

  float Value() const { return FValue; }
  // Sets the value (snapped and kept in the range); no event.
  void SetValue(float value);
  void SetRange(float min, float max);
  float Min() const { return FMin; }
  float Max() const { return FMax; }
  float Frequency() const { return FFrequency; }
  void SetFrequency(float frequency);
  // The text beside the bar; none hides it.
  void SetFormatter(TFormatter formatter);
  QString ValueText() const;

  QSlider* Slider() const { return FSlider; }
  QLabel* ValueLabel() const { return FLabel; }

  // Every change by the user, also while dragging.
  std::function<void(TTrackBar*)> OnChange;
  // The drag ended (or a click or key moved the bar).
  std::function<void(TTrackBar*)> OnChangeFinished;

  // Ready formatters.
  static TFormatter Percent();              // "%d%%" of the value
  static TFormatter Fraction100Percent();   // "%d%%" of value × 100
  static TFormatter Pixels();               // "3px"
  static TFormatter Names(QStringList names, int first = 1);  // names[value - first]

 private:
  int Steps() const;
  float ValueOfPosition(int position) const;
  int PositionOfValue(float value) const;
  void SliderMoved(int position);
  void UpdateLabel();

  QSlider* FSlider;
  QLabel* FLabel;
  TFormatter FFormatter;
  float FMin, FMax, FFrequency;
  float FValue;
  bool FSetting = false;
};

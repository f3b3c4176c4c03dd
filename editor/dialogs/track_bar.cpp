/*
 * Maps a float range onto the whole-number positions of a QSlider and back. A user's move goes
 * through SliderMoved, which turns the position into the value, refreshes the label and calls
 * OnChange; values set by code go through SetValue, which moves the slider with FSetting raised so
 * that SliderMoved ignores the echo. Range and frequency changes end in SetValue too, so the kept
 * value fits them again.
 */
#include "editor/dialogs/track_bar.h"

#include "editor/dialogs/kit_guards.h"
#include "platform/guarded.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>

#include <cmath>

namespace {
// Positions of a free bar.
constexpr int kFreeSteps = 1000;
}  // namespace

TTrackBar::TTrackBar(QWidget* parent, float min, float max, float frequency)
    : QWidget(parent), FMin(min), FMax(max), FFrequency(frequency), FValue(min) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  FSlider = new QSlider(Qt::Horizontal, this);
  FSlider->setObjectName(QStringLiteral("slider"));
  FLabel = new QLabel(this);
  FLabel->setObjectName(QStringLiteral("valueText"));
  FLabel->setMinimumWidth(34);
  FLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  FLabel->hide();
  row->addWidget(FSlider, 1);
  row->addWidget(FLabel);
  setFocusProxy(FSlider);
  FSlider->setRange(0, Steps());
  ConnectGuarded(FSlider, &QSlider::valueChanged, this, [this](int p) { SliderMoved(p); });
  ConnectGuarded(FSlider, &QSlider::sliderReleased, this, [this] {
    if (OnChangeFinished) OnChangeFinished(this);
  });
  // Qt emits actionTriggered before the slider takes its new value, so the report is queued until
  // Value() is current.
  ConnectGuarded(FSlider, &QSlider::actionTriggered, this, [this](int action) {
    // Clicks on the groove and keys move without a drag: they finish at once.
    if (action != QAbstractSlider::SliderMove && !FSlider->isSliderDown())
      QMetaObject::invokeMethod(this, [this] {
        if (OnChangeFinished) OnChangeFinished(this);
      }, Qt::QueuedConnection);
  });
  UpdateLabel();
}

// Range 0 to 1 with frequency 0.05 gives 20 steps; an empty or reversed range gives 0, which pins
// the bar at FMin.
int TTrackBar::Steps() const {
  if (FMax <= FMin) return 0;
  if (FFrequency > 0) return int(std::lround((FMax - FMin) / FFrequency));
  return kFreeSteps;
}

float TTrackBar::ValueOfPosition(int position) const {
  const int steps = Steps();
  if (steps == 0) return FMin;
  // The cap matters when the range is no multiple of the frequency: 0 to 10 by 4 rounds to 3
  // steps, and the last would give 12.
  if (FFrequency > 0) return std::min(FMax, FMin + position * FFrequency);
  return FMin + (FMax - FMin) * float(position) / float(steps);
}

int TTrackBar::PositionOfValue(float value) const {
  const int steps = Steps();
  if (steps == 0) return 0;
  if (FFrequency > 0) return int(std::lround((value - FMin) / FFrequency));
  return int(std::lround((value - FMin) / (FMax - FMin) * steps));
}

void TTrackBar::SetValue(float value) {
  value = std::max(FMin, std::min(FMax, value));
  // Snaps by a round trip through the position: with 0 to 100 by 5, 12 becomes position 2 and then
  // 10. A free bar keeps the exact value, though its slider takes the nearest of its 1000 steps.
  if (FFrequency > 0) value = ValueOfPosition(PositionOfValue(value));
  FValue = value;
  {
    TUpdatingGuard guard(FSetting);
    FSlider->setValue(PositionOfValue(value));
  }
  UpdateLabel();
}

void TTrackBar::SetRange(float min, float max) {
  FMin = min;
  FMax = max;
  {
    // A new slider range can move its position and emit valueChanged; unguarded, that would
    // overwrite FValue before SetValue clamps it.
    TUpdatingGuard guard(FSetting);
    FSlider->setRange(0, Steps());
  }
  SetValue(FValue);
}

void TTrackBar::SetFrequency(float frequency) {
  FFrequency = frequency;
  SetRange(FMin, FMax);
}

void TTrackBar::SetFormatter(TFormatter formatter) {
  FFormatter = std::move(formatter);
  FLabel->setVisible(bool(FFormatter));
  UpdateLabel();
}

QString TTrackBar::ValueText() const { return FFormatter ? FFormatter(FValue) : QString(); }

void TTrackBar::SliderMoved(int position) {
  if (FSetting) return;
  FValue = ValueOfPosition(position);
  UpdateLabel();
  if (OnChange) OnChange(this);
}

void TTrackBar::UpdateLabel() { FLabel->setText(ValueText()); }

TTrackBar::TFormatter TTrackBar::Percent() {
  return [](float v) { return QStringLiteral("%1%").arg(std::lround(v)); };
}

TTrackBar::TFormatter TTrackBar::Fraction100Percent() {
  return [](float v) { return QStringLiteral("%1%").arg(std::lround(v * 100)); };
}

TTrackBar::TFormatter TTrackBar::Pixels() {
  return [](float v) { return QString::number(std::lround(v)) + QStringLiteral("px"); };
}

TTrackBar::TFormatter TTrackBar::Names(QStringList names, int first) {
  return [names = std::move(names), first](float v) {
    // With first 1, value 2 picks names[1]; values outside the list give an empty text.
    const int i = int(std::lround(v)) - first;
    return i >= 0 && i < names.size() ? names[i] : QString();
  };
}

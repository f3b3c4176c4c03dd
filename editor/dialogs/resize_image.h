#pragma once

// The question whether to shrink a picture physically, and to which size: a width and a height coupled
// by the proportions of the size the caller suggests. It decides nothing itself: the caller reads the
// modal result and the reduced size.

#include "editor/dialogs/kit_dialog.h"
#include "platform/geometry.h"

class QLabel;
class TBitmap;
class TResizePreview;
class TTrackBar;
class TValueBox;

class TFrmResizeImage : public TKitDialog {
 public:
  // The boxes' range.
  static constexpr int kMinSize = 1;
  static constexpr int kMaxSize = 10000;
  // The smallest and largest factor of the suggested size a result may have.
  static constexpr double kMinFactor = 0.25;
  static constexpr double kMaxFactor = 4;

  explicit TFrmResizeImage(QWidget* parent = nullptr);

  // ABitmap is the picture (not owned; it must outlive the dialog), ASize the suggested size from (0, 0),
  // where a size without width or height stands for the picture's own; ShowWarning shows the band that
  // calls the picture very large.
  void Init(const TBitmap* ABitmap, const TRectF& ASize, bool ShowWarning);
  // The size chosen, from (0, 0); meaningful after the OK result.
  TRectF ReducedSize() const { return FNewSize; }
  TRectF SuggestedSize() const { return FSuggestedSize; }
  // The factor of the suggested size the result has, and the largest one this picture allows.
  double Factor() const { return FFactor; }
  double MaxFactor() const { return FMaxFactor; }

  QLabel* lbWarning;
  QLabel* lbPhysicalSize;
  QLabel* lbResizeTo;
  // The suggested size, on the preview.
  QLabel* lbSuggestedSize;
  TResizePreview* imgPreview;
  TTrackBar* trackResize;
  TValueBox* edWidth;
  TValueBox* edHeight;

 private:
  // A factor of the suggested size chosen (as the track bar gives one).
  void FactorChanged(double factor);
  void WidthChanged();
  void HeightChanged();
  // The factor kept to its range, the result and the label from it; Decimals for the label.
  void ApplyFactor(double factor, int decimals);
  bool eventFilter(QObject* watched, QEvent* event) override;

  const TBitmap* FBitmap = nullptr;
  TRectF FSuggestedSize;
  TRectF FNewSize;
  double FFactor = 1;
  double FMaxFactor = kMaxFactor;
  bool FUpdatingControls = false;
};

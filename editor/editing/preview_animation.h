#pragma once

// The preview of one animation item on the canvas: an animation that is a child of the object it plays,
// saves the object's state when it is made and puts it back when it is freed (or asked to earlier), and
// on every tick changes the object's properties by the item's kind. Cursor items also show a red click
// flash and, for a marquee drag, a growing rectangle. The selection makes, schedules and frees them
// (AnimateSelection) and hears of each end through AnimationFinished.

#include "engine/model/animation_item.h"
#include "engine/model/line.h"
#include "platform/animation.h"
#include "platform/geometry.h"

#include <QString>

#include <memory>

class TEllipse;
class TRectangle;
class TVEKFillBrush;
class TVEKObject;
class TVEKOutlineBrush;
class TVEKSelection;

class TVEKPreviewAnimation : public TAnimation {
 public:
  // Owned by AOwner, which hears of the end; a child of AObject. Takes the timing from the item and sets
  // the object to the item's start.
  TVEKPreviewAnimation(TVEKSelection* AOwner, TVEKObject* AObject, TVEKAnimationItem* AAniItem);
  // Restores the object unless that was done already.
  ~TVEKPreviewAnimation() override;

  QString ClassName() const override { return QStringLiteral("TVEKPreviewAnimation"); }

  TVEKAnimationItem* AniItem() const { return FAniItem; }
  // Seconds at the end of Duration during which the main change holds its end value.
  Single DelayAfter() const { return FDelayAfter; }
  void SetDelayAfter(Single Value) { FDelayAfter = Value; }
  Single StartValue() const { return FStartValue; }
  Single StopValue() const { return FStopValue; }
  TPointF StartPos() const { return FStartPos; }
  TPointF StopPos() const { return FStopPos; }
  TPointF StartSize() const { return FStartSize; }
  TPointF StopSize() const { return FStopSize; }
  TEllipse* CursorFlash() const { return FCursorFlash; }
  TRectangle* CursorMarquee() const { return FCursorMarquee; }

  // Puts back everything the preview changed (the audio's playing flag aside); only the first call acts.
  void RestoreState();

 protected:
  void ProcessAnimation() override;
  void DoFinish() override;

 private:
  void SetupPreview();
  void SetupCursor(TVEKObject& Cursor);
  void SetupSpotlightChain();
  void CursorTick(TVEKObject& Cursor, Single Time, Single T);
  void FlashAt(Single U);
  void ProgressiveStroke(bool UseStartValues);
  void CountTick(Single T);
  TVEKObject* Object() const;

  TVEKSelection* FSelection;
  TVEKAnimationItem* FAniItem;
  TEllipse* FCursorFlash = nullptr;
  TRectangle* FCursorMarquee = nullptr;
  bool FSaved = false;
  bool FRestored = false;
  bool FSaveVisible = true;
  bool FSaveDisplay = true;
  Single FSaveOpacity = 1;
  TPointF FSavePosition;
  TPointF FSaveScale{1, 1};
  Single FSaveRotation = 0;
  std::unique_ptr<TVEKFillBrush> FSaveFill;
  // The fill's own fields, which the brush alone does not give back.
  uint8_t FSaveFillType = 0;
  TAlphaColor FSaveFillColor = 0;
  TAlphaColor FSaveFillColor2 = 0;
  Integer FSaveFillDirection = 0;
  std::unique_ptr<TVEKOutlineBrush> FSaveStroke;
  TVEKLine::TLineCap FSaveStartCap = TVEKLine::TLineCap::lcNone;
  TVEKLine::TLineCap FSaveEndCap = TVEKLine::TLineCap::lcNone;
  QString FSaveHTML;
  QByteArray FSaveSvg;
  bool FSvgSaved = false;
  Single FSaveAudioPosition = 0;
  TPointF FSaveSpotlightCenter;
  TPointF FSaveSpotlightSize;
  bool FFillColorApplied = false;
  bool FStrokeColorApplied = false;
  bool FTextColorApplied = false;
  Single FDelayAfter = 0;
  Single FStartValue = 0;
  Single FStopValue = 0;
  Single FStartValue2 = 0;
  Single FStopValue2 = 0;
  TPointF FStartPos;
  TPointF FStopPos;
  TPointF FStartSize;
  TPointF FStopSize;
  TPointF FCursorFlashStartPos;
  TPointF FCursorFlashStopPos;
  // The length a progressive stroke is drawn along, in units of the stroke's thickness.
  Single FStrokeLength = 0;
};

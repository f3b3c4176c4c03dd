#pragma once

// The blur and pixelate tools: a rectangle dragged over a picture becomes an effect region of that picture,
// the region the image panel adds, in one undo step and without opening the picture editor.

#include "engine/model/image_effects.h"
#include "platform/geometry.h"

class TControl;
class TVEKImage;
class TVEKSelection;

// The values a new region of kind K starts with (the image panel's "Add Effect" gives the same).
void SetNewEffectValues(TVEKImageEffect& Effect, TVEKImageEffect::TEffectKind K);

// The picture a band (absolute) is drawn over, among Root's visible, unlocked descendants: the topmost under
// its centre, else the topmost it overlaps; nullptr when none.
TVEKImage* PictureUnder(TControl& Root, const TRectF& Band);

// The pixels of the uncropped picture that the absolute rectangle covers, inside the shown part; empty
// when it covers none.
TRect PicturePixels(const TVEKImage& Picture, const TRectF& Band);

// Appends a region of kind K over Pixels to the picture and shows it, as one undo step of the selection's
// stack. The region, nullptr when Pixels is empty.
TVEKImageEffect* AddEffectRegion(TVEKSelection& Selection, TVEKImage& Picture, const TRect& Pixels,
                                 TVEKImageEffect::TEffectKind K);

#pragma once

// The animation steps of the HTML player page: the texts the player scripts read from the object markup
// (step lists, step names, easing names) and the rules that time them. The exporter's operations that
// need the document (attributes, cursor and spotlight steps, frame attributes, start times) are declared
// in exporter.h and implemented beside these.

#include "engine/model/animation_item.h"
#include "platform/animation.h"
#include "platform/types.h"

#include <QString>

class TVEKCanvas;
class TVEKObject;

// How long a step plays: 0 for show, hide and the cursor-following spotlight; a click, drag or marquee
// adds the 0.3 seconds of its flash, a double or right click 0.45; any other kind its duration.
Single EffectiveStepDuration(const TVEKAnimationItem& AItem);
// The player's name of an easing; empty for the easings it plays linearly.
QString EasingName(TInterpolationType AInterpolation);
// ";n,wait,0,0,<end time + pause>,0,,false" when the item pauses after its step, else empty.
QString WaitStep(const TVEKAnimationItem& AItem, Single AEndTime, Integer AFrameNumber);
// The step name of a kind the player plays as it is ("fadein", "moveleft" ...); empty for the cursor and
// spotlight kinds, whose steps are derived.
QString StepName(TAnimationKind AKind);
bool IsCursorAnimation(TAnimationKind AKind);
// The kinds the player plays on a hover or a click.
bool IsInteractiveKind(TAnimationKind AKind);
// One hover or click step as the player reads it: "trigger,name,value 1,value 2,duration,easing,colour"
// (trigger empty for the object itself, "*" for the whole picture; colour "#RRGGBB/alpha" for the colour
// kinds, else empty).
QString InteractiveStep(const TVEKAnimationItem& AItem, const QString& ATrigger);
bool IsSpotlightAnimation(TAnimationKind AKind);

// The nearest ancestor of the object, starting with its parent, that is a frame; nullptr when there is none.
const TVEKObject* EnclosingFrame(const TVEKObject& AObject);
// The object of that name (letter case ignored, as the model names objects) that the page writes: a
// drawn descendant of the canvas; nullptr for any other name.
const TVEKObject* PageObjectNamed(const TVEKCanvas& ACanvas, const QString& AName);
// The first position of the object in the canvas's frame list, or -1.
Integer FrameNumber(const TVEKCanvas& ACanvas, const TVEKObject* AFrame);

#pragma once

// Where an object lies on the canvas, and how a turned object moves when its size changes: the arranging
// and sizing commands measure with these.

#include "platform/geometry.h"
#include "platform/types.h"

class TVEKObject;

// The rectangle between the object's top-left and bottom-right corners in canvas coordinates (its turn
// taken into account), with its child objects' rectangles added when includeChildren.
TRectF GetAbsoluteObjectRect(const TVEKObject* object, bool includeChildren);

// The move that keeps a turned object's top-left corner in place while it takes the size newWidth by
// newHeight; (0, 0) for an unturned object, or none at all.
TPointF RotatedResizeOffset(const TVEKObject* object, Single newWidth, Single newHeight);

#pragma once

// The texts the animated GIF export reports, each made in one place and translated when read.

#include "platform/types.h"

#include <QString>

QString SGifScaleInvalid(Integer scale);             // Cannot write a GIF at a scale of %1 %.
QString SGifFrameSizeInvalid(Int64 width, Int64 height);  // Cannot write GIF frames of %1 x %2 pixels.
QString SGifNoFrames();                               // Cannot write a GIF: the frame range holds no ...
QString SGifFrameNotEncoded(const QString& frame);    // The frame "%1" could not be added to the GIF.

/*
 * Makes the texts of the GIF export's failures, looking each up under "GifExport" when called and
 * filling in its numbered places.
 */
#include "engine/export/gif_messages.h"

#include "platform/resource_strings.h"

QString SGifScaleInvalid(Integer scale) {
  // The last percent sign has no digit after it, so arg leaves it alone.
  return ZB_RESSTR("GifExport", "Cannot write a GIF at a scale of %1 %.").arg(scale);
}

QString SGifFrameSizeInvalid(Int64 width, Int64 height) {
  return ZB_RESSTR("GifExport", "Cannot write GIF frames of %1 x %2 pixels.").arg(width).arg(height);
}

QString SGifNoFrames() { return ZB_RESSTR("GifExport", "Cannot write a GIF: the frame range holds no frame."); }

QString SGifFrameNotEncoded(const QString& frame) {
  return ZB_RESSTR("GifExport", "The frame \"%1\" could not be added to the GIF.").arg(frame);
}

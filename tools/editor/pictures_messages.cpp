/*
 * Returns the texts of the picture commands, looked up in the translations at each call, so a
 * translator has to be installed before the call to have an effect.
 */
#include "tools/editor/pictures_messages.h"

#include <QCoreApplication>

namespace {
QString Tr(const char* text) { return QCoreApplication::translate("TfrmMAIN", text); }
}  // namespace

QString SImageNameBase() { return Tr("Image1"); }

QString SOpenPictureTitle() { return Tr("Open Picture"); }

// Descriptions and patterns alternate between the bars, so a translation must keep the bars and
// the patterns.
QString SPictureFilterAll() {
  return Tr("All Images|*.png;*.jpg;*.jpeg;*.jpe;*.gif;*.bmp;*.tif;*.tiff;*.svg|"
            "Bitmap Images|*.png;*.jpg;*.jpeg;*.jpe;*.gif;*.bmp;*.tif;*.tiff|Vector Images|*.svg");
}

QString SPictureFilterBitmaps() { return Tr("Images|*.png;*.jpg;*.jpeg;*.jpe;*.gif;*.bmp"); }

QString SPictureFilterVector() { return Tr("Vector Images|*.svg"); }

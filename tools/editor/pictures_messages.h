#pragma once

// The texts of the picture commands: inserting, replacing and resizing pictures (context "TfrmMAIN").

#include <QString>

QString SImageNameBase();             // Image1
QString SOpenPictureTitle();          // Open Picture
QString SPictureFilterAll();          // All Images|...|Bitmap Images|...|Vector Images|*.svg
QString SPictureFilterBitmaps();      // Images|*.png;*.jpg;*.jpeg;*.jpe;*.gif;*.bmp
QString SPictureFilterVector();       // Vector Images|*.svg

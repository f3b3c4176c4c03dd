#pragma once

// What the screen-capture tool is told on its command line. The editor passes one argument per part:
// "mergecursor=0|1", "proportional=1", "rect=left,top,width,height", "size=N" (width in the low 16 bits,
// height in the high 16), "mode=N", "savepng=1" and "config=PATH". For tests and CI,
// "--from-file PNG" takes the picture from a file instead of the screen and "--mouse X,Y[,down]" sets
// the mouse; MORRAVEL_FROM_FILE and MORRAVEL_MOUSE do the same when the editor starts the tool.

#include "platform/geometry.h"

#include <QString>
#include <QStringList>

#include <cstdint>

struct TCaptureOptions {
  bool MergeCursor = true;
  bool Proportional = false;
  TRect Rect;  // empty = none
  uint32_t Size = 0;
  int32_t Mode = 0;
  bool SavePng = false;
  QString ConfigFile;
  QString FromFile;
  bool HasMouse = false;
  TPoint Mouse;
  bool MouseDown = false;
};

// False with a reason for an argument it does not know or a value that is no number.
bool ParseCaptureOptions(const QStringList& arguments, TCaptureOptions& options, QString& error);
// MORRAVEL_FROM_FILE and MORRAVEL_MOUSE, where the arguments did not set them.
bool ApplyCaptureEnvironment(TCaptureOptions& options, QString& error);

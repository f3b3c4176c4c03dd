#pragma once

// The settings file read from any bytes: loading never fails, and what a save writes loads and saves
// again to the same bytes (the capture tool's blocks, the encoding and every value survive). Shared by
// the fuzz target and the test that replays its seeds.
//
// Not checked: that the capture hotkey survives the first save. A "[Capture]" section is read up to the
// next known header, but kept on save only up to the next line starting with "[", so a capture value
// after a bracketed line inside the section is read once and then dropped.

#include "editor/shell/config_text.h"
#include "editor/shell/userdata.h"

#include <QByteArray>

// Empty when the bytes pass, else what went wrong.
inline const char* CheckConfigStrings(const QByteArray& bytes) {
  const QString program = QStringLiteral("/nonexistent/Zorbix");
  TStringList lines;
  const TConfigEncoding encoding = ReadConfigLines(bytes, lines);
  TUserdata first(program);
  first.LoadConfigStrings(lines);
  first.SaveConfigStrings(lines);
  const QByteArray saved = ConfigBytes(lines, encoding);

  TStringList again;
  const TConfigEncoding savedEncoding = ReadConfigLines(saved, again);
  TUserdata second(program);
  second.LoadConfigStrings(again);
  second.SaveConfigStrings(again);
  if (savedEncoding != encoding) return "a saved settings file changed its encoding";
  if (ConfigBytes(again, savedEncoding) != saved) return "a saved settings file does not save again to the same bytes";
  return "";
}

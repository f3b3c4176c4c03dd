#pragma once

// The settings file read from any bytes: loading never fails, and what a save writes loads and saves
// again to the same bytes (the capture tool's blocks, the encoding and every value survive). Shared by
// the fuzz target and the test that replays its seeds.

#include "editor/shell/config_text.h"
#include "editor/shell/userdata.h"

#include <QByteArray>

#include <cstdio>
#include <cstdlib>

inline void CheckConfigStrings(const QByteArray& bytes) {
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
  if (savedEncoding != encoding || ConfigBytes(again, savedEncoding) != saved) {
    std::fprintf(stderr, "a saved settings file does not save again to the same bytes\n");
    std::abort();
  }
  if (second.CaptureHotkey != first.CaptureHotkey) {
    std::fprintf(stderr, "the capture hotkey changed across a save\n");
    std::abort();
  }
}

#pragma once

// Shared by the objects that draw the editor's marks (frame outlines, link areas, badges, placeholders).

#include "platform/canvas.h"
#include "platform/types.h"

// The editor's blue: frame number badges, frame outlines, link areas, placeholders.
constexpr TAlphaColor kEditorBlue = 0xFF1E83FF;

// Restores the canvas state on leaving the scope, also when drawing raises.
struct TStateScope {
  TCanvas* canvas;
  int token;
  explicit TStateScope(TCanvas* c) : canvas(c), token(c->SaveState()) {}
  ~TStateScope() { canvas->RestoreState(token); }
  TStateScope(const TStateScope&) = delete;
  TStateScope& operator=(const TStateScope&) = delete;
};

// As TStateScope, with a scene opened for the marks and closed again.
struct TMarkScope {
  TCanvas* canvas;
  int token;
  bool scene;
  explicit TMarkScope(TCanvas* c) : canvas(c), token(c->SaveState()), scene(c->BeginScene()) {}
  ~TMarkScope() {
    if (scene) canvas->EndScene();
    canvas->RestoreState(token);
  }
  TMarkScope(const TMarkScope&) = delete;
  TMarkScope& operator=(const TMarkScope&) = delete;
};

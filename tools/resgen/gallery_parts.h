#pragma once

// The groups of the gallery, each in gallery_*.cpp: every function adds its group's objects in name
// order, starting a new row.

#include "tools/resgen/gallery_builder.h"

namespace gallery {

void AddBasicShapes(TBuilder& B);
void AddCallouts(TBuilder& B);
void AddMarkers(TBuilder& B);
void AddLines(TBuilder& B);
void AddSteps(TBuilder& B);
void AddPaperEdges(TBuilder& B);
void AddArrows(TBuilder& B);
void AddSymbols(TBuilder& B);
void AddCursors(TBuilder& B);
void AddFlowchart(TBuilder& B);
void AddCurvedTexts(TBuilder& B);

}  // namespace gallery

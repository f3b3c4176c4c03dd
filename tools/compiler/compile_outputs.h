#pragma once

// The three outputs of the compiler, one function each: each writes the output file through the
// exporter and answers whether it was written. Errors of the writers reach the caller.

#include <QString>

#include <functional>

class TVEKExporter;

// An animated GIF of every frame at the document's page scale.
bool CompileGIF(TVEKExporter& exporter, const QString& output);
// A standalone SVG of the first frame, pictures embedded, with shadows and the round-trip attributes.
bool CompileSVG(TVEKExporter& exporter, const QString& output);
// The HTML player page with its folders.
bool CompilePage(TVEKExporter& exporter, const QString& output);

using TCompileOutput = std::function<bool(TVEKExporter& exporter, const QString& output)>;

// The outputs a run uses; tests put their own in.
struct TCompilerOutputs {
  TCompileOutput Gif = CompileGIF;
  TCompileOutput Svg = CompileSVG;
  TCompileOutput Page = CompilePage;
};

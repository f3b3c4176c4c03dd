/*
 * Sets up the exporter for one kind of output and starts the matching writer; the writer's answer
 * is returned unchanged.
 */
#include "tools/compiler/compile_outputs.h"

#include "engine/export/exporter.h"
#include "engine/model/canvas.h"
#include "engine/model/canvas_config.h"

bool CompileGIF(TVEKExporter& exporter, const QString& output) {
  TVEKCanvas& canvas = *exporter.Canvas();
  // The frame range includes both ends, hence the minus one: 12 frames are written as 0 to 11.
  return exporter.SaveToGIF(output, 0, Integer(canvas.Frames().size()) - 1, false, canvas.Config()->PageScale);
}

bool CompileSVG(TVEKExporter& exporter, const QString& output) {
  exporter.ExportHtmlPlaintext = false;
  exporter.ExportImagesBase64 = true;
  exporter.ExportShadows = true;
  exporter.ExportVEKAttributes = true;
  exporter.SetSVGMaxImgSizeMultiplicator(2.0f);
  return exporter.SaveToSVG(output, 0);
}

bool CompilePage(TVEKExporter& exporter, const QString& output) {
  return exporter.SaveToFile(output, false);
}

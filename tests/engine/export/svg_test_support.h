#pragma once

// Helpers of the standalone SVG tests: writing a document with chosen options, checking it with
// xmllint and rsvg-convert, rendering it through our SVG services, and the table of sample canvases
// (every object class in one frame, in variants: border, shadow, clip, skew, effects, links, toggles,
// rotation, scale).

#include "engine/export/exporter.h"
#include "engine/model/canvas.h"
#include "engine/model/frame.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>

namespace svgtest {

using TOptions = std::function<void(TVEKExporter&)>;

// The document of frame 0 written into a stream (without header unless asked); Notes gets the
// exporter's notifications when given.
QByteArray WriteSvg(TVEKCanvas& ACanvas, const TOptions& AOptions = {}, bool AHeader = false,
                    QStringList* ANotes = nullptr);
inline QString WriteSvgText(TVEKCanvas& ACanvas, const TOptions& AOptions = {}) {
  return QString::fromUtf8(WriteSvg(ACanvas, AOptions));
}

// Empty when `xmllint --noout` accepts the document and `rsvg-convert` renders it to a PNG at half size
// (the PNG then goes into ARendered when given); else what the tools said.
QString LintAndRender(const QByteArray& ASvg, QImage* ARendered = nullptr);

// The document rendered by our SVG services at its own size, premultiplied ARGB over transparency.
QImage RenderSvg(const QByteArray& ASvg, int AWidth, int AHeight);
// The canvas's own rendering of frame 0.
QImage RenderFrame(TVEKCanvas& ACanvas);

// A canvas with one frame of the given size at the origin.
std::unique_ptr<TVEKCanvas> NewCanvas(float AWidth = 400, float AHeight = 300);
TVEKFrame* FirstFrame(TVEKCanvas& ACanvas);

enum class TVariant { Plain, Border, Shadow, Clip, Skew, Effects, Links, Toggles, Rotation, Scale };
const char* VariantName(TVariant AVariant);
inline constexpr TVariant kVariants[] = {TVariant::Plain,   TVariant::Border,  TVariant::Shadow, TVariant::Clip,
                                         TVariant::Skew,    TVariant::Effects, TVariant::Links,  TVariant::Toggles,
                                         TVariant::Rotation, TVariant::Scale};
// Every sample object (lines, shapes, text, curved text, tables, callouts, pictures, cursors, SVG
// pictures, web frames, audio, links, groups) in frame 0, changed by the variant.
std::unique_ptr<TVEKCanvas> SampleCanvas(TVariant AVariant);

}  // namespace svgtest

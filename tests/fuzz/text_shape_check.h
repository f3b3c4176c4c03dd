#pragma once

// Any text as the HTML of a text shape and of a curved text: the plain text, reading and applying text
// formats (in HTML and in plain-text mode), putting plain text in and the curved text's SVG document never
// crash, and the generated SVG document always parses. Shared by the fuzz target and the test that
// replays its seeds.

#include "engine/model/canvas.h"
#include "engine/model/curved_text.h"
#include "engine/model/text_shape.h"
#include "platform/svg/svg_image.h"

#include <QByteArray>

#include <memory>

// Empty when the text passes, else what went wrong.
inline const char* CheckTextShape(const QByteArray& bytes) {
  const QString html = QString::fromUtf8(bytes);
  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  canvas->SetSize(400, 300);

  auto* shape = new TVEKShape(canvas.get());
  shape->SetBounds(10, 10, 200, 100);
  shape->SetHTML(html);
  (void)shape->GetPlainTextRaw(0, true);
  (void)shape->BodyHTML();
  TVEKTextFormat read;
  shape->GetTextFormat(read);
  // Each line style in turn with bold, then a cleared format: each rewrite is the next one's input.
  for (const char* style : {"h1", "ol", "ul", "p", ""}) {
    TVEKTextFormat apply;
    ClearTextFormat(apply);
    apply.LineStyle = QLatin1String(style);
    apply.bold = 1;
    apply.ClearInline = *style == 0;
    shape->SetTextFormat(apply);
  }
  shape->SetTextFormat(read);
  shape->SetPlainText(html.left(64));

  auto* plain = new TVEKText(canvas.get());
  plain->SetBounds(10, 150, 200, 100);
  plain->SetAutoSize(true);
  plain->SetHTML(html);
  plain->SetIsHTML(false);
  TVEKTextFormat sized;
  ClearTextFormat(sized);
  sized.FontSize = 20;
  plain->SetTextFormat(sized);

  auto* curved = new TVEKCurvedText(canvas.get());
  curved->SetBounds(10, 10, 200, 100);
  curved->SetHTML(html);
  if (!curved->SVGImage()->SVGRoot()) {
    qWarning("%s\n%s", qUtf8Printable(curved->SVGImage()->ParseError()), qUtf8Printable(curved->SvgText()));
    return "the curved text's SVG document does not parse";
  }
  return "";
}

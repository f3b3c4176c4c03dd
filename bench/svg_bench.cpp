// A project of 500 objects of every class in one frame, written as a standalone SVG into a stream,
// beside rsvg-convert rendering that document to a PNG and our own PNG render of the same frame, all in
// one run. The run ends with the ratios (export time against each reference).
//
//   build/bench/svg_bench
//
// The export writes every group, text line, table cell and animation rule and embeds the pictures; the
// references draw what it describes.

#include "engine/export/exporter.h"
#include "engine/model/animation_item.h"
#include "engine/model/callout.h"
#include "engine/model/canvas.h"
#include "engine/model/curved_text.h"
#include "engine/model/frame.h"
#include "engine/model/group.h"
#include "engine/model/image.h"
#include "engine/model/line.h"
#include "engine/model/media.h"
#include "engine/model/spotlight.h"
#include "engine/model/svg_image.h"
#include "engine/model/table.h"
#include "engine/model/text_shape.h"
#include "platform/bitmap.h"
#include "platform/shapes.h"
#include "platform/stream.h"
#include "reference_ratio.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

// Rows come from whole division, so kObjects should stay a multiple of kColumns. 500 / 20 gives 25
// rows; with 510 the canvas would keep the height of 25 rows while objects 500 to 509 fell into a
// row below it.
constexpr int kObjects = 500;
constexpr int kColumns = 20;

// Draws a checkerboard of 20-pixel squares by overpainting the cells whose column and row numbers
// add up to an odd sum: pixel (25, 5) gives 1 + 0 and is repainted, (25, 25) gives 1 + 1 and keeps
// the cleared colour.
QByteArray Picture() {
  TBitmap b(320, 200);
  b.Clear(0xFF3050D0);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      if ((x / 20 + y / 20) % 2) b.SetPixel(x, y, 0xFFE8A317);
  TMemoryStream s;
  b.SaveToStream(s);
  return s.Bytes();
}

template <typename T>
T* Add(TVEKCanvas* c, TFmxObject* parent, float x, float y, float w, float h) {
  auto* o = new T(c);
  o->SetParent(parent);
  o->SetBounds(x, y, w, h);
  return o;
}

// Twenty-five rows of twenty objects, the classes in turn; some turned, some with a shadow, a link or a
// hover animation.
std::unique_ptr<TVEKCanvas> BuildProject() {
  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  // Each object has a cell of 100 x 80, which makes the canvas 2000 x 2000; the frame takes its
  // size from the canvas and so covers every cell.
  canvas->SetSize(kColumns * 100, (kObjects / kColumns) * 80);
  auto* frame = Add<TVEKFrame>(canvas.get(), canvas.get(), 0, 0, canvas->Width(), canvas->Height());
  frame->SetIsFrame(true);
  // Encoded once and shared by the cases that load a picture; each of them wraps the bytes in a
  // new stream, so every load reads from the start.
  const QByteArray picture = Picture();
  const QByteArray svg("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"40\"><circle cx=\"20\" cy=\"20\" "
                       "r=\"18\" fill=\"#E52D27\"/></svg>");
  TVEKCanvas* c = canvas.get();
  for (int i = 0; i < kObjects; ++i) {
    // Both the remainder and the division are taken on integers before the conversion, which keeps
    // objects on the grid: i = 47 is column 7 of row 2, so x = 710 and y = 170.
    const float x = float(i % kColumns) * 100 + 10, y = float(i / kColumns) * 80 + 10;
    TVEKObject* o = nullptr;
    // 500 is 38 * 13 + 6, so cases 0 to 5 come up 39 times and the others 38 times.
    switch (i % 13) {
      case 0: {
        auto* s = Add<TVEKShape>(c, frame, x, y, 80, 60);
        s->SetShape(new TRectangle());
        s->SetFillColor(0xFF30A040);
        s->SetFillType(TVEKCustomShape::TFillType::Color);
        s->SetHTML(QStringLiteral("<body><p style=\"font-size:14px\">Shape <b>%1</b></p></body>").arg(i));
        o = s;
        break;
      }
      case 1: {
        auto* s = Add<TVEKShape>(c, frame, x, y, 80, 60);
        s->SetShape(new TEllipse());
        s->SetFillColor(0xFF1E83FF);
        s->SetFillColor2(0xFFFFFFFF);
        s->SetFillType(TVEKCustomShape::TFillType::GradientLinear);
        o = s;
        break;
      }
      case 2: {
        auto* l = Add<TVEKLine>(c, frame, x, y + 30, 80, 2);
        l->SetEndCap(TVEKLine::TLineCap::lcArrow);
        l->SetMiddleOffset(i % 2 ? 10 : 0);
        l->UpdatePath();
        o = l;
        break;
      }
      case 3: {
        auto* t = Add<TVEKText>(c, frame, x, y, 80, 60);
        t->SetHTML(QStringLiteral("<body><p style=\"font-size:12px\">A text box with a few words that wrap.</p></body>"));
        o = t;
        break;
      }
      case 4: {
        auto* callout = Add<TVEKCalloutShape>(c, frame, x, y, 70, 45);
        callout->SetShape(new TRectangle());
        callout->SetPointerPoint(0, TPointF(60, 65));
        callout->SetFillColor(0xFFFFF8DC);
        callout->SetFillType(TVEKCustomShape::TFillType::Color);
        callout->SetHTML(QStringLiteral("<body><p style=\"font-size:12px\">Hello</p></body>"));
        callout->Changed(callout);
        o = callout;
        break;
      }
      case 5: o = Add<TVEKStepCallout>(c, frame, x, y, 40, 40); break;
      case 6: {
        auto* table = Add<TVEKTable>(c, frame, x, y, 80, 60);
        table->SetHTML(QStringLiteral("<body><table style=\"font-size:10px\"><tr><td>a</td><td>b</td></tr><tr><td>c</td>"
                                      "<td>d</td></tr></table></body>"));
        TVEKOutlineBrush border(TBrushKind::Solid, 0xFF707070);
        border.SetThickness(1);
        table->SetStroke(&border);
        o = table;
        break;
      }
      case 7: {
        auto* curved = Add<TVEKCurvedText>(c, frame, x, y, 80, 40);
        auto* path = new TPath();
        // The curve starts at (0, 40) and ends at (80, 40), matching the 80 x 40 bounds given
        // above.
        path->Data().SetData(QStringLiteral("M0,40 C20,0 60,0 80,40"));
        curved->SetShape(path);
        curved->SetHTML(QStringLiteral("<body><p style=\"font-size:12px\">on a curve</p></body>"));
        o = curved;
        break;
      }
      case 8: {
        auto* image = Add<TVEKImage>(c, frame, x, y, 80, 50);
        TMemoryStream s(picture);
        image->LoadFromStream(s, QStringLiteral("picture.png"));
        // Set again after loading, so that the final size is 80 x 50 whatever the load does to the
        // bounds.
        image->SetBounds(x, y, 80, 50);
        o = image;
        break;
      }
      case 9: {
        auto* svgImage = Add<TVEKSvgImage>(c, frame, x, y, 40, 40);
        TMemoryStream s(svg);
        svgImage->LoadFromStream(s, QStringLiteral("dot.svg"));
        o = svgImage;
        break;
      }
      case 10: {
        auto* web = Add<TVEKWebFrame>(c, frame, x, y, 80, 45);
        TMemoryStream s(picture);
        web->LoadFromStream(s, QStringLiteral("poster.png"));
        web->SetBounds(x, y, 80, 45);
        web->SetHtmlClasses(QStringLiteral("playbutton"));
        o = web;
        break;
      }
      case 11: {
        auto* marker = Add<TVEKMarker>(c, frame, x, y, 80, 20);
        marker->SetShape(new TRectangle());
        marker->Stroke()->SetKind(TBrushKind::Solid);
        marker->Stroke()->SetThickness(3);
        o = marker;
        break;
      }
      // Only remainder 12 arrives here. As the default it also guarantees that o is set for every
      // i, which the calls after the switch rely on.
      default: {
        auto* cursor = Add<TVEKCursor>(c, frame, x, y, 32, 32);
        TMemoryStream s(picture);
        cursor->LoadFromStream(s, QStringLiteral("cursor.png"));
        cursor->SetBounds(x, y, 32, 32);
        o = cursor;
      }
    }
    // 7, 11, 5 and 3 share no factor with 13, so each of these extras reaches every class in turn
    // instead of sticking to a few. Object 0 gets all four; object 35 is turned and linked only.
    if (i % 7 == 0) o->SetRotationAngle(15);
    if (i % 11 == 0) o->SetShadow(true);
    if (i % 5 == 0) o->SetHref(QStringLiteral("https://example.com/%1").arg(i));
    if (i % 3 == 0) {
      auto* item = new TVEKAnimationItem;
      item->Scope = TAnimationScope::Hover;
      item->Kind = TAnimationKind::ScaleBy;
      item->Value1 = item->Value2 = 1.1f;
      item->Duration = 0.3f;
      o->AddAnimationItem(item);
    }
  }
  return canvas;
}

// Holds what the timed steps share: the canvas that is exported and drawn, and the directory with
// the SVG that rsvg-convert reads and the PNG it writes.
struct TWork {
  QTemporaryDir Dir;
  std::unique_ptr<TVEKCanvas> Canvas = BuildProject();
  QString Svg() const { return Dir.filePath(QStringLiteral("project.svg")); }
  QString Png() const { return Dir.filePath(QStringLiteral("project.png")); }
};

// The editor's options for saving a document.
void SetOptions(TVEKExporter& AExporter) {
  // Applied both to the document on disk and to every timed export, so the reference renders what
  // the same settings produce.
  AExporter.ExportImagesBase64 = true;
  AExporter.ExportShadows = true;
  AExporter.SetSVGMaxImgSizeMultiplicator(4.0f);
}

TWork& Work() {
  // Built on the first call and kept for the whole run. The initialiser goes through w, since
  // calling Work() from inside it would re-enter the unfinished static.
  static TWork* work = [] {
    auto* w = new TWork;
    TVEKExporter exporter(w->Canvas.get());
    SetOptions(exporter);
    if (!exporter.SaveToSVG(w->Svg(), 0)) std::fprintf(stderr, "svg_bench: the document was not written\n");
    return w;
  }();
  return *work;
}

// Uses a new exporter and a memory stream for each call, so nothing carries over between runs and
// no disk write is timed. An empty result counts as a failure.
bool Export() {
  TVEKExporter exporter(Work().Canvas.get());
  SetOptions(exporter);
  TMemoryStream out;
  return exporter.SaveToSVG(out, 0, true) && out.Size() > 0;
}

bool RsvgRender() {
  // The time includes starting the process. The exit code means something only after a normal
  // exit, hence the order of the checks; a wait of more than ten minutes fails too.
  QProcess p;
  p.start(QStringLiteral("rsvg-convert"), {QStringLiteral("-o"), Work().Png(), Work().Svg()});
  return p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool OwnRender() {
  TMemoryStream out;
  return Work().Canvas->FetchPreviewImage(0, out, QStringLiteral("frame.png"));
}

void BM_SvgExportVsRsvgRender(benchmark::State& state) {
  // Checked before any timing, so a machine without the tool skips this comparison and still runs
  // the other.
  if (QStandardPaths::findExecutable(QStringLiteral("rsvg-convert")).isEmpty())
    return state.SkipWithError("rsvg-convert is needed");
  bool ok = true;
  // The call stands left of && so that it runs even after an earlier failure; with ok first, later
  // rounds would skip the work and time nothing.
  zbbench::TimeAgainstReference(
      state, [] {}, [&ok] { ok = Export() && ok; }, [&ok] { ok = RsvgRender() && ok; });
  if (!ok) state.SkipWithError("a step failed");
}

void BM_SvgExportVsOwnRender(benchmark::State& state) {
  bool ok = true;
  zbbench::TimeAgainstReference(
      state, [] {}, [&ok] { ok = Export() && ok; }, [&ok] { ok = OwnRender() && ok; });
  if (!ok) state.SkipWithError("a step failed");
}

// Fixed iteration counts replace the library's own search for one, and manual time makes it report
// the durations handed to it instead of its own clock.
BENCHMARK(BM_SvgExportVsRsvgRender)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_SvgExportVsOwnRender)->Unit(benchmark::kMillisecond)->Iterations(7)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  // Must precede the application object, which picks its platform plugin when constructed. The
  // project is built after that object, since Qt's font handling needs it.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  (void)Work();  // made before any timing
  return zbbench::RunWithRatios(argc, argv);
}

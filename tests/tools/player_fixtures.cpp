// player_fixtures OUT SAMPLE RESOURCES: writes what the player's browser tests compare. For each small
// fixture canvas made here, its page (OUT/NAME/NAME.html, written by the exporter with the player
// resources of RESOURCES), the canvas's own render of every frame (OUT/NAME/frame-N.png, each at its
// frame's size) and a list of the frames (OUT/NAME/frames.json); OUT/fixtures.json names the fixtures.
// For the shipped sample project SAMPLE the renders and the list go to OUT/sample; its page comes from
// the console compiler (a separate test).

#include "engine/export/exporter.h"
#include "engine/format/project_reader.h"
#include "engine/model/canvas.h"
#include "engine/model/canvas_config.h"
#include "engine/model/object.h"
#include "engine/model/link.h"
#include "engine/model/media.h"
#include "engine/model/spotlight.h"
#include "engine/model/svg_image.h"
#include "engine/model/text_shape.h"
#include "platform/shapes.h"
#include "sample_document.h"
#include "platform/error_sink.h"
#include "platform/exception.h"
#include "platform/stream.h"
#include "platform/string_list.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
    throw Exception(QStringLiteral("Cannot write %1.").arg(path));
}

// Every frame as the canvas renders it into a picture of the frame's own size, and the frames' list.
void WriteFrameRenders(TVEKCanvas& canvas, const QString& folder) {
  QJsonArray frames;
  const QList<TVEKObject*> list = canvas.Frames();
  for (int i = 0; i < list.size(); ++i) {
    const TVEKObject* f = list[i];
    const int w = int(std::lround(f->Width())), h = int(std::lround(f->Height()));
    TStringList items;
    TMemoryStream png;
    if (!canvas.FetchFramesImages(i, i, w, h, &items, png, false, QStringLiteral("frame.png")))
      throw Exception(QStringLiteral("Cannot render frame %1.").arg(i));
    WriteFile(QDir(folder).filePath(QStringLiteral("frame-%1.png").arg(i)), png.Bytes());
    const auto position = f->FramePosition();
    const QString fit = position == TVEKObject::TVEKFramePosition::FitMargin    ? QStringLiteral("margin")
                        : position == TVEKObject::TVEKFramePosition::FillWindow ? QStringLiteral("fill")
                                                                                : QStringLiteral("fit");
    frames.append(QJsonObject{{QStringLiteral("name"), f->Name()},
                              {QStringLiteral("width"), w},
                              {QStringLiteral("height"), h},
                              {QStringLiteral("rotation"), double(f->RotationAngle())},
                              {QStringLiteral("position"), fit}});
  }
  WriteFile(QDir(folder).filePath(QStringLiteral("frames.json")),
            QJsonDocument(QJsonObject{{QStringLiteral("frames"), frames}}).toJson());
}

// ---- The fixture canvases ----

TVEKShape* Box(TVEKCanvas* canvas, TFmxObject* parent, TShape* geometry, float x, float y, float w, float h,
               TAlphaColor fill) {
  TVEKShape* s = sample::AddPathShape(canvas, parent, geometry, x, y, w, h);
  s->SetFillColor(fill);
  s->SetFillType(TVEKCustomShape::TFillType::Color);
  return s;
}

TVEKFrame* Frame(TVEKCanvas* canvas, float x, float y, float w, float h) {
  TVEKFrame* f = sample::AddFrame(canvas);
  f->SetBounds(x, y, w, h);
  return f;
}

// Geometry and colour: plain, turned, scaled and half-transparent shapes; a group turned with its members;
// a turned frame, a frame shown with a margin, and a frame whose first object fades in and whose last one
// fades out on leaving.
void BuildShapes(TVEKCanvas* canvas) {
  TVEKFrame* f0 = Frame(canvas, 0, 0, 400, 300);
  Box(canvas, f0, new TRectangle(), 20, 20, 120, 80, 0xFFE04040);
  Box(canvas, f0, new TEllipse(), 180, 30, 100, 100, 0xFF40C040);
  Box(canvas, f0, new TRectangle(), 60, 170, 120, 60, 0xFF3050D0)->SetRotationAngle(30);
  Box(canvas, f0, new TRectangle(), 230, 150, 140, 120, 0xFF606060);
  Box(canvas, f0, sample::Star(), 250, 160, 100, 100, 0xFFE8A317)->SetOpacity(0.5f);
  Box(canvas, f0, sample::Rounded(8), 320, 40, 40, 40, 0xFF7A1FA2)->SetScale(TPointF(1.5f, 1.5f));

  TVEKFrame* f1 = Frame(canvas, 520, 40, 320, 240);
  f1->SetRotationAngle(20);
  Box(canvas, f1, new TRectangle(), 20, 20, 140, 90, 0xFFF0D000);
  Box(canvas, f1, new TEllipse(), 180, 100, 110, 110, 0xFF20A0A0);
  TVEKShape* a = Box(canvas, f1, new TRectangle(), 40, 150, 60, 60, 0xFFD03030);
  TVEKShape* b = Box(canvas, f1, new TEllipse(), 100, 150, 50, 50, 0xFF3050D0);
  QList<TVEKObject*> group{a, b};
  canvas->GroupObjects(group);
  group[0]->SetRotationAngle(15);

  TVEKFrame* f2 = Frame(canvas, 60, 420, 300, 200);
  f2->SetFramePosition(TVEKObject::TVEKFramePosition::FitMargin);
  Box(canvas, f2, new TRectangle(), 0, 0, 300, 200, 0xFFDDEEFF);
  Box(canvas, f2, new TEllipse(), 100, 50, 100, 100, 0xFFE04040);

  TVEKFrame* f3 = Frame(canvas, 520, 420, 400, 300);
  TVEKShape* fading = Box(canvas, f3, new TRectangle(), 40, 40, 140, 100, 0xFF1E83FF);
  sample::Animate(fading, TAnimationScope::FrameIn, TAnimationKind::FadeIn, 0);
  TVEKShape* leaving = Box(canvas, f3, new TEllipse(), 220, 120, 140, 140, 0xFFD03030);
  sample::Animate(leaving, TAnimationScope::FrameOut, TAnimationKind::FadeOut, 0);
  Box(canvas, f3, new TRectangle(), 240, 20, 120, 60, 0xFF30A040)->SetDisplay(false);
  TVEKShape* shown = Box(canvas, f3, new TRectangle(), 40, 180, 120, 80, 0xFFE8A317);
  shown->SetDisplay(false);
  sample::Animate(shown, TAnimationScope::FrameIn, TAnimationKind::Show, 1);
  canvas->SetSize(1000, 800);
}

// Lines of every style and cap, a spotlight, bars and markers.
void BuildLines(TVEKCanvas* canvas) {
  TVEKFrame* f = Frame(canvas, 0, 0, 800, 620);
  sample::AddLineSamples(canvas, f, 20, 0);
  canvas->SetSize(800, 620);
}

// A short WAV of silence, which a browser can decode.
QByteArray SilentWav() {
  const int samples = 800;
  QByteArray b;
  const auto u32 = [&b](quint32 v) { for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xFF)); };
  const auto u16 = [&b](quint16 v) { b.append(char(v & 0xFF)); b.append(char(v >> 8)); };
  b.append("RIFF");
  u32(36 + samples * 2);
  b.append("WAVEfmt ");
  u32(16);
  u16(1);
  u16(1);
  u32(8000);
  u32(16000);
  u16(2);
  u16(16);
  b.append("data");
  u32(samples * 2);
  b.append(QByteArray(samples * 2, '\0'));
  return b;
}

TVEKAudio* AddAudio(TVEKCanvas* canvas, TFmxObject* parent, const QString& name, float x, float y) {
  auto* audio = new TVEKAudio(canvas);
  audio->SetParent(parent);
  audio->SetBounds(x, y, 80, 80);
  audio->SetFillColor(0xFF2050A0);
  audio->SetFillType(TVEKCustomShape::TFillType::Color);
  TMemoryStream wav(SilentWav());
  audio->LoadFromStream(wav, name);
  audio->SetShowControls(true);
  return audio;
}

TVEKAnimationItem* Interactive(TVEKObject* o, TAnimationScope scope, TAnimationKind kind, float v1, float v2,
                               const QString& trigger = QString()) {
  TVEKAnimationItem* item = sample::Animate(o, scope, kind, 0);
  item->Value1 = v1;
  item->Value2 = v2;
  item->Duration = 0.3f;
  item->Trigger = trigger;
  return item;
}

// Every kind of hover and click step the editor offers, on the object itself and on another element's
// hover; link areas to the next frame and to the last; markers; a picture clipped to an ellipse with a
// border; a sound.
void BuildInteractive(TVEKCanvas* canvas) {
  using K = TAnimationKind;
  using S = TAnimationScope;
  TVEKFrame* f0 = Frame(canvas, 0, 0, 800, 500);
  f0->SetName(QStringLiteral("Start"));
  struct THover {
    const char* name;
    K kind;
    float v1, v2;
    TAlphaColor colour;
  };
  const THover hovers[] = {
      {"HoverMove", K::MoveBy, 10, 10, 0},     {"HoverScale", K::ScaleBy, 1.2f, 1.2f, 0},
      {"HoverTurn", K::RotateBy, 45, 0, 0},    {"HoverOpacity", K::Opacity, 0.3f, 0, 0},
      {"HoverFill", K::FillColor, 1, 0, 0xFFFF0000}, {"HoverStroke", K::StrokeColor, 1, 4, 0xFFFF0000},
      {"HoverGrow", K::Scale, 0, 0, 0},        {"HoverHide", K::Hide, 0, 0, 0},
  };
  for (int i = 0; i < 8; ++i) {
    TVEKShape* box = Box(canvas, f0, new TRectangle(), 30 + float(i % 4) * 190, 30 + float(i / 4) * 120, 120, 80,
                         0xFF3050D0 + TAlphaColor(i * 0x0A1400));
    box->SetName(QString::fromLatin1(hovers[i].name));
    box->Stroke()->SetKind(TBrushKind::Solid);
    box->Stroke()->SetThickness(2);
    TVEKAnimationItem* item = Interactive(box, S::Hover, hovers[i].kind, hovers[i].v1, hovers[i].v2);
    item->Value3 = Integer(hovers[i].colour);
  }
  // Another element's hover: the link area NextLink turns this box.
  TVEKShape* byLink = Box(canvas, f0, new TEllipse(), 30, 280, 100, 100, 0xFFE8A317);
  byLink->SetName(QStringLiteral("TurnedByLink"));
  Interactive(byLink, S::Hover, K::RotateBy, 90, 0, QStringLiteral("NextLink"));
  // A click turns this box by 45 degrees each time.
  TVEKShape* turn = Box(canvas, f0, new TRectangle(), 180, 280, 100, 100, 0xFF30A040);
  turn->SetName(QStringLiteral("ClickTurn"));
  Interactive(turn, S::Click, K::RotateBy, 45, 0);

  auto* next = sample::Add<TVEKLink>(canvas, f0, 330, 280, 120, 80);
  next->SetName(QStringLiteral("NextLink"));
  next->SetHref(QStringLiteral("#+"));
  auto* last = sample::Add<TVEKLink>(canvas, f0, 470, 280, 80, 80);
  last->SetName(QStringLiteral("LastLink"));
  last->SetLinkShape(TVEKLink::TLinkShape::lsEllipse);
  last->SetHref(QStringLiteral("#End"));

  auto* ring = new TVEKMarker(canvas);
  ring->SetParent(f0);
  ring->SetBounds(590, 280, 160, 60);
  ring->SetShape(new TEllipse());
  ring->Stroke()->SetKind(TBrushKind::Solid);
  ring->Stroke()->SetColor(0xFFD03030);
  ring->Stroke()->SetThickness(3);
  auto* highlighter = new TVEKMarkerLine(canvas);
  highlighter->SetParent(f0);
  highlighter->SetBounds(590, 380, 160, 24);
  auto* stroke = new TPath();
  stroke->Data().MoveTo(TPointF(0, 14));
  stroke->Data().CurveTo(TPointF(40, 0), TPointF(100, 24), TPointF(160, 10));
  highlighter->SetShape(stroke);
  highlighter->Stroke()->SetKind(TBrushKind::Solid);
  highlighter->Stroke()->SetColor(0xFFFFE000);
  highlighter->Stroke()->SetThickness(16);

  auto* oval = sample::AddPicture<TVEKImage>(canvas, f0, sample::SamplePhoto(), QStringLiteral("photo.png"), 30, 400,
                                             140, 90);
  TPathData ellipse;
  ellipse.AddEllipse(TRectF(0, 0, 100, 100));
  oval->SetImageClipShape(&ellipse);
  oval->Stroke()->SetKind(TBrushKind::Solid);
  oval->Stroke()->SetColor(0xFF202020);
  oval->Stroke()->SetThickness(4);
  oval->RebuildBitmap();
  AddAudio(canvas, f0, QStringLiteral("tune.wav"), 330, 400)->SetName(QStringLiteral("Tune"));

  TVEKFrame* f1 = Frame(canvas, 900, 0, 800, 500);
  f1->SetName(QStringLiteral("Middle"));
  Box(canvas, f1, new TEllipse(), 1200, 150, 200, 200, 0xFF30A040);
  TVEKFrame* f2 = Frame(canvas, 1800, 0, 800, 500);
  f2->SetName(QStringLiteral("End"));
  Box(canvas, f2, new TRectangle(), 2000, 150, 300, 200, 0xFFD03030);
  canvas->SetSize(2700, 600);
}

// Pictures: plain, cropped with a border, clipped to an ellipse and skewed, turned; an SVG picture.
void BuildPictures(TVEKCanvas* canvas) {
  TVEKFrame* f = Frame(canvas, 0, 0, 600, 400);
  const QByteArray photo = sample::SamplePhoto();
  const QString name = QStringLiteral("photo.png");
  sample::AddPicture<TVEKImage>(canvas, f, photo, name, 20, 20, 160, 100);
  auto* cropped = sample::AddPicture<TVEKImage>(canvas, f, photo, name, 220, 20, 100, 100);
  cropped->SetImageCliprect(TRectF(200, 0, 320, 120));
  cropped->Stroke()->SetKind(TBrushKind::Solid);
  cropped->Stroke()->SetColor(0xFF202020);
  cropped->Stroke()->SetThickness(3);
  cropped->RebuildBitmap();
  auto* skewed = sample::AddPicture<TVEKImage>(canvas, f, photo, name, 360, 20, 200, 125);
  TPathData oval;
  oval.AddEllipse(TRectF(0, 0, 100, 100));
  skewed->SetImageClipShape(&oval);
  skewed->SetSkewPoint(0, TPointF(20, 0));
  skewed->RebuildBitmap();
  sample::AddPicture<TVEKImage>(canvas, f, photo, name, 60, 200, 200, 125)->SetRotationAngle(-12);
  auto* svg = new TVEKSvgImage(canvas);
  svg->SetParent(f);
  svg->SetBounds(340, 200, 200, 150);
  TMemoryStream svgText(QByteArray(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"160\" height=\"120\" viewBox=\"0 0 160 120\">"
      "<rect x=\"4\" y=\"4\" width=\"152\" height=\"112\" rx=\"16\" fill=\"#E52D27\"/>"
      "<circle cx=\"55\" cy=\"60\" r=\"30\" fill=\"#FFFFFF\"/><path d=\"M95,30 L140,60 L95,90 Z\" fill=\"#2050A0\"/></svg>"));
  svg->LoadFromStream(svgText, QStringLiteral("badge.svg"));
  canvas->SetSize(600, 400);
}

// Text in shapes, text boxes and curved text; the browser's letters are not the canvas's, so the tests
// leave the text out of the comparison.
void BuildText(TVEKCanvas* canvas) {
  TVEKFrame* f = Frame(canvas, 0, 0, 880, 460);
  sample::AddTextSamples(canvas, f, 40, 20);
  canvas->SetSize(880, 460);
}

// Triggers named in another letter case than their objects, a trigger whose object was deleted, a text in
// a font no browser has, and three frames to swipe through.
void BuildTriggers(TVEKCanvas* canvas) {
  using K = TAnimationKind;
  using S = TAnimationScope;
  TVEKFrame* f0 = Frame(canvas, 0, 0, 600, 400);
  f0->SetName(QStringLiteral("First"));
  Box(canvas, f0, new TRectangle(), 30, 30, 120, 80, 0xFF3050D0)->SetName(QStringLiteral("Trig"));
  TVEKShape* turned = Box(canvas, f0, new TRectangle(), 200, 30, 120, 80, 0xFF30A040);
  turned->SetName(QStringLiteral("TurnedByTrig"));
  Interactive(turned, S::Click, K::RotateBy, 45, 0, QStringLiteral("trig"));
  TVEKShape* faded = Box(canvas, f0, new TEllipse(), 370, 30, 120, 80, 0xFFE8A317);
  faded->SetName(QStringLiteral("FadedByTrig"));
  Interactive(faded, S::Hover, K::Opacity, 0.3f, 0, QStringLiteral("TRIG"));
  TVEKShape* gone = Box(canvas, f0, new TRectangle(), 30, 150, 80, 60, 0xFF808080);
  gone->SetName(QStringLiteral("Gone"));
  TVEKShape* orphan = Box(canvas, f0, new TRectangle(), 200, 150, 120, 80, 0xFFD03030);
  orphan->SetName(QStringLiteral("WaitsForGone"));
  Interactive(orphan, S::Click, K::RotateBy, 45, 0, QStringLiteral("Gone"));
  delete gone;
  sample::AddText<TVEKText>(canvas, f0, 30, 260, 540, 60,
                            QStringLiteral("<body><p style=\"font-size:24px\"><span id=\"missingfont\" "
                                           "style=\"font-family:'Zorbix Nowhere Face'\">Words in a missing font</span></p></body>"))
      ->SetName(QStringLiteral("MissingFont"));
  TVEKFrame* f1 = Frame(canvas, 700, 0, 600, 400);
  f1->SetName(QStringLiteral("Second"));
  Box(canvas, f1, new TEllipse(), 900, 100, 200, 200, 0xFF30A040);
  TVEKFrame* f2 = Frame(canvas, 1400, 0, 600, 400);
  f2->SetName(QStringLiteral("Third"));
  Box(canvas, f2, new TRectangle(), 1550, 100, 300, 200, 0xFFD03030);
  canvas->SetSize(2100, 500);
}

struct TFixture {
  const char* name;
  void (*build)(TVEKCanvas*);
};

const TFixture kFixtures[] = {{"shapes", BuildShapes},
                               {"lines", BuildLines},
                               {"pictures", BuildPictures},
                               {"text", BuildText},
                               {"interactive", BuildInteractive},
                               {"triggers", BuildTriggers}};

// Pages whose names and files hold every character that means something in an address, with the names
// the page keeps for itself taken by the user's pictures; once with the media as files, once inline.
void WriteHostileNames(const QString& out, const QString& resources) {
  const QString folder = QDir(out).filePath(QStringLiteral("names"));
  if (!QDir(folder).removeRecursively() || !QDir().mkpath(folder))
    throw Exception(QStringLiteral("Cannot make %1.").arg(folder));
  const QStringList pages = {QStringLiteral("Lesson #1 ?%&'\" \u00E9\u4E2D.html"), QStringLiteral("Blob #2 %41.html")};
  QJsonArray written;
  for (int n = 0; n < pages.size(); ++n) {
    TControl form(nullptr);
    auto* canvas = new TVEKCanvas(&form);
    canvas->SetParent(&form);
    canvas->SetBackgroundColor(0xFFFFFFFF);
    TVEKFrame* f = Frame(canvas, 0, 0, 600, 400);
    const QByteArray photo = sample::SamplePhoto();
    const char* names[] = {"favicon.png", "thumbs.png", "preview.jpg", "my photo #2 ?&.png"};
    for (int i = 0; i < 4; ++i) {
      auto* p = sample::AddPicture<TVEKImage>(canvas, f, photo, QString::fromUtf8(names[i]), 20 + float(i) * 140, 20, 120, 80);
      if (i == 3) {
        p->Stroke()->SetKind(TBrushKind::Solid);
        p->Stroke()->SetThickness(2);
      }
    }
    AddAudio(canvas, f, QStringLiteral("tune #1.wav"), 20, 200);
    canvas->SetBackgroundAudioName(QStringLiteral("back ground.wav"));
    canvas->BackgroundAudioData()->Clear();
    canvas->BackgroundAudioData()->WriteBytes(SilentWav());
    canvas->SetSize(600, 400);
    TVEKExporter exporter(canvas);
    exporter.ResourceFolder = resources;
    exporter.ExportMediaBlob = n == 1;
    if (!exporter.SaveToFile(QDir(folder).filePath(pages[n])))
      throw Exception(QStringLiteral("Cannot write %1: %2").arg(pages[n], exporter.Notifications().Text()));
    written.append(pages[n]);
  }
  WriteFile(QDir(folder).filePath(QStringLiteral("pages.json")), QJsonDocument(written).toJson());
}

// A page made of what a document from outside may hold, each part calling zbHook(what) should it ever
// run: SVG pictures with script, handlers and embedded HTML (one whose outlines a step draws, one shown
// as a picture), player variables in the place of the page's own parts and in its CSS, and pictures in
// text from the web and from elsewhere on the disk. The canvas's own script calls zbHook("sentinel"), so
// that a test can tell a hook that was never called from one that could not be.
void WriteHostilePage(const QString& out, const QString& resources) {
  const QString folder = QDir(out).filePath(QStringLiteral("hostile"));
  if (!QDir(folder).removeRecursively() || !QDir().mkpath(folder))
    throw Exception(QStringLiteral("Cannot make %1.").arg(folder));
  TControl form(nullptr);
  auto* canvas = new TVEKCanvas(&form);
  canvas->SetParent(&form);
  canvas->SetBackgroundColor(0xFFFFFFFF);
  TVEKFrame* f = Frame(canvas, 0, 0, 400, 300);
  const QByteArray svg(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" viewBox=\"0 0 160 120\" "
      "onload=\"zbHook('svg onload')\"><script>zbHook('svg script')</script>"
      "<style>path{stroke-linecap:round} body{display:none}</style>"
      "<foreignObject width=\"10\" height=\"10\"><img xmlns=\"http://www.w3.org/1999/xhtml\" src=\"x\" "
      "onerror=\"zbHook('svg foreignObject')\"/></foreignObject>"
      "<a xlink:href=\"javascript:zbHook('svg link')\"><rect width=\"160\" height=\"120\" fill=\"#FFFFFF\"/></a>"
      "<set attributeName=\"onmouseover\" to=\"zbHook('svg set')\"/>"
      "<image href=\"https://tracker.invalid/p.png\" width=\"1\" height=\"1\"/>"
      "<path id=\"mvlbase\" d=\"M10,60 L150,60\" stroke=\"#2050A0\" stroke-width=\"12\" fill=\"none\"/></svg>");
  const auto picture = [&](const QString& name, float x) {
    auto* p = new TVEKSvgImage(canvas);
    p->SetParent(f);
    p->SetName(name);
    p->SetBounds(x, 20, 160, 120);
    TMemoryStream bytes(svg);
    p->LoadFromStream(bytes, QStringLiteral("hostile.svg"));
    return p;
  };
  TVEKSvgImage* drawn = picture(QStringLiteral("Drawn"), 20);
  TVEKAnimationItem* stroke = sample::Animate(drawn, TAnimationScope::FrameIn, TAnimationKind::SvgStroke, 0);
  stroke->Duration = 2;
  picture(QStringLiteral("Shown"), 220);
  auto* text = new TVEKText(canvas);
  text->SetParent(f);
  text->SetName(QStringLiteral("Note"));
  text->SetBounds(20, 180, 360, 60);
  text->SetHTML(QStringLiteral("<p>Text <img src=\"https://tracker.invalid/t.gif\"> and "
                               "<img src=\"../../../../etc/hostname\" onerror=\"zbHook('text picture')\"></p>"));
  canvas->SetSize(400, 300);
  TStringList& variables = canvas->Config()->PlayerVariables;
  for (const char* line : {"MURVELINIT=zbHook('MURVELINIT')", "DOCTYPE=<script>zbHook('DOCTYPE')</script>",
                           "BODYSTYLE=display:none", "FAVICON=javascript:zbHook('FAVICON')",
                           "THUMB_WIDTH=1px}</style><script>zbHook('THUMB_WIDTH')</script><style>",
                           "BAR_COLOR=red}</style><script>zbHook('BAR_COLOR')</script><style>"})
    variables.Add(QString::fromUtf8(line));
  canvas->CustomScripts()->Add(QStringLiteral("zbHook('sentinel');"));
  TVEKExporter exporter(canvas);
  exporter.ResourceFolder = resources;
  if (!exporter.SaveToFile(QDir(folder).filePath(QStringLiteral("hostile.html"))))
    throw Exception(QStringLiteral("Cannot write the hostile page: %1").arg(exporter.Notifications().Text()));
}

void WriteFixture(const QString& out, const QString& resources, const TFixture& fixture) {
  const QString name = QString::fromUtf8(fixture.name);
  const QString folder = QDir(out).filePath(name);
  if (!QDir(folder).removeRecursively() || !QDir().mkpath(folder))
    throw Exception(QStringLiteral("Cannot make %1.").arg(folder));
  // The canvas on a form that is never shown, as the programs hold it.
  TControl form(nullptr);
  auto* canvas = new TVEKCanvas(&form);
  canvas->SetParent(&form);
  canvas->SetBackgroundColor(0xFFFFFFFF);
  fixture.build(canvas);
  WriteFrameRenders(*canvas, folder);
  TVEKExporter exporter(canvas);
  exporter.ResourceFolder = resources;
  exporter.PlayerSkin = QDir(resources).filePath(QStringLiteral("Skins/default.xml"));
  if (!exporter.SaveToFile(QDir(folder).filePath(name + QStringLiteral(".html"))))
    throw Exception(QStringLiteral("Cannot write the page of %1: %2").arg(name, exporter.Notifications().Text()));
  // What the compiler reports about the page, for the tests to read.
  WriteFile(QDir(folder).filePath(QStringLiteral("notes.json")),
            QJsonDocument(QJsonArray::fromStringList(exporter.Notifications().ToStringList())).toJson());
}

void WriteSample(const QString& out, const QString& project) {
  const QString folder = QDir(out).filePath(QStringLiteral("sample"));
  if (!QDir().mkpath(folder)) throw Exception(QStringLiteral("Cannot make %1.").arg(folder));
  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  auto reader = std::make_unique<TVEKReader>(canvas.get());
  if (!reader->LoadFromFile(project, true)) throw Exception(QStringLiteral("Cannot read %1.").arg(project));
  reader.reset();
  WriteFrameRenders(*canvas, folder);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: player_fixtures OUT SAMPLE RESOURCES\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  SetErrorSink([](const QString& text) { std::fprintf(stderr, "player_fixtures: %s\n", qPrintable(text)); });
  const QString out = QString::fromLocal8Bit(argv[1]);
  try {
    WriteSample(out, QString::fromLocal8Bit(argv[2]));
    QJsonArray names;
    for (const TFixture& f : kFixtures) {
      WriteFixture(out, QString::fromLocal8Bit(argv[3]), f);
      names.append(QString::fromUtf8(f.name));
    }
    WriteFile(QDir(out).filePath(QStringLiteral("fixtures.json")), QJsonDocument(names).toJson());
    WriteHostileNames(out, QString::fromLocal8Bit(argv[3]));
    WriteHostilePage(out, QString::fromLocal8Bit(argv[3]));
  } catch (const Exception& e) {
    std::fprintf(stderr, "player_fixtures: %s\n", qPrintable(e.Message()));
    return 1;
  }
  std::printf("%s\n", qPrintable(out));
  return 0;
}

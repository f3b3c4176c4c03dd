// The standalone SVG as users see it: every sample canvas rendered by rsvg-convert and by headless
// Chromium matches the canvas's own picture, and a document read back and written again is the same
// file, its objects the same as the canvas's.

#include "svg_test_support.h"

#include "engine/format/project_reader.h"
#include "engine/model/animation_item.h"
#include "engine/model/canvas_config.h"
#include "engine/model/spotlight.h"
#include "engine/model/table.h"
#include "engine/model/image.h"
#include "engine/model/shadow.h"
#include "engine/model/line.h"
#include "engine/model/media.h"
#include "engine/model/text_shape.h"
#include "platform/stream.h"
#include "support/chromium_shots.h"
#include "support/test_support.h"
#include "tools/project_dump.h"
#include "tools/sample_callouts.h"
#include "tools/sample_lines.h"
#include "tools/sample_media.h"
#include "tools/sample_shapes.h"
#include "tools/sample_text.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QPainter>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace svgtest;

namespace {

using zbtest::kChromium;

void SaveOptions(TVEKExporter& e) {
  e.ExportHtmlPlaintext = false;
  e.ExportImagesBase64 = true;
  e.ExportShadows = true;
  e.ExportVEKAttributes = true;
  e.SetSVGMaxImgSizeMultiplicator(4.0f);
}

QString RunTool(const QString& AProgram, const QStringList& AArgs) {
  QProcess p;
  p.start(AProgram, AArgs);
  if (!p.waitForFinished(180000)) {
    p.kill();
    p.waitForFinished();
    return AProgram + QStringLiteral(" did not finish");
  }
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    return AProgram + QStringLiteral(": ") + QString::fromUtf8(p.readAllStandardError()).left(2000);
  return QString();
}

bool WriteFile(const QString& AName, const QByteArray& ABytes) {
  QFile f(AName);
  return f.open(QIODevice::WriteOnly) && f.write(ABytes) == ABytes.size();
}

// The picture over an opaque background, as the canvas's picture is.
QImage Flattened(const QImage& AImage, QRgb ABackground, QSize ASize) {
  QImage out(ASize, QImage::Format_ARGB32);
  out.fill(QColor::fromRgba(ABackground));
  QPainter p(&out);
  p.drawImage(0, 0, AImage);
  return out;
}

// The largest of the three channels' mean absolute differences, in percent of full scale.
double MeanDifference(const QImage& A, const QImage& B) {
  const QImage a = A.convertToFormat(QImage::Format_ARGB32), b = B.convertToFormat(QImage::Format_ARGB32);
  if (a.size() != b.size()) return 100;
  double sum[3] = {0, 0, 0};
  for (int y = 0; y < a.height(); ++y) {
    const QRgb* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const QRgb* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x) {
      sum[0] += std::abs(qRed(pa[x]) - qRed(pb[x]));
      sum[1] += std::abs(qGreen(pa[x]) - qGreen(pb[x]));
      sum[2] += std::abs(qBlue(pa[x]) - qBlue(pb[x]));
    }
  }
  const double n = double(a.width()) * a.height() * 255;
  return 100 * std::max({sum[0], sum[1], sum[2]}) / n;
}

std::unique_ptr<TVEKCanvas> ReadBack(const QByteArray& ASvg) {
  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  auto* reader = new TVEKReader(canvas.get());
  TMemoryStream in(ASvg);
  const bool ok = reader->LoadFromSVG(in, QStringLiteral("/nonexistent/read.svg"));
  delete reader;
  if (!ok) return nullptr;
  return canvas;
}

// What the document cannot carry, by dump field, and why:
// - "data": the web export's data attributes are no part of the standalone SVG;
// - "frame": frame settings belong to frames, and the document holds the objects of one frame;
// - "objecttype": the editor's own type note of an object, written by no output;
// - audio objects: sound plays in the player only, so the document holds no audio object.
// Parts of fields, and why:
// - the bytes of a picture with image effects or skew, and of an SVG picture: the document carries the
//   picture as it shows (rendered, or the SVG at its displayed size), not the bytes it came from;
// - the clip outline of a cropped picture: it is written in the picture's placed units;
// - the clip flag of an object without children: clipping is carried for containers only;
// - the final ";" of a script link: the document's click handler needs one, so it cannot tell.
const char* const kNotCarried[] = {"data", "frame", "objecttype"};

QString CarriedPart(const QString& ALine) {
  static const QRegularExpression bytes(QStringLiteral("\\d+ bytes sha1 [0-9a-f]+"));
  static const QRegularExpression clip(QStringLiteral(" clip \".*\"$"));
  static const QRegularExpression clipFlag(QStringLiteral("clipchildren \\w+ "));
  static const QRegularExpression script(QStringLiteral("^(link = \"javascript:.*?);?(\" target)"));
  QString l = ALine;
  const QString t = l.trimmed();
  if (t.startsWith(QLatin1String("picture = ")) || t.startsWith(QLatin1String("svg = "))) l.replace(bytes, QStringLiteral("bytes"));
  if (t.startsWith(QLatin1String("picture.crop = "))) l.replace(clip, QString());
  if (t.startsWith(QLatin1String("flags = "))) l.replace(clipFlag, QString());
  if (t.startsWith(QLatin1String("link = "))) l = QString(l.size() - t.size(), QLatin1Char(' ')) + QString(t).replace(script, QStringLiteral("\\1\\2"));
  return l;
}

QStringList ObjectDumps(const TVEKCanvas& ACanvas) {
  QStringList out;
  auto* frame = static_cast<const TVEKObject*>(ACanvas.Frames().at(0));
  for (const TVEKObject* o : ChildObjects<const TVEKObject>(*frame)) {
    projectdump::TDump d;
    projectdump::DumpObject(d, 0, *o);
    QStringList lines = d.Text().split(QLatin1Char('\n'));
    lines.removeIf([](const QString& l) {
      const QString t = l.trimmed();
      for (const char* f : kNotCarried)
        if (t.startsWith(QLatin1String(f) + QLatin1String(" = "))) return true;
      return false;
    });
    for (QString& l : lines) l = CarriedPart(l);
    out << lines.join(QLatin1Char('\n'));
  }
  return out;
}

QString FirstDifference(const QString& a, const QString& b) {
  const QStringList la = a.split(QLatin1Char('\n')), lb = b.split(QLatin1Char('\n'));
  for (qsizetype i = 0; i < std::max(la.size(), lb.size()); ++i) {
    const QString x = i < la.size() ? la[i] : QString(), y = i < lb.size() ? lb[i] : QString();
    if (x != y) return QStringLiteral("line %1:\n  %2\n  %3").arg(i + 1).arg(x.left(400), y.left(400));
  }
  return QString();
}

constexpr TVariant kDrawnVariants[] = {TVariant::Plain, TVariant::Border, TVariant::Shadow, TVariant::Clip,
                                       TVariant::Skew,  TVariant::Effects, TVariant::Rotation, TVariant::Scale};


// Renders the canvas's frame 0 through its document with both renderers and compares each with the
// canvas's own picture, the whole frame and ATextArea of it; the figures are printed.
void CompareRenders(TVEKCanvas& ACanvas, const QString& AName, const QRect& ATextArea) {
  const QImage own = RenderFrame(ACanvas);
  ASSERT_FALSE(own.isNull());
  const QByteArray svg = WriteSvg(ACanvas, SaveOptions, true);
  QTemporaryDir dir(zbtest::TempDir() + QStringLiteral("/fidelity-XXXXXX"));
  ASSERT_TRUE(dir.isValid());
  const QString svgFile = dir.filePath(QStringLiteral("frame.svg"));
  ASSERT_TRUE(WriteFile(svgFile, svg));
  const QRgb background = ACanvas.BackgroundColor();
  own.save(QStringLiteral("/tmp/zb-fidelity-%1-canvas.png").arg(AName));
  WriteFile(QStringLiteral("/tmp/zb-fidelity-%1.svg").arg(AName), svg);

  const QString rsvgPng = dir.filePath(QStringLiteral("rsvg.png"));
  ASSERT_EQ(RunTool(QStringLiteral("rsvg-convert"), {QStringLiteral("-o"), rsvgPng, svgFile}), QString());
  const QImage rsvg = Flattened(QImage(rsvgPng), background, own.size());
  const double rsvgDifference = MeanDifference(own, rsvg);
  std::printf("[ figures ] %s rsvg-convert %.3f %% (text %.3f %%)\n", qPrintable(AName), rsvgDifference,
              MeanDifference(own.copy(ATextArea), rsvg.copy(ATextArea)));
  EXPECT_LT(rsvgDifference, 1.0) << "rsvg-convert, " << qPrintable(AName);
  rsvg.save(QStringLiteral("/tmp/zb-fidelity-%1-rsvg.png").arg(AName));

  if (!QFile::exists(QLatin1String(kChromium))) GTEST_SKIP() << "no Chromium at " << kChromium << ": its render is not compared";
  const QString chromePng = dir.filePath(QStringLiteral("chromium.png"));
  const QString problem = zbtest::ChromiumScreenshot(svgFile, own.width(), own.height(), chromePng);
  if (!QFile::exists(chromePng)) GTEST_SKIP() << "Chromium gave no screenshot: " << qPrintable(problem);
  const QImage chrome = Flattened(QImage(chromePng), background, own.size());
  const double chromeDifference = MeanDifference(own, chrome);
  std::printf("[ figures ] %s chromium %.3f %% (text %.3f %%)\n", qPrintable(AName), chromeDifference,
              MeanDifference(own.copy(ATextArea), chrome.copy(ATextArea)));
  EXPECT_LT(chromeDifference, 1.0) << "Chromium, " << qPrintable(AName);
  chrome.save(QStringLiteral("/tmp/zb-fidelity-%1-chromium.png").arg(AName));
}

}  // namespace

class SvgFidelity : public testing::TestWithParam<TVariant> {};

TEST_P(SvgFidelity, EveryFrame_Should_LookAsOnTheCanvasInRsvgAndChromium) {
  auto canvas = SampleCanvas(GetParam());
  // The text samples are the band from 940 to 1420.
  CompareRenders(*canvas, QString::fromLatin1(VariantName(GetParam())), QRect(0, 940, 900, 480));
}

// A dense frame of what the sample canvas lacks: rich text with inline runs, struck, highlighted,
// shifted and spaced text, justified and centred paragraphs, a numbered list under a heading; the
// dash styles; a picture fill of other proportions; an empty picture and a web frame without poster.
TEST(SvgFidelityDense, RichTextDashesAndPlaceholders_Should_LookAsOnTheCanvas) {
  auto canvas = NewCanvas(720, 540);
  TVEKCanvas* c = canvas.get();
  TVEKFrame* frame = FirstFrame(*c);
  auto* box = sample::AddText<TVEKText>(
      c, frame, 20, 20, 420, 330,
      QStringLiteral("<body><p style=\"font-size:18px\">text with <code>mono</code>, <span style=\"background-color:#FFE040\">marked</span>, "
                     "<s>struck</s>, H<sub>2</sub>O, x<sup>2</sup> and <span style=\"letter-spacing:3px\">spaced</span></p>"
                     "<p style=\"font-size:16px;text-align:justify\">A justified paragraph runs on long enough to wrap "
                     "over three lines, so that the spaces between its words grow to fill each line.</p>"
                     "<p style=\"font-size:16px;text-align:center\">centred</p><h2>Heading</h2>"
                     "<ol style=\"font-size:16px\"><li>first</li><li>second</li></ol></body>"));
  box->SetAutoSize(false);
  box->SetBounds(20, 20, 420, 330);
  using S = TVEKLine::TLineStyle;
  using C = TVEKLine::TLineCap;
  const TStrokeDash dashes[] = {TStrokeDash::Dash, TStrokeDash::Dot, TStrokeDash::DashDot, TStrokeDash::DashDotDot};
  for (int i = 0; i < 4; ++i) {
    TVEKLine* line = sample::AddLine(c, frame, 470, Single(30 + 30 * i), 220, 0, S::lsCurved, C::lcNone, C::lcNone,
                                     TVEKLine::TLineCapSize::lcsDefault, 0xFF203040);
    line->Stroke()->SetThickness(4);
    line->Stroke()->SetDash(dashes[i]);
  }
  TVEKShape* filled = sample::AddPathShape(c, frame, new TEllipse(), 470, 160, 220, 110);
  sample::LoadSamplePicture(filled);
  sample::AddPicture<TVEKImage>(c, frame, QByteArray(), QString(), 20, 370, 200, 150);
  auto* web = new TVEKWebFrame(c);
  web->SetParent(frame);
  web->SetBounds(250, 370, 200, 150);
  web->SetHtmlClasses(QStringLiteral("playbutton"));
  CompareRenders(*canvas, QStringLiteral("dense"), QRect(20, 20, 420, 330));
}

// Dashed outlines of rounded rectangles start where the canvas starts them: before the top-left corner,
// where SVG starts after it. Only the outlines are drawn, so that any shift of the dashes shows.
TEST(SvgFidelityDashes, RoundedRectangleDashes_Should_FallWhereTheCanvasDrawsThem) {
  auto canvas = NewCanvas(460, 200);
  TVEKCanvas* c = canvas.get();
  const TStrokeDash dashes[] = {TStrokeDash::DashDot, TStrokeDash::Dash, TStrokeDash::DashDotDot};
  for (int i = 0; i < 3; ++i) {
    TVEKShape* box = sample::AddPathShape(c, FirstFrame(*c), sample::Rounded(Single(14 + 8 * i)), Single(20 + 145 * i), 30, 125, 140);
    box->SetFillType(TVEKCustomShape::TFillType::None);
    box->Stroke()->SetKind(TBrushKind::Solid);
    box->Stroke()->SetColor(0xFF102040);
    box->Stroke()->SetThickness(4);
    box->Stroke()->SetDash(dashes[i]);
  }
  const QImage own = RenderFrame(*canvas);
  const QImage drawn = RenderSvg(WriteSvg(*canvas, SaveOptions, true), own.width(), own.height());
  const QRgb background = canvas->BackgroundColor();
  const double difference = MeanDifference(own, Flattened(drawn, background, own.size()));
  std::printf("[ figures ] dashed rounded rectangles %.3f %%\n", difference);
  // Outlines this thin differ by about 1 % between any two renderers; a dash pattern from the wrong
  // start point doubles that.
  EXPECT_LT(difference, 1.6);
}

// A translucent shape lets its fill show through its stroke, as on the canvas, and reads back as it was.
TEST(SvgFidelityTranslucent, TranslucentShape_Should_ShowItsFillThroughItsStroke) {
  auto canvas = NewCanvas(300, 160);
  TVEKCanvas* c = canvas.get();
  c->SetBackgroundColor(0xFFFFFFFF);
  TVEKShape* plain = sample::AddPathShape(c, FirstFrame(*c), new TRectangle(), 20, 20, 120, 120);
  TVEKShape* round = sample::AddPathShape(c, FirstFrame(*c), new TEllipse(), 160, 20, 120, 120);
  for (TVEKShape* s : {plain, round}) {
    s->SetFillColor(0xFFE02020);
    s->SetFillType(TVEKCustomShape::TFillType::Color);
    s->Stroke()->SetKind(TBrushKind::Solid);
    s->Stroke()->SetColor(0xC02040E0);
    s->Stroke()->SetThickness(16);
    s->SetOpacity(0.5f);
  }
  const QImage own = RenderFrame(*canvas);
  const QByteArray svg = WriteSvg(*canvas, SaveOptions, true);
  const QImage drawn = Flattened(RenderSvg(svg, own.width(), own.height()), c->BackgroundColor(), own.size());
  // Inside the stroke's inner half, where the fill lies under it.
  for (const QPoint at : {QPoint(20 + 12, 80), QPoint(160 + 60, 20 + 12)}) {
    const QRgb a = own.pixel(at), b = drawn.pixel(at);
    EXPECT_LE(std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)), 12)
        << at.x() << "," << at.y() << std::hex << " canvas " << a << " svg " << b;
  }
  std::printf("[ figures ] translucent shapes %.3f %%\n", MeanDifference(own, drawn));
  auto read = ReadBack(svg);
  ASSERT_TRUE(read);
  EXPECT_EQ(ObjectDumps(*read), ObjectDumps(*canvas));
  EXPECT_TRUE(WriteSvg(*read, SaveOptions, true) == svg);
}

INSTANTIATE_TEST_SUITE_P(Variants, SvgFidelity, testing::ValuesIn(kDrawnVariants),
                         [](const testing::TestParamInfo<TVariant>& info) { return std::string(VariantName(info.param)); });

class SvgLossless : public testing::TestWithParam<TVariant> {};

TEST_P(SvgLossless, ExportAndRead_Should_GiveBackEveryObjectAsItWas) {
  auto canvas = SampleCanvas(GetParam());
  auto read = ReadBack(WriteSvg(*canvas, SaveOptions, true));
  ASSERT_TRUE(read);
  const QStringList a = ObjectDumps(*canvas), b = ObjectDumps(*read);
  // Audio has no place in the document: the objects that are left compare one by one.
  QStringList drawn;
  for (const QString& o : a)
    if (!o.startsWith(QLatin1String("TVEKAudio "))) drawn << o;
  ASSERT_EQ(drawn.size(), b.size());
  for (qsizetype i = 0; i < drawn.size(); ++i)
    EXPECT_TRUE(drawn[i] == b[i]) << qPrintable(drawn[i].section(QLatin1Char('\n'), 0, 0)) << "\n"
                                  << qPrintable(FirstDifference(drawn[i], b[i]));
}

INSTANTIATE_TEST_SUITE_P(Variants, SvgLossless, testing::ValuesIn(kVariants),
                         [](const testing::TestParamInfo<TVariant>& info) { return std::string(VariantName(info.param)); });

// Export, read and export again: the same file, for a frame of every class, pictures drawn with their
// effects, skew or clip outline included.
class SvgLosslessFile : public testing::TestWithParam<TVariant> {};

TEST_P(SvgLosslessFile, ExportReadExport_Should_GiveTheSameFile) {
  auto canvas = SampleCanvas(GetParam());
  const QByteArray first = WriteSvg(*canvas, SaveOptions, true);
  auto read = ReadBack(first);
  ASSERT_TRUE(read);
  const QByteArray second = WriteSvg(*read, SaveOptions, true);
  EXPECT_TRUE(first == second) << qPrintable(FirstDifference(QString::fromUtf8(first), QString::fromUtf8(second)));
}

// Not the rotation variant: a turned effect fill captures what lies beneath through the frame's place on
// the canvas, which the reader chooses, and float rounding there changes about a hundred of its pixels by
// a level or two (the objects compare equal in SvgLossless).
INSTANTIATE_TEST_SUITE_P(Variants, SvgLosslessFile,
                         testing::Values(TVariant::Plain, TVariant::Border, TVariant::Shadow, TVariant::Clip, TVariant::Skew,
                                         TVariant::Effects, TVariant::Links, TVariant::Toggles, TVariant::Scale),
                         [](const testing::TestParamInfo<TVariant>& info) { return std::string(VariantName(info.param)); });

// The sample canvas with what real documents hold and the samples lack: a colour scheme of its own that
// objects take their look from, a text box without fill holding a highlight, a table without fill whose
// cells have colours, a turned table, a fractional table height, a translucent spotlight, entities in
// text, and fills that keep a second colour they do not show.
std::unique_ptr<TVEKCanvas> Corpus(TVariant AVariant) {
  auto canvas = SampleCanvas(AVariant);
  TVEKCanvas* c = canvas.get();
  TVEKFrame* frame = FirstFrame(*c);
  TVEKCanvasColorScheme& scheme = *c->ColorScheme();
  TVEKCanvasStyleset& shapes = scheme.GetStyleset(TStylesetKind::Shape);
  shapes.FillColor = 0xFF2E7D32;
  shapes.Kind = TBrushKind::Solid;
  shapes.Color = 0xFFE65100;
  shapes.Thickness = 3;
  scheme.GetStyleset(TStylesetKind::Line).Color = 0xFF6A1B9A;
  scheme.BodyFont = QStringLiteral("DejaVu Sans");
  scheme.BodyColor = 0xFF303030;
  scheme.BackgroundCustomColors = {0xFF112233, 0x80445566};
  c->DoStylesChanged(&scheme);

  auto* themed = sample::AddPathShape(c, frame, new TRectangle(), 620, 2200, 80, 50);
  themed->SetFillDefault(true);
  themed->SetStrokeDefault(true);
  themed->SetStrokeColorDefault(true);
  themed->SetStrokeWidthDefault(true);
  themed->StyleChanged(&scheme);
  auto* second = sample::AddPathShape(c, frame, new TEllipse(), 720, 2200, 80, 50);
  second->SetFillColor(0xFF1E83FF);
  second->SetFillColor2(0x00000000);
  second->SetFillType(TVEKCustomShape::TFillType::Color);

  auto* marked = sample::AddText<TVEKText>(
      c, frame, 620, 2280, 260, 40,
      QStringLiteral("<body><p style=\"font-size:16px\">a <span style=\"background-color:#FFE000\">marked</span> "
                     "word&nbsp;and &quot;quoted&quot; &amp; more</p></body>"));
  marked->SetFillType(TVEKCustomShape::TFillType::None);

  TVEKTable* cells = sample::AddTable(c, frame, 20, 2380, 240, 2, 2, QStringLiteral("font-size:14px"));
  cells->Table()->Cell(0, 0)->AddCSS(QStringLiteral("background:#C8E6C9;"));
  cells->SetFillColor(0xFFFFFFFF);
  cells->SetFillType(TVEKCustomShape::TFillType::None);
  TVEKTable* turned = sample::AddTable(c, frame, 300, 2380, 200, 2, 2, QStringLiteral("font-size:14px"));
  turned->SetRotationAngle(90);
  turned->SetMargins(TRectF(0, 0, 0, 0));
  TVEKTable* odd = sample::AddTable(c, frame, 540, 2380, 200, 3, 2, QStringLiteral("font-size:13px"));
  odd->SetAutoSize(false);
  odd->SetHeight(104.188f);

  auto* spot = new TVEKSpotlight(c);
  spot->SetParent(frame);
  spot->SetBounds(20, 2200, 200, 150);
  spot->SetShape(new TRectangle());
  spot->SetSpotlightCenter(TPointF(100, 75));
  spot->SetSpotlightSize(TPointF(40, 30));
  spot->SetFillColor(0x90000000);
  spot->SetFillType(TVEKCustomShape::TFillType::Color);
  spot->Changed(spot);
  c->SetSize(900, 2500);
  frame->SetBounds(0, 0, 900, 2500);
  return canvas;
}

// The colour scheme and the CSS of a canvas, as the project dump gives them.
QString SchemeDump(const TVEKCanvas& ACanvas) {
  const QString all = projectdump::DumpCanvas(ACanvas);
  const qsizetype from = all.indexOf(QLatin1String("\ncolors\n"));
  const qsizetype to = all.indexOf(QLatin1String("\nscripts = "));
  return from < 0 || to < 0 ? all : all.mid(from, to - from);
}

class SvgLosslessCorpus : public testing::TestWithParam<TVariant> {};

TEST_P(SvgLosslessCorpus, ExportAndRead_Should_GiveBackEveryObjectTheSchemeAndTheSameFile) {
  auto canvas = Corpus(GetParam());
  const QByteArray first = WriteSvg(*canvas, SaveOptions, true);
  auto read = ReadBack(first);
  ASSERT_TRUE(read);
  EXPECT_EQ(SchemeDump(*read), SchemeDump(*canvas));
  const QStringList a = ObjectDumps(*canvas), b = ObjectDumps(*read);
  QStringList drawn;
  for (const QString& o : a)
    if (!o.startsWith(QLatin1String("TVEKAudio "))) drawn << o;
  ASSERT_EQ(drawn.size(), b.size());
  for (qsizetype i = 0; i < drawn.size(); ++i)
    EXPECT_TRUE(drawn[i] == b[i]) << qPrintable(drawn[i].section(QLatin1Char('\n'), 0, 0)) << "\n"
                                  << qPrintable(FirstDifference(drawn[i], b[i]));
  // The turned effect fill's picture differs by a level here and there (see SvgLosslessFile).
  if (GetParam() == TVariant::Rotation) return;
  const QByteArray second = WriteSvg(*read, SaveOptions, true);
  EXPECT_TRUE(first == second) << qPrintable(FirstDifference(QString::fromUtf8(first), QString::fromUtf8(second)));
}

INSTANTIATE_TEST_SUITE_P(Variants, SvgLosslessCorpus, testing::ValuesIn(kVariants),
                         [](const testing::TestParamInfo<TVariant>& info) { return std::string(VariantName(info.param)); });

// A document written before strokes, shadows, animations and text boxes carried what they carry now
// reads as it did: the old blur scale and fixed opacity, round dots, square line caps, an empty kind.
TEST(SvgExportedBefore, OldDocument_Should_ReadAsBefore) {
  QFile f(QStringLiteral(ZB_FIXTURE_DIR "/svg/exported_before.svg"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  auto canvas = ReadBack(f.readAll());
  ASSERT_TRUE(canvas);
  auto* shape = dynamic_cast<TVEKShape*>(canvas->FindComponent(QStringLiteral("Shape1")));
  ASSERT_TRUE(shape);
  ASSERT_TRUE(shape->ShadowEffect());
  EXPECT_FLOAT_EQ(shape->ShadowEffect()->Softness(), 4.0f / 12);
  EXPECT_FLOAT_EQ(shape->ShadowEffect()->Opacity(), 0.6f);  // the shadow's own default
  EXPECT_EQ(shape->Stroke()->Dash(), TStrokeDash::Dot);
  EXPECT_EQ(shape->Stroke()->Cap(), TStrokeCap::Round);
  ASSERT_EQ(shape->AnimationStack().size(), 1);
  EXPECT_EQ(shape->AnimationStack().at(0)->Kind, TAnimationKind::Show);
  auto* line = dynamic_cast<TVEKLine*>(canvas->FindComponent(QStringLiteral("Line1")));
  ASSERT_TRUE(line);
  EXPECT_EQ(line->Stroke()->Dash(), TStrokeDash::Solid);
  EXPECT_EQ(line->Stroke()->Cap(), TStrokeCap::Flat);
  auto* text = dynamic_cast<TVEKText*>(canvas->FindComponent(QStringLiteral("Text1")));
  ASSERT_TRUE(text);
  EXPECT_TRUE(text->AutoSize());
  EXPECT_TRUE(text->GetHTML().contains(QLatin1String("old text")));
}

// A bordered, skewed picture clipped by an ellipse: the document draws it where the canvas does, inside
// half its border.
TEST(SvgFidelitySkew, SkewedClippedPicture_Should_LieWhereTheCanvasDrawsIt) {
  auto canvas = NewCanvas(320, 220);
  TVEKCanvas* c = canvas.get();
  c->SetBackgroundColor(0xFFFFFFFF);
  auto* image = sample::AddPicture<TVEKImage>(c, FirstFrame(*c), sample::SamplePhoto(), QStringLiteral("photo.png"), 20, 20, 280, 180);
  const TRect r = image->OrgBitmapRect();
  image->SetImageCliprect(TRectF(r.Width() * 0.1f, r.Height() * 0.2f, r.Width() * 0.8f, r.Height() * 0.9f));
  TPathData oval;
  oval.AddEllipse(TRectF(0, 0, 100, 60));
  image->SetImageClipShape(&oval);
  image->SetSkewPoint(0, TPointF(15, 0));
  image->SetSkewPoint(2, TPointF(0, 10));
  image->Stroke()->SetKind(TBrushKind::Solid);
  image->Stroke()->SetColor(0xFF203040);
  image->Stroke()->SetThickness(4);
  image->RebuildBitmap();
  const QImage own = RenderFrame(*canvas);
  const QByteArray svg = WriteSvg(*canvas, SaveOptions, true);
  const QImage drawn = Flattened(RenderSvg(svg, own.width(), own.height()), c->BackgroundColor(), own.size());
  const double difference = MeanDifference(own, drawn);
  std::printf("[ figures ] skewed clipped picture %.3f %%\n", difference);
  // Drawn from the corner of the box instead of inside half the border, it differs by about 0.8 %.
  EXPECT_LT(difference, 0.4);
}

// A bordered picture, whole or cropped, fills the box inside half its border as on the canvas, and reads
// back with its crop.
TEST(SvgFidelityBorder, BorderedPicture_Should_FillTheBoxInsideHalfItsBorder) {
  for (const bool cropped : {false, true}) {
    auto canvas = NewCanvas(320, 220);
    TVEKCanvas* c = canvas.get();
    c->SetBackgroundColor(0xFFFFFFFF);
    auto* image = sample::AddPicture<TVEKImage>(c, FirstFrame(*c), sample::SamplePhoto(), QStringLiteral("photo.png"), 20, 20, 280, 180);
    if (cropped) {
      const TRect r = image->OrgBitmapRect();
      image->SetImageCliprect(TRectF(r.Width() * 0.1f, r.Height() * 0.2f, r.Width() * 0.8f, r.Height() * 0.9f));
    }
    image->Stroke()->SetKind(TBrushKind::Solid);
    image->Stroke()->SetColor(0xFF203040);
    image->Stroke()->SetThickness(8);
    image->RebuildBitmap();
    const QImage own = RenderFrame(*canvas);
    const QByteArray svg = WriteSvg(*canvas, SaveOptions, true);
    const QImage drawn = Flattened(RenderSvg(svg, own.width(), own.height()), c->BackgroundColor(), own.size());
    const double difference = MeanDifference(own, drawn);
    std::printf("[ figures ] bordered picture%s %.3f %%\n", cropped ? ", cropped" : "", difference);
    // Drawn from the box's corner it differs by 2.6 %, moved by the border's half at the picture's
    // scale by 0.3 %.
    EXPECT_LT(difference, 0.1) << cropped;
    auto read = ReadBack(svg);
    ASSERT_TRUE(read);
    EXPECT_EQ(ObjectDumps(*read), ObjectDumps(*canvas)) << cropped;
    EXPECT_TRUE(WriteSvg(*read, SaveOptions, true) == svg) << cropped;
  }
}

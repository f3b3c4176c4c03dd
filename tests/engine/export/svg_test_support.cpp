/*
 * Builds the sample canvases, writes them as SVG and checks the result with external tools and
 * with our own renderer. A test takes a canvas from NewCanvas or SampleCanvas and turns it into
 * bytes with WriteSvg. It then hands them to LintAndRender, which answers with a problem text, or
 * to RenderSvg, whose pixels can be compared with those of RenderFrame. The writer and both frame
 * helpers work on frame 0, which NewCanvas creates. SampleCanvas first places all objects and only
 * then walks the tree with Vary, so a running index decides the values each object gets.
 */
#include "svg_test_support.h"

#include "engine/model/animation_item.h"
#include "engine/model/callout.h"
#include "engine/model/curved_text.h"
#include "engine/model/group.h"
#include "engine/model/image.h"
#include "engine/model/line.h"
#include "engine/model/link.h"
#include "engine/model/media.h"
#include "engine/model/shadow.h"
#include "engine/model/spotlight.h"
#include "engine/model/svg_image.h"
#include "engine/model/table.h"
#include "platform/bitmap.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "platform/svg/svg_document.h"
#include "support/test_support.h"
#include "tools/sample_callouts.h"
#include "tools/sample_lines.h"
#include "tools/sample_media.h"
#include "tools/sample_shapes.h"
#include "tools/sample_text.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <atomic>

namespace svgtest {

QByteArray WriteSvg(TVEKCanvas& ACanvas, const TOptions& AOptions, bool AHeader, QStringList* ANotes) {
  TVEKExporter exporter(&ACanvas);
  // A default TOptions is an empty std::function, and calling one throws, so it is tested first.
  // The options have to be in place before the save below.
  if (AOptions) AOptions(exporter);
  TMemoryStream out;
  exporter.SaveToSVG(out, 0, AHeader);
  if (ANotes) *ANotes = exporter.Notifications().ToStringList();
  return out.Bytes();
}

// Stops at the first problem, so ARendered is written only when both tools succeeded and the PNG
// could be read; on failure it keeps its old value.
QString LintAndRender(const QByteArray& ASvg, QImage* ARendered) {
  // Each call in the process gets its own file names, so a PNG left by an earlier call cannot pass
  // for the result of this one.
  static std::atomic<int> counter{0};
  const QString base = zbtest::TempDir() + QStringLiteral("/check%1").arg(counter++);
  const QString svgFile = base + QStringLiteral(".svg"), pngFile = base + QStringLiteral(".png");
  {
    // The block ends the life of the file object, which flushes and closes it before xmllint opens
    // the same path.
    QFile f(svgFile);
    if (!f.open(QIODevice::WriteOnly) || f.write(ASvg) != ASvg.size()) return QStringLiteral("cannot write ") + svgFile;
  }
  auto run = [](const QString& program, const QStringList& args) -> QString {
    QProcess p;
    p.start(program, args);
    // The limit is one minute for each tool. waitForFinished also returns false when the program
    // could not be started, so a tool that is not installed shows up with this message too.
    if (!p.waitForFinished(60000)) return program + QStringLiteral(" did not finish");
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
      return program + QStringLiteral(": ") + QString::fromUtf8(p.readAllStandardError());
    return QString();
  };
  QString problem = run(QStringLiteral("xmllint"), {QStringLiteral("--noout"), svgFile});
  if (!problem.isEmpty()) return problem;
  // At half size: whether it renders is the question here, and filters cost by the pixel.
  problem = run(QStringLiteral("rsvg-convert"), {QStringLiteral("-z"), QStringLiteral("0.5"), QStringLiteral("-o"), pngFile, svgFile});
  if (!problem.isEmpty()) return problem;
  // An exit code of 0 is not taken as proof: a missing or unreadable file loads as a null image
  // and is reported.
  QImage png(pngFile);
  if (png.isNull()) return QStringLiteral("rsvg-convert wrote no picture");
  if (ARendered) *ARendered = png;
  return QString();
}

QImage RenderSvg(const QByteArray& ASvg, int AWidth, int AHeight) {
  TSVGDocument doc;
  doc.Load(QString::fromUtf8(ASvg));
  QImage image(AWidth, AHeight, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised memory; without the fill, pixels the document does not touch
  // would be random.
  image.fill(Qt::transparent);
  doc.Render(image, QRectF(0, 0, AWidth, AHeight));
  return image;
}

// The picture takes a detour through encoded bytes. It is null when the canvas gives no preview,
// so check isNull before comparing pixels.
QImage RenderFrame(TVEKCanvas& ACanvas) {
  TMemoryStream out;
  if (!ACanvas.FetchPreviewImage(0, out, QStringLiteral("frame.png"))) return QImage();
  return TBitmapCodecManager::DecodeImage(out.Bytes());
}

std::unique_ptr<TVEKCanvas> NewCanvas(float AWidth, float AHeight) {
  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  canvas->SetSize(AWidth, AHeight);
  auto* frame = new TVEKFrame(canvas.get());
  frame->SetParent(canvas.get());
  frame->SetBounds(0, 0, AWidth, AHeight);
  frame->SetIsFrame(true);
  return canvas;
}

TVEKFrame* FirstFrame(TVEKCanvas& ACanvas) { return static_cast<TVEKFrame*>(ACanvas.Frames().at(0)); }

// The tests use these strings as parameterised test names, so a new one must be unique and consist
// of letters, digits and underscores.
const char* VariantName(TVariant AVariant) {
  switch (AVariant) {
    case TVariant::Plain: return "plain";
    case TVariant::Border: return "border";
    case TVariant::Shadow: return "shadow";
    case TVariant::Clip: return "clip";
    case TVariant::Skew: return "skew";
    case TVariant::Effects: return "effects";
    case TVariant::Links: return "links";
    case TVariant::Toggles: return "toggles";
    case TVariant::Rotation: return "rotation";
    case TVariant::Scale: return "scale";
  }
  return "?";
}

namespace {

// Applies one variant to one object; the index spreads the values over the objects. In Border,
// index 5 gives the half-transparent colour (5 % 2 = 1), thickness 2 (1 + 5 % 4) and a solid line
// (5 % 3 = 2); the combinations repeat after 12 objects.
void Vary(TVEKObject& o, TVariant v, int index) {
  switch (v) {
    case TVariant::Plain: break;
    case TVariant::Border:
      o.Stroke()->SetKind(TBrushKind::Solid);
      o.Stroke()->SetColor(index % 2 ? 0x80203040 : 0xFF203040);
      o.Stroke()->SetThickness(Single(1 + index % 4));
      o.Stroke()->SetDash(index % 3 == 0 ? TStrokeDash::Dash : index % 3 == 1 ? TStrokeDash::Dot : TStrokeDash::Solid);
      // As the editor's stroke commands do: lines fit their caps to the new width.
      o.Changed(&o);
      break;
    case TVariant::Shadow:
      o.SetShadow(true);
      o.ShadowEffect()->SetShadowColor(index % 2 ? 0xFFD03030 : 0xFF000000);
      o.ShadowEffect()->SetSoftness(0.3f);
      break;
    case TVariant::Clip: {
      o.SetClipChildren(true);
      if (auto* image = dynamic_cast<TVEKCustomImage*>(&o); image && !image->Bitmap()->IsEmpty()) {
        const TRect r = image->OrgBitmapRect();
        // The crop is given by its edges as shares of the original picture, so it fits any size:
        // 200 x 100 gives left 20, top 20, right 160, bottom 90.
        image->SetImageCliprect(TRectF(r.Width() * 0.1f, r.Height() * 0.2f, r.Width() * 0.8f, r.Height() * 0.9f));
        if (index % 2) {
          TPathData oval;
          oval.AddEllipse(TRectF(0, 0, 100, 60));
          image->SetImageClipShape(&oval);
        }
        image->RebuildBitmap();
      }
      break;
    }
    case TVariant::Skew:
      // Only pictures with a bitmap are skewed; other objects stay as in the plain variant.
      if (auto* image = dynamic_cast<TVEKCustomImage*>(&o); image && !image->Bitmap()->IsEmpty()) {
        image->SetSkewPoint(0, TPointF(15, 0));
        image->SetSkewPoint(2, TPointF(0, 10));
        image->RebuildBitmap();
      }
      break;
    case TVariant::Effects:
      if (auto* image = dynamic_cast<TVEKCustomImage*>(&o); image && !image->Bitmap()->IsEmpty()) {
        const TRect r = image->OrgBitmapRect();
        // Covers the top left quarter only, so changed and unchanged pixels stand side by side in
        // one picture.
        image->AddImageEffect(sample::SampleEffect(TVEKImageEffect::TEffectKind::Pixelate,
                                                   TRect(0, 0, r.Width() / 2, r.Height() / 2), 6));
        image->RebuildBitmap();
      }
      break;
    case TVariant::Links: {
      // Targets and addresses are chosen by the same index % 4 and so form fixed pairs. The
      // addresses and titles carry quotes, ampersands and angle brackets, which must be escaped in
      // an XML attribute.
      static const char* const targets[] = {"", "_blank", "_lightbox", ""};
      static const char* const hrefs[] = {"https://example.com/a?b=1&c='2'", "https://example.com/x<y>",
                                          "https://example.com/video", "javascript:alert(\"hi\" & 'there')"};
      o.SetHref(QLatin1String(hrefs[index % 4]));
      o.SetHrefTarget(QLatin1String(targets[index % 4]));
      o.SetHrefTitle(index % 2 ? QStringLiteral("Title \"quoted\" & <marked>") : QString());
      o.SetHrefCursor(index % 3 == 0 ? TCursor(-21) : TCursor(0));
      break;
    }
    case TVariant::Toggles: {
      auto* item = new TVEKAnimationItem;
      item->Scope = index % 2 ? TAnimationScope::Click : TAnimationScope::Hover;
      item->Kind = TAnimationKind::ScaleBy;
      item->Value1 = 1.2f;
      item->Value2 = 1.2f;
      item->Duration = 0.3f;
      item->Trigger = index % 3 == 0 ? QString() : o.Name();
      o.AddAnimationItem(item);
      if (index % 5 == 0) o.SetHtmlClasses(QStringLiteral("mvlhideoffline"));
      break;
    }
    // Gives 30, 90, 150, 210, 270 or 330 degrees, so no object keeps angle 0; index 7 gets 90.
    case TVariant::Rotation: o.SetRotationAngle(Single(30 + 60 * (index % 6))); break;
    case TVariant::Scale: o.SetScale(TPointF(0.75f, 0.75f)); break;
  }
}

}  // namespace

// The sample blocks are stacked by their y offsets on a tall frame. Adding an object in the middle
// shifts the index, and so the variant values, of those visited after it.
std::unique_ptr<TVEKCanvas> SampleCanvas(TVariant AVariant) {
  auto canvas = NewCanvas(900, 2400);
  TVEKCanvas* c = canvas.get();
  TVEKFrame* frame = FirstFrame(*c);
  sample::AddLineSamples(c, frame, 20, 20);
  sample::AddShapeSamples(c, frame, 20, 660);
  sample::AddTextSamples(c, frame, 20, 960);
  sample::AddMediaSamples(c, frame, 20, 1420);
  sample::AddCalloutSamples(c, frame, 20, 1780);
  // A spotlight, a marker, a link area and a group of two shapes.
  auto* spot = new TVEKSpotlight(c);
  spot->SetParent(frame);
  spot->SetBounds(600, 2100, 260, 160);
  spot->SetShape(new TEllipse());
  spot->SetSpotlightCenter(TPointF(130, 80));
  spot->SetSpotlightSize(TPointF(50, 40));
  spot->SetFillColor(0x80000000);
  spot->SetFillType(TVEKCustomShape::TFillType::Color);
  spot->Changed(spot);
  auto* marker = new TVEKMarker(c);
  marker->SetParent(frame);
  marker->SetBounds(40, 2320, 200, 40);
  marker->SetShape(sample::Star());
  marker->Stroke()->SetKind(TBrushKind::Solid);
  marker->Stroke()->SetThickness(4);
  auto* link = new TVEKLink(c);
  link->SetParent(frame);
  link->SetBounds(300, 2320, 100, 50);
  auto* a = sample::AddPathShape(c, frame, new TRectangle(), 450, 2320, 60, 40);
  auto* b = sample::AddPathShape(c, frame, new TEllipse(), 520, 2330, 60, 40);
  QList<TVEKObject*> members{a, b};
  c->GroupObjects(members);

  int index = 0;
  // A std::function, because the lambda has to call itself. An object takes its index before its
  // children do.
  std::function<void(TControl&)> vary = [&](TControl& parent) {
    for (TVEKObject* o : ChildObjects(parent)) {
      Vary(*o, AVariant, index++);
      // The walk does not enter a group: the group takes one index, and its members are not varied
      // on their own.
      if (!dynamic_cast<TVEKGroup*>(o)) vary(*o);
    }
  };
  vary(*frame);
  return canvas;
}

}  // namespace svgtest

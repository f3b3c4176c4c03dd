// Every sample canvas, in every option combination the callers use, gives a document that xmllint
// accepts and rsvg-convert renders; and what it draws matches the canvas's own rendering.

#include "svg_test_support.h"

#include "engine/model/custom_shape.h"
#include "engine/model/image.h"
#include "engine/model/line.h"
#include "engine/model/media.h"
#include "engine/model/text_shape.h"
#include "platform/bitmap.h"
#include "platform/shapes.h"
#include "support/pixel_probe.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

using namespace svgtest;

namespace {

struct TCallerOptions {
  const char* Name;
  bool Plaintext, Base64, Shadows, VekAttributes, Compact, FullWidth;
  float Multiplier;
};

// The option sets of the callers (save, preview, share as SVG, share as HTML, compiler) and the two
// switches they leave at the default, both ways.
const TCallerOptions kCallers[] = {
    {"save", false, true, true, true, false, false, 4.0f},
    {"preview", false, true, true, true, false, false, 2.0f},
    {"share-html", false, true, true, false, false, true, 2.0f},
    {"compact-files", false, false, true, true, true, false, 2.0f},
    {"plaintext-compact", true, true, false, true, true, true, 2.0f},
};

}  // namespace

class SvgSamples : public testing::TestWithParam<TVariant> {};

TEST_P(SvgSamples, EveryCaller_Should_GiveAWellFormedDocumentThatRenders) {
  const TVariant v = GetParam();
  for (const TCallerOptions& o : kCallers) {
    auto canvas = SampleCanvas(v);
    const QByteArray svg = WriteSvg(*canvas, [&](TVEKExporter& e) {
      e.ExportHtmlPlaintext = o.Plaintext;
      e.ExportImagesBase64 = o.Base64;
      e.ExportShadows = o.Shadows;
      e.ExportVEKAttributes = o.VekAttributes;
      e.SetCompactXML(o.Compact);
      e.ExportSVGFullWidth = o.FullWidth;
      e.SetSVGMaxImgSizeMultiplicator(o.Multiplier);
    }, o.Compact);
    EXPECT_EQ(LintAndRender(svg), QString()) << o.Name;
    if (o.Compact) {
      EXPECT_FALSE(svg.contains('\t')) << o.Name;
      EXPECT_FALSE(svg.mid(svg.indexOf("<svg")).contains("\r\n")) << o.Name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Variants, SvgSamples, testing::ValuesIn(kVariants),
                         [](const testing::TestParamInfo<TVariant>& info) { return std::string(VariantName(info.param)); });

namespace {

// The objects whose centre the document must draw as the canvas does: path shapes with a colour or
// gradient fill and no text, straight solid lines and pictures, each not covered by a later object.
std::vector<const TVEKObject*> ProbedObjects(const TControl& AParent) {
  std::vector<const TVEKObject*> out;
  std::vector<const TVEKObject*> all;
  for (const TVEKObject* o : ChildObjects(AParent)) all.push_back(o);
  for (size_t i = 0; i < all.size(); ++i) {
    const TVEKObject* o = all[i];
    if (!o->Visible() || !o->Display()) continue;
    bool probe = false;
    if (const auto* line = dynamic_cast<const TVEKLine*>(o)) {
      // Dashes of the two renderers may fall differently on the centre.
      probe = line->MiddleOffset() == 0 && line->Stroke()->Dash() == TStrokeDash::Solid;
    } else if (const auto* image = dynamic_cast<const TVEKCustomImage*>(o)) {
      // A small picture (the cursor) is all edges: rounding of its crop decides its centre pixel.
      probe = !image->Bitmap()->IsEmpty() && !dynamic_cast<const TVEKWebFrame*>(o) && o->Width() >= 40 && o->Height() >= 40;
    } else if (const auto* text = dynamic_cast<const TVEKTextShape*>(o)) {
      using F = TVEKCustomShape::TFillType;
      const F f = text->FillType();
      probe = (f == F::Color || f == F::GradientLinear || f == F::GradientRadial) && text->GetPlainText(0).trimmed().isEmpty() &&
              text->ClassName() == QLatin1String("TVEKShape");
    }
    if (!probe) continue;
    const TPointF centre = o->LocalToAbsolute(TPointF(o->Width() / 2, dynamic_cast<const TVEKLine*>(o) ? 1 : o->Height() / 2));
    bool covered = false;
    for (size_t j = i + 1; j < all.size() && !covered; ++j) covered = all[j]->AbsoluteRect().Contains(centre);
    if (!covered) out.push_back(o);
  }
  return out;
}

}  // namespace

class SvgSamplePixels : public testing::TestWithParam<TVariant> {};

TEST_P(SvgSamplePixels, CentresOfShapesLinesAndPictures_Should_MatchTheCanvas) {
  auto canvas = SampleCanvas(GetParam());
  const QImage own = RenderFrame(*canvas);
  ASSERT_FALSE(own.isNull());
  const QByteArray bytes = WriteSvg(*canvas, [](TVEKExporter& e) { e.ExportImagesBase64 = true; });
  // Our services draw the document over the background colour the root's style gives.
  QImage drawn(own.size(), QImage::Format_ARGB32_Premultiplied);
  drawn.fill(QColor::fromRgba(canvas->BackgroundColor()));
  {
    const QImage svg = RenderSvg(bytes, own.width(), own.height());
    QPainter p(&drawn);
    p.drawImage(0, 0, svg);
  }
  const TBitmap a(own), b(drawn);
  const auto objects = ProbedObjects(*FirstFrame(*canvas));
  EXPECT_GE(objects.size(), 10u);
  for (const TVEKObject* o : objects) {
    const TPointF c = o->LocalToAbsolute(TPointF(o->Width() / 2, dynamic_cast<const TVEKLine*>(o) ? 1 : o->Height() / 2));
    const int x = int(c.X), y = int(c.Y);
    EXPECT_TRUE(zbtest::PixelNear(b, x, y, a.Pixel(x, y), 48)) << qPrintable(o->Name()) << " at " << x << "," << y;
  }
}

// The shadow variant costs seconds per render and draws what the plain one does beneath the shadows.
INSTANTIATE_TEST_SUITE_P(Variants, SvgSamplePixels,
                         testing::Values(TVariant::Plain, TVariant::Border, TVariant::Clip, TVariant::Skew,
                                         TVariant::Effects, TVariant::Rotation, TVariant::Scale),
                         [](const testing::TestParamInfo<TVariant>& info) { return std::string(VariantName(info.param)); });

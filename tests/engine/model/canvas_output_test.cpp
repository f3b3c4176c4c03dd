/*
 * Tests the pictures a canvas writes for its frames, its whole content and chosen objects, along
 * with the placing and painting of its background. A typical test builds shapes on the fixture's
 * canvas, has a Fetch call write encoded bytes into a memory stream, decodes those bytes and
 * probes single pixels. The last part turns the canvas into lines of text before and after a
 * render and compares them, so a flag, parent or list left changed shows up as a differing line.
 * Both fixtures hold the canvas, and gtest builds a fresh fixture for each test. Shapes are
 * created with the canvas as owner, so tests keep plain pointers and delete nothing.
 */
#include "engine/model/canvas.h"

#include "engine/model/custom_shape.h"
#include "engine/model/frame.h"
#include "engine/model/text_shape.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/exception.h"
#include "platform/shapes.h"
#include "platform/string_list.h"
#include "support/pixel_probe.h"
#include "tools/sample_document.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

namespace {

using TFillType = TVEKCustomShape::TFillType;

// Each search starts one byte after the last hit, so overlapping matches count too.
int CountOf(const QByteArray& haystack, const QByteArray& needle) {
  int n = 0;
  for (qsizetype at = haystack.indexOf(needle); at >= 0; at = haystack.indexOf(needle, at + 1)) ++n;
  return n;
}

// Width and height from the first PNG header in the bytes.
QSize FirstPngSize(const QByteArray& bytes) {
  // In a PNG the four letters of the chunk type are followed directly by the width and then the
  // height, four bytes each, high byte first. Hence the offsets 4 and 8 from the tag.
  const qsizetype at = bytes.indexOf("IHDR");
  // The default QSize is invalid (-1 by -1), so output without a PNG header equals none of the
  // expected sizes.
  if (at < 0) return QSize();
  // The casts to uchar matter: a plain char may be signed, and a byte of 0x80 or more would then
  // spread its sign over the higher bytes.
  const auto be32 = [&bytes](qsizetype p) {
    return int((uchar(bytes[p]) << 24) | (uchar(bytes[p + 1]) << 16) | (uchar(bytes[p + 2]) << 8) | uchar(bytes[p + 3]));
  };
  return QSize(be32(at + 4), be32(at + 8));
}

// Goes through the platform's own loader, which finds out the format from the bytes, so PNG and
// JPEG output can share the same pixel checks.
std::unique_ptr<TBitmap> Decode(const QByteArray& bytes) {
  TMemoryStream s(bytes);
  auto b = std::make_unique<TBitmap>();
  b->LoadFromStream(s);
  return b;
}

struct TOutputFixture : ::testing::Test {
  std::unique_ptr<TVEKCanvas> canvas = std::make_unique<TVEKCanvas>(nullptr);
  TOutputFixture() { canvas->SetSize(800, 600); }

  // Without a parent the shape stays where its constructor puts it, which is directly on the
  // canvas. With one, x and y count from the parent's top-left corner.
  TVEKShape* Rect(float x, float y, float w, float h, TAlphaColor color, TControl* parent = nullptr) {
    auto* s = new TVEKShape(canvas.get());
    if (parent) s->SetParent(parent);
    s->SetBounds(x, y, w, h);
    s->SetFillType(TFillType::Color);
    s->SetFillColor(color);
    return s;
  }
  // No colour is set, because an effect fill takes its picture from what lies beneath the shape.
  // The parent is therefore required here, and the shapes to be seen through the glass must be
  // added before it.
  TVEKShape* Glass(float x, float y, float w, float h, TFillType kind, TControl* parent) {
    auto* s = new TVEKShape(canvas.get());
    s->SetParent(parent);
    s->SetBounds(x, y, w, h);
    s->SetFillType(kind);
    return s;
  }
  TVEKFrame* Frame(float x, float y, float w, float h) {
    auto* f = new TVEKFrame(canvas.get());
    f->SetBounds(x, y, w, h);
    f->SetIsFrame(true);
    return f;
  }
};

TEST_F(TOutputFixture, FrameRange_Should_BeOneStripUpTo8000PixelsElseOnePictureEach) {
  // Ten frames side by side, each 100 by 50. The pictures asked for below are 1000 by 500, the
  // same 2:1 shape, so nothing needs padding.
  for (int i = 0; i < 10; ++i) Frame(float(i * 100), 0, 100, 50);
  struct Case {
    Integer last;
    int pictures;
    QSize firstSize;
  };
  // Frames 0 to 7 make 8 x 1000 = 8000 pixels, just within the limit, so one strip comes out.
  // Frames 0 to 9 would need 10000, so ten separate pictures of 1000 by 500 follow one another in
  // the stream.
  const Case cases[] = {{7, 1, QSize(8000, 500)}, {9, 10, QSize(1000, 500)}};
  for (const Case& c : cases) {
    TStringList items;
    TMemoryStream out;
    EXPECT_TRUE(canvas->FetchFramesImages(0, c.last, 1000, 500, &items, out, false, QStringLiteral("x.png")));
    // A PNG ends with an IEND chunk, so the number of these tags is the number of pictures.
    EXPECT_EQ(CountOf(out.Bytes(), "IEND"), c.pictures) << c.last;
    EXPECT_EQ(FirstPngSize(out.Bytes()), c.firstSize) << c.last;
    // The list gets one entry per frame, however many pictures there are: eight entries go with
    // the single strip.
    ASSERT_EQ(items.Count(), c.last + 1);
    EXPECT_EQ(items[0], canvas->Frames()[0]->Name());
    EXPECT_EQ(items.Objects(0), canvas->Frames()[0]);
  }
}

TEST_F(TOutputFixture, BackgroundColour_Should_StayTransparentOnlyInPng) {
  // Kept well away from the corner, so that pixel (0, 0) shows nothing but background.
  Rect(100, 100, 10, 10, 0xFF000000);
  struct Case {
    TAlphaColor background;
    const char* format;
    TAlphaColor corner;
  };
  // A transparent background survives in PNG. JPEG has no alpha channel, so there it becomes
  // white, and an empty file name gives white as well. The half-transparent red shows that PNG
  // also keeps a partial alpha.
  const Case cases[] = {
      {0x00000000, "preview.png", 0x00000000}, {0x00000000, "preview.jpg", 0xFFFFFFFF},
      {0x00000000, "", 0xFFFFFFFF},            {0x80FF0000, "preview.png", 0x80FF0000},
  };
  for (const Case& c : cases) {
    canvas->SetBackgroundColor(c.background);
    TMemoryStream out;
    // Index -1 stands for the whole content instead of a frame, so the picture has the canvas's
    // own 800 by 600.
    ASSERT_TRUE(canvas->FetchPreviewImage(-1, out, QLatin1String(c.format)));
    auto b = Decode(out.Bytes());
    EXPECT_EQ(b->Width(), 800);
    EXPECT_EQ(b->Height(), 600);
    EXPECT_TRUE(zbtest::PixelNear(*b, 0, 0, c.corner, 6)) << c.format;
  }
  TMemoryStream raw;
  TStringList items;
  canvas->SetBackgroundColor(0x00000000);
  // With the raw flag set, the .png ending does not decide the format: the bytes start with BM,
  // the signature of a Windows bitmap. The single list entry has no name and no object, since no
  // frame stands behind it.
  ASSERT_TRUE(canvas->FetchFramesImages(-1, -1, 20, 10, &items, raw, true, QStringLiteral("a.png")));
  EXPECT_TRUE(raw.Bytes().startsWith("BM"));
  ASSERT_EQ(items.Count(), 1);
  EXPECT_TRUE(items[0].isEmpty());
  EXPECT_EQ(items.Objects(0), nullptr);
}

TEST_F(TOutputFixture, TurnedFrame_Should_ComeOutUpright) {
  TVEKFrame* f = Frame(200, 200, 200, 100);
  Rect(0, 0, 200, 50, 0xFFFF0000, f);
  Rect(0, 50, 200, 50, 0xFF00FF00, f);
  f->SetRotationAngle(30);
  // White occurs in neither half of the frame, so a corner the frame fails to cover cannot pass as
  // red or green.
  canvas->SetBackgroundColor(0xFFFFFFFF);
  TMemoryStream out;
  ASSERT_TRUE(canvas->FetchPreviewImage(0, out, QStringLiteral("f.png")));
  auto b = Decode(out.Bytes());
  ASSERT_EQ(b->Width(), 200);
  ASSERT_EQ(b->Height(), 100);
  // The probes sit 10 pixels inside the corners, where a picture still turned by 30 degrees would
  // fail. Point (190, 10) would then fall outside the frame and show white, and (10, 10) would
  // land in the green half.
  EXPECT_TRUE(zbtest::PixelNear(*b, 10, 10, 0xFFFF0000, 40));
  EXPECT_TRUE(zbtest::PixelNear(*b, 190, 10, 0xFFFF0000, 40));
  EXPECT_TRUE(zbtest::PixelNear(*b, 10, 90, 0xFF00FF00, 40));
  EXPECT_TRUE(zbtest::PixelNear(*b, 190, 90, 0xFF00FF00, 40));
  // The canvas is left as it was found.
  EXPECT_EQ(canvas->RotationAngle(), 0.0f);
  EXPECT_EQ(canvas->Scale(), TPointF(1, 1));
  EXPECT_EQ(canvas->Position(), TPointF(0, 0));
  EXPECT_FALSE(canvas->PaintingPreview());
  EXPECT_FALSE(canvas->InPaintTo());
}

TEST_F(TOutputFixture, Rendering_Should_DrawDimmedObjectsFullAndGiveTheirDimmingBack) {
  TVEKFrame* f = Frame(0, 0, 100, 100);
  TVEKShape* s = Rect(0, 0, 100, 100, 0xFF0000FF, f);
  s->SetEnabled(false);
  // Makes sure the shape really is dimmed beforehand; otherwise the full blue checked below would
  // prove nothing.
  ASSERT_FLOAT_EQ(s->DisabledOpacity(), 0.2f);
  TMemoryStream out;
  ASSERT_TRUE(canvas->FetchPreviewImage(0, out, QStringLiteral("p.png")));
  auto b = Decode(out.Bytes());
  EXPECT_TRUE(zbtest::PixelNear(*b, 50, 50, 0xFF0000FF, 6));
  // Drawing at full strength means lifting the dimming for the time of the render. It has to be
  // back afterwards, on the frame as well as on the disabled shape inside it.
  EXPECT_FLOAT_EQ(s->DisabledOpacity(), 0.2f);
  EXPECT_FLOAT_EQ(f->DisabledOpacity(), 0.2f);
}

TEST_F(TOutputFixture, DamagedRequests_Should_FailWithoutOutputOrChange) {
  Frame(0, 0, 100, 100);
  TStringList items;
  TMemoryStream out;
  // Frame 0 is the only one, so a range up to 3 names frames that do not exist and throws. The
  // other requests are refused with false instead: a width of zero, a height of 1048576 and a last
  // index that lies before the first.
  EXPECT_THROW(canvas->FetchFramesImages(0, 3, 100, 100, &items, out, false, QString()), EListError);
  EXPECT_FALSE(canvas->FetchFramesImages(0, 0, 0, 100, &items, out, false, QString()));
  EXPECT_FALSE(canvas->FetchFramesImages(0, 0, 100, 1 << 20, &items, out, false, QString()));
  EXPECT_FALSE(canvas->FetchFramesImages(0, -2, 100, 100, &items, out, false, QString()));
  // The four calls share one stream and one list, so a partial result from any of them would be
  // found here.
  EXPECT_EQ(out.Size(), 0);
  EXPECT_EQ(items.Count(), 0);
  // These flags must be down even after the call that left through an exception.
  EXPECT_FALSE(canvas->PaintingPreview());
  EXPECT_FALSE(canvas->AlignDisabled());
}

TEST_F(TOutputFixture, SelectedObjects_Should_FillOnePictureAsLargeAsTheirArea) {
  TVEKShape* a = Rect(100, 100, 50, 40, 0xFFFF0000);
  TVEKShape* b = Rect(200, 150, 30, 30, 0xFF0000FF);
  // Index 0 puts the green rectangle at the bottom. As it covers the whole canvas, drawing it by
  // mistake would fill the gap between the chosen two.
  Rect(0, 0, 800, 600, 0xFF00FF00)->SetIndex(0);  // beneath both, not chosen
  TMemoryStream out;
  // The picture is sized by the objects and not by the 800 by 600 passed here: 100 to 230 across
  // gives 130, 100 to 180 down gives 80.
  ASSERT_TRUE(canvas->FetchSelectedObjects(800, 600, {a, b}, out, true, QStringLiteral("sel.png")));
  auto pic = Decode(out.Bytes());
  // From the first rectangle's top-left to the second's bottom-right (no stroke, so no room for one).
  EXPECT_EQ(pic->Width(), 130);
  EXPECT_EQ(pic->Height(), 80);
  EXPECT_TRUE(zbtest::PixelNear(*pic, 20, 20, 0xFFFF0000, 6));
  // The blue rectangle lands at (200 - 100, 150 - 100) = (100, 50) and is 30 wide and high, so its
  // middle is (115, 65).
  EXPECT_TRUE(zbtest::PixelNear(*pic, 115, 65, 0xFF0000FF, 6));
  // This point is right of the red rectangle and above the blue one, so it must stay fully
  // transparent.
  EXPECT_EQ(AlphaOf(pic->Pixel(115, 10)), 0);
  EXPECT_EQ(a->Parent(), canvas.get());
  EXPECT_EQ(a->Position(), TPointF(100, 100));

  TMemoryStream none;
  // An empty selection counts as success but writes nothing, so callers have to look at the
  // stream's size as well as the result.
  EXPECT_TRUE(canvas->FetchSelectedObjects(800, 600, {}, none, false, QStringLiteral("sel.png")));
  EXPECT_EQ(none.Size(), 0);
}

TEST_F(TOutputFixture, CalcBackground_Should_BlendBetweenFollowingAndStayingFixed) {
  // Both outputs start at -1, a value the calculation would not give, so that being left untouched
  // can be told from being set.
  TPointF center(-1, -1);
  Single scale = -1;
  canvas->CalcBackground(TPointF(800, 600), TPointF(800, 600), TPointF(10, 10), 2, center, scale);
  EXPECT_EQ(center, TPointF(-1, -1));  // no background picture: untouched
  EXPECT_EQ(scale, -1.0f);

  canvas->BackgroundImage()->SetSize(2000, 1000);
  canvas->SetBackgroundMode(TVEKCanvas::TBackgroundMode::Fill);
  canvas->SetBackgroundSize(1);
  struct Case {
    Integer distance;
    TPointF viewport;
    TPointF canvasCenter;
    Single canvasScale;
    Single scale;
    TPointF center;
  };
  // Distance 100 keeps the background fixed: the canvas scale of 3 has no effect and the centre is
  // the picture's own, (1000, 500). A viewport of half the width halves the scale to 0.3. Distance
  // 0 follows the canvas fully: 0.6 x 2 = 1.2, with the centre shifted by the canvas centre
  // divided by 0.6. Distance 50 is halfway: the scale lies between 0.6 and 1.2 at 0.9, and the
  // shift of 60 / 0.6 = 100 is halved to 50.
  const Case cases[] = {
      // s = 0.6: the picture's height matches the canvas's.
      {100, {800, 600}, {300, 200}, 3, 0.6f, {1000, 500}},
      {100, {400, 600}, {300, 200}, 3, 0.3f, {1000, 500}},
      {0, {800, 600}, {300, 200}, 2, 1.2f, {1000 + 300 / 0.6f, 500 + 200 / 0.6f}},
      {50, {800, 600}, {60, 0}, 2, 0.9f, {1050, 500}},
  };
  for (const Case& c : cases) {
    canvas->SetBackgroundDistance(c.distance);
    canvas->CalcBackground(c.viewport, TPointF(800, 600), c.canvasCenter, c.canvasScale, center, scale);
    EXPECT_NEAR(scale, c.scale, 1e-4) << c.distance;
    // Looser than the scale's tolerance, since these values run to 1500 and the divisions by 0.6
    // do not come out even in floats.
    EXPECT_NEAR(center.X, c.center.X, 1e-2) << c.distance;
    EXPECT_NEAR(center.Y, c.center.Y, 1e-2) << c.distance;
  }
  canvas->SetBackgroundMode(TVEKCanvas::TBackgroundMode::Tile);
  canvas->SetBackgroundSize(2);
  canvas->SetBackgroundDistance(100);
  canvas->CalcBackground(TPointF(800, 600), TPointF(800, 600), TPointF(0, 0), 1, center, scale);
  EXPECT_NEAR(scale, 1, 1e-5);
  // In Tile mode the centre is no longer that of the 2000 by 1000 picture, which would be (1000,
  // 500).
  EXPECT_EQ(center, TPointF(800, 600));
}

TEST_F(TOutputFixture, TileBackground_Should_BePaintedWithoutATileFromTheView) {
  canvas->SetSize(40, 40);
  canvas->SetBackgroundColor(0xFFFFFFFF);
  canvas->BackgroundImage()->SetSize(10, 10);
  canvas->BackgroundImage()->Clear(0xFFFF0000);
  canvas->SetBackgroundMode(TVEKCanvas::TBackgroundMode::Tile);
  canvas->SetBackgroundSize(1);
  // A tile picture is otherwise supplied from outside the painting. None exists here, so
  // PaintBackground has to manage from the background picture alone.
  ASSERT_EQ(canvas->TileBackgroundImage(), nullptr);
  TBitmap b(40, 40);
  // Starting from full transparency, red can only come from the painting below.
  b.Clear(0);
  ASSERT_TRUE(b.Canvas().BeginScene());
  TPointF center;
  Single scale = 1;
  // Supplies the centre and scale that PaintBackground takes, so the two are tested in the order
  // they are meant to be used.
  canvas->CalcBackground(TPointF(40, 40), TPointF(40, 40), TPointF(0, 0), 1, center, scale);
  canvas->PaintBackground(&b.Canvas(), TRectF(0, 0, 40, 40), 1, scale, 0, center);
  b.Canvas().EndScene();
  EXPECT_TRUE(zbtest::PixelNear(b, 5, 5, 0xFFFF0000, 6));
  // The two probes are 30 pixels apart in both directions, so a single 10 by 10 copy could not
  // reach both.
  EXPECT_TRUE(zbtest::PixelNear(b, 35, 35, 0xFFFF0000, 6));
}

TEST_F(TOutputFixture, EffectFill_Should_ShowInRenderingsWithoutALiveView) {
  TVEKFrame* f = Frame(0, 0, 200, 100);
  Rect(0, 0, 200, 100, 0xFFFF0000, f);
  // Covers 50 to 150 across and 25 to 75 down, so the probe at (100, 50) is its middle. Nothing
  // has painted the canvas before, so the render itself must capture what lies beneath, and
  // pixelating plain red gives red again.
  Glass(50, 25, 100, 50, TFillType::EffectPixelate, f);
  TMemoryStream out;
  ASSERT_TRUE(canvas->FetchPreviewImage(0, out, QStringLiteral("e.png")));
  auto b = Decode(out.Bytes());
  EXPECT_TRUE(zbtest::PixelNear(*b, 100, 50, 0xFFFF0000, 20));
}

// A frame's render captures the glasses it shows, those in a corner of a turned frame too, and leaves
// the other frames' glasses alone.
TEST_F(TOutputFixture, RenderOfAFrame_Should_CaptureOnlyTheGlassesItShows) {
  TVEKFrame* shown = Frame(100, 200, 200, 100);
  shown->SetRotationAngle(30);
  Rect(0, 0, 200, 100, 0xFFFF0000, shown);
  // Turned by 30 degrees about the frame's centre (200, 250), the middle of this glass moves to
  // about (146, 173). That is above the frame's upright top edge at 200, so a test against the
  // unturned bounds would leave the glass out.
  auto* corner = Glass(0, 0, 30, 20, TFillType::EffectBlur, shown);
  TVEKFrame* other = Frame(500, 0, 200, 100);
  Rect(0, 0, 200, 100, 0xFF0000FF, other);
  auto* elsewhere = Glass(50, 25, 100, 50, TFillType::EffectBlur, other);
  const int first = canvas->Frames().indexOf(shown);
  // indexOf gives -1 for a missing frame, and -1 would ask FetchPreviewImage for the whole content
  // instead.
  ASSERT_GE(first, 0);
  TMemoryStream out;
  ASSERT_TRUE(canvas->FetchPreviewImage(first, out, QStringLiteral("e.png")));
  const TBitmap& cornerFill = corner->Fill()->Bitmap().Bitmap();
  ASSERT_FALSE(cornerFill.IsEmpty());
  // The middle of the 30 by 20 glass. The wide tolerance leaves room for the blur mixing in colour
  // from beyond the frame's edge.
  EXPECT_TRUE(zbtest::PixelNear(cornerFill, 15, 10, 0xFFFF0000, 60));
  EXPECT_TRUE(elsewhere->Fill()->Bitmap().Bitmap().IsEmpty());
}

// ---- Renders leave the canvas as they found it ----

QString Num(float v) { return QString::number(double(v), 'g', 9); }
// Num writes nine significant digits, enough to tell any two different floats apart, so comparing
// text misses no change in a number.
QString Pt(const TPointF& p) { return Num(p.X) + QLatin1Char(',') + Num(p.Y); }

// One line per control of the tree, depth first, with everything a render could disturb: place in the
// tree, geometry, opacity and dimming, paint and state flags, stroke, fill, geometry data, shadow.
void Describe(const TControl* c, const QString& indent, QStringList& out) {
  QString line = indent + c->ClassName() + QLatin1Char(' ') + c->Name();
  line += QStringLiteral(" at %1 parent %2").arg(c->Index()).arg(c->Parent() ? c->Parent()->Name() : QStringLiteral("-"));
  line += QStringLiteral(" pos %1 size %2 scale %3 rot %4 centre %5")
              .arg(Pt(c->Position()), Pt(TPointF(c->Width(), c->Height())), Pt(c->Scale()), Num(c->RotationAngle()),
                   Pt(c->RotationCenter()));
  // For the temporary canvas it is enough to note whether one is set.
  line += QStringLiteral(" opacity %1 dimmed %2 enabled %3 visible %4 nopaint %5 paintto %6 temp %7 align %8")
              .arg(Num(c->Opacity()), Num(c->DisabledOpacity()))
              .arg(c->Enabled())
              .arg(c->Visible())
              .arg(c->DisablePaint())
              .arg(c->InPaintTo())
              .arg(c->TempCanvas() != nullptr)
              .arg(c->AlignDisabled());
  // Plain controls end with the line so far; the casts add the parts that canvas objects and
  // shapes have on top.
  if (auto* o = dynamic_cast<const TVEKObject*>(c)) {
    const TStrokeBrush* s = o->Stroke();
    line += QStringLiteral(" stroke %1/%2/%3 display %4 animating %5")
                .arg(int(s->Kind()))
                .arg(s->Color(), 0, 16)
                .arg(Num(s->Thickness()))
                .arg(o->Display())
                .arg(o->Animating());
    // Written only where an effect exists, so a render that adds or drops one changes the line
    // too.
    if (const TVEKShadowEffect* e = o->ShadowEffect())
      line += QStringLiteral(" shadow %1/%2/%3").arg(Num(e->Direction()), Num(e->Distance())).arg(e->Enabled());
  }
  if (auto* shape = dynamic_cast<const TVEKCustomShape*>(c)) {
    line += QStringLiteral(" fill %1/%2/%3").arg(int(shape->FillType())).arg(shape->FillColor(), 0, 16).arg(int(shape->Fill()->Kind()));
    if (const TShape* g = shape->Shape()) {
      line += QStringLiteral(" geometry %1 %2 %3").arg(g->ClassName(), Pt(g->Position()), Pt(TPointF(g->Width(), g->Height())));
      if (auto* path = dynamic_cast<const TPath*>(g)) line += QLatin1Char(' ') + path->Data().Data();
    }
  }
  out << line;
  for (const TControl* child : c->Controls()) Describe(child, indent + QStringLiteral("  "), out);
}

// Adds what a walk through the tree cannot show: the owned components, the frame order and the
// images. A helper object that a render created without a parent and left behind would appear only
// among the components.
QStringList CanvasState(const TVEKCanvas* canvas) {
  QStringList out;
  Describe(canvas, QString(), out);
  out << QStringLiteral("preview %1 components %2").arg(canvas->PaintingPreview()).arg(canvas->ComponentCount());
  for (int i = 0; i < canvas->ComponentCount(); ++i) out << canvas->Components(i)->Name();
  for (const TVEKObject* f : canvas->Frames()) out << QStringLiteral("frame ") + f->Name();
  for (const TVEKCanvas::TImageEntry& e : canvas->Images()) out << QStringLiteral("image ") + e.Name;
  return out;
}

// The sample document with what renders treat specially: a turned frame, a frame fitted with a margin,
// dimmed (disabled) objects, shadows, and a host the canvas sits in.
struct TRenderStateFixture : ::testing::Test {
  // Declared before the canvas and therefore destroyed after it.
  TControl host;
  std::unique_ptr<TVEKCanvas> canvas = std::make_unique<TVEKCanvas>(nullptr);

  TRenderStateFixture() {
    (new TControl(&host))->SetParent(&host);
    // The host already has a child, so the canvas is not at index 0. A render that took it out and
    // put it back in the wrong place would change its recorded index.
    canvas->SetParent(&host);
    sample::BuildSampleDocument(canvas.get());
    const QList<TVEKObject*>& frames = canvas->Frames();
    frames[1]->SetRotationAngle(15);
    frames[2]->SetFramePosition(TVEKObject::TVEKFramePosition::FitMargin);
    frames[0]->Controls(0)->SetEnabled(false);
    // Gives a shadow to the objects at index 0, 5, 10 and so on.
    for (TControl* c : frames[1]->Controls())
      if (auto* o = dynamic_cast<TVEKObject*>(c); o && o->Index() % 5 == 0) o->SetShadow(true);
    canvas->SetBackgroundColor(0xFFF0F0F0);
  }
  // Runs while both members are still alive, so neither is destroyed with the other attached.
  ~TRenderStateFixture() override { canvas->SetParent(nullptr); }
};

TEST_F(TRenderStateFixture, EveryRender_Should_LeaveTheCanvasAsItFoundIt) {
  const QList<TVEKObject*>& frames = canvas->Frames();
  ASSERT_GE(frames.size(), 4);
  TVEKObject* drawing = frames[1];
  // Taken from two frames, one turned by 15 degrees and one fitted with a margin, so the selection
  // crosses parents. A control that is no canvas object gives null here and stops the test in the
  // loop below.
  const QList<TVEKObject*> chosen{drawing->Controls(0) ? dynamic_cast<TVEKObject*>(drawing->Controls(0)) : nullptr,
                                  dynamic_cast<TVEKObject*>(drawing->Controls(3)),
                                  dynamic_cast<TVEKObject*>(frames[2]->Controls(0))};
  for (TVEKObject* o : chosen) ASSERT_NE(o, nullptr);

  struct Case {
    const char* name;
    std::function<void()> render;
  };
  const Case cases[] = {
      {"preview of a frame", [&] { TMemoryStream s; canvas->FetchPreviewImage(1, s, QStringLiteral("p.png")); }},
      {"preview of the content", [&] { TMemoryStream s; canvas->FetchPreviewImage(-1, s, QStringLiteral("p.png")); }},
      {"strip of frames",
       [&] {
         TStringList items;
         TMemoryStream s;
         canvas->FetchFramesImages(0, Integer(frames.size()) - 1, 120, 80, &items, s, false, QStringLiteral("s.png"));
       }},
      {"frames one by one",
       [&] {
         TStringList items;
         TMemoryStream s;
         // Three pictures of 4000 make 12000 pixels, past the 8000 limit for a strip, so this
         // takes the path that renders frames separately.
         canvas->FetchFramesImages(0, 2, 4000, 60, &items, s, true, QString());
       }},
      {"chosen objects",
       [&] { TMemoryStream s; canvas->FetchSelectedObjects(0, 0, chosen, s, false, QStringLiteral("o.png")); }},
      {"paint-to",
       [&] {
         TBitmap b(200, 150);
         canvas->PaintTo(&b.Canvas(), TRectF(0, 0, 200, 150));
       }},
      {"live view",
       [&] {
         TBitmap b(int(canvas->Width()), int(canvas->Height()));
         if (!b.Canvas().BeginScene()) return;
         // Set only around PaintInternal and cleared before the scene ends. Describe records
         // whether it is set, so leaving it would count as a change.
         canvas->SetTempCanvas(&b.Canvas());
         canvas->PaintInternal();
         canvas->SetTempCanvas(nullptr);
         b.Canvas().EndScene();
       }},
      {"background",
       [&] {
         TBitmap b(100, 100);
         if (!b.Canvas().BeginScene()) return;
         canvas->PaintBackground(&b.Canvas(), TRectF(0, 0, 100, 100), 1, 1, 30, TPointF(0, 0));
         b.Canvas().EndScene();
       }},
  };
  for (const Case& c : cases) {
    // Taken anew before each render, so a change is reported under the name of the render that
    // caused it.
    const QStringList before = CanvasState(canvas.get());
    c.render();
    const QStringList after = CanvasState(canvas.get());
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(before.size(), after.size()) << c.name;
    for (int i = 0; i < before.size(); ++i) EXPECT_EQ(before[i].toStdString(), after[i].toStdString()) << c.name;
  }
}

}  // namespace

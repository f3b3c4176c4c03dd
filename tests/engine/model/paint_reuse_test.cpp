// What a canvas paints does not depend on what it painted before: the drawing state it reuses between
// objects and the shortcuts of the painters give the same pixels as a scene built afresh, before and
// after each kind of change.

#include "engine/model/canvas.h"
#include "engine/model/custom_shape.h"
#include "engine/model/line.h"
#include "engine/model/spotlight.h"
#include "engine/model/text_shape.h"
#include "platform/bitmap.h"
#include "platform/shapes.h"
#include "support/live_paint.h"

#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <memory>

namespace {

using TFillType = TVEKCustomShape::TFillType;

// Builds a small scene of text, a shadowed gradient ellipse, an arrow and a spotlight, and
// compares its paintings pixel for pixel. One test paints the same scene three times; the other
// makes a change to a scene that has already painted and to one that has not, then expects equal
// images. The raw pointers refer to objects created on Canvas, so use them only while the scene
// lives.
struct TScene {
  std::unique_ptr<TVEKCanvas> Canvas = std::make_unique<TVEKCanvas>(nullptr);
  TVEKShape* Text = nullptr;
  TVEKShape* Gradient = nullptr;
  TVEKLine* Arrow = nullptr;
  TVEKSpotlight* Spot = nullptr;

  TScene() {
    Canvas->SetSize(320, 240);
    Text = new TVEKShape(Canvas.get());
    Text->SetBounds(10, 10, 150, 60);
    Text->SetHTML(QStringLiteral("<body><p>Paint <b>twice</b></p></body>"));
    Gradient = new TVEKShape(Canvas.get());
    Gradient->SetBounds(170, 20, 120, 80);
    Gradient->SetShape(new TEllipse());
    Gradient->SetFillType(TFillType::GradientLinear);
    Gradient->SetFillColor(0xFF2060C0);
    Gradient->SetFillColor2(0x402060C0);
    Gradient->SetShadow(true);
    Arrow = new TVEKLine(Canvas.get());
    Arrow->SetBounds(20, 130, 180, 4);
    Arrow->SetEndCap(TVEKLine::TLineCap::lcArrow);
    Arrow->Stroke()->SetKind(TBrushKind::Solid);
    Arrow->Stroke()->SetThickness(4);
    Arrow->Changed(Arrow);
    Spot = new TVEKSpotlight(Canvas.get());
    Spot->SetBounds(200, 120, 100, 100);
    Spot->SetShape(new TRectangle());
    Spot->SetFillType(TFillType::Color);
    Spot->SetFillColor(0xA0000000);
    Spot->Stroke()->SetKind(TBrushKind::Solid);
    Spot->Stroke()->SetThickness(2);
    // The size counts from the centre to each side, so the hole spans about -40 to 80 across and
    // -20 to 80 down, running over the left and top edges of the 100 by 100 object.
    Spot->SetSpotlightCenter(TPointF(20, 30));
    Spot->SetSpotlightSize(TPointF(60, 50));
  }

  // copy() gives the image its own pixels, so a later paint cannot alter one kept for comparison.
  QImage Paint() { return zbtest::PaintLive(*Canvas, 0xFFFFFFFF)->Image().copy(); }
};

TEST(PaintReuse, SecondPaint_Should_EqualTheFirst) {
  TScene scene;
  const QImage cold = scene.Paint();
  int painted = 0;
  for (int y = 0; y < cold.height(); ++y)
    for (int x = 0; x < cold.width(); ++x) painted += cold.pixel(x, y) != 0xFFFFFFFFu;
  // Without this floor, blank images would compare equal and the test would still pass; 5000 is
  // about 6.5 percent of the 76800 pixels.
  ASSERT_GT(painted, 5000) << "the scene paints next to nothing";
  EXPECT_TRUE(cold == scene.Paint());
  EXPECT_TRUE(cold == scene.Paint());
}

// After each kind of change the painted scene equals one built with the change from the start.
TEST(PaintReuse, ChangedScene_Should_PaintAsOneBuiltChanged) {
  struct Case {
    const char* change;
    std::function<void(TScene&)> apply;
  };
  const Case cases[] = {
      {"move", [](TScene& s) { s.Gradient->SetPosition(TPointF(150, 40)); }},
      {"resize", [](TScene& s) { s.Spot->SetSize(80, 70); }},
      {"fill", [](TScene& s) { s.Gradient->SetFillColor(0xFFC02020); }},
      {"text", [](TScene& s) { s.Text->SetHTML(QStringLiteral("<body><p>Changed <i>text</i></p></body>")); }},
      {"hole", [](TScene& s) { s.Spot->SetSpotlightCenter(TPointF(90, 10)); }},
      {"outline", [](TScene& s) {
         s.Arrow->Stroke()->SetThickness(7);
         s.Arrow->Changed(s.Arrow);
       }},
      {"rotate", [](TScene& s) { s.Spot->SetRotationAngle(30); }},
  };
  for (const Case& c : cases) {
    // This scene paints before the change, so whatever it keeps from that paint is in place when
    // the change arrives; fresh takes the change before its first paint.
    TScene painted;
    (void)painted.Paint();
    c.apply(painted);
    TScene fresh;
    c.apply(fresh);
    EXPECT_TRUE(painted.Paint() == fresh.Paint()) << c.change;
  }
}

}  // namespace

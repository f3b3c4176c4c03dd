/*
 * Checks the behaviour that model objects share: creation by class name, naming, defaults, size
 * limits, flipping, shadows, fitting into a frame, copying attributes, hit testing and clean-up. A
 * test usually creates objects with the canvas as owner, nests them with SetParent, changes one
 * thing and reads the result back. Where a concrete class would interfere, TBaseObject stands in
 * as a plain object that paints nothing. Bounds are relative to the parent, so the order of
 * SetParent and SetBounds matters when reading the expected numbers.
 */
#include "engine/model/callout.h"
#include "engine/model/canvas.h"
#include "engine/model/custom_shape.h"
#include "engine/model/frame.h"
#include "engine/model/group.h"
#include "engine/model/image.h"
#include "engine/model/line.h"
#include "engine/model/link.h"
#include "engine/model/media.h"
#include "engine/model/spotlight.h"
#include "engine/model/svg_image.h"
#include "engine/model/table.h"
#include "engine/model/text_shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

std::unique_ptr<TVEKCanvas> NewCanvas() {
  auto c = std::make_unique<TVEKCanvas>(nullptr);
  c->SetSize(800, 600);
  return c;
}

// The object base as it is, without the overrides of a concrete class.
class TBaseObject : public TVEKGraphicObject {
 public:
  explicit TBaseObject(TComponent* AOwner) : TVEKGraphicObject(AOwner, u"TVEKBaseObject") {}
  // Draws nothing; tests using this class read only properties and geometry.
  void PaintObject(const TPaintContext&) override {}
};

TEST(ObjectFactory, Should_CreateEveryStorableClassIgnoringCase) {
  const char* names[] = {"TVEKFrame",      "TVEKGroup",  "TVEKLink",       "TVEKShape",  "TVEKCalloutShape",
                         "TVEKStepCallout", "TVEKSpotlight", "TVEKMarker",  "TVEKMarkerLine", "TVEKLine",
                         "TVEKText",       "TVEKCurvedText", "TVEKTable",   "TVEKImage",  "TVEKCursor",
                         "TVEKSvgImage",   "TVEKAudio",  "TVEKWebFrame"};
  auto canvas = NewCanvas();
  for (const char* n : names) {
    const QString name = QLatin1String(n);
    // The three spellings must give the same class, and ClassName must return the registered
    // spelling, not the one asked for.
    for (const QString& spelled : {name, name.toLower(), name.toUpper()}) {
      TVEKObject* o = TVEKObject::CreateObjectFromClassname(spelled, canvas.get());
      ASSERT_NE(o, nullptr) << n;
      EXPECT_EQ(o->ClassName(), name);
      EXPECT_EQ(o->Owner(), canvas.get());
      // The factory also puts the object on the canvas: the one argument becomes both owner and
      // parent.
      EXPECT_EQ(o->Parent(), canvas.get());
      EXPECT_TRUE(dynamic_cast<TVEKGraphicObject*>(o)) << n;
    }
  }
  // A name beyond ASCII folds letter by letter: the Kelvin sign folds to k.
  TVEKObject* o = TVEKObject::CreateObjectFromClassname(QString::fromUtf16(u"TVE\u212ALine"), canvas.get());
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->ClassName(), QStringLiteral("TVEKLine"));
  // Folding covers letter case only. An i with diaeresis is a different letter from i, so the name
  // matches no class.
  EXPECT_EQ(TVEKObject::CreateObjectFromClassname(QString::fromUtf16(u"TVEKL\u00EFne"), canvas.get()), nullptr);
}

TEST(ObjectFactory, Should_RefuseAbstractAndUnknownNames) {
  auto canvas = NewCanvas();
  // The match is on the entire name: the prefix is required and a trailing blank is enough to
  // refuse.
  for (const char* n : {"TVEKObject", "TVEKGraphicObject", "TVEKCustomShape", "TVEKTextShape", "TVEKCustomImage",
                        "TVEKBase", "TVEKCanvas", "Line", "", "TVEKLine "})
    EXPECT_EQ(TVEKObject::CreateObjectFromClassname(QLatin1String(n), canvas.get()), nullptr) << n;
  // Had a refused name left an object behind, the canvas would own more than one component.
  EXPECT_EQ(canvas->ComponentCount(), 1);  // the templates container only
}

// The class named by the rest after "TVEK", as UTF-8, is the one the whole name gives.
TEST(ObjectFactory, Should_CreateFromTheSuffixAsFromTheWholeName) {
  auto canvas = NewCanvas();
  // Mixes valid suffixes with near misses. "TVEKLine" would make the whole name "TVEKTVEKLine",
  // and "ine" lacks its first letter; both must fail either way.
  const char* suffixes[] = {"Frame", "shape", "SHAPE", "MarkerLine", "markerline", "Marker", "CurvedText",
                            "WebFrame", "Lin\xE2\x84\xAA" /* Kelvin sign */, "L\xC3\xAFne", "Object",
                            "CustomShape", "Canvas", "", "Line ", "ine", "TVEKLine", "Shape\xC3\xA9"};
  for (const char* suffix : suffixes) {
    TVEKObject* whole =
        TVEKObject::CreateObjectFromClassname(QStringLiteral("TVEK") + QString::fromUtf8(suffix), canvas.get());
    TVEKObject* fromSuffix = TVEKObject::CreateObjectFromClassSuffix(suffix, canvas.get());
    // The whole-name factory serves as the reference: both calls must fail or both succeed, and
    // only then are the classes compared.
    ASSERT_EQ(fromSuffix == nullptr, whole == nullptr) << suffix;
    if (!whole) continue;
    EXPECT_EQ(fromSuffix->ClassName(), whole->ClassName()) << suffix;
    EXPECT_EQ(fromSuffix->Owner(), canvas.get());
    EXPECT_EQ(fromSuffix->Parent(), canvas.get());
  }
  // The loop compares the two factories only with each other and would pass if both refused this
  // name, so the expected class is stated once outright.
  EXPECT_EQ(TVEKObject::CreateObjectFromClassSuffix("Lin\xE2\x84\xAA", canvas.get())->ClassName(),
            QStringLiteral("TVEKLink"));
}

TEST(Object, Create_Should_NameFromClassAndCountUp) {
  auto canvas = NewCanvas();
  TVEKObject* a = TVEKObject::CreateObjectFromClassname(QStringLiteral("tveKline"), canvas.get());
  TVEKObject* b = TVEKObject::CreateObjectFromClassname(QStringLiteral("TVEKLine"), canvas.get());
  auto* shape = new TVEKShape(canvas.get());
  auto* step = new TVEKStepCallout(canvas.get());
  auto* image = new TVEKImage(canvas.get());
  // The name is the class name without "TVEK" plus a counter. It uses the registered spelling, so
  // "tveKline" still gives "Line1", and the count runs separately for lines and shapes.
  EXPECT_EQ(a->Name(), QStringLiteral("Line1"));
  EXPECT_EQ(b->Name(), QStringLiteral("Line2"));
  EXPECT_EQ(shape->Name(), QStringLiteral("Shape1"));
  EXPECT_EQ(step->Name(), QStringLiteral("StepCallout1"));
  EXPECT_EQ(image->Name(), QStringLiteral("Image1"));
  // Names are unique within the owner regardless of case, so "line1" collides with the existing
  // "Line1".
  EXPECT_THROW(b->SetName(QStringLiteral("line1")), EComponentError);
}

TEST(Object, Create_Should_SetBaseDefaults) {
  auto canvas = NewCanvas();
  auto* o = new TVEKShape(canvas.get());
  EXPECT_EQ(o->Base(), canvas.get());
  // A new object has no visible stroke: the kind is None and the thickness zero, although a colour
  // is already set.
  EXPECT_EQ(o->Stroke()->Kind(), TBrushKind::None);
  EXPECT_EQ(o->Stroke()->Color(), 0xFF000000u);
  EXPECT_EQ(o->Stroke()->Thickness(), 0.0f);
  EXPECT_FALSE(o->StrokeDefault() || o->StrokeWidthDefault() || o->StrokeColorDefault());
  EXPECT_FALSE(o->ClipChildren());
  EXPECT_FLOAT_EQ(o->DisabledOpacity(), 0.2f);
  EXPECT_TRUE(o->Display());
  EXPECT_FALSE(o->IsFrame());
  EXPECT_EQ(o->FrameTransition(), TVEKObject::TTransitionType::ttPanRotate);
  EXPECT_EQ(o->HrefCursor(), 0);
  EXPECT_FALSE(o->Shadow());
  EXPECT_EQ(o->DataAttributes()->Count(), 0);

  // Without an owner there is no canvas to refer to and no automatic name, and the title, which
  // otherwise falls back on the name, is empty too.
  TVEKLine loose(nullptr);
  EXPECT_EQ(loose.Base(), nullptr);
  EXPECT_TRUE(loose.Name().isEmpty());
  EXPECT_EQ(loose.FrameTitle(), QString());
}

// Objects without data attributes share one empty list for reading; the first change gives an object its
// own, which the others never see.
TEST(Object, DataAttributes_Should_BeEachObjectsOwnOnceChanged) {
  auto canvas = NewCanvas();
  auto* a = new TVEKShape(canvas.get());
  auto* b = new TVEKShape(canvas.get());
  // The const references select the reading access, which must not create a list. Calling
  // DataAttributes() directly on a or b selects the access that gives the object a list of its
  // own.
  const TVEKObject& ca = *a;
  const TVEKObject& cb = *b;
  EXPECT_EQ(ca.DataAttributes()->Count(), 0);
  a->DataAttributes()->SetValues(QStringLiteral("role"), QStringLiteral("button"));
  EXPECT_EQ(ca.DataAttributes()->Text(), QStringLiteral("role=button\r\n"));
  // After the change, both kinds of access must return the same list, or readers would miss what
  // was written.
  EXPECT_EQ(ca.DataAttributes(), a->DataAttributes());
  EXPECT_EQ(cb.DataAttributes()->Count(), 0);
  b->DataAttributes()->Add(QStringLiteral("x=1"));
  EXPECT_EQ(cb.DataAttributes()->Text(), QStringLiteral("x=1\r\n"));
  EXPECT_EQ(ca.DataAttributes()->Text(), QStringLiteral("role=button\r\n"));
  EXPECT_EQ(TVEKShape(nullptr).DataAttributes()->Count(), 0);
  const TVEKShape loose(nullptr);
  EXPECT_EQ(loose.DataAttributes()->Count(), 0);
}

TEST(Object, MinSizes_Should_FollowVisibleStroke) {
  struct Case {
    TBrushKind kind;
    float thickness;
    float minSize;
    float border;
  };
  // The minimum is 1 plus the stroke on both sides: 1 + 2 * 3 = 7 and 1 + 2 * 0.5 = 2. A stroke of
  // kind None counts as zero whatever its thickness, so the second row stays at 1.
  const Case cases[] = {
      {TBrushKind::None, 0, 1, 0},
      {TBrushKind::None, 3, 1, 0},
      {TBrushKind::Solid, 3, 7, 3},
      {TBrushKind::Gradient, 0.5f, 2, 0.5f},
  };
  auto canvas = NewCanvas();
  auto* o = new TBaseObject(canvas.get());
  for (const Case& c : cases) {
    o->Stroke()->SetKind(c.kind);
    o->Stroke()->SetThickness(c.thickness);
    EXPECT_FLOAT_EQ(o->MinWidth(), c.minSize);
    EXPECT_FLOAT_EQ(o->MinHeight(), c.minSize);
    EXPECT_FLOAT_EQ(o->BorderWidth(), c.border);
  }
}

TEST(Object, Loaded_Should_TurnZeroThicknessIntoOne) {
  auto canvas = NewCanvas();
  auto* a = new TBaseObject(canvas.get());
  auto* b = new TBaseObject(canvas.get());
  // A thin but real stroke must survive loading; only a thickness of exactly zero becomes 1.
  b->Stroke()->SetThickness(0.5f);
  a->BeginLoading();
  a->Loaded();
  b->BeginLoading();
  b->Loaded();
  EXPECT_EQ(a->Stroke()->Thickness(), 1.0f);
  EXPECT_EQ(b->Stroke()->Thickness(), 0.5f);
}

TEST(Object, Selection_Flags) {
  auto canvas = NewCanvas();
  auto* o = new TBaseObject(canvas.get());
  o->SetSelected(true);
  // Setting the flag directly has no effect on this object, whereas the selected-parent flag below
  // is taken over.
  EXPECT_FALSE(o->Selected());
  o->SetSelectedParent(true);
  EXPECT_TRUE(o->SelectedParent());
  auto* frame = new TVEKFrame(canvas.get());
  frame->SetIsFrame(true);
  frame->SetSelectedParent(true);
  // An object in the frame role refuses the selected-parent mark.
  EXPECT_FALSE(frame->SelectedParent());
  o->SetSelectedParent(false);
  EXPECT_FALSE(o->SelectedParent());
}

TEST(Object, FrameTitle_Should_StayAutomaticUntilChanged) {
  auto canvas = NewCanvas();
  TVEKFrame* frames[3];
  for (auto*& f : frames) {
    f = new TVEKFrame(canvas.get());
    f->SetIsFrame(true);
  }
  TVEKFrame* third = frames[2];
  // The number follows the frame's place among the canvas's frames, here the third one created.
  EXPECT_EQ(third->FrameTitle(), QStringLiteral("Slide 3"));
  third->SetFrameTitle(QStringLiteral("Slide 3"));
  // Setting the very text that would be shown anyway stores nothing, so the title stays automatic.
  EXPECT_TRUE(third->FrameTitleRaw().isEmpty());
  third->SetFrameTitle(QStringLiteral("Intro"));
  EXPECT_EQ(third->FrameTitleRaw(), QStringLiteral("Intro"));
  EXPECT_EQ(third->FrameTitle(), QStringLiteral("Intro"));
  // An empty title drops the stored one and brings the automatic title back.
  third->SetFrameTitle(QString());
  EXPECT_EQ(third->FrameTitle(), QStringLiteral("Slide 3"));
  auto* shape = new TVEKShape(canvas.get());
  // An object that is not a frame shows its component name as title.
  EXPECT_EQ(shape->FrameTitle(), shape->Name());
}

TEST(Object, ClearingFrameRole_Should_ResetFrameFields) {
  auto canvas = NewCanvas();
  auto* f = new TVEKFrame(canvas.get());
  f->SetIsFrame(true);
  f->SetFrameAnimationMultiplier(3);
  f->SetFrameShowMultiplier(0.5f);
  f->SetFramePosition(TVEKObject::TVEKFramePosition::FillWindow);
  EXPECT_EQ(f->FrameAnimationMultiplier(), 3.0f);
  EXPECT_EQ(f->FramePosition(), TVEKObject::TVEKFramePosition::FillWindow);
  f->SetIsFrame(false);
  EXPECT_EQ(f->FrameAnimationMultiplier(), 0.0f);  // not a frame
  // Taking the role again tells a reset from mere hiding: while the object is no frame the getter
  // returns 0 in any case, so only now is it visible that the stored 3 has become 1.
  f->SetIsFrame(true);
  EXPECT_EQ(f->FrameAnimationMultiplier(), 1.0f);
  EXPECT_EQ(f->FrameShowMultiplier(), 1.0f);
  EXPECT_EQ(f->FramePosition(), TVEKObject::TVEKFramePosition::Fit);
}

TEST(Object, SizeChange_Should_ClampAndScaleAlignParentChildren) {
  auto canvas = NewCanvas();
  auto* parent = new TBaseObject(canvas.get());
  parent->SetBounds(0, 0, 100, 50);
  auto* aligned = new TBaseObject(canvas.get());
  aligned->SetParent(parent);
  aligned->SetBounds(10, 10, 20, 20);
  // Only this child is tied to the parent's size. Its twin with the same bounds stays free for
  // comparison.
  aligned->SetAlignParent(true);
  auto* free = new TBaseObject(canvas.get());
  free->SetParent(parent);
  free->SetBounds(10, 10, 20, 20);

  parent->SetSize(200, 50);
  // The parent's width doubles and its height stays, so x goes from 10 to 20 and the width from 20
  // to 40, while y and height keep their values.
  EXPECT_FLOAT_EQ(aligned->Position().X, 20);
  EXPECT_FLOAT_EQ(aligned->Position().Y, 10);
  EXPECT_FLOAT_EQ(aligned->Width(), 40);
  EXPECT_FLOAT_EQ(aligned->Height(), 20);
  EXPECT_EQ(free->Position(), TPointF(10, 10));
  EXPECT_FLOAT_EQ(free->Width(), 20);

  parent->SetSize(0.5f, 0);
  // Both requests lie below the minimum of 1 that holds without a stroke, so width and height are
  // raised to it.
  EXPECT_FLOAT_EQ(parent->Width(), 1);
  EXPECT_FLOAT_EQ(parent->Height(), 1);
}

TEST(Object, Flip_Should_MirrorRotationAndChildren) {
  struct Case {
    bool horz, vert, changeRotation;
    float angle, expectedAngle;
  };
  // A horizontal flip negates the angle, a vertical one gives 180 - 30 = 150, and both together
  // give 180 + 30 = 210. An unturned object stays at 0 in a vertical flip and does not become 180.
  const Case cases[] = {
      {true, false, true, 30, -30},
      {false, true, true, 30, 150},
      {true, true, true, 30, 210},
      {true, false, false, 30, 30},
      {false, true, true, 0, 0},
  };
  auto canvas = NewCanvas();
  for (const Case& c : cases) {
    auto* o = new TBaseObject(canvas.get());
    o->SetBounds(0, 0, 100, 60);
    o->SetRotationAngle(c.angle);
    o->Flip(c.horz, c.vert, c.changeRotation);
    EXPECT_FLOAT_EQ(o->RotationAngle(), c.expectedAngle) << c.angle << c.horz << c.vert;
    delete o;
  }

  auto* parent = new TBaseObject(canvas.get());
  parent->SetBounds(0, 0, 100, 60);
  auto* child = new TBaseObject(canvas.get());
  child->SetParent(parent);
  child->SetBounds(10, 5, 20, 10);
  child->SetRotationAngle(30);
  parent->Flip(true, false, false);
  // Mirrored inside a parent 100 wide, the child's new left edge is 100 - 10 - 20 = 70.
  EXPECT_FLOAT_EQ(child->Position().X, 70);
  EXPECT_FLOAT_EQ(child->Position().Y, 5);
  EXPECT_FLOAT_EQ(child->RotationAngle(), -30);  // children always flip their rotation
  child->SetScale(TPointF(2, 2));
  parent->Flip(false, true, true);
  // The mirroring uses the scaled height: 10 at scale 2 takes up 20, which gives 35 and not 45.
  EXPECT_FLOAT_EQ(child->Position().Y, 60 - 5 - 20);
}

TEST(Object, SetRotationAngleWithShadow_Should_KeepShadowDirectionOnScreen) {
  auto canvas = NewCanvas();
  auto* o = new TBaseObject(canvas.get());
  o->SetShadow(true);
  o->ShadowEffect()->SetDirection(45);
  o->SetRotationAngleWithShadow(350);
  EXPECT_FLOAT_EQ(o->RotationAngle(), 350);
  // The shadow's own direction is turned back by the object's angle: 45 - 350 = -305, which is 55
  // within a full circle. Returning to 0 restores 45, so no drift builds up.
  EXPECT_FLOAT_EQ(o->ShadowEffect()->Direction(), 55);
  o->SetRotationAngleWithShadow(0);
  EXPECT_FLOAT_EQ(o->ShadowEffect()->Direction(), 45);
}

TEST(Object, Shadow_Should_BeCreatedAndFreedAsChildEffect) {
  auto canvas = NewCanvas();
  auto* o = new TBaseObject(canvas.get());
  o->SetShadow(true);
  ASSERT_NE(o->ShadowEffect(), nullptr);
  EXPECT_TRUE(o->ShadowEffect()->Enabled());
  EXPECT_EQ(o->ShadowEffect()->Parent(), o);
  EXPECT_EQ(o->ShadowEffect()->Owner(), canvas.get());
  TVEKShadowEffect* first = o->ShadowEffect();
  o->SetShadow(true);
  // Switching on a shadow that is already on keeps the existing effect and with it the settings
  // made on it.
  EXPECT_EQ(o->ShadowEffect(), first);
  // The guarded pointer becomes null when its object is destroyed, which proves that the effect
  // was freed and not merely detached; the raw pointer could not tell.
  TGuardedPtr<TVEKShadowEffect> guard = first;
  o->SetShadow(false);
  EXPECT_FALSE(o->Shadow());
  EXPECT_FALSE(guard);
}

TEST(Object, InflateRectByShadow_Should_GrowBySoftnessAndMoveByOffset) {
  auto canvas = NewCanvas();
  auto* o = new TBaseObject(canvas.get());
  const TRectF r(10, 20, 110, 70);
  // Without a shadow the rectangle comes back unchanged.
  EXPECT_EQ(o->InflateRectByShadow(r), r);
  o->SetShadow(true);
  o->ShadowEffect()->SetSoftness(0.3f);
  o->ShadowEffect()->SetDistance(3);
  o->ShadowEffect()->SetDirection(90);
  const TRectF g = o->InflateRectByShadow(r);
  // The softness adds 6 on each side and direction 90 moves the shadow 3 down: left 10 - 6 = 4,
  // top 20 - 6 + 3 = 17, right 110 + 6 = 116, bottom 70 + 6 + 3 = 79.
  EXPECT_NEAR(g.Left, 4, 1e-4);
  EXPECT_NEAR(g.Top, 17, 1e-4);
  EXPECT_NEAR(g.Right, 116, 1e-4);
  EXPECT_NEAR(g.Bottom, 79, 1e-4);
}

TEST(Object, PaintRect_Should_UniteChildrenAtTheObjectsPosition) {
  auto canvas = NewCanvas();
  auto* parent = new TBaseObject(canvas.get());
  parent->SetBounds(100, 50, 100, 100);
  auto* child = new TBaseObject(canvas.get());
  child->SetParent(parent);
  child->SetBounds(80, 90, 40, 20);
  // The child lies at (180, 140) on the canvas and ends at (220, 160), beyond the parent's corner
  // at (200, 150), so it sets the right and bottom edges.
  EXPECT_TRUE(parent->PaintRect(0, false).EqualsTo(TRectF(100, 50, 220, 160)));

  // A shadow reaching up and left must not shift where the child lands.
  parent->SetShadow(true);
  parent->ShadowEffect()->SetDirection(225);
  parent->ShadowEffect()->SetDistance(20);
  parent->ShadowEffect()->SetSoftness(0.1f);
  const TRectF withShadow = parent->PaintRect(0, true);
  EXPECT_LT(withShadow.Left, 100);
  EXPECT_LT(withShadow.Top, 50);
  // The left edge is a whole number once the shadow is included.
  EXPECT_EQ(withShadow.Left, std::nearbyint(withShadow.Left));
  // Right and bottom still come from the child. If the child were placed from the corner enlarged
  // by the shadow, these two would move with it.
  EXPECT_FLOAT_EQ(withShadow.Right, 220);
  EXPECT_FLOAT_EQ(withShadow.Bottom, 160);
  parent->SetShadow(false);

  // Measured from the centre (150, 100), the area spans x -50 to 70 and y -50 to 60. A quarter
  // turn makes that x -60 to 50 and y -50 to 70.
  const TRectF turned = parent->PaintRect(90, false);
  // (100,50)-(220,160) turned about the centre of (100,50)-(200,150).
  EXPECT_NEAR(turned.Left, 90, 1e-3);
  EXPECT_NEAR(turned.Top, 50, 1e-3);
  EXPECT_NEAR(turned.Right, 200, 1e-3);
  EXPECT_NEAR(turned.Bottom, 170, 1e-3);
}

TEST(Object, FitObjectToFrame_Should_MoveShrinkOrCover) {
  auto canvas = NewCanvas();
  auto* frame = new TVEKFrame(canvas.get());
  frame->SetBounds(0, 0, 200, 100);
  frame->SetIsFrame(true);
  auto* o = new TBaseObject(canvas.get());
  o->SetParent(frame);

  o->SetBounds(150, 10, 80, 40);  // 30 over the right edge
  EXPECT_TRUE(o->FitObjectToFrame(TAlignLayout::None));
  // The right edge was at 150 + 80 = 230 in a frame 200 wide, so x goes back by 30; y already fits
  // and stays.
  EXPECT_FLOAT_EQ(o->Position().X, 120);
  EXPECT_FLOAT_EQ(o->Position().Y, 10);
  // The result says whether anything changed, so a second call on a fitted object returns false.
  EXPECT_FALSE(o->FitObjectToFrame(TAlignLayout::None));

  o->SetBounds(-10, -10, 300, 40);  // wider than the frame
  EXPECT_TRUE(o->FitObjectToFrame(TAlignLayout::None));
  EXPECT_FLOAT_EQ(o->Width(), 200);
  EXPECT_EQ(o->Position(), TPointF(0, 0));

  o->SetBounds(20, 30, 50, 20);
  // Center does not move an object that lies inside the frame, even though this one is off the
  // middle.
  EXPECT_FALSE(o->FitObjectToFrame(TAlignLayout::Center));
  EXPECT_TRUE(o->FitObjectToFrame(TAlignLayout::Bottom));
  // Bottom sets y to 100 - 20 = 80, and Right then sets x to 200 - 50 = 150.
  EXPECT_FLOAT_EQ(o->Position().Y, 80);
  EXPECT_TRUE(o->FitObjectToFrame(TAlignLayout::Right));
  EXPECT_FLOAT_EQ(o->Position().X, 150);

  o->SetRotationAngle(20);
  EXPECT_TRUE(o->FitObjectToFrame(TAlignLayout::Client));
  EXPECT_EQ(o->Position(), TPointF(0, 0));
  EXPECT_FLOAT_EQ(o->Width(), 200);
  EXPECT_FLOAT_EQ(o->Height(), 100);
  // Client fills the frame exactly, which works only for an unturned object, so the rotation is
  // cleared as well.
  EXPECT_EQ(o->RotationAngle(), 0.0f);

  // A frame does not fit itself, and an object without a parent frame has nothing to fit to. Both
  // calls report no change.
  EXPECT_FALSE(frame->FitObjectToFrame(TAlignLayout::Client));
  auto* outside = new TBaseObject(canvas.get());
  EXPECT_FALSE(outside->FitObjectToFrame(TAlignLayout::Client));
}

TEST(Object, CopyFrom_Should_CopyStrokeOnlyBetweenNonTextObjects) {
  auto canvas = NewCanvas();
  auto* line = new TVEKLine(canvas.get());
  line->Stroke()->SetKind(TBrushKind::Solid);
  line->Stroke()->SetColor(0xFF112233);
  line->Stroke()->SetThickness(4);
  line->Stroke()->SetDash(TStrokeDash::DashDot);
  line->SetStrokeDefault(true);
  line->SetStrokeColorDefault(true);
  line->SetOpacity(0.5f);

  auto* text = new TVEKText(canvas.get());
  text->CopyFrom(line, {TCopyAttribute::CopyStroke});
  // A text object refuses the stroke even when CopyStroke is asked for, and the default flags stay
  // untouched with it.
  EXPECT_EQ(text->Stroke()->Kind(), TBrushKind::None);
  EXPECT_FALSE(text->StrokeDefault());

  auto* shape = new TVEKShape(canvas.get());
  // Set to true beforehand so that the copy has something to clear: the line's flag is false, and
  // the false value must be carried over too.
  shape->SetStrokeWidthDefault(true);
  shape->CopyFrom(line, {TCopyAttribute::CopyStroke});
  EXPECT_EQ(shape->Stroke()->Kind(), TBrushKind::Solid);
  EXPECT_EQ(shape->Stroke()->Color(), 0xFF112233u);
  EXPECT_EQ(shape->Stroke()->Thickness(), 4.0f);
  EXPECT_EQ(shape->Stroke()->Dash(), TStrokeDash::DashDot);
  EXPECT_TRUE(shape->StrokeDefault());
  EXPECT_TRUE(shape->StrokeColorDefault());
  EXPECT_FALSE(shape->StrokeWidthDefault());
  // Only the attributes named in the set are copied, so the line's opacity of 0.5 waits for
  // CopyOpacity.
  EXPECT_EQ(shape->Opacity(), 1.0f);

  shape->CopyFrom(line, {TCopyAttribute::CopyOpacity});
  EXPECT_EQ(shape->Opacity(), 0.5f);
}

TEST(Object, CopyFrom_Should_CopyShadowOnAndOff) {
  auto canvas = NewCanvas();
  auto* a = new TVEKShape(canvas.get());
  a->SetShadow(true);
  a->ShadowEffect()->SetDirection(12);
  a->ShadowEffect()->SetDistance(7);
  a->ShadowEffect()->SetSoftness(0.6f);
  a->ShadowEffect()->SetShadowColor(0xFF00FF00);
  a->ShadowEffect()->SetOpacity(0.25f);
  auto* b = new TVEKLine(canvas.get());
  b->CopyFrom(a, {TCopyAttribute::CopyShadow});
  // The line had no shadow, so the copy has to create the effect before its values can be taken
  // over. ASSERT guards the dereferences that follow.
  ASSERT_TRUE(b->Shadow());
  EXPECT_FLOAT_EQ(b->ShadowEffect()->Direction(), 12);
  EXPECT_FLOAT_EQ(b->ShadowEffect()->Distance(), 7);
  EXPECT_FLOAT_EQ(b->ShadowEffect()->Softness(), 0.6f);
  EXPECT_EQ(b->ShadowEffect()->ShadowColor(), 0xFF00FF00u);
  EXPECT_FLOAT_EQ(b->ShadowEffect()->Opacity(), 0.25f);
  auto* none = new TVEKShape(canvas.get());
  // Copying from an object without a shadow removes the existing one; the absence is copied like a
  // value.
  b->CopyFrom(none, {TCopyAttribute::CopyShadow});
  EXPECT_FALSE(b->Shadow());
}

TEST(Object, CanCopyFrom_Should_HoldForShapesLinesAndPictures) {
  auto canvas = NewCanvas();
  EXPECT_TRUE((new TVEKShape(canvas.get()))->CanCopyFrom());
  EXPECT_TRUE((new TVEKLine(canvas.get()))->CanCopyFrom());
  EXPECT_TRUE((new TVEKCursor(canvas.get()))->CanCopyFrom());
  EXPECT_TRUE((new TVEKSvgImage(canvas.get()))->CanCopyFrom());
  EXPECT_TRUE((new TVEKAudio(canvas.get()))->CanCopyFrom());
  // Groups and frames are the two container classes checked here, and both refuse to act as a copy
  // source or target test case of this kind.
  EXPECT_FALSE((new TVEKGroup(canvas.get()))->CanCopyFrom());
  EXPECT_FALSE((new TVEKFrame(canvas.get()))->CanCopyFrom());
}

TEST(Object, FindChildObjectByClass_Should_SearchDepthFirst) {
  auto canvas = NewCanvas();
  auto* frame = new TVEKFrame(canvas.get());
  auto* group = new TVEKGroup(canvas.get());
  group->SetParent(frame);
  auto* cursor = new TVEKCursor(canvas.get());
  cursor->SetParent(group);
  auto* shape = new TVEKShape(canvas.get());
  shape->SetParent(frame);
  // The cursor sits one level down inside the group, so the search has to enter children and not
  // stop at the frame's direct ones.
  EXPECT_EQ(frame->FindChildObjectByClass<TVEKCursor>(), cursor);
  // Asking for a base class also finds objects of derived classes, here the TVEKShape.
  EXPECT_EQ(frame->FindChildObjectByClass<TVEKCustomShape>(), shape);
  EXPECT_EQ(frame->FindChildObjectByClass<TVEKLine>(), nullptr);
  // Being a TVEKFrame is not enough. The object counts as a parent frame only once its frame role
  // is set.
  EXPECT_EQ(cursor->GetParentFrame(), nullptr);
  frame->SetIsFrame(true);
  EXPECT_EQ(cursor->GetParentFrame(), frame);
}

TEST(Object, HitTest_Should_IncludeTheFrameTag) {
  auto canvas = NewCanvas();
  auto* frame = new TVEKFrame(canvas.get());
  frame->SetBounds(0, 0, 10, 10);
  EXPECT_TRUE(frame->PointInObjectLocal(5, 5));
  EXPECT_FALSE(frame->PointInObjectLocal(20, 20));
  frame->SetIsFrame(true);
  // The frame is only 10 by 10, so this hit comes from the tag, which exists only in the frame
  // role and reaches to 28 but not to 29 at zoom 1.
  EXPECT_TRUE(frame->PointInObjectLocal(20, 20));
  EXPECT_TRUE(frame->PointInObjectLocal(28, 28));
  EXPECT_FALSE(frame->PointInObjectLocal(29, 5));
  canvas->SetScale(TPointF(2, 2));
  // The tag keeps its size on screen, so at zoom 2 it covers half as many units: 14 is still
  // inside and 20 is not.
  EXPECT_FALSE(frame->PointInObjectLocal(20, 5));
  EXPECT_TRUE(frame->PointInObjectLocal(14, 5));
}

TEST(Object, Geometry_Should_SumParentsUpToCanvasOrFrame) {
  auto canvas = NewCanvas();
  auto* frame = new TVEKFrame(canvas.get());
  frame->SetBounds(100, 100, 400, 300);
  frame->SetRotationAngle(10);
  auto* group = new TVEKGroup(canvas.get());
  group->SetParent(frame);
  group->SetRotationAngle(20);
  group->SetScale(TPointF(2, 2));
  auto* o = new TBaseObject(canvas.get());
  o->SetParent(group);
  o->SetRotationAngle(5);
  // The total adds all levels, 10 + 20 + 5 = 35. The relative angle stops below the frame and
  // leaves out its 10.
  EXPECT_FLOAT_EQ(o->TotalRotationAngle(), 35);
  EXPECT_FLOAT_EQ(o->RelativeRotationAngle(), 25);
  canvas->SetScale(TPointF(0.5f, 0.5f));
  // The canvas zoom of 0.5 is not part of the total; only the group's scale of 2 counts.
  EXPECT_NEAR(o->TotalScale(), 2, 1e-5);

  auto* plain = new TBaseObject(canvas.get());
  plain->SetBounds(10, 20, 40, 60);
  plain->SetScale(TPointF(2, 1));
  // The scale stretches the width from the left edge: 10 + 40 * 2 = 90, while the height keeps its
  // 60. The centre is then (50, 50).
  EXPECT_EQ(plain->BoundsRectScaled(false), TRectF(10, 20, 90, 80));
  const TPointF c = plain->TotalCenterpoint();
  EXPECT_NEAR(c.X, 50, 1e-3);
  EXPECT_NEAR(c.Y, 50, 1e-3);
}

TEST(Object, Destroy_Should_FreeChildObjectsAndLeaveFrames) {
  auto canvas = NewCanvas();
  auto* frame = new TVEKFrame(canvas.get());
  frame->SetIsFrame(true);
  // The guarded pointer allows the child to be checked after the frame's deletion without touching
  // freed memory.
  TGuardedPtr<TVEKObject> child = new TVEKShape(canvas.get());
  child->SetParent(frame);
  delete frame;
  EXPECT_FALSE(child);
  // A deleted frame must also leave the canvas's frame list, or the list would keep a dangling
  // pointer.
  EXPECT_TRUE(canvas->Frames().isEmpty());
  EXPECT_EQ(canvas->ControlsCount(), 0);
}

}  // namespace

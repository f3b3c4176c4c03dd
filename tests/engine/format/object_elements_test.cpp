/*
 * Checks that canvas objects survive being written as XML and read back, and how the reader treats
 * odd, old or partial input. The round trip builds objects on one canvas, writes them with their
 * pictures, reads both into a second canvas, compares object by object and writes once more to
 * compare the text. The other tests mostly feed hand-written elements to a reader and look at the
 * objects, the name list, the dropped parts and the reported errors. An error capture has to exist
 * before the read whose messages it is to hold.
 */
#include "engine/format/object_elements.h"

#include "element_test_support.h"
#include "engine/format/object_element_groups.h"
#include "engine/format/xml_helpers.h"
#include "engine/model/animation_item.h"
#include "engine/model/bitmap_routines.h"
#include "engine/model/callout.h"
#include "engine/model/canvas.h"
#include "engine/model/curved_text.h"
#include "engine/model/custom_shape.h"
#include "engine/model/frame.h"
#include "engine/model/geometry_routines.h"
#include "engine/model/group.h"
#include "engine/model/image.h"
#include "engine/model/line.h"
#include "engine/model/link.h"
#include "engine/model/media.h"
#include "engine/model/spotlight.h"
#include "engine/model/svg_image.h"
#include "engine/model/table.h"
#include "engine/model/text_shape.h"
#include "platform/bitmap.h"
#include "platform/error_sink.h"
#include "platform/exception.h"
#include "platform/shapes.h"
#include "platform/string_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace elementtest;

namespace {

using TFillType = TVEKCustomShape::TFillType;
using TTransitionType = TVEKObject::TTransitionType;
using TLineCap = TVEKLine::TLineCap;
using TLineCapSize = TVEKLine::TLineCapSize;

std::string Str(const QString& s) { return s.toStdString(); }

// The do-while makes the two checks one statement, so the macro can stand as the body of a for or
// an if without braces, as it does for the skew points. Both arguments are evaluated twice and
// should have no side effects.
#define EXPECT_POINT_EQ(a, b)         \
  do {                                \
    EXPECT_FLOAT_EQ((a).X, (b).X);    \
    EXPECT_FLOAT_EQ((a).Y, (b).Y);    \
  } while (0)

// ---- what the round trip compares: every property an element stores

void ExpectSameAnimation(const TVEKAnimationItem& a, const TVEKAnimationItem& b) {
  // The numbers with fractions travel as decimal text, so they are compared with the small
  // tolerance of EXPECT_FLOAT_EQ, while whole numbers, names and flags have to be identical.
  EXPECT_EQ(a.Index, b.Index);
  EXPECT_EQ(a.Scope, b.Scope);
  EXPECT_EQ(a.Kind, b.Kind);
  EXPECT_EQ(a.Trigger, b.Trigger);
  EXPECT_FLOAT_EQ(a.Value1, b.Value1);
  EXPECT_FLOAT_EQ(a.Value2, b.Value2);
  EXPECT_EQ(a.Value3, b.Value3);
  EXPECT_EQ(a.Value4, b.Value4);
  EXPECT_FLOAT_EQ(a.Duration, b.Duration);
  EXPECT_FLOAT_EQ(a.Delay, b.Delay);
  EXPECT_FLOAT_EQ(a.Pause, b.Pause);
  EXPECT_EQ(a.Interpolation, b.Interpolation);
  EXPECT_EQ(a.RepeatAni, b.RepeatAni);
  EXPECT_EQ(a.ReverseAni, b.ReverseAni);
  EXPECT_EQ(a.StartWithPrev, b.StartWithPrev);
  EXPECT_EQ(a.ExtraFrame, b.ExtraFrame);
}

// The fill type decides which fill properties are compared, because a type stores just those it
// uses; the others may differ after a read without harm. The ASSERTs leave this function alone:
// the caller goes on with the remaining parts of the object.
void ExpectSameShapeParts(const TVEKCustomShape& a, const TVEKCustomShape& b) {
  EXPECT_EQ(a.FillDefault(), b.FillDefault());
  EXPECT_EQ(a.FillType(), b.FillType());
  EXPECT_EQ(a.Fill()->Kind(), b.Fill()->Kind());
  const TFillType t = a.FillType();
  // A plain colour and both gradients have a first colour, the gradients a second one, and the
  // linear gradient a direction on top.
  const bool colour = t == TFillType::Color || t == TFillType::GradientLinear || t == TFillType::GradientRadial;
  const bool gradient = t == TFillType::GradientLinear || t == TFillType::GradientRadial;
  if (colour) {
    EXPECT_EQ(a.FillColor(), b.FillColor());
  }
  if (gradient) {
    EXPECT_EQ(a.FillColor2(), b.FillColor2());
  }
  if (t == TFillType::GradientLinear) {
    EXPECT_EQ(a.FillGradientDirection(), b.FillGradientDirection());
  }
  // The effect size is compared for the plain colour, for no fill and for the effects, but not for
  // gradients and pictures.
  if (!gradient && t != TFillType::Bitmap) {
    EXPECT_FLOAT_EQ(a.FillEffectSize(), b.FillEffectSize());
  }
  if (t == TFillType::Bitmap) {
    EXPECT_EQ(a.FillImageName(), b.FillImageName());
    // Both pictures have to be there or both be absent; after that, testing one pointer is enough
    // to use the two.
    ASSERT_EQ(a.FillImageData() != nullptr, b.FillImageData() != nullptr);
    if (a.FillImageData()) {
      EXPECT_EQ(a.FillImageData()->Bytes(), b.FillImageData()->Bytes());
    }
  }
  const TShape* sa = a.Shape();
  const TShape* sb = b.Shape();
  ASSERT_EQ(sa != nullptr, sb != nullptr);
  // Both shapes are null here, since the ASSERT above has already ruled out that just one is.
  if (!sa) return;
  EXPECT_EQ(sa->ClassName(), sb->ClassName());
  if (auto* ra = dynamic_cast<const TRectangle*>(sa)) {
    auto* rb = static_cast<const TRectangle*>(sb);
    EXPECT_FLOAT_EQ(ra->XRadius(), rb->XRadius());
    EXPECT_FLOAT_EQ(ra->YRadius(), rb->YRadius());
  }
  if (auto* pa = dynamic_cast<const TPath*>(sa)) {
    // The paths are compared as SVG text, so that a failure shows the two outlines in readable
    // form.
    EXPECT_EQ(Str(PathDataToSvgPath(pa->Data())), Str(PathDataToSvgPath(static_cast<const TPath*>(sb)->Data())));
  }
}

void ExpectSameTextParts(const TVEKTextShape& a, const TVEKTextShape& b) {
  EXPECT_FLOAT_EQ(a.Margins().Left, b.Margins().Left);
  EXPECT_FLOAT_EQ(a.Margins().Top, b.Margins().Top);
  EXPECT_FLOAT_EQ(a.Margins().Right, b.Margins().Right);
  EXPECT_FLOAT_EQ(a.Margins().Bottom, b.Margins().Bottom);
  EXPECT_EQ(a.TextKind(), b.TextKind());
  EXPECT_EQ(a.VAlign(), b.VAlign());
  EXPECT_EQ(a.AutoSize(), b.AutoSize());
  // The whole HTML is compared, so entities, line breaks within a paragraph and characters beyond
  // ASCII have to come through unchanged.
  EXPECT_EQ(Str(a.GetHTML()), Str(b.GetHTML()));
  EXPECT_EQ(a.IsHTML(), b.IsHTML());
}

// Two null streams count as equal, and a null stream against an empty one does not.
void ExpectSameBytes(const TMemoryStream* a, const TMemoryStream* b) {
  ASSERT_EQ(a != nullptr, b != nullptr);
  if (a) {
    EXPECT_EQ(a->Bytes(), b->Bytes());
  }
}

// The stored parts, and the working bitmap they make.
void ExpectSamePictureParts(const TVEKCustomImage& a, const TVEKCustomImage& b) {
  EXPECT_EQ(a.ImageName(), b.ImageName());
  ExpectSameBytes(a.ImageData(), b.ImageData());
  EXPECT_TRUE(a.ImageCliprect().EqualsTo(b.ImageCliprect()));
  EXPECT_EQ(a.ImageBorderRadius(), b.ImageBorderRadius());
  EXPECT_EQ(Str(a.ImageClipShape().Data()), Str(b.ImageClipShape().Data()));
  // The four corners are compared even if just one was moved, because the stored form names all
  // four as soon as one differs from zero.
  for (int k = 0; k < 4; ++k) EXPECT_POINT_EQ(a.GetSkewPoint(k), b.GetSkewPoint(k));
  // The sizes are settled first, as the loop uses one index for both lists.
  ASSERT_EQ(a.ImageEffects().size(), b.ImageEffects().size());
  for (qsizetype i = 0; i < a.ImageEffects().size(); ++i) {
    const TVEKImageEffect& ea = *a.ImageEffects()[i];
    const TVEKImageEffect& eb = *b.ImageEffects()[i];
    EXPECT_EQ(ea.EffectKind, eb.EffectKind);
    EXPECT_EQ(ea.EffectBounds, eb.EffectBounds);
    EXPECT_EQ(ea.ShapeType, eb.ShapeType);
    EXPECT_EQ(ea.Value1, eb.Value1);
    EXPECT_EQ(ea.Value2, eb.Value2);
    EXPECT_EQ(ea.Value3, eb.Value3);
    EXPECT_EQ(ea.OutlineWidth, eb.OutlineWidth);
    EXPECT_EQ(ea.OutlineColor, eb.OutlineColor);
  }
  ASSERT_EQ(a.Bitmap()->Width(), b.Bitmap()->Width());
  ASSERT_EQ(a.Bitmap()->Height(), b.Bitmap()->Height());
  // Every third pixel in both directions is a sample dense enough for the test pictures and much
  // cheaper than all of them: a bitmap of 60 by 40 takes 20 * 14 = 280 comparisons instead of
  // 2400. The ASSERT stops at the first difference, so a wrong bitmap gives one message and not
  // hundreds.
  for (int y = 0; y < a.Bitmap()->Height(); y += 3)
    for (int x = 0; x < a.Bitmap()->Width(); x += 3) ASSERT_EQ(a.Bitmap()->Pixel(x, y), b.Bitmap()->Pixel(x, y)) << x << "," << y;
  if (auto* ca = dynamic_cast<const TVEKCursor*>(&a)) {
    EXPECT_POINT_EQ(ca->Hotspot(), static_cast<const TVEKCursor*>(&b)->Hotspot());
  }
}

// The class of the first object picks the checks, and an object that is none of these classes
// passes without any. Pictures, SVG pictures and audio are tested one after the other rather than
// as alternatives.
void ExpectSameMediaParts(const TVEKObject& a, const TVEKObject& b) {
  if (auto* ia = dynamic_cast<const TVEKCustomImage*>(&a))
    ExpectSamePictureParts(*ia, *static_cast<const TVEKCustomImage*>(&b));
  if (auto* sa = dynamic_cast<const TVEKSvgImage*>(&a)) {
    auto* sb = static_cast<const TVEKSvgImage*>(&b);
    EXPECT_EQ(sa->ImageName(), sb->ImageName());
    ExpectSameBytes(sa->Source(), sb->Source());
  }
  if (auto* aa = dynamic_cast<const TVEKAudio*>(&a)) {
    auto* ab = static_cast<const TVEKAudio*>(&b);
    EXPECT_EQ(aa->SourceName(), ab->SourceName());
    ExpectSameBytes(aa->Source(), ab->Source());
    EXPECT_FLOAT_EQ(aa->Duration(), ab->Duration());
    EXPECT_EQ(aa->ShowControls(), ab->ShowControls());
    EXPECT_EQ(aa->PauseSounds(), ab->PauseSounds());
    EXPECT_EQ(aa->Ducking(), ab->Ducking());
  }
}

// Compares the common part, then the parts of the classes the first object belongs to, then the
// children by calling itself. The traces nest, so a failure in a member of a group lists the names
// from the outermost object down to the one that differs.
void ExpectSameObject(const TVEKObject& a, const TVEKObject& b) {
  SCOPED_TRACE(Str(a.Name()));
  EXPECT_EQ(a.ClassName(), b.ClassName());
  EXPECT_EQ(a.Name(), b.Name());
  EXPECT_POINT_EQ(a.Position(), b.Position());
  EXPECT_FLOAT_EQ(a.Width(), b.Width());
  EXPECT_FLOAT_EQ(a.Height(), b.Height());
  EXPECT_FLOAT_EQ(a.RotationAngle(), b.RotationAngle());
  EXPECT_POINT_EQ(a.Scale(), b.Scale());
  EXPECT_FLOAT_EQ(a.Opacity(), b.Opacity());
  EXPECT_EQ(a.Locked(), b.Locked());
  EXPECT_EQ(a.AlignParent(), b.AlignParent());
  EXPECT_EQ(a.ClipChildren(), b.ClipChildren());
  EXPECT_EQ(a.Visible(), b.Visible());
  EXPECT_EQ(a.Magnetic(), b.Magnetic());
  EXPECT_EQ(a.Display(), b.Display());
  EXPECT_EQ(a.ObjectType(), b.ObjectType());
  EXPECT_EQ(a.HtmlClasses(), b.HtmlClasses());
  EXPECT_EQ(a.DataAttributes()->Text(), b.DataAttributes()->Text());
  EXPECT_EQ(a.Href(), b.Href());
  EXPECT_EQ(a.HrefTarget(), b.HrefTarget());
  EXPECT_EQ(a.HrefTitle(), b.HrefTitle());
  EXPECT_EQ(a.HrefCursor(), b.HrefCursor());
  EXPECT_EQ(a.HrefResumeAutoplay(), b.HrefResumeAutoplay());
  // Frame role.
  EXPECT_EQ(a.IsFrame(), b.IsFrame());
  EXPECT_EQ(a.FrameTransition(), b.FrameTransition());
  EXPECT_FLOAT_EQ(a.FrameAnimationMultiplier(), b.FrameAnimationMultiplier());
  EXPECT_FLOAT_EQ(a.FrameShowMultiplier(), b.FrameShowMultiplier());
  EXPECT_EQ(a.FramePosition(), b.FramePosition());
  EXPECT_EQ(a.FrameNext(), b.FrameNext());
  EXPECT_EQ(a.FrameNotes(), b.FrameNotes());
  EXPECT_EQ(a.FrameTitleRaw(), b.FrameTitleRaw());
  // Stroke.
  EXPECT_EQ(a.StrokeDefault(), b.StrokeDefault());
  EXPECT_EQ(a.StrokeColorDefault(), b.StrokeColorDefault());
  EXPECT_EQ(a.StrokeWidthDefault(), b.StrokeWidthDefault());
  EXPECT_EQ(a.Stroke()->Kind(), b.Stroke()->Kind());
  // A stroke of kind none stores no dash, one that follows the scheme no cap.
  if (a.Stroke()->Kind() != TBrushKind::None) {
    EXPECT_EQ(a.Stroke()->Dash(), b.Stroke()->Dash());
  }
  if (a.Stroke()->Kind() != TBrushKind::None && !a.StrokeDefault()) {
    EXPECT_EQ(a.Stroke()->Cap(), b.Stroke()->Cap());
  }
  // Unlike dash and cap, colour and thickness are compared for each kind of stroke, so they have
  // to agree even when the stroke is not drawn.
  EXPECT_EQ(a.Stroke()->Color(), b.Stroke()->Color());
  EXPECT_FLOAT_EQ(a.Stroke()->Thickness(), b.Stroke()->Thickness());
  // Shadow.
  ASSERT_EQ(a.Shadow(), b.Shadow());
  if (a.Shadow()) {
    const TVEKShadowEffect& sa = *a.ShadowEffect();
    const TVEKShadowEffect& sb = *b.ShadowEffect();
    EXPECT_EQ(sa.ShadowColor(), sb.ShadowColor());
    EXPECT_FLOAT_EQ(sa.Distance(), sb.Distance());
    EXPECT_FLOAT_EQ(sa.Softness(), sb.Softness());
    EXPECT_FLOAT_EQ(sa.Direction(), sb.Direction());
    EXPECT_FLOAT_EQ(sa.Opacity(), sb.Opacity());
  }
  // A missing or extra animation ends the comparison of this object here, before its class parts
  // and its children.
  ASSERT_EQ(a.AnimationStack().size(), b.AnimationStack().size());
  for (qsizetype i = 0; i < a.AnimationStack().size(); ++i)
    ExpectSameAnimation(*a.AnimationStack()[i], *b.AnimationStack()[i]);
  // Class parts.
  if (auto* la = dynamic_cast<const TVEKLine*>(&a)) {
    auto* lb = static_cast<const TVEKLine*>(&b);
    EXPECT_FLOAT_EQ(la->MiddleOffset(), lb->MiddleOffset());
    EXPECT_EQ(la->LineStyle(), lb->LineStyle());
    EXPECT_EQ(la->StartCap(), lb->StartCap());
    EXPECT_EQ(la->EndCap(), lb->EndCap());
    EXPECT_EQ(la->StartCapSize(), lb->StartCapSize());
    EXPECT_EQ(la->EndCapSize(), lb->EndCapSize());
  }
  if (auto* ca = dynamic_cast<const TVEKCustomShape*>(&a))
    ExpectSameShapeParts(*ca, *static_cast<const TVEKCustomShape*>(&b));
  if (auto* spa = dynamic_cast<const TVEKSpotlight*>(&a)) {
    auto* spb = static_cast<const TVEKSpotlight*>(&b);
    EXPECT_POINT_EQ(spa->SpotlightCenter(), spb->SpotlightCenter());
    EXPECT_POINT_EQ(spa->SpotlightSize(), spb->SpotlightSize());
  }
  if (auto* ta = dynamic_cast<const TVEKTextShape*>(&a))
    ExpectSameTextParts(*ta, *static_cast<const TVEKTextShape*>(&b));
  if (auto* pa = dynamic_cast<const TVEKCalloutShape*>(&a)) {
    // Just the valid pointers are compared. The callouts of the round trip include a point on the
    // body, which is not stored, so the raw points would be no measure of a good read.
    const std::vector<TPointF> va = pa->GetValidPointerPoints();
    const std::vector<TPointF> vb = static_cast<const TVEKCalloutShape*>(&b)->GetValidPointerPoints();
    ASSERT_EQ(va.size(), vb.size());
    for (size_t i = 0; i < va.size(); ++i) EXPECT_POINT_EQ(va[i], vb[i]);
  }
  if (auto* sa = dynamic_cast<const TVEKStepCallout*>(&a)) {
    EXPECT_EQ(sa->StepType(), static_cast<const TVEKStepCallout*>(&b)->StepType());
  }
  ExpectSameMediaParts(a, b);
  // Children, in order.
  std::vector<const TVEKObject*> ca, cb;
  // The children are gathered into vectors so that they can be counted and paired by position: a
  // changed order is a failure even if the same objects are there.
  for (const TVEKObject* c : ChildObjects<const TVEKObject>(a)) ca.push_back(c);
  for (const TVEKObject* c : ChildObjects<const TVEKObject>(b)) cb.push_back(c);
  ASSERT_EQ(ca.size(), cb.size());
  // The recursion ends at objects without children, for which both vectors are empty.
  for (size_t i = 0; i < ca.size(); ++i) ExpectSameObject(*ca[i], *cb[i]);
}

// ---- the objects of the round trip

TVEKAnimationItem* Animation(TVEKObject* o, TAnimationScope scope, TAnimationKind kind) {
  auto* item = new TVEKAnimationItem();
  item->Scope = scope;
  item->Kind = kind;
  // The item is handed to the object at once and returned as well, so the caller can fill in the
  // remaining fields afterwards.
  o->AddAnimationItem(item);
  return item;
}

// Everything the common part of an element holds.
void Decorate(TVEKObject* o, TVEKCanvas& canvas) {
  // The position replaces the one an earlier SetBounds gave, so a decorated object sits at 12.5,
  // -30.25 whatever its builder chose. The fractions used here have few decimals and are exact in
  // binary, which lets them pass through decimal text without loss.
  o->SetPosition(12.5f, -30.25f);
  o->SetRotationAngle(30);
  // Both directions are equal on purpose: an element stores one scale, and a scale of 2 by 1 would
  // come back as 2 by 2.
  o->SetScale(TPointF(1.5f, 1.5f));
  o->SetOpacity(0.75f);
  o->SetObjectType(QStringLiteral("callout-note"));
  o->SetHtmlClasses(QStringLiteral("a b"));
  o->DataAttributes()->Add(QStringLiteral("role=button"));
  // The ampersand and the angle brackets test the escaping of attribute values, as do the address
  // and its title below.
  o->DataAttributes()->Add(QStringLiteral("x-y=1 & <2>"));
  // The address has to be set for the target and the resume flag to be tested at all, since
  // neither is stored without one.
  o->SetHref(QStringLiteral("https://example.org/?a=1&b=\"2\""));
  o->SetHrefTarget(QStringLiteral("_blank"));
  o->SetHrefTitle(QStringLiteral("Go <there>"));
  // The number must belong to a cursor that has a stored keyword. One that has none, such as 7 in
  // the test of the link cursors, is not written and would be missing after the read.
  o->SetHrefCursor(4);
  o->SetHrefResumeAutoplay(true);
  o->SetFrameTitleRaw(QStringLiteral("Intro"));
  o->SetShadow(true);
  TVEKShadowEffect* s = o->ShadowEffect();
  s->SetShadowColor(0x80112233);
  s->SetDistance(4);
  s->SetSoftness(0.5f);
  s->SetDirection(135);
  s->SetOpacity(0.25f);
  // Stroke colour and width follow the scheme, the dash is the object's own.
  o->SetStrokeColorDefault(true);
  o->SetStrokeWidthDefault(true);
  o->Stroke()->SetKind(TBrushKind::Solid);
  o->Stroke()->SetDash(TStrokeDash::Dash);
  o->Stroke()->SetCap(TStrokeCap::Flat);
  // Comes after the two default flags, so that the scheme's colour and width are in the stroke
  // when the objects are compared. The reader fills them in from the scheme as well, and both
  // sides then agree.
  o->StyleChanged(canvas.ColorScheme());

  // This item has a first value and no others, so it is stored in the short form with a single
  // value; the next one sets all four and needs the long form.
  TVEKAnimationItem* in = Animation(o, TAnimationScope::FrameIn, TAnimationKind::FadeIn);
  in->Index = 2;
  in->Value1 = 3;
  in->Interpolation = TInterpolationType::Cubic;
  in->ExtraFrame = true;
  in->StartWithPrev = true;
  in->Duration = 1.5f;
  in->Delay = 0.25f;
  TVEKAnimationItem* hover = Animation(o, TAnimationScope::Hover, TAnimationKind::Scale);
  hover->Trigger = QStringLiteral("Button1");
  hover->Value1 = 1.5f;
  hover->Value2 = 0.5f;
  hover->Value3 = 2;
  hover->Value4 = QStringLiteral("both");
  hover->RepeatAni = true;
  hover->ReverseAni = true;
  hover->Pause = 2;
  // Only the text value is set: the long form must carry it.
  TVEKAnimationItem* click = Animation(o, TAnimationScope::Click, TAnimationKind::TypeText);
  click->Trigger = QStringLiteral("Hot");
  click->Value1 = 7;
  click->Value4 = QStringLiteral("Hello, <world>");
  // Leaves everything but the interpolation at its default, which tests that the defaults come
  // back as well.
  Animation(o, TAnimationScope::FrameOut, TAnimationKind::CursorMoveDouble)->Interpolation = TInterpolationType::Bounce;
}

// Flags that the other objects leave at their defaults.
void SetFlags(TVEKObject* o) {
  o->SetLocked(true);
  o->SetAlignParent(true);
  o->SetClipChildren(true);
  o->SetVisible(false);
  o->SetMagnetic(true);
  o->SetDisplay(false);
}

// Builds a line with different caps and sizes at its two ends, so that a mix-up of start and end
// shows. The stroke follows the scheme unless the kind None is asked for.
TVEKLine* MakeLine(TVEKCanvas& c, TBrushKind strokeKind = TBrushKind::Solid) {
  auto* l = new TVEKLine(&c);
  Decorate(l, c);
  l->SetWidth(240);
  l->SetMiddleOffset(20);
  l->SetLineStyle(TVEKLine::TLineStyle::lsSCurved);
  l->SetStartCap(TLineCap::lcCircle);
  l->SetStartCapSize(TLineCapSize::lcsSmall);
  l->SetEndCap(TLineCap::lcArrow);
  l->SetEndCapSize(TLineCapSize::lcsExtraLarge);
  l->SetStrokeDefault(true);
  l->StyleChanged(c.ColorScheme());
  // The stroke is turned off after StyleChanged and with the default flag cleared, because a
  // stroke that follows the scheme takes its kind from there.
  if (strokeKind == TBrushKind::None) {
    l->SetStrokeDefault(false);
    l->Stroke()->SetKind(TBrushKind::None);
  }
  l->Changed(l);
  return l;
}

// The two radii are separate so that a test can tell x from y; 0 for both gives a plain rectangle.
TRectangle* Rounded(float rx, float ry) {
  auto* r = new TRectangle();
  r->SetXRadius(rx);
  r->SetYRadius(ry);
  return r;
}

TPath* PathShape(const char* d) {
  auto* p = new TPath();
  p->Data().SetData(QString::fromLatin1(d));
  return p;
}

// Gives the spotlight a stroke with values of its own, which the cases that use it can replace
// afterwards. The shape may be null, for an object without an outline.
TVEKSpotlight* MakeSpotlight(TVEKCanvas& c, TShape* shape) {
  auto* s = new TVEKSpotlight(&c);
  s->SetBounds(40, 50, 400, 300);
  s->SetShape(shape);
  s->SetSpotlightCenter(TPointF(150.5f, 80));
  s->SetSpotlightSize(TPointF(60, 40));
  s->Stroke()->SetKind(TBrushKind::Solid);
  s->Stroke()->SetDash(TStrokeDash::Dot);
  s->Stroke()->SetCap(TStrokeCap::Round);
  s->Stroke()->SetColor(0xFFAA0000);
  s->Stroke()->SetThickness(3);
  s->Changed(s);
  return s;
}

// ---- text shapes and media

// HTML with markup characters, an entity, a line break inside a paragraph and text beyond ASCII.
const char* const kHtml = "<body>\r\n<h1 style=\"text-align:center\">Title &amp; more</h1>\r\n"
                          "<p>Line one<br>line &lt;two&gt; \"q\" 'a' \u00e4\u20ac</p>\r\n</body>";

template <typename T>
T* MakeTextShape(TVEKCanvas& c) {
  // Sets the same size and the same HTML for each text class, so 320 by 180 is the body that the
  // pointer positions of the callouts refer to. A case that needs other text sets it again on the
  // result.
  auto* t = new T(&c);
  t->SetBounds(30, 40, 320, 180);
  t->SetHTML(QString::fromUtf8(kHtml));
  return t;
}

// A picture with structure, so that crops, clips, effects and skews show in its pixels.
QByteArray PictureBytes(int w, int h, const char* format = "png") {
  // Red grows from left to right and green from top to bottom, so a shifted, mirrored or badly
  // cropped picture gives other pixels. The product is formed before the division, since x / w
  // alone would be 0 for each column: with w = 60, column 30 gives 30 * 255 / 60 = 127.
  TBitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, 0xFF000000u | TAlphaColor(x * 255 / w) << 16 | TAlphaColor(y * 255 / h) << 8);
  TMemoryStream s;
  // The format is wrapped in a QByteArray to compare the characters; comparing two char pointers
  // would compare addresses.
  if (QByteArray(format) == "png") {
    b.SaveToStream(s);
  } else {
    // The name passed along carries the format in its ending, "x.jpg" for "jpg".
    SaveBitmapToStream(b, s, QStringLiteral("x.") + QLatin1String(format));
  }
  return s.Bytes();
}

template <typename T>
T* LoadPicture(T* image, const QByteArray& bytes, const QString& name) {
  // Works for any class that has LoadFromStream with a stream and a name, which is why pictures,
  // cursors, web frames, SVG pictures and audio clips share it.
  TMemoryStream s(bytes);
  image->LoadFromStream(s, name);
  return image;
}

TVEKImage* MakeImage(TVEKCanvas& c) {
  auto* image = LoadPicture(new TVEKImage(&c), PictureBytes(60, 40), QStringLiteral("photo.png"));
  image->SetBounds(10, 20, 240, 160);
  // The crop lies within the 60 by 40 picture and is not on whole pixels at the bottom: it is 52 -
  // 4 = 48 wide and 38.5 - 2 = 36.5 high, so the fraction has to survive the round trip too.
  image->SetImageCliprect(TRectF(4, 2, 52, 38.5f));
  image->SetImageBorderRadius(6);
  TPathData clip;
  clip.AddEllipse(TRectF(0, 0, 10, 7));
  image->SetImageClipShape(&clip);
  // One moved corner is enough to have all four stored; the other three have to come back as zero
  // points.
  image->SetSkewPoint(3, TPointF(12.5f, -4));
  auto* blur = new TVEKImageEffect();
  blur->EffectKind = TVEKImageEffect::TEffectKind::Blur;
  blur->EffectBounds = TRect(5, 5, 30, 20);
  blur->ShapeType = TVEKImageEffect::TShapeType::RoundRect;
  blur->Value1 = 4;
  // The negative number shows that the sign of an effect value is kept, and Value2 stays 0 between
  // two values that are set.
  blur->Value3 = -2;
  blur->OutlineWidth = 2;
  blur->OutlineColor = 0x80FF0000;
  image->AddImageEffect(blur);
  // An effect without region: stored without "rect", skipped when painted.
  auto* none = new TVEKImageEffect();
  none->EffectKind = TVEKImageEffect::TEffectKind::Cartoon;
  image->AddImageEffect(none);
  // Has to follow the crop, the outline, the skew and both effects, because the pixels of the
  // working bitmap are compared after the read and must contain all of them.
  image->RebuildBitmap();
  return image;
}

const QByteArray kSvgBytes =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"50\">"
    "<rect x=\"0\" y=\"0\" width=\"100\" height=\"50\" fill=\"#FF0000\"/></svg>";

// Build makes the objects on the canvas it is given and returns those to be written, in the order
// in which they are expected back. Members of groups and frames are not listed, as they are
// reached through their parents.
struct TRoundTripCase {
  const char* Name;
  std::function<QList<TVEKObject*>(TVEKCanvas&)> Build;
};

const TRoundTripCase kRoundTripCases[] = {
    {"line", [](TVEKCanvas& c) { return QList<TVEKObject*>{MakeLine(c), MakeLine(c, TBrushKind::None)}; }},
    {"spotlight with a linear gradient and a rounded hole",
     [](TVEKCanvas& c) {
       // The radii differ, 12.5 and 6, so exchanging them would be noticed. The fill is set after
       // Decorate and SetFlags, which do not touch it.
       TVEKSpotlight* s = MakeSpotlight(c, Rounded(12.5f, 6));
       Decorate(s, c);
       SetFlags(s);
       s->SetFillType(TFillType::GradientLinear);
       s->SetFillColor(0xFF00FF00);
       s->SetFillColor2(0x8000FF00);
       s->SetFillGradientDirection(45);
       return QList<TVEKObject*>{s};
     }},
    {"spotlight with a radial gradient and a free path",
     [](TVEKCanvas& c) {
       TVEKSpotlight* s = MakeSpotlight(c, PathShape("M0,0 L50,0 L25,40 Z"));
       s->SetFillType(TFillType::GradientRadial);
       s->SetFillColor(0xFF0000FF);
       s->SetFillColor2(0x200000FF);
       return QList<TVEKObject*>{s};
     }},
    {"path shapes with colour, scheme, effect and no fill",
     [](TVEKCanvas& c) {
       TVEKSpotlight* colour = MakeSpotlight(c, new TEllipse());
       colour->SetFillType(TFillType::Color);
       colour->SetFillColor(0x7F336699);
       colour->SetFillEffectSize(3);
       TVEKSpotlight* scheme = MakeSpotlight(c, new TEllipse());
       scheme->SetFillDefault(true);
       scheme->SetFillType(TFillType::Color);
       // The scheme's fill is taken over after the default flag and the type are set, so the
       // colour compared later is that of the scheme and not one chosen here.
       scheme->StyleChanged(c.ColorScheme());
       TVEKSpotlight* effect = MakeSpotlight(c, Rounded(0, 0));
       effect->SetFillType(TFillType::EffectPixelate);
       effect->SetFillEffectSize(8);
       // Covers an object without an outline and without a stroke, for which the comparison leaves
       // out dash and cap.
       TVEKSpotlight* none = MakeSpotlight(c, nullptr);
       none->Stroke()->SetKind(TBrushKind::None);
       return QList<TVEKObject*>{colour, scheme, effect, none};
     }},
    {"markers",
     [](TVEKCanvas& c) {
       auto* m = new TVEKMarker(&c);
       m->SetBounds(5, 6, 70, 30);
       m->SetShape(Rounded(4, 4));
       m->Stroke()->SetKind(TBrushKind::Solid);
       m->Stroke()->SetColor(0xFFFF0000);
       m->Stroke()->SetThickness(4);
       auto* ml = new TVEKMarkerLine(&c);
       ml->SetBounds(0, 100, 200, 20);
       ml->SetShape(new TEllipse());
       Decorate(ml, c);
       return QList<TVEKObject*>{m, ml};
     }},
    {"group with nested members",
     [](TVEKCanvas& c) {
       auto* g = new TVEKGroup(&c);
       // Members on whole units, so that the fitted group has values the stored form keeps exactly.
       auto* l = new TVEKLine(&c);
       l->SetBounds(20, 40, 200, 2);
       l->SetParent(g);
       auto* inner = new TVEKGroup(&c);
       inner->SetParent(g);
       auto* m = new TVEKMarker(&c);
       m->SetBounds(300, 200, 50, 40);
       m->SetShape(new TEllipse());
       m->SetParent(inner);
       // The inner group is fitted first: it is a member of the outer one, which can be fitted
       // only to a size that is already right.
       inner->UpdateSize();
       g->UpdateSize();
       // The rotation is set last, so the groups are fitted while nothing is turned.
       g->SetRotationAngle(15);
       return QList<TVEKObject*>{g};
     }},
    {"frames with links",
     [](TVEKCanvas& c) {
       auto* f = new TVEKFrame(&c);
       f->SetBounds(-400, -300, 800, 600);
       f->SetIsFrame(true);
       f->SetFrameTransition(TTransitionType::ttZoomOut);
       f->SetFrameAnimationMultiplier(2);
       f->SetFrameShowMultiplier(0.5f);
       f->SetFramePosition(TVEKObject::TVEKFramePosition::FillWindow);
       f->SetFrameNext(QStringLiteral("Frame2"));
       f->SetFrameNotes(QStringLiteral("line one\r\nline two\ttab"));
       f->SetFrameTitleRaw(QStringLiteral("Intro & <more>"));
       auto* link = new TVEKLink(&c);
       link->SetParent(f);
       link->SetBounds(10, 20, 100, 50);
       link->SetHref(QStringLiteral("#Frame2"));
       // This is the cursor a link with an address also gets when no keyword is stored, so the
       // pair of address and cursor is the plain case; the link called Hot below is the special
       // one.
       link->SetHrefCursor(-21);
       TVEKSpotlight* s = MakeSpotlight(c, new TEllipse());
       s->SetParent(f);
       auto* second = new TVEKFrame(&c);
       // The name is set by hand because the first frame and its link refer to Frame2 by this
       // text.
       second->SetName(QStringLiteral("Frame2"));
       second->SetBounds(500, -300, 800, 600);
       second->SetIsFrame(true);
       // A link without target keeps its help cursor.
       auto* hot = new TVEKLink(&c);
       hot->SetName(QStringLiteral("Hot"));
       hot->SetBounds(1, 2, 3, 4);
       hot->SetHrefCursor(-20);
       return QList<TVEKObject*>{f, second, hot};
     }},
    {"shapes with text",
     [](TVEKCanvas& c) {
       auto* s = MakeTextShape<TVEKShape>(c);
       Decorate(s, c);
       s->SetShape(Rounded(8, 8));
       s->SetFillType(TFillType::Color);
       s->SetFillColor(0xFFFFEE00);
       s->SetMargins(TRectF(10, 2.5f, 12, 3));
       s->SetTextKind(TVEKTextShape::TTextKind::tkCtrTitle);
       s->SetVAlign(TVEKTextShape::TVerticalAlign::vaBottom);
       // Autosize: the text at the top, no margins, the height that of the text.
       auto* grows = MakeTextShape<TVEKShape>(c);
       grows->SetShape(new TEllipse());
       grows->SetFillDefault(true);
       grows->SetFillType(TFillType::Color);
       grows->SetAutoSize(true);
       grows->StyleChanged(c.ColorScheme());
       return QList<TVEKObject*>{s, grows};
     }},
    {"text boxes",
     [](TVEKCanvas& c) {
       auto* t = MakeTextShape<TVEKText>(c);
       t->SetTextKind(TVEKTextShape::TTextKind::tkList);
       t->SetAutoSize(true);
       auto* plain = MakeTextShape<TVEKText>(c);
       plain->SetShape(Rounded(0, 0));
       plain->SetHTML(QStringLiteral("<p>x</p>"));
       plain->SetMargins(TRectF(1, 2, 3, 4));
       return QList<TVEKObject*>{t, plain};
     }},
    {"curved text",
     [](TVEKCanvas& c) {
       auto* t = MakeTextShape<TVEKCurvedText>(c);
       t->SetHTML(QStringLiteral("<body><p style=\"color:#FF0000\">Along the curve</p></body>"));
       t->SetTextKind(TVEKTextShape::TTextKind::tkSubTitle);
       t->SetShape(PathShape("M0,100 C50,0 150,0 200,100"));
       t->Changed(t);
       return QList<TVEKObject*>{t};
     }},
    {"callouts",
     [](TVEKCanvas& c) {
       // Three pointers, set out of angle order: left, right, bottom.
       auto* three = MakeTextShape<TVEKCalloutShape>(c);
       Decorate(three, c);
       three->SetShape(new TEllipse());
       // The points count from the top left corner of the body, which is 320 by 180: x = -60 lies
       // to its left, x = 400 to its right and y = 260.5 below it.
       three->SetPointerPoint(0, TPointF(-60, 90));
       three->SetPointerPoint(1, TPointF(400, 90));
       three->SetPointerPoint(2, TPointF(160, 260.5f));
       // One pointer whose x is 0, below the body.
       auto* edge = MakeTextShape<TVEKCalloutShape>(c);
       edge->SetShape(Rounded(10, 10));
       edge->SetFillType(TFillType::Color);
       edge->SetFillColor(0xFFFFFFCC);
       edge->SetPointerPoint(0, TPointF(0, 240));
       // A point on the body is not drawn and not stored.
       auto* inside = MakeTextShape<TVEKCalloutShape>(c);
       // The point 20, 20 falls inside the body of 320 by 180, so this callout has to come back
       // without a pointer.
       inside->SetPointerPoint(0, TPointF(20, 20));
       return QList<TVEKObject*>{three, edge, inside};
     }},
    {"step callouts",
     [](TVEKCanvas& c) {
       // A circle takes several pointers: the form must be in place before they are read.
       auto* circle = new TVEKStepCallout(&c);
       circle->SetBounds(100, 100, 40, 40);
       circle->SetStepType(TVEKStepCallout::TStepType::StepCircle);
       // The number sets this one apart from the drop below, which has the value 2, while the last
       // one is there for its way of numbering.
       circle->SetValue(3);
       circle->SetPointerPoint(0, TPointF(90, 20));
       circle->SetPointerPoint(1, TPointF(20, -50));
       circle->SetPointerPoint(2, TPointF(-40, 20));
       auto* drop = new TVEKStepCallout(&c);
       drop->SetBounds(0, 0, 50, 50);
       drop->SetStepType(TVEKStepCallout::TStepType::StepDropEye);
       drop->SetValue(2);
       drop->SetPointerPoint(0, TPointF(80, 80));
       auto* rect = new TVEKStepCallout(&c);
       rect->SetBounds(200, 0, 30, 30);
       rect->SetStepType(TVEKStepCallout::TStepType::StepRect);
       rect->SetNumberingType(TVEKStepCallout::TStepNumbering::StepLowerAlpha);
       return QList<TVEKObject*>{circle, drop, rect};
     }},
    {"tables",
     [](TVEKCanvas& c) {
       auto* t = new TVEKTable(&c);
       t->SetBounds(20, 30, 300, 120);
       // Mixes an entity, digits and a letter beyond ASCII in two rows of two cells, so that the
       // escaping of the table text is tested as well.
       t->SetHTML(QStringLiteral("<body><table><tr><td>a &amp; b</td><td>2</td></tr>"
                                 "<tr><td>3</td><td>\u00e4</td></tr></table></body>"));
       t->Stroke()->SetKind(TBrushKind::Solid);
       t->Stroke()->SetDash(TStrokeDash::Dash);
       t->Stroke()->SetColor(0xFF2040C0);
       t->Stroke()->SetThickness(2);
       t->SetVAlign(TVEKTextShape::TVerticalAlign::vaBottom);
       t->SetCellPadding(4);
       // Any table read sizes itself to its text.
       t->SetAutoSize(true);
       t->Changed(t);
       return QList<TVEKObject*>{t};
     }},
    {"pictures",
     [](TVEKCanvas& c) {
       TVEKImage* image = MakeImage(c);
       Decorate(image, c);
       // The same bytes again, with nothing but the picture.
       auto* copy = LoadPicture(new TVEKImage(&c), PictureBytes(60, 40), QStringLiteral("photo.png"));
       copy->SetBounds(0, 0, 60, 40);
       // The bytes are compared after the read, so a pass also shows that this JPEG was not
       // encoded a second time on the way.
       auto* jpeg = LoadPicture(new TVEKImage(&c), PictureBytes(20, 10, "jpg"), QStringLiteral("small.jpg"));
       jpeg->SetBounds(0, 0, 20, 10);
       // No picture: nothing but an empty "src".
       auto* empty = new TVEKImage(&c);
       empty->SetBounds(5, 5, 50, 50);
       return QList<TVEKObject*>{image, copy, jpeg, empty};
     }},
    {"cursors",
     [](TVEKCanvas& c) {
       auto* cursor = LoadPicture(new TVEKCursor(&c), PictureBytes(32, 32), QStringLiteral("arrow.png"));
       cursor->SetBounds(100, 100, 32, 32);
       cursor->SetHotspot(TPointF(3.5f, 1));
       auto* bare = new TVEKCursor(&c);
       bare->SetBounds(0, 0, 16, 16);
       // A hot spot is stored without a picture too, and it may be negative.
       bare->SetHotspot(TPointF(-2, 7));
       return QList<TVEKObject*>{cursor, bare};
     }},
    {"web frames",
     [](TVEKCanvas& c) {
       auto* frame = LoadPicture(new TVEKWebFrame(&c), PictureBytes(64, 36), QStringLiteral("poster.png"));
       frame->SetBounds(0, 0, 320, 180);
       frame->SetHref(QStringLiteral("https://www.youtube.com/embed/abc?x=1&y=2"));
       frame->SetHtmlClasses(QStringLiteral("playbutton"));
       auto* effect = new TVEKImageEffect();
       effect->EffectKind = TVEKImageEffect::TEffectKind::Sepia;
       // Covers the left half of the 64 by 36 picture, so the bitmap has both treated and
       // untouched pixels to compare.
       effect->EffectBounds = TRect(0, 0, 32, 36);
       frame->AddImageEffect(effect);
       frame->RebuildBitmap();
       return QList<TVEKObject*>{frame};
     }},
    {"SVG pictures",
     [](TVEKCanvas& c) {
       auto* svg = LoadPicture(new TVEKSvgImage(&c), kSvgBytes, QStringLiteral("logo.svg"));
       svg->SetBounds(50, 60, 200, 100);
       svg->Stroke()->SetKind(TBrushKind::Solid);
       svg->Stroke()->SetThickness(2);
       auto* none = new TVEKSvgImage(&c);
       none->SetBounds(0, 0, 40, 30);
       return QList<TVEKObject*>{svg, none};
     }},
    {"audio",
     [](TVEKCanvas& c) {
       // The length is given because there is a zero byte after "ID3" and \x03; without it the
       // array would end after four bytes.
       auto* audio = LoadPicture(new TVEKAudio(&c), QByteArray("ID3\x03\x00 not really a clip", 24),
                                 QStringLiteral("voice.mp3"));
       audio->SetBounds(10, 10, 64, 64);
       audio->SetDuration(65.5f);
       audio->SetShowControls(true);
       audio->SetPauseSounds(true);
       audio->SetDucking(30);
       // Audio is compared as a shape as well, so its fill has to come back along with the clip
       // and the player settings.
       audio->SetFillType(TFillType::Color);
       audio->SetFillColor(0xFF2080C0);
       auto* quiet = LoadPicture(new TVEKAudio(&c), QByteArray("RIFF....WAVE"), QStringLiteral("beep.wav"));
       quiet->SetBounds(100, 0, 48, 48);
       quiet->SetDuration(0.25f);
       return QList<TVEKObject*>{audio, quiet};
     }},
};

}  // namespace

// Each case runs in five steps: build, write, read into a fresh canvas, compare, write again. The
// second text catches what the property checks do not look at, since anything that was read
// differently and is stored shows up as a changed attribute.
TEST(ObjectElements, EveryClassReadsBackEqualAndWritesTheSameText) {
  for (const TRoundTripCase& c : kRoundTripCases) {
    SCOPED_TRACE(c.Name);
    std::unique_ptr<TVEKCanvas> source = NewCanvas();
    const QList<TVEKObject*> objects = c.Build(*source);
    TPictureStore pictures;
    const QByteArray first = WriteObjects(*source, objects, &pictures);

    std::unique_ptr<TVEKCanvas> target = NewCanvas();
    // Set up before the read, so that a message about any of the objects fails the case even if
    // the read itself returns true.
    TErrorSinkCapture errors;
    TObjectElementReader reader(target.get());
    ASSERT_TRUE(ReadObjects(first, *target, reader, pictures.Archive()));
    EXPECT_TRUE(errors.Messages().isEmpty()) << Str(errors.Messages().join(QLatin1Char('\n')));
    const QList<TVEKObject*> read = TopLevel(*target);
    // Counted first, as the loop below pairs written and read objects by their position.
    ASSERT_EQ(read.size(), objects.size());
    for (qsizetype i = 0; i < objects.size(); ++i) ExpectSameObject(*objects[i], *read[i]);
    EXPECT_EQ(target->Frames().size(), source->Frames().size());

    TPictureStore again;
    const QByteArray second = WriteObjects(*target, read, &again);
    EXPECT_EQ(Str(QString::fromUtf8(first)), Str(QString::fromUtf8(second)));
    // The second write has to hand out the same picture names in the same order, which also covers
    // names the writer had to make up.
    EXPECT_EQ(pictures.Order, again.Order);
  }
}

namespace {

// A document whose "objects" element holds the given elements.
QByteArray Doc(const char* objects, int version = 200) {
  // The elements are inserted last, so a percent sign with a digit inside them is not taken for a
  // placeholder. The version of 200 is well above the limits 103 and 104 that the tests for older
  // documents use.
  return QStringLiteral("<canvas version=\"%1\"><objects>%2</objects></canvas>")
      .arg(version)
      .arg(QString::fromUtf8(objects))
      .toUtf8();
}

// canvas has to be declared above reader, which takes its pointer during construction. The reader
// stays bound to that first canvas, so a test that puts a new one into the member also makes a
// reader of its own.
struct TReadFixture : ::testing::Test {
  std::unique_ptr<TVEKCanvas> canvas = NewCanvas();
  TObjectElementReader reader{canvas.get()};
  TErrorSinkCapture errors;

  bool Read(const QByteArray& xml, const QByteArray& archive = QByteArray()) {
    return ReadObjects(xml, *canvas, reader, archive);
  }
  template <typename T = TVEKObject>
  T* Object(const char* name) const {
    // Null means either that no component has this name or that it is of another class than T.
    return dynamic_cast<T*>(canvas->FindComponent(QString::fromLatin1(name)));
  }
  template <typename T = TVEKObject>
  T* ReadOne(const char* element, int version = 200) {
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
    // Repeated calls add to the same canvas, so the result is the last object at the top level; it
    // is null if there is none or if its class is not T.
    EXPECT_TRUE(Read(Doc(element, version)));
    const QList<TVEKObject*> all = TopLevel(*canvas);
    return all.isEmpty() ? nullptr : dynamic_cast<T*>(all.last());
  }
};

// A one-pixel PNG.
QByteArray PngBytes(TAlphaColor colour = 0xFF336699) {
  // The pixels all have one colour, so the same call gives the same picture again wherever a test
  // compares bytes.
  TBitmap b(2, 2);
  b.Clear(colour);
  TMemoryStream s;
  b.SaveToStream(s);
  return s.Bytes();
}

}  // namespace

TEST_F(TReadFixture, ElementsOfUnknownClassesAreSkippedButNamed) {
  // The polygon makes no object, yet its id gets a line in the name list. Element names are
  // matched without case, so LINE is a line too, and the second Line1 has to move on to Line2.
  ASSERT_TRUE(Read(Doc(R"(<polygon id="Poly"/><line/><LINE id="Line1"/><line id="Line1"/>)")));
  EXPECT_TRUE(errors.Messages().isEmpty());
  const QList<TVEKObject*> all = TopLevel(*canvas);
  ASSERT_EQ(all.size(), 3);
  // Without an id the name of the element itself becomes the name of the object.
  EXPECT_EQ(all[0]->Name(), QStringLiteral("line"));
  EXPECT_EQ(all[1]->Name(), QStringLiteral("Line1"));
  EXPECT_EQ(all[2]->Name(), QStringLiteral("Line2"));
  const TStringList& names = reader.ObjectNameConversionList();
  EXPECT_EQ(names.Values(QStringLiteral("Poly")), QStringLiteral("Poly"));
  EXPECT_EQ(names.Values(QStringLiteral("line")), QStringLiteral("line"));
  // The later element of the same id wins the line.
  EXPECT_EQ(names.Values(QStringLiteral("Line1")), QStringLiteral("Line2"));
}

TEST_F(TReadFixture, AnIdThatIsNoIdentifierLeavesTheFirstName) {
  TVEKObject* o = ReadOne(R"(<marker id="my marker"/>)");
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->Name(), QStringLiteral("Marker1"));
  // The list keeps the id as it was stored and maps it to itself, not to the name Marker1 that the
  // object really has.
  EXPECT_EQ(reader.ObjectNameConversionList().Values(QStringLiteral("my marker")), QStringLiteral("my marker"));
  EXPECT_TRUE(errors.Messages().isEmpty());
}

TEST_F(TReadFixture, AnIdThatIsNoIdentifierTakesTheClassNameFreeAtItsTurn) {
  // The ids with a space cannot be names, so these objects take the first free number when it is
  // their turn: Marker2 while just Marker1 exists, and Marker4 once 1 to 3 are taken.
  ASSERT_TRUE(Read(Doc(R"(<marker id="Marker1"/><marker id="my marker"/><marker id="Marker3"/><marker id="x y"/>)")));
  const QList<TVEKObject*> all = TopLevel(*canvas);
  ASSERT_EQ(all.size(), 4);
  EXPECT_EQ(all[0]->Name(), QStringLiteral("Marker1"));
  EXPECT_EQ(all[1]->Name(), QStringLiteral("Marker2"));
  EXPECT_EQ(all[2]->Name(), QStringLiteral("Marker3"));
  EXPECT_EQ(all[3]->Name(), QStringLiteral("Marker4"));
  // Objects made after the read are named as they are made.
  auto* later = new TVEKMarker(canvas.get());
  EXPECT_EQ(later->Name(), QStringLiteral("Marker5"));
  // The read must leave the canvas in its usual state, in which it names new objects itself.
  EXPECT_TRUE(canvas->NamesNewObjects());
}

TEST_F(TReadFixture, ObjectsReadSitInTheirParentsAloneAndLaterOnesJoinTheCanvas) {
  // The unknown element last: an object it did not make must not leave the next one made without a place.
  ASSERT_TRUE(Read(Doc(R"(<frame id="F"><objects><shape id="S"/><group id="G"><objects><marker id="M"/>
                          </objects></group></objects></frame><marker id="Top"/><polygon id="Poly"/>)")));
  TVEKObject* frame = Object("F");
  TVEKObject* group = Object("G");
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(group, nullptr);
  ASSERT_NE(Object("S"), nullptr);
  ASSERT_NE(Object("M"), nullptr);
  ASSERT_NE(Object("Top"), nullptr);
  EXPECT_EQ(Object("S")->Parent(), frame);
  EXPECT_EQ(group->Parent(), frame);
  EXPECT_EQ(Object("M")->Parent(), group);
  EXPECT_EQ(frame->Parent(), canvas.get());
  EXPECT_EQ(Object("Top")->Parent(), canvas.get());
  // The comparison of the whole list shows two things at once: nested objects do not turn up at
  // the top level as well, and the order is that of the document.
  EXPECT_EQ(TopLevel(*canvas), (QList<TVEKObject*>{frame, Object("Top")}));
  EXPECT_EQ(frame->ChildrenCount(), 2);
  EXPECT_EQ(group->ChildrenCount(), 1);
  auto* later = new TVEKMarker(canvas.get());
  // An object made by hand after the read must join the canvas, even though the last element read
  // was one that made no object.
  EXPECT_EQ(later->Parent(), canvas.get());
  EXPECT_EQ(TopLevel(*canvas).size(), 3);
}

TEST_F(TReadFixture, SizesAreRepairedWithoutDividingByZero) {
  struct Case {
    const char* attributes;
    float width, height;
  };
  // Sizes far out of range, 25000 and -30000, become 200. Zero, sizes as small as 0.00001, text
  // and values beyond a float become 100 divided by the scale: scale 2 gives 100 / 2 = 50, and
  // scale 0 gives 100 without a division. A missing height counts as zero, and ordinary sizes such
  // as 12,5 stay as they are.
  const Case cases[] = {
      {R"(width="25000" height="-30000")", 200, 200},
      {R"(width="0" height="0" scale="2")", 50, 50},
      {R"(width="0" height="0.00001" scale="0")", 100, 100},
      {R"(width="0,00004" scale="-4")", 1, 100},  // 100 / -4 is no size: the model keeps 1
      {R"(width="1e39" height="abc")", 100, 100},
      {R"(width="12,5" height="7.25")", 12.5f, 7.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    const QByteArray element = QStringLiteral("<marker %1/>").arg(QString::fromLatin1(c.attributes)).toUtf8();
    TVEKObject* o = ReadOne(element.constData());
    ASSERT_NE(o, nullptr);
    EXPECT_FLOAT_EQ(o->Width(), c.width);
    EXPECT_FLOAT_EQ(o->Height(), c.height);
  }
}

TEST_F(TReadFixture, NumbersThatDoNotReadTakeTheirDefaults) {
  // Covers the ways in which a number can fail: letters, two decimal points, NaN, infinity and a
  // value beyond the range of a float. Opacity and scale fall back to 1, the others to 0.
  TVEKObject* o = ReadOne(R"(<marker x="abc" y="1.2.3" opacity="NaN" rotation="inf" scale="1e300">
                               <animation index="99999999999" duration="-" value="x" delay="-2" pause="-0.5"/></marker>)");
  ASSERT_NE(o, nullptr);
  EXPECT_POINT_EQ(o->Position(), TPointF(0, 0));
  EXPECT_FLOAT_EQ(o->Opacity(), 1);
  EXPECT_FLOAT_EQ(o->RotationAngle(), 0);
  EXPECT_POINT_EQ(o->Scale(), TPointF(1, 1));
  ASSERT_EQ(o->AnimationStack().size(), 1);
  const TVEKAnimationItem& a = *o->AnimationStack()[0];
  // The index has too many digits for an Integer and becomes 0 instead of some cut-off value.
  EXPECT_EQ(a.Index, 0);
  EXPECT_FLOAT_EQ(a.Duration, 0);
  EXPECT_FLOAT_EQ(a.Value1, 0);
  // -2 and -0.5 do read as numbers, but a negative delay or pause still ends up as 0.
  EXPECT_FLOAT_EQ(a.Delay, 0);
  EXPECT_FLOAT_EQ(a.Pause, 0);
}

TEST_F(TReadFixture, ScaleSetsBothDirections) {
  auto* source = new TVEKMarker(canvas.get());
  // The directions differ on purpose: just the first one, 2, is stored, and reading applies it to
  // both.
  source->SetScale(TPointF(2, 1));
  const QByteArray xml = WriteObjects(*canvas, {source});
  EXPECT_EQ(AttributeOf(xml, "marker", "scale"), QStringLiteral("2.0000"));
  std::unique_ptr<TVEKCanvas> target = NewCanvas();
  ASSERT_TRUE(ReadObjects(xml, *target));
  EXPECT_POINT_EQ(TopLevel(*target).first()->Scale(), TPointF(2, 2));
}

TEST_F(TReadFixture, StrokeValuesAndTheSchemeDefaults) {
  struct Case {
    const char* attributes;
    TBrushKind kind;
    TStrokeDash dash;
    TStrokeCap cap;
  };
  // An empty stroke means none, while an unknown word such as "wavy" still gives a solid line.
  // Dots come with round caps and the other dashes with flat ones, and the words are matched in
  // any case.
  const Case cases[] = {
      {R"(stroke="")", TBrushKind::None, TStrokeDash::Solid, TStrokeCap::Flat},
      {R"(stroke="NONE")", TBrushKind::None, TStrokeDash::Solid, TStrokeCap::Flat},
      {R"(stroke="dot")", TBrushKind::Solid, TStrokeDash::Dot, TStrokeCap::Round},
      {R"(stroke="DashDot")", TBrushKind::Solid, TStrokeDash::DashDot, TStrokeCap::Flat},
      {R"(stroke="wavy")", TBrushKind::Solid, TStrokeDash::Solid, TStrokeCap::Flat},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    const QByteArray element = QStringLiteral("<marker %1/>").arg(QString::fromLatin1(c.attributes)).toUtf8();
    TVEKObject* o = ReadOne(element.constData());
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->Stroke()->Kind(), c.kind);
    // For the kind None, the dash and the cap in the table are fillers and are not compared.
    if (c.kind != TBrushKind::None) {
      EXPECT_EQ(o->Stroke()->Dash(), c.dash);
      EXPECT_EQ(o->Stroke()->Cap(), c.cap);
    }
    EXPECT_FALSE(o->StrokeDefault());
  }

  const TVEKCanvasStyleset& set = canvas->ColorScheme()->GetStyleset(TStylesetKind::Spotlight);
  // The three stroke attributes follow the scheme independently of each other: here kind, dash and
  // width come from the style set for spotlights, while the colour is the red of the element.
  auto* spot = ReadOne<TVEKSpotlight>(R"(<spotlight stroke="Default" stroke-width="default" stroke-color="#FF0000"/>)");
  ASSERT_NE(spot, nullptr);
  EXPECT_TRUE(spot->StrokeDefault());
  EXPECT_TRUE(spot->StrokeWidthDefault());
  EXPECT_FALSE(spot->StrokeColorDefault());
  EXPECT_EQ(spot->Stroke()->Kind(), set.Kind);
  EXPECT_EQ(spot->Stroke()->Dash(), set.Dash);
  EXPECT_FLOAT_EQ(spot->Stroke()->Thickness(), set.Thickness);
  EXPECT_EQ(spot->Stroke()->Color(), 0xFFFF0000u);
  auto* plain = ReadOne(R"(<marker stroke="solid" stroke-color="default"/>)");
  EXPECT_TRUE(plain->StrokeColorDefault());
  // A marker takes its colours from the style set for shapes, not from the one for spotlights.
  EXPECT_EQ(plain->Stroke()->Color(), canvas->ColorScheme()->GetStyleset(TStylesetKind::Shape).Color);
  // No stroke-width is given, which leaves a thickness of 0 and not the width of the scheme.
  EXPECT_FLOAT_EQ(plain->Stroke()->Thickness(), 0);
}

TEST_F(TReadFixture, AShadowNeedsItsDirection) {
  // Colour and distance alone do not switch the shadow on.
  TVEKObject* without = ReadOne(R"(<marker shadow-color="#FF0000" shadow-distance="5"/>)");
  EXPECT_FALSE(without->Shadow());
  // The direction switches the shadow on, and the attributes that are absent or do not read become
  // 0. That includes the opacity, so this shadow is present but fully transparent.
  TVEKObject* with = ReadOne(R"(<marker shadow-direction="90" shadow-color="bad"/>)");
  ASSERT_TRUE(with->Shadow());
  EXPECT_FLOAT_EQ(with->ShadowEffect()->Direction(), 90);
  EXPECT_EQ(with->ShadowEffect()->ShadowColor(), 0u);
  EXPECT_FLOAT_EQ(with->ShadowEffect()->Distance(), 0);
  EXPECT_FLOAT_EQ(with->ShadowEffect()->Opacity(), 0);
}

TEST_F(TReadFixture, LinkCursorsByKeyword) {
  struct Case {
    const char* attributes;
    TCursor cursor;
  };
  // An unknown keyword counts as a missing one: -21 if the link has an address, otherwise 0.
  // "auto" is a known keyword and gives 0 even with an address.
  const Case cases[] = {
      {R"(cursor="POINTER")", -21}, {R"(cursor="help")", -20},         {R"(cursor="zoom-out")", 5},
      {R"(cursor="grab")", 3},      {R"(cursor="bogus" href="#a")", -21}, {R"(href="#a")", -21},
      {R"(cursor="bogus")", 0},     {R"(cursor="auto" href="#a")", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    const QByteArray element = QStringLiteral("<link %1/>").arg(QString::fromLatin1(c.attributes)).toUtf8();
    EXPECT_EQ(ReadOne(element.constData())->HrefCursor(), c.cursor);
  }
  // Other cursors are not stored, and neither are a target or resuming without an address.
  auto* link = new TVEKLink(canvas.get());
  link->SetHrefCursor(7);
  link->SetHrefTarget(QStringLiteral("_top"));
  link->SetHrefResumeAutoplay(true);
  const QByteArray xml = WriteObjects(*canvas, {link});
  for (const char* attribute : {"cursor", "target", "resume-autoplay", "href"})
    EXPECT_EQ(AttributeOf(xml, "link", attribute), QStringLiteral("<missing>")) << attribute;
}

TEST_F(TReadFixture, DataAttributesAreTrimmedAndOnlyXmlNamesStored) {
  auto* m = new TVEKMarker(canvas.get());
  // Name and value are trimmed, which leaves Topic and "a b". A name with a space, an empty one
  // and one with a quotation mark cannot be XML attributes and are dropped, and the later topic is
  // the same name in another case, so the first one stays.
  m->DataAttributes()->SetText(QStringLiteral(" Topic =a b\r\nmy key=lost\r\n=empty name\r\ntopic=twice\r\nn\"q=lost\r\n"));
  const QByteArray xml = WriteObjects(*canvas, {m});
  EXPECT_EQ(AttributeOf(xml, "marker", "data-Topic"), QStringLiteral("a b"));
  std::unique_ptr<TVEKCanvas> target = NewCanvas();
  ASSERT_TRUE(ReadObjects(xml, *target));
  EXPECT_EQ(TopLevel(*target).first()->DataAttributes()->Text(), QStringLiteral("Topic=a b\r\n"));

  TVEKObject* o = ReadOne(R"(<marker DATA-Lang="de" data-="x" data-x="1"/>)");
  // The prefix is recognised in capitals as well, and the list finds Lang when asked for lang.
  EXPECT_EQ(o->DataAttributes()->Values(QStringLiteral("lang")), QStringLiteral("de"));
  EXPECT_EQ(o->DataAttributes()->Values(QStringLiteral("x")), QStringLiteral("1"));
}

TEST_F(TReadFixture, FrameTransitionDefaultsOfOlderDocuments) {
  struct Case {
    const char* attributes;
    TTransitionType transition;
    float multiplier;
  };
  // Without a stored transition the multiplier decides: 0 means no transition, anything else the
  // default ttPanRotate. A transition that is given wins even over a multiplier of 0.
  const Case cases[] = {
      {"", TTransitionType::ttPanRotate, 1},
      {R"(frame-animation-multiplier="0")", TTransitionType::ttNone, 0},
      {R"(frame-animation-multiplier="2.5")", TTransitionType::ttPanRotate, 2.5f},
      {R"(frame-animation-multiplier="0" frame-transition="strongzoomout")", TTransitionType::ttStrongZoomOut, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    // A new canvas for each case keeps the id F free and makes the frame the first object. The
    // reader of the fixture still points to the old canvas, so a new one is needed as well.
    canvas = NewCanvas();
    TObjectElementReader fresh(canvas.get());
    const QByteArray element = QStringLiteral("<frame id=\"F\" %1/>").arg(QString::fromLatin1(c.attributes)).toUtf8();
    // The end tag is replaced to add a list of frames that names F, as the object is expected to
    // have the role of a frame.
    const QByteArray xml = Doc(element.constData()).replace("</canvas>", "<frames><frame id=\"F\"/></frames></canvas>");
    ASSERT_TRUE(ReadObjects(xml, *canvas, fresh));
    TVEKObject* f = TopLevel(*canvas).first();
    ASSERT_TRUE(f->IsFrame());
    EXPECT_EQ(f->FrameTransition(), c.transition);
    EXPECT_FLOAT_EQ(f->FrameAnimationMultiplier(), c.multiplier);
  }
}

TEST_F(TReadFixture, AFrameWithoutTransitionIsStoredWithMultiplierZero) {
  auto* f = new TVEKFrame(canvas.get());
  f->SetIsFrame(true);
  f->SetFrameTransition(TTransitionType::ttNone);
  // The 3 is set to show that it does not reach the document: without a transition 0 is written,
  // and after the read the frame has 0 as well.
  f->SetFrameAnimationMultiplier(3);
  const QByteArray xml = WriteObjects(*canvas, {f});
  EXPECT_EQ(AttributeOf(xml, "frame", "frame-animation-multiplier"), QStringLiteral("0"));
  EXPECT_EQ(AttributeOf(xml, "frame", "frame-show-multiplier"), QStringLiteral("<missing>"));
  EXPECT_EQ(AttributeOf(xml, "frame", "frame-position"), QStringLiteral("fit"));
  EXPECT_EQ(AttributeOf(xml, "frame", "frame-transition"), QStringLiteral("none"));
  std::unique_ptr<TVEKCanvas> target = NewCanvas();
  ASSERT_TRUE(ReadObjects(xml, *target));
  EXPECT_EQ(TopLevel(*target).first()->FrameTransition(), TTransitionType::ttNone);
  EXPECT_FLOAT_EQ(TopLevel(*target).first()->FrameAnimationMultiplier(), 0);
}

TEST_F(TReadFixture, FrameTitlesAreReadFromVersion104On) {
  EXPECT_EQ(ReadOne(R"(<marker frame-title="Old"/>)", 103)->FrameTitleRaw(), QString());
  // The same reader has just read a document of version 103, so it is set to 104 along with the
  // next document.
  reader.SetVersion(104);
  EXPECT_EQ(ReadOne(R"(<marker frame-title="New"/>)", 104)->FrameTitleRaw(), QStringLiteral("New"));
}

TEST_F(TReadFixture, AnimationValueForms) {
  // The first item has the short form, where value stands for the first value. The second has both
  // forms, and there value1 wins, giving 4 and not 3. The element called other makes no item.
  TVEKObject* o = ReadOne(R"(<marker>
      <animation value="3"/>
      <Animation value="3" value1="4" value2="5" value3="6" value4="t" scope="HOVER" kind="cursorrightclick"
                 interpolation="elastic" trigger="B"/>
      <other/>
    </marker>)");
  ASSERT_EQ(o->AnimationStack().size(), 2);
  EXPECT_FLOAT_EQ(o->AnimationStack()[0]->Value1, 3);
  const TVEKAnimationItem& b = *o->AnimationStack()[1];
  EXPECT_FLOAT_EQ(b.Value1, 4);
  EXPECT_FLOAT_EQ(b.Value2, 5);
  EXPECT_EQ(b.Value3, 6);
  EXPECT_EQ(b.Value4, QStringLiteral("t"));
  EXPECT_EQ(b.Scope, TAnimationScope::Hover);
  // The stored word and the constant do not match in their wording, so this pair has to be kept as
  // it is for existing documents to read.
  EXPECT_EQ(b.Kind, TAnimationKind::CursorMoveRight);
  EXPECT_EQ(b.Interpolation, TInterpolationType::Elastic);
  EXPECT_EQ(b.Trigger, QStringLiteral("B"));

  // A second value within the tolerance of 0 takes the short form and is lost; a text value is not.
  auto* m = new TVEKMarker(canvas.get());
  // 0.00005 is close enough to 0 to count as not set. The item is made through Animation like the
  // next one, so the two differ in nothing but the value under test.
  Animation(m, TAnimationScope::FrameIn, TAnimationKind::Show)->Value2 = 0.00005f;
  Animation(m, TAnimationScope::FrameIn, TAnimationKind::Show)->Value4 = QStringLiteral("keep");
  const QByteArray xml = WriteObjects(*canvas, {m});
  std::unique_ptr<TVEKCanvas> target = NewCanvas();
  ASSERT_TRUE(ReadObjects(xml, *target));
  const QList<TVEKAnimationItem*>& read = TopLevel(*target).first()->AnimationStack();
  ASSERT_EQ(read.size(), 2);
  EXPECT_FLOAT_EQ(read[0]->Value2, 0);
  EXPECT_EQ(read[1]->Value4, QStringLiteral("keep"));
}

// The outline, the text and the animations are found among the element's children in any order and case,
// also among more children than an element mostly has.
TEST_F(TReadFixture, ChildElementsAreFoundAmongManyInAnyCase) {
  QByteArray animations;
  // With the outline and the text that follow them, the 14 animations make 16 children, and the
  // two that are looked up by name come last.
  for (int i = 0; i < 14; ++i) animations += "<Animation index=\"" + QByteArray::number(i) + "\" value=\"1\"/>";
  const QByteArray many = "<shape id=\"Many\" data-Note=\"n\" DATA-kind=\"k\">" + animations +
                          "<ELLIPSE/><Text>&lt;p&gt;late&lt;/p&gt;</Text></shape>";
  // The second shape has its children in another order, the text first and two outlines at the
  // end. The markup of the text is escaped, because it is the content of the element and not a
  // child.
  ASSERT_TRUE(Read(Doc((many + R"(<shape id="Few"><TEXT>&lt;p&gt;first&lt;/p&gt;</TEXT><animation index="3"/>)"
                               R"(<Rect x-radius="2"/><path d="M0,0 L1,1"/></shape>)")
                           .constData())));
  auto* m = Object<TVEKShape>("Many");
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->AnimationStack().size(), 14);
  EXPECT_EQ(m->AnimationStack()[13]->Index, 13);
  EXPECT_NE(dynamic_cast<const TEllipse*>(m->Shape()), nullptr);
  EXPECT_TRUE(m->GetHTML().contains(QStringLiteral("late"))) << Str(m->GetHTML());
  EXPECT_EQ(m->DataAttributes()->Values(QStringLiteral("Note")), QStringLiteral("n"));
  EXPECT_EQ(m->DataAttributes()->Values(QStringLiteral("kind")), QStringLiteral("k"));
  auto* f = Object<TVEKShape>("Few");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->AnimationStack().size(), 1);
  EXPECT_EQ(f->AnimationStack()[0]->Index, 3);
  // The rect comes before the path, and the first outline is the one that is used.
  auto* rect = dynamic_cast<const TRectangle*>(f->Shape());
  ASSERT_NE(rect, nullptr);
  EXPECT_FLOAT_EQ(rect->XRadius(), 2);
  EXPECT_TRUE(f->GetHTML().contains(QStringLiteral("first"))) << Str(f->GetHTML());
}

TEST_F(TReadFixture, WithoutAnimationsNoItemIsMadeAndTheDropIsTold) {
  // Animations is left out of the properties to read. The reader then records that it has dropped
  // something of this kind, but does not name AllFrames, which was granted.
  reader.SetReadProps({TReadProp::AllFrames});
  TVEKObject* o = ReadOne(R"(<marker><animation/><animation/></marker>)");
  EXPECT_TRUE(o->AnimationStack().isEmpty());
  EXPECT_TRUE(reader.ReadDrops().Contains(TReadProp::Animations));
  EXPECT_FALSE(reader.ReadDrops().Contains(TReadProp::AllFrames));
}

TEST_F(TReadFixture, OnlyTheFirstFrameWithoutAllFrames) {
  reader.SetReadProps({TReadProp::Animations});
  // The first frame A is made, B and C are not. Whatever B holds is skipped with it, while the
  // group G is no frame and is made without its member C.
  ASSERT_TRUE(Read(Doc(R"(<frame id="A"/><frame id="B"><objects><marker id="Inside"/></objects></frame>
                          <group id="G"><objects><frame id="C"/></objects></group>)")));
  EXPECT_NE(Object("A"), nullptr);
  EXPECT_EQ(Object("B"), nullptr);
  EXPECT_EQ(Object("Inside"), nullptr);
  EXPECT_EQ(Object("C"), nullptr);
  EXPECT_NE(Object("G"), nullptr);
  // All three frames are counted, including the two that were not made.
  EXPECT_EQ(reader.FramesRead(), 3);
  EXPECT_EQ(reader.ReadDrops(), TReadProps({TReadProp::AllFrames}));
  // Inside was not looked at, so it has no line in the name list; B was reached and has one
  // although it made no object.
  EXPECT_EQ(reader.ObjectNameConversionList().Values(QStringLiteral("Inside")), QString());
  EXPECT_EQ(reader.ObjectNameConversionList().Values(QStringLiteral("B")), QStringLiteral("B"));

  canvas = NewCanvas();
  TObjectElementReader noFrames(canvas.get());
  // NoFrames outweighs AllFrames: not even the first frame is made, while other objects are read
  // as usual.
  noFrames.SetReadProps({TReadProp::AllFrames, TReadProp::NoFrames});
  ASSERT_TRUE(ReadObjects(Doc(R"(<frame id="A"/><marker id="M"/>)"), *canvas, noFrames));
  EXPECT_EQ(Object("A"), nullptr);
  EXPECT_NE(Object("M"), nullptr);
}

TEST_F(TReadFixture, ProgressSpreadsOverTheCanvasObjectsAndTheTemplates) {
  std::vector<Integer> reports;
  reader.OnProgress = [&reports](TComponent*, Integer progress, bool&) { reports.push_back(progress); };
  pugi::xml_document doc;
  XmlParse(doc, QByteArray(R"(<c><objects><marker/><group><objects><marker/></objects></group><marker/></objects>
                               <templates><marker/><marker/><marker/><marker/><marker/></templates>
                               <one><marker/></one></c>)"));
  const pugi::xml_node root = doc.document_element();
  // The canvas has the range from 10 to 80, shared by its direct elements: with three of them the
  // step is 70 / 2 = 35, which gives 10, 45 and 80. The marker inside the group makes no report of
  // its own.
  ASSERT_TRUE(reader.ReadObjectElements(nullptr, XmlFindElement(root, "objects"), canvas.get()));
  EXPECT_EQ(reports, (std::vector<Integer>{10, 45, 80}));
  reports.clear();
  // The templates take over where the canvas ended, from 80 to 100: five elements give steps of 20
  // / 4 = 5.
  ASSERT_TRUE(reader.ReadObjectElements(nullptr, XmlFindElement(root, "templates"), canvas->Templates()));
  EXPECT_EQ(reports, (std::vector<Integer>{80, 85, 90, 95, 100}));
  reports.clear();
  // One element alone: the start of its range, not a division by zero.
  ASSERT_TRUE(reader.ReadObjectElements(nullptr, XmlFindElement(root, "one"), canvas.get()));
  EXPECT_EQ(reports, (std::vector<Integer>{10}));
}

TEST_F(TReadFixture, ProgressCanStopTheRead) {
  int calls = 0;
  // Returns false on the third call. The report comes before the object is made, so A and B exist
  // while C and D do not, and the read as a whole returns false.
  reader.OnProgress = [&calls](TComponent*, Integer, bool& carryOn) { carryOn = ++calls < 3; };
  EXPECT_FALSE(Read(Doc(R"(<marker id="A"/><marker id="B"/><marker id="C"/><marker id="D"/>)")));
  EXPECT_NE(Object("A"), nullptr);
  EXPECT_NE(Object("B"), nullptr);
  EXPECT_EQ(Object("C"), nullptr);
  EXPECT_EQ(TopLevel(*canvas).size(), 2);
}

TEST_F(TReadFixture, AFailingObjectIsReportedOnceAndTheRestLoads) {
  // The canvas's change report stands in for any step of an object that raises.
  canvas->OnDrawingChanged = [](TComponent* sender) {
    if (sender && sender->Name() == QLatin1String("Bad")) throw EInvalidOperation(QStringLiteral("cannot draw"));
  };
  ASSERT_TRUE(Read(Doc(R"(<marker id="A"/><group id="Bad"><objects><marker id="Child"/></objects></group>
                          <marker id="Bad2"/><marker id="C"/>)")));
  // The error is passed to the sink and does not leave the read, which is why Read returns true.
  // The name has to match completely, so Bad2 is not affected.
  ASSERT_EQ(errors.Messages().size(), 1);
  EXPECT_EQ(errors.Messages().first(),
            QStringLiteral("Error while reading object: Bad\r\n\r\ncannot draw"));
  EXPECT_NE(Object("A"), nullptr);
  // The failing object stays on the canvas with what it had when the error came.
  EXPECT_NE(Object("Bad"), nullptr);
  EXPECT_NE(Object("Bad2"), nullptr);
  EXPECT_NE(Object("C"), nullptr);
}

TEST_F(TReadFixture, LineEndsByTheirStoredNames) {
  auto* line = ReadOne<TVEKLine>(R"(<line lineoffset="-7,5" linestyle="ZIGZAG">
      <startpoint linecap="diamond" capsize="normal"/></line>)");
  ASSERT_NE(line, nullptr);
  EXPECT_FLOAT_EQ(line->MiddleOffset(), -7.5f);
  EXPECT_EQ(line->LineStyle(), TVEKLine::TLineStyle::lsZigzag);
  // The stored words are one step off from the constants: "normal" is read as lcsSmall, and
  // "small" stands for lcsDefault, as the lines below show.
  EXPECT_EQ(line->StartCap(), TLineCap::lcDiamond);
  EXPECT_EQ(line->StartCapSize(), TLineCapSize::lcsSmall);
  // No end point: as the line was made.
  EXPECT_EQ(line->EndCap(), TLineCap::lcNone);
  EXPECT_EQ(line->EndCapSize(), TLineCapSize::lcsDefault);
  auto* other = ReadOne<TVEKLine>(R"(<line><endpoint capsize="small"/></line>)");
  EXPECT_EQ(other->EndCap(), TLineCap::lcNone);
  EXPECT_EQ(other->EndCapSize(), TLineCapSize::lcsDefault);
  // A new line's default size is stored as "small".
  const QByteArray xml = WriteObjects(*canvas, {new TVEKLine(canvas.get())});
  // Writing uses the same mapping as reading, so the default size survives a round trip under the
  // word "small".
  EXPECT_EQ(AttributeOf(xml, "startpoint", "capsize"), QStringLiteral("small"));
}

TEST_F(TReadFixture, OutlineShapes) {
  // Coordinates that are not numbers are read as 0, which turns the outline into a proper triangle
  // with the corners 0,0, 40,0 and 40,20.
  auto* nan = ReadOne<TVEKSpotlight>(R"(<spotlight width="40" height="20"><path d="M NAN,0 L40,NAN L 40,20 Z"/></spotlight>)");
  auto* path = dynamic_cast<const TPath*>(nan->Shape());
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(PathDataToSvgPath(path->Data()), QStringLiteral("M0,0 L40,0 L40,20 Z "));

  // Here the path text itself cannot be read. The object then gets a rectangle of its own size, 40
  // by 20, so it keeps an outline that can be drawn.
  auto* bad = ReadOne<TVEKSpotlight>(R"(<spotlight width="40" height="20"><path d="M 0,0 Q oops"/></spotlight>)");
  path = dynamic_cast<const TPath*>(bad->Shape());
  ASSERT_NE(path, nullptr);
  TPathData square;
  square.AddRectangle(TRectF(0, 0, 40, 20), 0, 0);
  EXPECT_EQ(path->Data(), square);

  // The first outline among the children is used, whatever its case, and the rect after it is
  // ignored.
  auto* rect = ReadOne<TVEKMarker>(R"(<marker><ELLIPSE/><rect x-radius="3"/></marker>)");
  EXPECT_NE(dynamic_cast<const TEllipse*>(rect->Shape()), nullptr);
  // A child that is no outline leaves the shape null instead of giving it a default.
  auto* none = ReadOne<TVEKMarker>(R"(<marker><objects/></marker>)");
  EXPECT_EQ(none->Shape(), nullptr);

  auto* m = new TVEKMarker(canvas.get());
  // 0.00005 is within the tolerance of 0, so this radius is not stored, while the other is written
  // with four decimals.
  m->SetShape(Rounded(0.00005f, 2));
  const QByteArray xml = WriteObjects(*canvas, {m});
  EXPECT_EQ(AttributeOf(xml, "rect", "x-radius"), QStringLiteral("<missing>"));
  EXPECT_EQ(AttributeOf(xml, "rect", "y-radius"), QStringLiteral("2.0000"));
}

TEST_F(TReadFixture, FillsByTypeAndClass) {
  const TAlphaColor schemeFill = canvas->ColorScheme()->GetStyleset(TStylesetKind::Spotlight).FillColor;
  struct Case {
    const char* element;
    TFillType type;
    TAlphaColor fill, fill2;
    bool fillDefault;
  };
  // Markers ignore fill attributes altogether. For a spotlight a colour without a type means a
  // plain fill, "default" takes the scheme's colour over the one in the element, an unknown type
  // means no fill, and a picture that is not found keeps the type but has no data.
  const Case cases[] = {
      {R"(<marker fill-type="color" fill="#FF0000"/>)", TFillType::None, 0xFFFFFFFF, 0x00FFFFFF, false},
      {R"(<markerline fill-type="default"/>)", TFillType::None, 0xFFFFFFFF, 0x00FFFFFF, false},
      {R"(<spotlight fill="#FF0000"/>)", TFillType::Color, 0xFFFF0000, 0, false},
      {R"(<spotlight fill-type="GradientLinear" fill="#80FF0000"/>)", TFillType::GradientLinear, 0x80FF0000, 0, false},
      {R"(<spotlight fill-type="default" fill="#FF0000"/>)", TFillType::Color, schemeFill, 0x00FFFFFF, true},
      {R"(<spotlight fill-type="bitmap" fill-src="missing.png"/>)", TFillType::Bitmap, 0xFFFFFFFF, 0, false},
      {R"(<spotlight fill-type="sparkle"/>)", TFillType::None, 0xFFFFFFFF, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    auto* s = ReadOne<TVEKCustomShape>(c.element);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->FillType(), c.type);
    EXPECT_EQ(s->FillDefault(), c.fillDefault);
    EXPECT_EQ(s->FillColor(), c.fill);
    // The second colour is not compared for a fill that follows the scheme, so the table's value
    // in that row has no effect.
    if (!c.fillDefault) {
      EXPECT_EQ(s->FillColor2(), c.fill2);
    }
    EXPECT_EQ(s->FillImageData(), nullptr);
  }

  auto* unstored = new TVEKSpotlight(canvas.get());
  unstored->SetFillType(TFillType::Color);
  // Switches off the storing of the fill as a whole: neither the type nor the colour is written,
  // although a type has been set.
  unstored->Fill()->SetIsStored(false);
  const QByteArray xml = WriteObjects(*canvas, {unstored});
  for (const char* attribute : {"fill-type", "fill", "fill-effect-size"})
    EXPECT_EQ(AttributeOf(xml, "spotlight", attribute), QStringLiteral("<missing>")) << attribute;
}

TEST_F(TReadFixture, ASpotlightWithoutItsValuesHasTheDefaultHole) {
  auto* s = ReadOne<TVEKSpotlight>("<spotlight/>");
  // The hole has fixed defaults; missing values are not read as 0, which would leave a spotlight
  // without a hole.
  EXPECT_POINT_EQ(s->SpotlightCenter(), TPointF(100, 100));
  EXPECT_POINT_EQ(s->SpotlightSize(), TPointF(100, 100));
}

TEST_F(TReadFixture, PictureFillsTravelThroughTheArchive) {
  auto* s = new TVEKSpotlight(canvas.get());
  s->SetBounds(0, 0, 40, 40);
  s->SetFillType(TFillType::Bitmap);
  TMemoryStream png(PngBytes());
  // The picture is loaded under a name that then appears both in fill-src and as the entry of the
  // store, which is how the second canvas finds the bytes.
  s->LoadFillBitmapFromStream(png, QStringLiteral("tile.png"));
  TPictureStore store;
  const QByteArray xml = WriteObjects(*canvas, {s}, &store);
  EXPECT_EQ(AttributeOf(xml, "spotlight", "fill-src"), QStringLiteral("tile.png"));
  ASSERT_EQ(store.Order, QStringList{QStringLiteral("tile.png")});

  std::unique_ptr<TVEKCanvas> target = NewCanvas();
  TObjectElementReader fresh(target.get());
  ASSERT_TRUE(ReadObjects(xml, *target, fresh, store.Archive()));
  auto* read = dynamic_cast<TVEKSpotlight*>(TopLevel(*target).first());
  ExpectSameObject(*s, *read);
  // ExpectSameObject compares names and bytes, but does not show that the brush can be used: the
  // picture also has to be decoded and set to fill the area.
  EXPECT_EQ(read->Fill()->Kind(), TBrushKind::Bitmap);
  EXPECT_EQ(read->Fill()->Bitmap().WrapMode(), TWrapMode::TileStretch);
  EXPECT_FALSE(read->Fill()->Bitmap().Bitmap().IsEmpty());
}

TEST_F(TReadFixture, PictureNamesAreReducedToAFileName) {
  TPictureStore store;
  store.Order << QStringLiteral("x.png");
  store.Entries[QStringLiteral("x.png")] = PngBytes();
  struct Case {
    const char* src;
    bool loads;
  };
  // Backslashes, slashes and a drive letter are cut off, and X.PNG finds x.png because case is
  // ignored. "images/.." is reduced to "..", which is no file name, and y.png is a proper name
  // that has no entry.
  const Case cases[] = {{"x.png", true},  {"../../x.png", true}, {"C:\\temp\\X.PNG", true},
                        {"..", false},    {"images/..", false},  {"y.png", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.src);
    canvas = NewCanvas();
    TObjectElementReader fresh(canvas.get());
    const QByteArray element =
        QStringLiteral("<spotlight width=\"10\" height=\"10\" fill-type=\"bitmap\" fill-src=\"%1\"/>")
            .arg(QString::fromLatin1(c.src))
            .toUtf8();
    ASSERT_TRUE(ReadObjects(Doc(element.constData()), *canvas, fresh, store.Archive()));
    auto* s = dynamic_cast<TVEKSpotlight*>(TopLevel(*canvas).first());
    EXPECT_EQ(s->FillImageData() != nullptr, c.loads);
    if (c.loads) {
      // Whatever the document said, the name kept by the object has to be a bare file name,
      // because it is written out again later.
      EXPECT_FALSE(s->FillImageName().contains(QLatin1Char('/')) || s->FillImageName().contains(QLatin1Char('\\')) ||
                   s->FillImageName().contains(QLatin1Char(':')));
    }
  }
}

TEST_F(TReadFixture, OldDocumentsGetTheirJpegPicturesEncodedAgain) {
  TPictureStore store;
  store.Order << QStringLiteral("photo.JPG");
  // PNG bytes under a JPEG name make the difference visible: after encoding they begin with FF D8,
  // otherwise they are the same as before. The ending in capitals has to be recognised as well.
  store.Entries[QStringLiteral("photo.JPG")] = PngBytes();
  const char* element = R"(<spotlight width="10" height="10" fill-type="bitmap" fill-src="photo.JPG"/>)";
  for (int version : {102, 200}) {
    SCOPED_TRACE(version);
    canvas = NewCanvas();
    TObjectElementReader fresh(canvas.get());
    ASSERT_TRUE(ReadObjects(Doc(element, version), *canvas, fresh, store.Archive()));
    auto* s = dynamic_cast<TVEKSpotlight*>(TopLevel(*canvas).first());
    ASSERT_NE(s->FillImageData(), nullptr);
    const QByteArray bytes = s->FillImageData()->Bytes();
    if (version < 103) {
      EXPECT_TRUE(bytes.startsWith("\xFF\xD8"));
    } else {
      EXPECT_EQ(bytes, PngBytes());
    }
  }
}

TEST(ObjectReadContext, EmbeddedDataIsBase64BelowTheElement) {
  pugi::xml_document doc;
  // The first data element in document order is used, although it is nested deeper than the second
  // and written in capitals. Line breaks and spaces within its text are skipped before decoding.
  XmlParse(doc, QByteArray(R"(<image><x><DATA>
        aGVs
        bG8=</DATA></x><data>d29ybGQ=</data></image>)"));
  std::unique_ptr<TMemoryStream> data = TObjectReadContext::EmbeddedData(doc.document_element());
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->Bytes(), QByteArray("hello"));
  // The stream is handed over at its start, so the caller can read it without going back first.
  EXPECT_EQ(data->Position(), 0);
  XmlParse(doc, QByteArray("<image/>"));
  // An element without data gives null and not an empty stream.
  EXPECT_EQ(TObjectReadContext::EmbeddedData(doc.document_element()), nullptr);
}

// The animation steps the player reads from the page's object markup, and their start times.

#include "html_fixture.h"

#include "engine/export/html_animation.h"
#include "engine/model/image.h"
#include "engine/model/spotlight.h"
#include "engine/model/text_forms.h"
#include "engine/model/text_shape.h"

using htmltest::Png;
using htmltest::THtmlFixture;

namespace {

// Steps of a frame are expected in one layout: frame index, kind, two values, duration, start
// time, easing and a last field that is false throughout these tests. Commas part the fields and
// semicolons the steps. Hover and click steps have a different layout, shown at their own table.
class THtmlAnimation : public THtmlFixture {
 protected:
  TVEKShape* Shape(TFmxObject* parent) {
    auto* s = Add<TVEKShape>(parent, 10, 10, 100, 50);
    // The exporter tests need shapes that are really drawn, so each one gets a plain rectangle as
    // its outline.
    s->SetShape(new TRectangle());
    return s;
  }
  TVEKCursor* Cursor(TFmxObject* parent, float x, float y) {
    auto* c = Add<TVEKCursor>(parent, x, y, 32, 32);
    TMemoryStream stream(Png(32, 32, 0xFF000000));
    c->LoadFromStream(stream, QStringLiteral("arrow.png"));
    // Set again after loading, so that position and size are the ones the expected numbers are
    // worked out from, whatever the picture brought along.
    c->SetBounds(x, y, 32, 32);
    return c;
  }
};

}  // namespace

TEST_F(THtmlAnimation, EffectiveDurations_Should_AddTheFlashOfClicks) {
  struct Case {
    TAnimationKind kind;
    float expected;
  };
  // With a duration of 1, a single click adds 0.3 seconds, while a double or right click adds
  // 0.45. Show, hide and the cursor spotlight count as 0 although their item has a duration.
  const Case cases[] = {
      {TAnimationKind::Show, 0},          {TAnimationKind::Hide, 0},
      {TAnimationKind::SpotlightCursor, 0}, {TAnimationKind::CursorClick, 1.3f},
      {TAnimationKind::CursorDragMarquee, 1.3f}, {TAnimationKind::CursorMoveDouble, 1.45f},
      {TAnimationKind::CursorMoveRight, 1.45f}, {TAnimationKind::CursorMove, 1},
      {TAnimationKind::FadeIn, 1},
  };
  for (const Case& c : cases) {
    TVEKAnimationItem item;
    item.Kind = c.kind;
    item.Duration = 1;
    EXPECT_FLOAT_EQ(EffectiveStepDuration(item), c.expected) << int(c.kind);
  }
}

TEST_F(THtmlAnimation, EasingNames_Should_NameTheEasingsThePlayerKnows) {
  EXPECT_EQ(EasingName(TInterpolationType::Quadratic), QStringLiteral("Power1.easeOut"));
  EXPECT_EQ(EasingName(TInterpolationType::Cubic), QStringLiteral("Power2.easeOut"));
  EXPECT_EQ(EasingName(TInterpolationType::Elastic), QStringLiteral("Elastic.easeOut"));
  EXPECT_EQ(EasingName(TInterpolationType::Back), QStringLiteral("Back.easeOut"));
  EXPECT_EQ(EasingName(TInterpolationType::Bounce), QStringLiteral("Bounce.easeOut"));
  // Other interpolations give an empty name, which leaves the easing field of a step empty, as in
  // 1.7,,false.
  for (TInterpolationType t : {TInterpolationType::Linear, TInterpolationType::Quartic, TInterpolationType::Circular})
    EXPECT_EQ(EasingName(t), QString());
}

TEST_F(THtmlAnimation, AnEntryStep_Should_ListItsFieldsAndItsWait) {
  // Two small frames come first so that the third has index 2, the number its steps begin with.
  AddFrame(0, 0, 10, 10);
  AddFrame(20, 0, 10, 10);
  TVEKFrame* third = AddFrame(40, 0, 400, 300);
  TVEKShape* s = Shape(third);
  TVEKAnimationItem* item = Animate(s, TAnimationScope::FrameIn, TAnimationKind::FadeIn, 0.5f);
  // Set by hand here, since AnimationAttributes() only writes the start time it finds. Working it
  // out from the sequence is the task of ComputeFrameStartTimes().
  item->TotalDelay = 1.25f;
  item->Interpolation = TInterpolationType::Quadratic;
  EXPECT_EQ(Exporter->AnimationAttributes(*s, 1), QStringLiteral(" data-framein=\"2,fadein,0,0,0.5,1.25,Power1.easeOut,false\""));
  // The pause adds a wait step that starts at 0 and lasts until the pause is over: 1.25 delay +
  // 0.5 duration + 1 pause = 2.75.
  item->Pause = 1;
  EXPECT_EQ(Exporter->AnimationAttributes(*s, 1),
            QStringLiteral(" data-framein=\"2,fadein,0,0,0.5,1.25,Power1.easeOut,false;2,wait,0,0,2.75,0,,false\""));

  TVEKAnimationItem* exit = Animate(s, TAnimationScope::FrameOut, TAnimationKind::MoveBy, 2);
  // Values are rounded to two decimals: 12.345f lies just above 12.345 and becomes 12.35, while -3
  // is written without decimals.
  exit->Value1 = 12.345f;
  exit->Value2 = -3;
  exit->TotalDelay = 0.5f;
  // Only the end is compared, because the entry steps from above still stand in front of the exit
  // list.
  EXPECT_TRUE(Exporter->AnimationAttributes(*s, 1).endsWith(QStringLiteral(" data-frameout=\"2,moveby,12.35,-3,2,0.5,,false\"")));
}

TEST_F(THtmlAnimation, AnObjectOutsideFrames_Should_GetHoverHandlersOnly) {
  TVEKShape* s = Shape(nullptr);
  // This entry step has no frame to belong to, so nothing of it may appear in the result.
  Animate(s, TAnimationScope::FrameIn, TAnimationKind::FadeIn);
  Animate(s, TAnimationScope::Hover, TAnimationKind::Scale, 0.25f);
  // The second argument is the scale of the page. Growing means 5 percent on top of it, 2 * 1.05 =
  // 2.1, and leaving goes back to 2, not to 1.
  EXPECT_EQ(Exporter->AnimationAttributes(*s, 2),
            QStringLiteral(" onmouseenter=\"murvel.animateTo(this,0.25,{scale:2.1})\""
                           " onmouseleave=\"murvel.animateTo(this,0.2,{scale:2})\""));
}

TEST_F(THtmlAnimation, AHoverFadeIn_Should_NeedAnObjectBelowFullOpacity) {
  TVEKShape* s = Shape(nullptr);
  // The object is fully opaque, so fading in to opacity 1 would change nothing and no handler is
  // written.
  Animate(s, TAnimationScope::Hover, TAnimationKind::FadeIn, 0.4f);
  EXPECT_EQ(Exporter->AnimationAttributes(*s, 1), QString());
  // At half opacity there is something to fade. Leaving returns to the object's own 0.5 and takes
  // 0.2 seconds, whatever the duration of the step.
  s->SetOpacity(0.5f);
  EXPECT_EQ(Exporter->AnimationAttributes(*s, 1),
            QStringLiteral(" onmouseenter=\"murvel.animateTo(this,0.4,{opacity:1})\""
                           " onmouseleave=\"murvel.animateTo(this,0.2,{opacity:0.5})\""));
}

TEST_F(THtmlAnimation, StrokeAndTypedSteps_Should_AskForTheirScripts) {
  TVEKFrame* frame = AddFrame(0, 0, 400, 300);
  TVEKShape* a = Shape(frame);
  Animate(a, TAnimationScope::FrameOut, TAnimationKind::SvgStroke);
  // The returned text is not needed here. Writing the attributes also notes which scripts the page
  // will need, and the checks below read those notes.
  Exporter->AnimationAttributes(*a, 1);
  EXPECT_FALSE(Exporter->HasStrokeAnimation());  // an exit SvgStroke needs no script
  Animate(a, TAnimationScope::FrameIn, TAnimationKind::TypeText);
  Exporter->AnimationAttributes(*a, 1);
  EXPECT_TRUE(Exporter->HasTextAnimation());
  EXPECT_FALSE(Exporter->HasStrokeAnimation());
  TVEKShape* b = Shape(frame);
  // As an exit step Stroke does ask for the script, in contrast to the exit SvgStroke above.
  Animate(b, TAnimationScope::FrameOut, TAnimationKind::Stroke);
  Exporter->AnimationAttributes(*b, 1);
  EXPECT_TRUE(Exporter->HasStrokeAnimation());
}

TEST_F(THtmlAnimation, StartTimes_Should_FollowTheSequenceOfTheFrame) {
  TVEKFrame* frame = AddFrame(0, 0, 400, 300);
  TVEKShape* a = Shape(frame);
  TVEKShape* b = Shape(frame);
  TVEKShape* c = Shape(frame);
  // The numbers after the kind are duration, delay, pause and place in the sequence.
  TVEKAnimationItem* ia = Animate(a, TAnimationScope::FrameIn, TAnimationKind::FadeIn, 1, 0.5f, 0, 0);
  TVEKAnimationItem* ib = Animate(b, TAnimationScope::FrameIn, TAnimationKind::FadeIn, 2, 0, 0, 1);
  TVEKAnimationItem* ic = Animate(c, TAnimationScope::FrameIn, TAnimationKind::FadeIn, 3, 0.2f, 0, 2);
  ic->StartWithPrev = true;
  // An exit sequence starts again from its own first step.
  TVEKShape* d = Shape(frame);
  TVEKAnimationItem* id = Animate(d, TAnimationScope::FrameOut, TAnimationKind::FadeOut, 1, 0.25f, 0, 0);
  // A waits 0.5 and ends at 1.5, where b begins. C starts with b instead of after it, so its delay
  // counts from the start of b: 1.5 + 0.2 = 1.7.
  Exporter->ComputeFrameStartTimes(*frame);
  EXPECT_FLOAT_EQ(ia->TotalDelay, 0.5f);
  EXPECT_FLOAT_EQ(ib->TotalDelay, 1.5f);
  EXPECT_FLOAT_EQ(ic->TotalDelay, 1.7f);
  EXPECT_FLOAT_EQ(id->TotalDelay, 0.25f);

  // Written through the frame, the steps carry the new times.
  const QString m = Markup(frame);
  EXPECT_TRUE(m.contains(QStringLiteral("data-framein=\"0,fadein,0,0,3,1.7,,false\""))) << m.toStdString();
}

TEST_F(THtmlAnimation, ACursorClick_Should_LeaveItsDivisionAndFlashFor0Point3Seconds) {
  TVEKFrame* frame = AddFrame(0, 0, 400, 300);
  TVEKCursor* cursor = Cursor(frame, 100, 100);
  TVEKAnimationItem* item = Animate(cursor, TAnimationScope::FrameIn, TAnimationKind::CursorClick, 0.7f, 0, 0.5f);
  item->TotalDelay = 2;
  // The division of the cursor itself gets no step for a pure click, since nothing moves. The
  // flash belongs to another part, which is asked for next.
  EXPECT_EQ(Exporter->AnimationAttributes(*cursor, 1), QString());
  // The flash lasts 0.3 seconds and not the 0.7 of the item, so the wait runs to 2 + 0.3 + 0.5 =
  // 2.8.
  EXPECT_EQ(Exporter->CursorAnimationSteps(*cursor, *item, 1),
            QStringLiteral(" data-scale=\"1\" data-framein=\"0,flash,0,0,0.3,2,,false;0,wait,0,0,2.8,0,,false\""));
}

TEST_F(THtmlAnimation, CursorSteps_Should_TimeTheFlashAfterOrBeforeTheMove) {
  TVEKFrame* frame = AddFrame(0, 0, 400, 300);
  TVEKCursor* cursor = Cursor(frame, 100, 100);
  TVEKAnimationItem* item = Animate(cursor, TAnimationScope::FrameOut, TAnimationKind::CursorMoveClick, 1);
  // The cases below count from this start at 2 with a move of 1 second.
  item->TotalDelay = 2;
  struct Case {
    TAnimationKind kind;
    const char* flash;
    const char* moveStart;
  };
  // When the move comes first it starts at 2 and the flash follows at 3. When the click comes
  // first the move waits for its 0.3 seconds and starts at 2.3. A drag also moves at 2.3, and its
  // own step follows the move at 2.3 + 1 = 3.3.
  const Case cases[] = {
      {TAnimationKind::CursorMoveClick, " data-scale=\"1\" data-frameout=\"0,flash,0,0,0.3,3,,false\"", "2"},
      {TAnimationKind::CursorClickMove, " data-scale=\"1\" data-frameout=\"0,flash,0,0,0.3,2,,false\"", "2.3"},
      {TAnimationKind::CursorDrag, " data-scale=\"0.25\" data-frameout=\"0,drag,1,0,0.3,3.3,,false\"", "2.3"},
      {TAnimationKind::CursorMoveDouble, " data-scale=\"1\" data-frameout=\"0,dblflash,0,0,0.45,3,,false\"", "2"},
      {TAnimationKind::CursorMoveRight, " data-scale=\"1\" data-frameout=\"0,flash,0,0,0.45,3,,false\"", "2"},
  };
  for (const Case& c : cases) {
    // Only the kind changes between cases, so part 1, the flash, and part 0, the move, are written
    // from the same item and times.
    item->Kind = c.kind;
    EXPECT_EQ(Exporter->CursorAnimationSteps(*cursor, *item, 1), QString::fromLatin1(c.flash)) << int(c.kind);
    // From the frame centre, the hot spot at (0, 0).
    EXPECT_EQ(Exporter->CursorAnimationSteps(*cursor, *item, 0),
              QStringLiteral(" data-frameout=\"0,movefrom,200,150,1,%1,,false\"").arg(QString::fromLatin1(c.moveStart)))
        << int(c.kind);
  }
}

TEST_F(THtmlAnimation, ACursor_Should_StartWhereTheCursorOfAnEarlierFramePointed) {
  TVEKFrame* first = AddFrame(0, 0, 400, 300);
  TVEKCursor* earlier = Cursor(first, 50, 60);
  earlier->SetHotspot(TPointF(4, 2));
  AddFrame(500, 0, 400, 300);  // no cursor there
  TVEKFrame* third = AddFrame(1000, 0, 400, 300);
  TVEKCursor* cursor = Cursor(third, 200, 200);
  // The frame before this one has no cursor, so the search has to go back beyond it to the first
  // frame.
  cursor->SetHotspot(TPointF(1, 1));
  TVEKAnimationItem* item = Animate(cursor, TAnimationScope::FrameIn, TAnimationKind::CursorMove, 1.5f);
  item->Interpolation = TInterpolationType::Cubic;
  // The earlier cursor points at (50 + 4, 60 + 2) = (54, 62). The new one must point at the same
  // spot, so its own hot spot is taken off: (53, 61).
  EXPECT_EQ(Exporter->AnimationAttributes(*cursor, 1), QStringLiteral(" data-framein=\"2,movefrom,53,61,1.5,0,Power2.easeOut,false\""));

  // Without a cursor in an earlier frame it comes from the frame centre.
  earlier->SetParent(nullptr);
  delete earlier;
  // The centre of the 400 x 300 frame is (200, 150), and without the hot spot of (1, 1) that gives
  // (199, 149).
  EXPECT_EQ(Exporter->AnimationAttributes(*cursor, 1), QStringLiteral(" data-framein=\"2,movefrom,199,149,1.5,0,Power2.easeOut,false\""));
}

TEST_F(THtmlAnimation, ADragMarquee_Should_GrowFromTheStartPoint) {
  TVEKFrame* frame = AddFrame(0, 0, 400, 300);
  TVEKCursor* cursor = Cursor(frame, 100, 50);
  TVEKAnimationItem* item = Animate(cursor, TAnimationScope::FrameIn, TAnimationKind::CursorDragMarquee, 1);
  item->TotalDelay = 1;
  // The marquee spans from the frame centre (200, 150) to the cursor at (100, 50), so it is 100 by
  // 100. It starts to grow after the 0.3 seconds of the press, at 1.3.
  EXPECT_EQ(Exporter->CursorAnimationSteps(*cursor, *item, 2),
            QStringLiteral(" data-scale=\"1\" data-framein=\"0,size,100,100,1,1.3,,false\""));
  item->Kind = TAnimationKind::CursorDrag;
  // Part 2 is the marquee, and an ordinary drag has none.
  EXPECT_EQ(Exporter->CursorAnimationSteps(*cursor, *item, 2), QString());
}

TEST_F(THtmlAnimation, ASpotlight_Should_KeepItsEntryOnTheDivisionAndItsHoleStepsOnTheInnerSvg) {
  TVEKFrame* frame = AddFrame(0, 0, 400, 300);
  auto* spot = Add<TVEKSpotlight>(frame, 0, 0, 400, 300);
  spot->SetShape(new TEllipse());
  spot->SetSpotlightSize(TPointF(50, 50));
  Animate(spot, TAnimationScope::FrameIn, TAnimationKind::FadeIn, 1);
  TVEKAnimationItem* exit = Animate(spot, TAnimationScope::FrameOut, TAnimationKind::SpotlightZoomOut, 2);
  exit->TotalDelay = 0.5f;
  const QString m = Markup(spot);
  // The exit item of the hole drops only itself from the division.
  EXPECT_TRUE(m.contains(QStringLiteral("data-rotate=\"0\" data-framein=\"0,fadein,0,0,1,0,,false\" style=")))
      << m.toStdString();
  // Counted over the whole markup: the exit may stand on the inner svg alone, and a second one on
  // the division would move the entire spotlight.
  EXPECT_EQ(m.count(QStringLiteral("data-frameout")), 1);
  // Zoom: max(400 / (50 - B), 300 / (50 - B)) * 1.2 with the spotlight's border B.
  const float B = spot->BorderWidth();
  // The larger of the two ratios decides. With a border of 0 this would be max(8, 6) * 1.2 = 9.6;
  // the real border is read from the shape so that the test does not depend on its default.
  const QString zoom = FormatFloatTrimmed(std::max(400 / (50 - B), 300 / (50 - B)) * 1.2f, 4);
  EXPECT_TRUE(m.contains(QStringLiteral("<svg class=\"mvlitem\" data-frameout=\"0,scale,1,%1,2,0.5,,false\" style=").arg(zoom)))
      << m.toStdString();
}

TEST_F(THtmlAnimation, ASpotlightChain_Should_ComeFromTheHoleOfTheEarlierFrame) {
  TVEKFrame* first = AddFrame(0, 0, 400, 300);
  auto* before = Add<TVEKSpotlight>(first, 0, 0, 400, 300);
  before->SetShape(new TEllipse());
  before->SetSpotlightSize(TPointF(100, 100));
  TVEKFrame* second = AddFrame(500, 0, 400, 300);
  auto* spot = Add<TVEKSpotlight>(second, 0, 0, 400, 300);
  spot->SetShape(new TEllipse());
  spot->SetSpotlightSize(TPointF(50, 50));
  // The last number is a pause of 1 second, which is what brings the wait step into the expected
  // text.
  TVEKAnimationItem* item = Animate(spot, TAnimationScope::FrameIn, TAnimationKind::SpotlightChain, 1, 0, 1);
  // The earlier hole measures 100 against 50 now, so the scale runs from 100 / 50 = 2 to 1 within
  // 1 second. The wait lasts 1 + 1 = 2.
  const QString text = Exporter->SpotlightAnimationAttributes(*spot);
  EXPECT_TRUE(text.startsWith(QStringLiteral(" data-framein=\"1,movefrom,"))) << text.toStdString();
  // The earlier hole is twice as large: the hole starts at half... the smaller ratio of the two sizes.
  EXPECT_TRUE(text.contains(QStringLiteral(";1,scale,2,1,1,0,,false;1,wait,0,0,2,0,,false\""))) << text.toStdString();

  // Without an earlier spotlight and no cursor there is nothing to follow.
  item->Kind = TAnimationKind::SpotlightCursor;
  before->SetParent(nullptr);
  delete before;
  // With the earlier spotlight gone and no cursor on the page, the whole attribute is left out and
  // not written empty.
  EXPECT_EQ(Exporter->SpotlightAnimationAttributes(*spot), QString());
}

TEST_F(THtmlAnimation, WaitSteps_Should_NeedAPause) {
  TVEKAnimationItem item;
  EXPECT_EQ(WaitStep(item, 3, 1), QString());
  // A pause this small counts as none, so the leftovers of float arithmetic do not produce a wait
  // step.
  item.Pause = 0.00001f;
  EXPECT_EQ(WaitStep(item, 3, 1), QString());
  item.Pause = 0.5f;
  // The time passed in is the end of the step, and 3 + 0.5 = 3.5. The leading semicolon lets the
  // result be appended directly to the step it follows.
  EXPECT_EQ(WaitStep(item, 3, 1), QStringLiteral(";1,wait,0,0,3.5,0,,false"));
}

// Every hover and click step the editor makes reaches the page: as a list the player binds to the
// element whose hover or click starts it.
TEST_F(THtmlAnimation, HoverAndClickSteps_Should_ReachThePlayerWithTheirTriggers) {
  using K = TAnimationKind;
  using S = TAnimationScope;
  struct Case {
    const char* what;
    S scope;
    K kind;
    const char* trigger;
    const char* attribute;
    const char* step;
  };
  // A step here reads trigger, kind, two values, duration, easing and colour. An empty trigger
  // means the object itself, and * means anywhere. Only the colour kinds fill the last field,
  // although each item below is given a colour.
  const Case cases[] = {
      {"opacity on itself", S::Hover, K::Opacity, "", "data-hover", ",opacity,0.3,2,0.4,,"},
      {"move by", S::Hover, K::MoveBy, "", "data-hover", ",moveby,0.3,2,0.4,,"},
      {"scale by", S::Hover, K::ScaleBy, "", "data-hover", ",scaleby,0.3,2,0.4,,"},
      {"turn", S::Hover, K::RotateBy, "", "data-hover", ",rotateby,0.3,2,0.4,,"},
      {"show", S::Hover, K::Show, "", "data-hover", ",show,0.3,2,0.4,,"},
      {"hide", S::Hover, K::Hide, "", "data-hover", ",hide,0.3,2,0.4,,"},
      {"fill colour", S::Hover, K::FillColor, "", "data-hover", ",fillcolor,0.3,2,0.4,,#FF0000/1"},
      {"stroke colour", S::Hover, K::StrokeColor, "", "data-hover", ",strokecolor,0.3,2,0.4,,#FF0000/1"},
      {"text colour", S::Hover, K::TextColor, "", "data-hover", ",textcolor,0.3,2,0.4,,#FF0000/1"},
      {"grow on another element's hover", S::Hover, K::Scale, "NextLink", "data-hover", "NextLink,scale,0.3,2,0.4,,"},
      {"anywhere", S::Hover, K::Opacity, "*", "data-hover", "*,opacity,0.3,2,0.4,,"},
      {"a click turns", S::Click, K::RotateBy, "", "data-click", ",rotateby,0.3,2,0.4,,"},
      {"a click on another element", S::Click, K::Opacity, "Button", "data-click", "Button,opacity,0.3,2,0.4,,"},
      {"its own name is itself", S::Click, K::MoveBy, "shape9", "data-click", ",moveby,0.3,2,0.4,,"},
      // Names are the model's, without regard to case: the step names the element by its id.
      {"another element in another case", S::Click, K::Opacity, "BUTTON", "data-click", "Button,opacity,0.3,2,0.4,,"},
      {"another element's hover in another case", S::Hover, K::MoveBy, "nextlink", "data-hover", "NextLink,moveby,0.3,2,0.4,,"},
  };
  // These two stay on the page for all cases, so that triggers naming them can be resolved to the
  // exact spelling of their names.
  Add<TVEKShape>(nullptr, 0, 0, 40, 40)->SetName(QStringLiteral("NextLink"));
  Add<TVEKShape>(nullptr, 50, 0, 40, 40)->SetName(QStringLiteral("Button"));
  for (const Case& c : cases) {
    TVEKShape* s = Shape(nullptr);
    // The trigger shape9 differs from this only in case and must be recognised as the object
    // itself, which is written as an empty trigger.
    s->SetName(QStringLiteral("Shape9"));
    TVEKAnimationItem* item = Animate(s, c.scope, c.kind, 0.4f);
    item->Value1 = 0.3f;
    item->Value2 = 2;
    // Alpha, red, green, blue: full alpha and pure red, written as #FF0000/1 with the opacity
    // after the slash.
    item->Value3 = Integer(0xFFFF0000u);
    item->Trigger = QString::fromLatin1(c.trigger);
    const QString text = Exporter->AnimationAttributes(*s, 1);
    EXPECT_EQ(Attribute(text, QString::fromLatin1(c.attribute)), QString::fromLatin1(c.step)) << c.what << ": " << text.toStdString();
    // The inline handler is only for growing on the object's own hover. Growing on another
    // element's hover has to go into the list.
    EXPECT_FALSE(text.contains(QStringLiteral("onmouseenter"))) << c.what;
    // Removed before the next round, so there is only one Shape9 at a time and the name stays
    // unambiguous.
    delete s;
  }
  // All these steps can be played, so none may be reported as left out.
  EXPECT_TRUE(Exporter->Notifications().Text().isEmpty()) << Exporter->Notifications().Text().toStdString();
}

TEST_F(THtmlAnimation, SeveralInteractiveSteps_Should_StandInOneListBesideTheGrowHandler) {
  TVEKShape* s = Shape(nullptr);
  Animate(s, TAnimationScope::Hover, TAnimationKind::Scale, 0.25f);
  Animate(s, TAnimationScope::Hover, TAnimationKind::RotateBy, 0.5f)->Value1 = 45;
  Animate(s, TAnimationScope::Hover, TAnimationKind::Opacity, 0.5f)->Value1 = 0.5f;
  const QString text = Exporter->AnimationAttributes(*s, 1);
  EXPECT_TRUE(text.startsWith(QStringLiteral(" onmouseenter=\"murvel.animateTo(this,0.25,{scale:1.05})\""))) << text.toStdString();
  // The list keeps the order in which the steps were added. Each step begins with its empty
  // trigger and ends with an empty colour, which is why the semicolon stands between commas.
  EXPECT_EQ(Attribute(text, QStringLiteral("data-hover")), QStringLiteral(",rotateby,45,0,0.5,,;,opacity,0.5,0,0.5,,"));
}

// A trigger that names no object the page writes plays nothing; each is named, in one notification.
TEST_F(THtmlAnimation, TriggersThatNameNoObjectOfThePage_Should_BeNamedAndLeftOut) {
  TVEKFrame* frame = AddFrame(0, 0, 400, 300);
  TVEKShape* kept = Shape(frame);
  kept->SetName(QStringLiteral("Kept"));
  TVEKShape* deleted = Shape(frame);
  deleted->SetName(QStringLiteral("Deleted"));
  TVEKShape* hidden = Shape(frame);
  hidden->SetName(QStringLiteral("Hidden"));
  // The object exists in the model, but an invisible one is not written to the page, so a trigger
  // naming it has nothing to bind to.
  hidden->SetVisible(false);
  TVEKShape* waiting = Shape(frame);
  waiting->SetName(QStringLiteral("Waiting"));
  Animate(waiting, TAnimationScope::Click, TAnimationKind::Opacity)->Trigger = QStringLiteral("deleted");
  Animate(waiting, TAnimationScope::Hover, TAnimationKind::MoveBy)->Trigger = QStringLiteral("Hidden");
  Animate(waiting, TAnimationScope::Hover, TAnimationKind::RotateBy)->Trigger = QStringLiteral("NeverWas");
  // The one good trigger, written in another case than the object's name. It must reach the page
  // as Kept.
  Animate(waiting, TAnimationScope::Click, TAnimationKind::RotateBy)->Trigger = QStringLiteral("kept");
  // Deleted only after the step has named it, so the trigger is left with a name that no longer
  // belongs to an object.
  delete deleted;
  Exporter->ResourceFolder = QStringLiteral(ZB_SOURCE_DIR "/resources/player");
  TMemoryStream page;
  // The whole page is saved here, because the left-out triggers are reported for the page as a
  // whole, in one notification.
  ASSERT_TRUE(Exporter->SaveToStream(page));
  ASSERT_EQ(Exporter->Notifications().Count(), 1) << Exporter->Notifications().Text().toStdString();
  const QString note = Exporter->Notifications()[0];
  for (const char* part : {"Waiting (deleted)", "Waiting (Hidden)", "Waiting (NeverWas)"})
    EXPECT_TRUE(note.contains(QLatin1String(part))) << note.toStdString();
  // The note repeats a trigger as its item spells it, so a wrong report of the good one would
  // contain kept in lower case.
  EXPECT_FALSE(note.contains(QLatin1String("kept"))) << note.toStdString();
  const QString html = QString::fromUtf8(page.Bytes());
  EXPECT_TRUE(html.contains(QLatin1String("data-click=\"Kept,rotateby,")));
  // Both hover steps had triggers without an object. With no step left the attribute must vanish,
  // not stay behind empty.
  EXPECT_FALSE(html.contains(QLatin1String("data-hover=")));
}

// What the page cannot play is named, all of it in one line.
TEST_F(THtmlAnimation, StepsThePageCannotPlay_Should_BeNamedInOneNotification) {
  TVEKFrame* frame = AddFrame(0, 0, 400, 300);
  TVEKShape* a = Shape(frame);
  a->SetName(QStringLiteral("Typed"));
  // Typing text works as an entry step, but there is no hover form of it.
  Animate(a, TAnimationScope::Hover, TAnimationKind::TypeText);
  TVEKShape* b = Shape(frame);
  b->SetName(QStringLiteral("Pointed"));
  Animate(b, TAnimationScope::Click, TAnimationKind::CursorClick);
  // Opacity itself can be played on a click. Here it is the trigger that names no object.
  Animate(b, TAnimationScope::Click, TAnimationKind::Opacity)->Trigger = QStringLiteral("no name");
  TVEKShape* c = Shape(frame);
  c->SetName(QStringLiteral("Painted"));
  // Fill colour is accepted as a hover step in the table further up, but not as an entry step of a
  // frame.
  Animate(c, TAnimationScope::FrameIn, TAnimationKind::FillColor);
  Exporter->ResourceFolder = QStringLiteral(ZB_SOURCE_DIR "/resources/player");
  TMemoryStream page;
  ASSERT_TRUE(Exporter->SaveToStream(page));
  ASSERT_EQ(Exporter->Notifications().Count(), 1) << Exporter->Notifications().Text().toStdString();
  const QString note = Exporter->Notifications()[0];
  // Each step is listed as object name and kind in brackets. That holds for the opacity step too,
  // which appears by its kind and not by its trigger, unlike the triggers in the test before.
  for (const char* part : {"Typed (typetext)", "Pointed (cursorclick)", "Pointed (opacity)", "Painted (fillcolor)"})
    EXPECT_TRUE(note.contains(QLatin1String(part))) << note.toStdString();
}

// The animation preview on the stepped ticker: what one preview does to its object at every time, how
// the selection lays the previews on one timeline, and that every object is exactly as before afterwards.
#include "editor/editing/preview_animation.h"

#include "editing_test_support.h"
#include "editor/editing/selection.h"
#include "engine/model/animation_item.h"
#include "engine/model/frame.h"
#include "engine/model/image.h"
#include "engine/model/line.h"
#include "engine/model/media.h"
#include "engine/model/spotlight.h"
#include "engine/model/svg_image.h"
#include "engine/model/text_shape.h"
#include "platform/animation.h"
#include "platform/html/html_panel.h"
#include "platform/shapes.h"
#include "support/live_paint.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>

#include <memory>

namespace {

using zbtest::Snapshot;
using zbtest::TEditing;
using K = TAnimationKind;
using S = TAnimationScope;
using Entry = TVEKSelection::TPreviewEntry;

// Fixture for the tests below. The ticker is one shared instance, so it is switched to stepped
// time for the length of a test and back afterwards; while stepped, time moves on when a test
// advances it, and the values at a given moment are repeatable.
struct TPreview : ::testing::Test {
  TEditing e;
  TPreview() { TAnimationTicker::Instance().SetStepped(true); }
  ~TPreview() override {
    // Stopping comes first because it merely releases the running previews; the flush then frees
    // them. Both happen in the destructor's body, while e and the objects the previews hang on
    // still exist.
    e.Selection->StopAnimations();
    TComponent::FlushReleased();
    TAnimationTicker::Instance().SetStepped(false);
  }

  // The default box is 200 by 100 with its centre at (200, 150), which the scale test counts on,
  // and its fill 0xFF3366CC is the colour the fill test expects back.
  TVEKShape* Box(const QString& name, TRectF r = TRectF(100, 100, 300, 200), TFmxObject* parent = nullptr) {
    TVEKShape* s = e.Make<TVEKShape>(name, parent, r);
    s->SetShape(new TRectangle());
    s->SetFillType(TVEKCustomShape::TFillType::Color);
    s->SetFillColor(0xFF3366CC);
    return s;
  }
  // Links item and object in both directions, as target and as one of the object's own items, so
  // that an Entry naming just the object finds the step. The default scope makes it an entry step.
  // The returned pointer lets a test set Index or the values before a preview is built from them.
  static TVEKAnimationItem* Item(TVEKObject* o, K kind, Single duration = 1, Single delay = 0, S scope = S::FrameIn) {
    auto* i = new TVEKAnimationItem;
    i->Kind = kind;
    i->Scope = scope;
    i->Duration = duration;
    i->Delay = delay;
    i->Target = o;
    o->AddAnimationItem(i);
    return i;
  }
  // Runs one item outside the selection's timeline. Enabling it already applies the state at time
  // zero, so tests can check the start before they advance. The caller deletes the preview, and
  // that delete is what puts the object back.
  TVEKPreviewAnimation* Preview(TVEKObject* o, TVEKAnimationItem* i) {
    auto* p = new TVEKPreviewAnimation(e.Selection.get(), o, i);
    p->SetEnabled(true);
    return p;
  }
  // The hotspot (4, 6) differs in X and Y and lies away from the image's centre, so a flash or
  // marquee placed by the wrong point or with swapped axes gives other numbers than the tests
  // expect.
  TVEKCursor* Cursor(const QString& name, TFmxObject* parent, TPointF at) {
    auto* c = e.Make<TVEKCursor>(name, parent, TRectF(at.X, at.Y, at.X + 32, at.Y + 32));
    TMemoryStream png(zbtest::PngBytes(32, 32, 0xFF202020));
    c->LoadFromStream(png, "c.png");
    c->SetHotspot(TPointF(4, 6));
    return c;
  }
  TVEKFrame* Frame(const QString& name, TRectF r) {
    auto* f = e.Make<TVEKFrame>(name, nullptr, r);
    f->SetIsFrame(true);
    return f;
  }
  // Goes forward in small steps of 0.01 s, so that states between start and end are passed
  // through. Tests that need one single tick call the ticker's Advance directly.
  static void Advance(float seconds) { TAnimationTicker::Instance().AdvanceBy(seconds, 0.01f); }
  // Runs the selection's preview to its end.
  void PlayToTheEnd() {
    // The limit of 2000 steps of 0.02 s is 40 s of preview time; a preview that does not end
    // leaves the loop still animating instead of hanging the test run.
    for (int n = 0; n < 2000 && e.Selection->IsAnimating(); ++n) TAnimationTicker::Instance().Advance(0.02f);
    TComponent::FlushReleased();
  }
};

// ---- One preview ----

TEST_F(TPreview, NoDurationAndANegativeDelay_PlayAHundredthAtOnce) {
  TVEKShape* b = Box("B");
  // The preview is built but not enabled, so these are the values set up by construction: a
  // duration of 0 becomes 0.01 and a delay of -1 becomes 0.
  auto* p = new TVEKPreviewAnimation(e.Selection.get(), b, Item(b, K::FadeIn, 0, -1));
  EXPECT_FLOAT_EQ(p->Duration(), 0.01f);
  EXPECT_FLOAT_EQ(p->Delay(), 0);
  delete p;
}

TEST_F(TPreview, Scale_GrowsFromATenthAboutTheSameCentre) {
  TVEKShape* b = Box("B");
  auto* p = Preview(b, Item(b, K::Scale));
  // Checked before any time has passed: the start size is in place as soon as the preview is
  // enabled. For the centre to stay, the position must be 200 - 100 * 0.1 = 190 across and 150 -
  // 50 * 0.1 = 145 down.
  EXPECT_FLOAT_EQ(b->Scale().X, 0.1f);
  // The centre (200, 150) stays: position + centre times the scale.
  EXPECT_NEAR(b->Position().X + 100 * 0.1f, 200, 1e-3);
  EXPECT_NEAR(b->Position().Y + 50 * 0.1f, 150, 1e-3);
  // A little more than the duration of 1, so that rounding in the sum of many small steps cannot
  // leave the preview just short of its end.
  Advance(1.05f);
  EXPECT_FALSE(p->Enabled());
  EXPECT_NEAR(b->Scale().X, 1, 1e-4);
  EXPECT_NEAR(b->Position().X, 100, 1e-3);
  delete p;
}

TEST_F(TPreview, FadeIn_FadesFromNothingToTheObjectsOpacity_AndLeavesIt) {
  TVEKShape* b = Box("B");
  // An opacity other than 1 shows that the fade aims at the object's own value: half way it is 0.6
  // * 0.5 = 0.3, not 0.5.
  b->SetOpacity(0.6f);
  auto* p = Preview(b, Item(b, K::FadeIn));
  EXPECT_FLOAT_EQ(b->Opacity(), 0);
  Advance(0.5f);
  EXPECT_NEAR(b->Opacity(), 0.3, 0.01);
  Advance(0.6f);
  EXPECT_NEAR(b->Opacity(), 0.6, 1e-4);
  delete p;
  // Compared more strictly than the running values, because after the free the stored opacity must
  // be back and not merely a result close to it.
  EXPECT_FLOAT_EQ(b->Opacity(), 0.6f);
}

TEST_F(TPreview, TypeText_ShowsTheHtmlCharacterByCharacter_AndRestoresIt) {
  TVEKShape* b = Box("B");
  b->SetHTML("abc");
  // The text is read back instead of reusing "abc", since HTML() gives the content in its own
  // form; the prefixes checked below, for example, end in a line break.
  const QString html = b->HTML();
  auto* p = Preview(b, Item(b, K::TypeText));
  QStringList seen;
  // The text is read before each step, so the full "abc" has to be visible before the tick that
  // disables the preview. The cap of 120 steps is 1.2 s, enough for a duration of 1.
  for (int n = 0; n < 120 && p->Enabled(); ++n) {
    if (seen.isEmpty() || seen.last() != b->HTML()) seen.append(b->HTML());
    Advance(0.01f);
  }
  for (const char* prefix : {"a", "ab", "abc"}) EXPECT_TRUE(seen.contains(prefix + QStringLiteral("\r\n"))) << prefix;
  delete p;
  EXPECT_EQ(b->HTML(), html);
}

TEST_F(TPreview, CountText_EndsWithTheNumberInTheUsersFormat) {
  struct Case {
    QLocale::Language language;
    QLocale::Territory territory;
    const char* expected;
  };
  const Case cases[] = {{QLocale::German, QLocale::Germany, "12.000"}, {QLocale::English, QLocale::UnitedStates, "12,000"}};
  // A default-constructed QLocale is a copy of the current default. That default holds for the
  // whole process, so it is put back at the end; otherwise later tests would format numbers in the
  // last case's language.
  const QLocale before;
  for (const Case& c : cases) {
    // Set before the preview is made and run, so that the whole count uses this case's separators:
    // a dot between thousands in German, a comma in English.
    QLocale::setDefault(QLocale(c.language, c.territory));
    TVEKShape* b = Box("B" + QString::number(int(c.language)));
    b->SetHTML("<p>0</p>");
    const QString html = b->HTML();
    TVEKAnimationItem* i = Item(b, K::CountText);
    // The number counted to; from the starting text 0 the last state must read 12000 with its
    // group separator.
    i->Value2 = 12000;
    auto* p = Preview(b, i);
    Advance(1.1f);
    EXPECT_EQ(b->GetPlainText(0), QString::fromLatin1(c.expected));
    delete p;
    EXPECT_EQ(b->HTML(), html);
  }
  QLocale::setDefault(before);
}

TEST_F(TPreview, MoveLeft_StartsOneFrameWidthLeftOfTheFrame) {
  TVEKFrame* f = Frame("F", TRectF(50, 20, 450, 320));
  TVEKShape* b = Box("B", TRectF(100, 50, 150, 100), f);
  auto* p = Preview(b, Item(b, K::MoveLeft));
  // The start is minus the frame's width of 400, measured in the frame's own coordinates. It does
  // not depend on where the box stands: 100 - 400 = -300 would be wrong. Y keeps its final value
  // throughout.
  EXPECT_FLOAT_EQ(b->Position().X, -400);
  EXPECT_FLOAT_EQ(b->Position().Y, 50);
  Advance(1.1f);
  EXPECT_NEAR(b->Position().X, 100, 1e-3);
  delete p;
}

TEST_F(TPreview, CursorMoveClick_LastsAClickLonger_AndFlashesAtTheEnd) {
  TVEKFrame* f = Frame("F", TRectF(0, 0, 400, 300));
  TVEKCursor* c = Cursor("C", f, TPointF(300, 200));
  auto* p = Preview(c, Item(c, K::CursorMoveClick));
  // The click adds 0.15 s to the item's 1 s. The cursor moves during the first second and stands
  // still at its end point for the rest, which is what DelayAfter reports.
  EXPECT_FLOAT_EQ(p->Duration(), 1.15f);
  EXPECT_FLOAT_EQ(p->DelayAfter(), 0.15f);
  ASSERT_NE(p->CursorFlash(), nullptr);
  EXPECT_EQ(dynamic_cast<TCircle*>(p->CursorFlash()) != nullptr, true);
  EXPECT_EQ(c->Position(), TPointF(200, 150));  // the frame's centre
  // At 0.99 s the cursor is still on its way. The flash exists from the start but stays hidden
  // until the click begins at 1 s.
  Advance(0.99f);
  EXPECT_FALSE(p->CursorFlash()->Visible());
  // 0.99 + 0.085 = 1.075 s, the middle of the click that runs from 1 to 1.15 s.
  Advance(0.085f);
  // Half way through the click: at the end point, the flash half grown about the hotspot.
  EXPECT_EQ(c->Position(), TPointF(300, 200));
  TEllipse* flash = p->CursorFlash();
  EXPECT_TRUE(flash->Visible());
  EXPECT_NEAR(flash->Scale().X, 2.5, 0.1);
  // The unscaled flash is 25 across, so its middle is 12.5 times the scale from its position. It
  // must lie on the hotspot: 300 + 4 = 304 and 200 + 6 = 206. At scale 2.5 the position is
  // therefore about (272.75, 174.75).
  const TPointF centre = flash->Position() + TPointF(12.5f, 12.5f) * flash->Scale().X;
  EXPECT_NEAR(centre.X, 304, 0.01);
  EXPECT_NEAR(centre.Y, 206, 0.01);
  // Now at 1.175 s, past the end at 1.15 s. The local pointer to the flash must not be used from
  // here on; the preview's accessor is asked again and gives null.
  Advance(0.1f);
  EXPECT_EQ(p->CursorFlash(), nullptr);  // freed at the end
  delete p;
}

TEST_F(TPreview, CursorDragMarquee_DrawsARectangleFromTheStartHotspotToTheCurrentOne) {
  TVEKFrame* f = Frame("F", TRectF(0, 0, 400, 300));
  TVEKCursor* c = Cursor("C", f, TPointF(300, 250));
  auto* p = Preview(c, Item(c, K::CursorDragMarquee, 2));
  ASSERT_NE(p->CursorMarquee(), nullptr);
  // The click comes first here, unlike in the move and click: 0.15 s of flash, then 2 s of
  // dragging.
  EXPECT_FLOAT_EQ(p->Duration(), 2.15f);
  Advance(0.1f);
  EXPECT_TRUE(p->CursorFlash()->Visible());
  EXPECT_FALSE(p->CursorMarquee()->Visible());
  // At 1.1 s the drag has run for 0.95 s of its 2 s, so the marquee spans part of the way.
  Advance(1.0f);
  const TPointF start = TPointF(200, 150) + TPointF(4, 6);
  const TPointF now = c->Position() + TPointF(4, 6);
  // Without real movement start and current point would coincide, and an empty rectangle could
  // satisfy the four edge checks below.
  EXPECT_GT(now.X, start.X + 10);
  EXPECT_TRUE(p->CursorMarquee()->Visible());
  const TRectF r = p->CursorMarquee()->BoundsRect();
  EXPECT_NEAR(r.Left, start.X, 1e-3);
  EXPECT_NEAR(r.Top, start.Y, 1e-3);
  EXPECT_NEAR(r.Right, now.X, 1e-3);
  EXPECT_NEAR(r.Bottom, now.Y, 1e-3);
  delete p;
}

TEST_F(TPreview, FillColor_ChangesTheFillOnceAtTheFirstTick_AndItIsBackAfterTheFree) {
  TVEKShape* b = Box("B");
  TVEKAnimationItem* i = Item(b, K::FillColor);
  i->Value1 = 1;
  // The colour has its top bit set and is stored in a signed field; the cast keeps the bits, and
  // the fill must come out as the same unsigned value.
  i->Value3 = Integer(0xFFFF8800);
  const QByteArray state = zbtest::StateOf(b);
  auto* p = Preview(b, i);
  EXPECT_EQ(b->FillColor(), 0xFFFF8800u);
  // A different colour as a probe: a preview that set its fill again on a later tick would
  // overwrite the green within the next half second.
  b->SetFillColor(0xFF00FF00);
  Advance(0.5f);
  EXPECT_EQ(b->FillColor(), 0xFF00FF00u);  // once only
  // Gives the object the colour the preview had set before the free, so the restoring is tested
  // from the state a plain run would leave.
  b->SetFillColor(0xFFFF8800);
  delete p;
  EXPECT_EQ(b->FillColor(), 0xFF3366CCu);
  EXPECT_EQ(zbtest::StateOf(b), state);
}

TEST_F(TPreview, EveryTickReportsTheDelayPlusTheRunningTimeInMilliseconds) {
  TVEKShape* b = Box("B");
  auto* p = Preview(b, Item(b, K::FadeIn, 1, 0.5f));
  // Cleared after the start, so that the log holds just what the two ticks report.
  e.Log.Events.clear();
  TAnimationTicker::Instance().Advance(0.5f);
  TAnimationTicker::Instance().Advance(0.25f);
  const QStringList actions = e.Log.Actions();
  ASSERT_FALSE(actions.isEmpty());
  // The first tick uses up the delay of 0.5 s and the second adds 0.25 s of running time: 750 ms.
  // Both are exact in binary, so no rounding can turn this into 749.
  EXPECT_EQ(actions.last(), "action 34 750 0");
  delete p;
}

TEST_F(TPreview, AStrokeWithoutThicknessAndAHoleWithoutSize_DivideByNothing) {
  TVEKShape* b = Box("B");
  // With zero thickness, any dash length worked out relative to the thickness would become
  // infinite or not a number. The values are examined half way, while the preview is still
  // changing the stroke.
  b->Stroke()->SetThickness(0);
  auto* p = Preview(b, Item(b, K::Stroke));
  Advance(0.5f);
  EXPECT_FALSE(std::isnan(b->Stroke()->Thickness()));
  for (float d : b->Stroke()->CustomDash()) EXPECT_TRUE(std::isfinite(d));
  delete p;
  auto* spot = e.Make<TVEKSpotlight>("Spot", nullptr, TRectF(0, 0, 400, 300));
  spot->SetSpotlightSize(TPointF(0, 0));
  auto* q = Preview(spot, Item(spot, K::SpotlightZoomIn));
  Advance(0.5f);
  EXPECT_TRUE(std::isfinite(spot->SpotlightSize().X));
  delete q;
}

// ---- The timeline ----

TEST_F(TPreview, AFirstShowWaitsHalfASecond_OrItsOwnLongerDelay) {
  // The wait is the larger of the two and not their sum: delay 0 gives 0.5, delay 2 gives 2 and
  // not 2.5.
  for (Single delay : {0.0f, 2.0f}) {
    TVEKShape* b = Box("B" + QString::number(int(delay)));
    Item(b, K::Show, 1, delay);
    ASSERT_TRUE(e.Selection->AnimateSelection({Entry{b, nullptr}}));
    ASSERT_EQ(e.Selection->AnimationList().size(), 1);
    EXPECT_FLOAT_EQ(e.Selection->AnimationList().first()->Delay(), delay > 0 ? 2.0f : 0.5f);
    // The first preview has to be over before the next pass, because AnimateSelection during a
    // running preview stops it and starts nothing.
    PlayToTheEnd();
  }
}

TEST_F(TPreview, StepsStartingWithThePreviousRunTogether) {
  QList<Entry> list;
  for (int n = 0; n < 4; ++n) {
    TVEKShape* b = Box(QStringLiteral("B%1").arg(n));
    TVEKAnimationItem* i = Item(b, K::FadeIn);
    i->Index = n;
    // Steps 1 and 3 share the start of the step before them, so the four steps of 1 s form two
    // pairs, at 0 and at 1, and the whole takes 2 s instead of 4.
    i->StartWithPrev = n % 2 == 1;
    list.append(Entry{b, nullptr});
  }
  ASSERT_TRUE(e.Selection->AnimateSelection(list));
  const QList<TVEKPreviewAnimation*> p = e.Selection->AnimationList();
  ASSERT_EQ(p.size(), 4);
  const float starts[] = {0, 0, 1, 1};
  for (int n = 0; n < 4; ++n) EXPECT_FLOAT_EQ(p[n]->Delay(), starts[n]) << n;
  EXPECT_FLOAT_EQ(e.Selection->TotalAnimationPlayTime(), 2);
}

TEST_F(TPreview, TheOrderIsByScopeThenIndex_EqualsKeepTheListsOrder) {
  TVEKShape* a = Box("A");
  TVEKShape* b = Box("B");
  TVEKShape* c = Box("C");
  Item(a, K::FadeOut, 1, 0, S::FrameOut);
  Item(b, K::FadeIn)->Index = 1;
  Item(c, K::FadeIn)->Index = 1;
  // The exit step is listed first yet must come last, since scope outranks the list. The entry
  // steps share index 1, so c stays ahead of b. In time: c runs from 0 to 1, b from 1 to 2, a
  // waits until 2.5 and lasts 1 + 0.5, which makes 4 in total.
  ASSERT_TRUE(e.Selection->AnimateSelection({Entry{a, nullptr}, Entry{c, nullptr}, Entry{b, nullptr}}));
  const QList<TVEKPreviewAnimation*> p = e.Selection->AnimationList();
  ASSERT_EQ(p.size(), 3);
  // A preview's parent is the object it animates, which is how the tests tell whose preview it is.
  EXPECT_EQ(p[0]->Parent(), c);
  EXPECT_EQ(p[1]->Parent(), b);
  EXPECT_EQ(p[2]->Parent(), a);
  // The exit step follows half a second after the entry steps' end; as the last one it holds half a
  // second longer.
  EXPECT_FLOAT_EQ(p[2]->Delay(), 2.5f);
  EXPECT_FLOAT_EQ(p[2]->Duration(), 1.5f);
  EXPECT_FLOAT_EQ(p[2]->DelayAfter(), 0.5f);
  EXPECT_FLOAT_EQ(e.Selection->TotalAnimationPlayTime(), 4);
}

TEST_F(TPreview, OnlyALastHideHoldsLonger) {
  TVEKShape* a = Box("A");
  TVEKShape* b = Box("B");
  // Both steps have the same kind and duration, so the extra half second on the second one can
  // come only from its place at the end of the timeline.
  Item(a, K::Hide)->Index = 0;
  Item(b, K::Hide)->Index = 1;
  ASSERT_TRUE(e.Selection->AnimateSelection({Entry{a, nullptr}, Entry{b, nullptr}}));
  const QList<TVEKPreviewAnimation*> p = e.Selection->AnimationList();
  EXPECT_FLOAT_EQ(p[0]->Duration(), 1);
  EXPECT_FLOAT_EQ(p[0]->DelayAfter(), 0);
  EXPECT_FLOAT_EQ(p[1]->Duration(), 1.5f);
  EXPECT_FLOAT_EQ(p[1]->DelayAfter(), 0.5f);
}

TEST_F(TPreview, ASpotlightCursorKeepsItsDelay_AndPushesNothingBack) {
  auto* spot = e.Make<TVEKSpotlight>("Spot", nullptr, TRectF(0, 0, 400, 300));
  TVEKAnimationItem* s = Item(spot, K::SpotlightCursor, 1, 0.3f);
  s->Index = 0;
  TVEKShape* b = Box("B");
  Item(b, K::FadeIn)->Index = 1;
  // Laying out the timeline must write its shifted times to the previews and leave the items
  // alone, because the items belong to the user's document.
  const Single before[] = {s->Delay, s->Duration};
  ASSERT_TRUE(e.Selection->AnimateSelection({Entry{spot, nullptr}, Entry{b, nullptr}}));
  const QList<TVEKPreviewAnimation*> p = e.Selection->AnimationList();
  // The spotlight step keeps its 0.3 s and the fade still starts at 0. The total is 1 although the
  // spotlight step itself would run until 1.3.
  EXPECT_FLOAT_EQ(p[0]->Delay(), 0.3f);
  EXPECT_FLOAT_EQ(p[1]->Delay(), 0);
  EXPECT_FLOAT_EQ(e.Selection->TotalAnimationPlayTime(), 1);
  EXPECT_FLOAT_EQ(s->Delay, before[0]);
  EXPECT_FLOAT_EQ(s->Duration, before[1]);
}

TEST_F(TPreview, AnimatingDuringAPreview_StopsIt_AndShowsTheSelection) {
  TVEKShape* b = Box("B");
  Item(b, K::FadeIn);
  e.Select({b});
  // Previews hang on their object as children while they run. The count taken here shows later
  // whether they are really gone.
  const int children = b->ChildrenCount();
  ASSERT_TRUE(e.Selection->AnimateSelection({Entry{b, nullptr}}));
  EXPECT_TRUE(e.Selection->IsAnimating());
  EXPECT_FALSE(e.Selection->Visible());
  EXPECT_TRUE(e.Log.Actions().contains("action 33 0 0"));
  Advance(0.3f);
  e.Log.Events.clear();
  // The same call that started the preview now acts as a stop: it returns false and starts no
  // second one. The object's opacity is back at once, even though the preview object itself lives
  // until the next flush.
  EXPECT_FALSE(e.Selection->AnimateSelection({Entry{b, nullptr}}));
  EXPECT_FALSE(e.Selection->IsAnimating());
  EXPECT_TRUE(e.Selection->AnimationList().isEmpty());
  EXPECT_TRUE(e.Selection->Visible());
  EXPECT_EQ(e.Log.Actions().last(), "action 26 0 0");
  EXPECT_FLOAT_EQ(b->Opacity(), 1);
  EXPECT_EQ(b->ChildrenCount(), children + 1);  // released, not yet freed
  TComponent::FlushReleased();
  EXPECT_EQ(b->ChildrenCount(), children);
}

TEST_F(TPreview, ObjectsWithoutEntryOrExitSteps_StartNothing) {
  TVEKShape* b = Box("B");
  Item(b, K::FadeIn, 1, 0, S::Click);
  e.Log.Events.clear();
  // A Click step belongs to neither entry nor exit, and the second Entry names neither object nor
  // item. Such a list must be refused before anything is hidden or reported, hence the empty log.
  EXPECT_FALSE(e.Selection->AnimateSelection({Entry{b, nullptr}, Entry{}}));
  EXPECT_FALSE(e.Selection->IsAnimating());
  EXPECT_TRUE(e.Log.Actions().isEmpty());
}

// ---- Every object exactly as before ----

TEST_F(TPreview, EveryKind_LeavesEveryObjectAsItWas_AtTheEndAndWhenStoppedHalfWay) {
  TVEKFrame* first = Frame("First", TRectF(0, 0, 400, 300));
  TVEKFrame* f = Frame("Second", TRectF(0, 320, 400, 620));
  Cursor("Before", first, TPointF(20, 30));
  TVEKShape* box = Box("Box", TRectF(40, 40, 200, 120), f);
  box->Stroke()->SetThickness(3);
  box->SetHTML("<p>12</p>");
  auto* line = e.Make<TVEKLine>("Line", f, TRectF(220, 40, 380, 120));
  line->SetEndCap(TVEKLine::TLineCap::lcArrow);
  auto* spot = e.Make<TVEKSpotlight>("Spot", f, TRectF(0, 0, 400, 300));
  spot->SetSpotlightCenter(TPointF(150, 120));
  TVEKCursor* cursor = Cursor("Cursor", f, TPointF(300, 200));
  auto* audio = e.Make<TVEKAudio>("Audio", f, TRectF(10, 200, 60, 250));
  struct Case {
    K kind;
    TVEKObject* object;
  };
  std::vector<Case> cases;
  // Running over the whole range of kinds brings a newly added kind into the test without further
  // work; it plays on the box unless one of the branches below picks another object. The range
  // checks depend on the order of the enum, so cursor and spotlight kinds must stay next to each
  // other.
  for (int k = 0; k < TVEKAnimationItem::KindCount; ++k) {
    const K kind = K(k);
    TVEKObject* o = box;
    if (kind == K::Stroke) o = line;
    else if (kind == K::Play) o = audio;
    else if (kind >= K::CursorClick && kind <= K::CursorMoveRight) o = cursor;
    else if (kind >= K::SpotlightZoomIn && kind <= K::SpotlightCursor) o = spot;
    cases.push_back({kind, o});
  }
  // The loop gave Stroke to the line and Scale to the box; these cases add the same kinds on
  // objects of another type, which have different properties to restore.
  cases.push_back({K::Stroke, box});
  cases.push_back({K::Scale, spot});
  cases.push_back({K::ScaleBy, box});
  for (const Case& c : cases) {
    for (bool halfWay : {false, true}) {
      SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << (halfWay ? " stopped" : " played"));
      // Unlike in Item(), the item is not added to the object but handed over in the Entry. The
      // test keeps it, and deletes it after the previews using it have been flushed.
      auto* item = new TVEKAnimationItem;
      item->Kind = c.kind;
      item->Duration = 0.4f;
      // One set of values serves all kinds, whichever of them a kind reads; the stroke colour
      // alone needs a different first value.
      item->Value1 = c.kind == K::StrokeColor ? 4 : 1.5f;
      item->Value2 = 40;
      item->Value3 = Integer(0xFF20C040);
      item->Value4 = "4278190335";
      item->Target = c.object;
      // Taken afresh for each run, just before the start, so that a failure points to the kind
      // named in the trace and not to one played earlier.
      const auto before = Snapshot(*e.Canvas);
      ASSERT_TRUE(e.Selection->AnimateSelection({Entry{nullptr, item}}));
      if (halfWay) {
        // 0.25 s is less than the item's 0.4 s, so the stop catches the preview with its changes
        // still applied. This branch shows that stopping restores as fully as playing to the end.
        Advance(0.25f);
        e.Selection->StopAnimations();
        TComponent::FlushReleased();
      } else {
        PlayToTheEnd();
      }
      EXPECT_FALSE(e.Selection->IsAnimating());
      EXPECT_EQ(Snapshot(*e.Canvas), before);
      delete item;
    }
  }
}

// Looked at, not asserted: a cursor drag with its flash and marquee, and a spotlight zooming in, at a
// quarter, half and three quarters of their run.
struct TPreviewX11 : TPreview {};

TEST_F(TPreviewX11, FramesOfACursorDragAndASpotlightZoom) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X11 display";
  e.Canvas->SetSize(400, 300);
  TVEKFrame* f = Frame("F", TRectF(0, 0, 400, 300));
  Box("Back", TRectF(40, 40, 360, 260), f);
  TVEKCursor* c = Cursor("C", f, TPointF(320, 230));
  auto* spot = e.Make<TVEKSpotlight>("Spot", nullptr, TRectF(0, 0, 400, 300));
  spot->SetSpotlightCenter(TPointF(200, 150));
  spot->SetSpotlightSize(TPointF(120, 80));
  spot->SetFillType(TVEKCustomShape::TFillType::Color);
  spot->SetFillColor(0xA0000000);
  spot->SetShape(new TEllipse());
  // One column for each of the three moments and one row for each of the two previews, in cells of
  // the canvas size, 400 by 300.
  QImage sheet(3 * 400, 2 * 300, QImage::Format_ARGB32);
  sheet.fill(Qt::white);
  QPainter painter(&sheet);
  int row = 0;
  for (auto [object, kind] : {std::pair<TVEKObject*, K>{c, K::CursorDragMarquee}, {spot, K::SpotlightZoomIn}}) {
    // The spotlight covers the whole canvas with a half-transparent fill, so it is hidden while
    // the cursor's row is painted.
    spot->SetVisible(kind == K::SpotlightZoomIn);
    // For the drag, 1.85 s plus the click of 0.15 s gives 2 s, so its pictures are taken at 0.5, 1
    // and 1.5 s.
    auto* item = Item(object, kind, 1.85f);
    auto* p = Preview(object, item);
    for (int n = 1; n <= 3; ++n) {
      TAnimationTicker::Instance().AdvanceBy(p->Duration() / 4, 0.01f);
      const auto b = zbtest::PaintLive(*e.Canvas, 0xFFFFFFFF);
      painter.drawImage((n - 1) * 400, row * 300, b->Image());
    }
    // Freed after three quarters of its run, before the next row is painted, so that its flash,
    // marquee and changed values do not show up there.
    delete p;
    ++row;
  }
  // The painter must let go of the image before it is saved.
  painter.end();
  const QString dir = QCoreApplication::applicationDirPath() + "/x11/screenshots";
  QDir().mkpath(dir);
  EXPECT_TRUE(sheet.save(dir + "/preview_frames.png"));
}

}  // namespace

// The animations panel driven with complete events: the list's groups, order and texts, the details pages
// of the selected lines, what each control writes into the animation items, the undo steps, and the
// double click's glow on the stepped clock.

#include "format_ani_fixture.h"

#include "editor/dialogs/button_grid_popup.h"
#include "editor/dialogs/color_button.h"
#include "editor/dialogs/track_bar.h"
#include "editor/dialogs/value_box.h"
#include "platform/animation.h"

#include <QCoreApplication>
#include <QGraphicsDropShadowEffect>
#include <QLocale>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

namespace zbtest {
namespace {

using K = TAnimationKind;
using S = TAnimationScope;

// The row of an item's line.
int RowOf(TAniFixture& f, const TVEKAnimationItem* item) {
  for (int r = 0; r < f.Panel->Lines().size(); ++r)
    if (f.Panel->Lines()[r].Item == item) return r;
  // Never a valid row, so a comparison with an expected row fails when the item has no line.
  return -1;
}
// Asks isHidden, which reports a widget's own hidden state, rather than isVisible, which also
// depends on its parents. The names come in the order of the list below, not in that of the
// screen.
QStringList VisiblePages(TAniFixture& f) {
  QStringList out;
  for (QWidget* p : {f.Panel->pnlMove, f.Panel->pnlScale, f.Panel->pnlRotate, f.Panel->pnlOpacity, f.Panel->pnlFill,
                     f.Panel->pnlOutline, f.Panel->pnlText, f.Panel->pnlNoInfo})
    if (!p->isHidden()) out << p->objectName();
  return out;
}

// An empty trigger means the element itself, so B's own item and A's item triggered by "B" have
// the same effective trigger and share a group line.
TEST(FormatAni, AnAnimationTriggeredByBAndOneOfBItself_FormOneGroup) {
  TAniFixture f;
  TVEKShape* a = f.Box(QStringLiteral("A"));
  TVEKShape* b = f.Box(QStringLiteral("B"));
  TAniFixture::Ani(a, K::MoveBy, S::Hover, QStringLiteral("B"));
  TAniFixture::Ani(b, K::RotateBy, S::Hover, QString());
  f.Show();
  EXPECT_EQ(f.GroupTexts(), QStringList{QStringLiteral("When mouse is over \"B\"")});
  ASSERT_EQ(f.List()->count(), 3);
  EXPECT_EQ(f.Panel->LineLabel(1), QStringLiteral("A"));
  // "(self)" marks the item whose target is also its trigger.
  EXPECT_EQ(f.Panel->LineLabel(2), QStringLiteral("B (self)"));
}

TEST(FormatAni, TriggersDifferingInCaseSortTogether_ButOpenGroupsOfTheirOwn) {
  TAniFixture f;
  TVEKShape* x = f.Box(QStringLiteral("X"));
  TVEKShape* y = f.Box(QStringLiteral("Y"));
  TVEKShape* z = f.Box(QStringLiteral("Z"));
  // The one element of that name. The group for "btn" must find it too, as its expected text lacks
  // the "(Element not found!)" that Zeta gets.
  f.Box(QStringLiteral("Btn"));
  TAniFixture::Ani(z, K::MoveBy, S::Hover, QStringLiteral("Btn"));
  TAniFixture::Ani(x, K::MoveBy, S::Hover, QStringLiteral("Zeta"));
  TAniFixture::Ani(y, K::MoveBy, S::Hover, QStringLiteral("btn"));
  TAniFixture::Ani(x, K::MoveBy, S::Click, QStringLiteral("Btn"));
  f.Show();
  // Hover groups come before the click group. The item on Z was made first, yet "btn" on Y comes
  // before "Btn" on Z, and Zeta follows both.
  EXPECT_EQ(f.GroupTexts(), (QStringList{QStringLiteral("When mouse is over \"btn\""),
                                         QStringLiteral("When mouse is over \"Btn\""),
                                         QStringLiteral("When mouse is over \"Zeta\" (Element not found!)"),
                                         QStringLiteral("When user clicks on \"Btn\"")}));
}

TEST(FormatAni, DelaysSortInTenths_ThenTargetNames_ThenKinds) {
  TAniFixture f;
  TVEKShape* a = f.Box(QStringLiteral("A"));
  TVEKShape* b = f.Box(QStringLiteral("B"));
  TVEKAnimationItem* a06 = TAniFixture::Ani(a, K::MoveBy, S::Hover, QStringLiteral("*"), 0.3f, 0.06f);
  TVEKAnimationItem* aText = TAniFixture::Ani(b, K::TextColor, S::Hover, QStringLiteral("*"), 0.3f, 0.04f);
  TVEKAnimationItem* aShow = TAniFixture::Ani(b, K::Show, S::Hover, QStringLiteral("*"), 0.3f, 0);
  TVEKAnimationItem* aMove = TAniFixture::Ani(b, K::MoveBy, S::Hover, QStringLiteral("*"), 0.3f, 0.04f);
  TVEKAnimationItem* odd = TAniFixture::Ani(b, K::FadeIn, S::Hover, QStringLiteral("*"), 0.3f, 0.04f);
  f.Show();
  ASSERT_EQ(f.GroupCount(), 1);
  // 0.04 and 0 are both tenth 0 and go before 0.06 (tenth 1) although A sorts before B; within B the kinds
  // go by rank, and a kind outside the named ones after them.
  EXPECT_EQ(RowOf(f, aMove), 1);
  // Show has delay 0 and the move 0.04, yet the move comes first: within one tenth the exact delay
  // does not count, only the kind.
  EXPECT_EQ(RowOf(f, aShow), 2);
  EXPECT_EQ(RowOf(f, aText), 3);
  EXPECT_EQ(RowOf(f, odd), 4);
  EXPECT_EQ(RowOf(f, a06), 5);
  // A kind outside the named ones has no name to print, so the text begins with the blank that
  // would follow it.
  EXPECT_EQ(f.Panel->LineText(4), QStringLiteral(" 0.3s"));
}

// Each item picks a different form of the line text: offsets, one or two percentages, a missing
// outline, an angle, an opacity.
TEST(FormatAni, GroupAndLineTexts) {
  TAniFixture f;
  TVEKShape* a = f.Box(QStringLiteral("A"));
  f.Box(QStringLiteral("Button1"));
  TAniFixture::Ani(a, K::MoveBy, S::Hover, QStringLiteral("*"), 0.3f, 0, 10, 10);
  TAniFixture::Ani(a, K::ScaleBy, S::Hover, QStringLiteral("*"), 0.3f, 0, 1.1f, 1.1f);
  // A duration of 0 is still written, as "0s", and a first value of 0 gives "(none)".
  TAniFixture::Ani(a, K::StrokeColor, S::Hover, QStringLiteral("*"), 0, 0, 0, 1);
  // The factors 1.5 and 0.75 differ, so both are written, "150% 75%"; the equal pair 1.1 and 1.1
  // above gives a single "110%". The duration 1.25 is rounded up to 1.3.
  TAniFixture::Ani(a, K::ScaleBy, S::Click, QStringLiteral("Button1"), 1.25f, 0, 1.5f, 0.75f);
  TAniFixture::Ani(a, K::RotateBy, S::Click, QStringLiteral("Button1"), 0.3f, 0, -45);
  TAniFixture::Ani(a, K::Opacity, S::Click, QStringLiteral("Button1"), 0.3f, 0, 0.25f);
  f.Show();
  EXPECT_EQ(f.GroupTexts(), (QStringList{QStringLiteral("When mouse is over SVG image"),
                                         QStringLiteral("When user clicks on \"Button1\"")}));
  QStringList lines;
  for (int r = 0; r < f.List()->count(); ++r)
    if (!f.Panel->Lines()[r].Group) lines << f.Panel->LineText(r);
  // In the second group the rotation comes before the scale although it was made later, because
  // kinds sort by rank.
  EXPECT_EQ(lines, (QStringList{QStringLiteral("Move 0.3s 10 10"), QStringLiteral("Scale 0.3s 110%"),
                                QStringLiteral("Outline 0s (none)"), QStringLiteral("Rotate 0.3s -45°"),
                                QStringLiteral("Scale 1.3s 150% 75%"), QStringLiteral("Opacity 0.3s 25%")}));
  // The element's name only on the first line of a target.
  EXPECT_EQ(f.Panel->LineLabel(1), QStringLiteral("A"));
  EXPECT_EQ(f.Panel->LineLabel(2), QString());
}

// The list writes its numbers with the decimal mark of the locale the language set, never grouping them.
TEST(FormatAni, LineTexts_Should_UseTheLocalesDecimalMark) {
  struct TCase {
    QLocale::Language Language;
    const char* Move;
    const char* Rotate;
  };
  // A default-constructed QLocale takes the default of this moment, which is kept here to be put
  // back after the loop.
  const QLocale before;
  for (const TCase c : {TCase{QLocale::German, "Move 0,3s 1500 10", "Rotate 1,3s -2,5°"},
                        TCase{QLocale::French, "Move 0,3s 1500 10", "Rotate 1,3s -2,5°"},
                        TCase{QLocale::English, "Move 0.3s 1500 10", "Rotate 1.3s -2.5°"}}) {
    SCOPED_TRACE(QLocale::languageToString(c.Language).toStdString());
    // Set before the fixture is built, so that the panel and its boxes start out with this locale.
    QLocale::setDefault(QLocale(c.Language));
    TAniFixture f;
    TVEKShape* a = f.Box(QStringLiteral("A"));
    // 1500 is large enough for a thousands separator to show if the number were grouped.
    TAniFixture::Ani(a, K::MoveBy, S::Hover, QStringLiteral("*"), 0.3f, 0, 1500, 10);
    TAniFixture::Ani(a, K::RotateBy, S::Hover, QStringLiteral("*"), 1.25f, 0, -2.5f);
    f.Show();
    QStringList lines;
    for (int r = 0; r < f.List()->count(); ++r)
      if (!f.Panel->Lines()[r].Group) lines << f.Panel->LineText(r);
    // The expected texts hold a degree sign, which is not ASCII, hence fromUtf8.
    EXPECT_EQ(lines, (QStringList{QString::fromUtf8(c.Move), QString::fromUtf8(c.Rotate)}));
  }
  // The default locale belongs to the whole process, and later tests expect decimal points.
  QLocale::setDefault(before);
}

TEST(FormatAni, SelectingLinesSelectsTheirObjects_AndShowsThePageOfTheCommonKind) {
  TAniFixture f;
  TVEKShape* a = f.Box(QStringLiteral("A"));
  TVEKShape* b = f.Box(QStringLiteral("B"));
  TVEKAnimationItem* move = TAniFixture::Ani(a, K::MoveBy, S::Hover, QStringLiteral("*"), 0.5f, 0, 10, 20);
  TVEKAnimationItem* scale = TAniFixture::Ani(b, K::ScaleBy, S::Hover, QStringLiteral("*"), 0.5f, 0, 1.2f, 1.2f);
  TVEKAnimationItem* show = TAniFixture::Ani(b, K::Show, S::Hover, QStringLiteral("*"), 0.5f);
  f.Show();
  f.ClickRow(RowOf(f, move));
  EXPECT_EQ(VisiblePages(f), QStringList{QStringLiteral("pnlMove")});
  // Value2 of a move is its vertical offset.
  EXPECT_EQ(f.Panel->edMoveY->Text(), QStringLiteral("20"));
  EXPECT_EQ(f.Selection().Objects(), QList<TVEKObject*>{a});
  // The trigger belongs to the group, so a selected item line leaves this button disabled.
  EXPECT_FALSE(f.Panel->btnAniTrigger->isEnabled());
  f.ClickRow(RowOf(f, scale));
  EXPECT_EQ(VisiblePages(f), QStringList{QStringLiteral("pnlScale")});
  EXPECT_EQ(f.Panel->edScaleX->Text(), QStringLiteral("120"));
  // The lock is not stored in the item; it shows as checked here because both factors are 1.2.
  EXPECT_TRUE(f.Panel->btnLockRatio->isChecked());
  f.ClickRow(RowOf(f, show));
  // Show has no values of its own to edit, so the page without controls stands in.
  EXPECT_EQ(VisiblePages(f), QStringList{QStringLiteral("pnlNoInfo")});
  // The group line: the trigger button takes its trigger.
  f.ClickRow(0);
  EXPECT_TRUE(f.Panel->btnAniTrigger->isEnabled());
  EXPECT_EQ(f.Panel->btnAniTrigger->text(), QStringLiteral("SVG Image"));
  EXPECT_FALSE(f.Panel->edAniDuration->isEnabled());
  // A move and a scale: no page; a duration change sets both, in one step.
  f.ClickRow(RowOf(f, move));
  // Ctrl adds the line to the selection; a plain click would drop the move.
  f.ClickRow(RowOf(f, scale), Qt::ControlModifier);
  EXPECT_TRUE(VisiblePages(f).isEmpty());
  EXPECT_EQ(f.Selection().Objects().size(), 2);
  f.TypeInto(f.Panel->edAniDuration, QStringLiteral("1.5"));
  EXPECT_FLOAT_EQ(move->Duration, 1.5f);
  EXPECT_FLOAT_EQ(scale->Duration, 1.5f);
  EXPECT_EQ(f.UndoDepth(), 1);
  f.Stack().Undo();
  f.Show();
  // Looked up afresh by name, because the undo may have replaced the items and move could point to
  // an old one.
  EXPECT_FLOAT_EQ(f.Find(QStringLiteral("A"))->AnimationStack().first()->Duration, 0.5f);
}

// Delay and easing are shared by the items with the same element, trigger and scope, selected or
// not; values such as the offset belong to the selected item alone. The click item checks that the
// sharing stops at the scope.
TEST(FormatAni, TheTimingReachesUnselectedItemsOfTheSameTargetTriggerAndScope) {
  TAniFixture f;
  TVEKShape* a = f.Box(QStringLiteral("A"));
  TVEKAnimationItem* m = TAniFixture::Ani(a, K::MoveBy, S::Hover, QStringLiteral("*"), 0.3f);
  TVEKAnimationItem* r = TAniFixture::Ani(a, K::RotateBy, S::Hover, QStringLiteral("*"), 0.3f);
  TVEKAnimationItem* other = TAniFixture::Ani(a, K::RotateBy, S::Click, QString(), 0.3f);
  TVEKAnimationItem* moveValues = m;
  // Starts from something other than Linear, so that the change is seen in m and r and its absence
  // in the click item.
  for (TVEKAnimationItem* i : {m, r, other}) i->Interpolation = TInterpolationType::Quadratic;
  f.Show();
  f.ClickRow(RowOf(f, m));
  f.TypeInto(f.Panel->edAniDelay, QStringLiteral("0.7"));
  EXPECT_FLOAT_EQ(m->Delay, 0.7f);
  EXPECT_FLOAT_EQ(r->Delay, 0.7f);
  EXPECT_FLOAT_EQ(other->Delay, 0);
  f.Choose(f.Panel->cbAniEasing, 0);
  EXPECT_EQ(r->Interpolation, TInterpolationType::Linear);
  EXPECT_EQ(m->Interpolation, TInterpolationType::Linear);
  EXPECT_EQ(other->Interpolation, TInterpolationType::Quadratic);
  // A value is not shared.
  f.TypeInto(f.Panel->edMoveX, QStringLiteral("-25"));
  EXPECT_FLOAT_EQ(moveValues->Value1, -25);
  EXPECT_FLOAT_EQ(r->Value1, 0);
  // A negative delay typed is kept at 0 by the box.
  f.TypeInto(f.Panel->edAniDelay, QStringLiteral("-3"));
  EXPECT_FLOAT_EQ(m->Delay, 0);
}

// Successive edits from one control join into a single undo step, whether typed or made with its
// spin button; an edit from another control opens a new one.
TEST(FormatAni, TheSameBoxTwiceIsOneStep_AnotherBoxANewOne) {
  TAniFixture f;
  TVEKShape* a = f.Box(QStringLiteral("A"));
  TVEKAnimationItem* rot = TAniFixture::Ani(a, K::RotateBy, S::Hover, QStringLiteral("*"), 0.3f, 0, 45);
  f.Show();
  f.ClickRow(RowOf(f, rot));
  f.TypeInto(f.Panel->edRotate, QStringLiteral("90"));
  f.Driver.Click(f.Panel->edRotate->SpinUp());
  // 90 was typed and the spin button added 1, both through edRotate, so the depth below is still
  // 1.
  EXPECT_FLOAT_EQ(rot->Value1, 91);
  EXPECT_EQ(f.UndoDepth(), 1);
  // No line is clicked again, although UndoDepth has refreshed the panel: the selection has to
  // outlive the refresh for this edit to reach the item.
  f.TypeInto(f.Panel->edAniDuration, QStringLiteral("2"));
  EXPECT_EQ(f.UndoDepth(), 2);
  f.Stack().Undo();
  f.Stack().Undo();
  f.Show();
  // Two undos take back the duration and then the rotation, past both 91 and 90 to the starting
  // 45.
  EXPECT_FLOAT_EQ(a->AnimationStack().first()->Value1, 45);
}

TEST(FormatAni, TheLockWith150TypedGivesBothFactors) {
  TAniFixture f;
  TVEKShape* a = f.Box(QStringLiteral("A"));
  TVEKAnimationItem* s = TAniFixture::Ani(a, K::ScaleBy, S::Hover, QStringLiteral("*"), 0.3f, 0, 1.1f, 1.2f);
  f.Show();
  f.ClickRow(RowOf(f, s));
  // The factors 1.1 and 1.2 differ, so the panel opens with the lock off.
  EXPECT_FALSE(f.Panel->btnLockRatio->isChecked());
  f.TypeInto(f.Panel->edScaleY, QStringLiteral("80"));
  EXPECT_FLOAT_EQ(s->Value1, 1.1f);
  // Without the lock, 80 typed for Y changes only the second factor.
  EXPECT_FLOAT_EQ(s->Value2, 0.8f);
  f.Driver.Click(f.Panel->btnLockRatio);
  ASSERT_TRUE(f.Panel->btnLockRatio->isChecked());
  f.TypeInto(f.Panel->edScaleX, QStringLiteral("150"));
  EXPECT_FLOAT_EQ(s->Value1, 1.5f);
  // The lock gives both axes the same factor and does not keep their proportion: from 1.1 and 0.8,
  // keeping it would have made this about 1.09 instead of 1.5.
  EXPECT_FLOAT_EQ(s->Value2, 1.5f);
  EXPECT_EQ(f.Panel->edScaleY->Text(), QStringLiteral("150"));
}

// Value1 holds the kind of fill: 0 for none, 1 for a colour, and 2 or 3 for a gradient, depending
// on the direction button. Value2 is the angle, Value3 the first colour and Value4 the end colour
// as decimal text.
TEST(FormatAni, FillTypesAndDirections) {
  TAniFixture f;
  TVEKShape* a = f.Box(QStringLiteral("A"));
  TVEKAnimationItem* fill = TAniFixture::Ani(a, K::FillColor, S::Hover, QStringLiteral("*"), 0, 0, 1);
  // The colour has its top bit set and Value3 is signed, so it is cast on the way in and compared
  // as Cardinal further down.
  fill->Value3 = Integer(0xFF00FF00u);
  f.Show();
  f.ClickRow(RowOf(f, fill));
  EXPECT_TRUE(f.Panel->rbFillColor->isChecked());
  EXPECT_TRUE(f.Panel->btnFillGradientDirection->isHidden());
  f.Click(f.Panel->rbFillGradient);
  EXPECT_FALSE(f.Panel->btnFillGradientDirection->isHidden());
  EXPECT_FLOAT_EQ(fill->Value1, 2);
  // The end colour starts as the fill colour.
  EXPECT_EQ(fill->Value4, QString::number(quint32(0xFF00FF00u)));
  struct TCase {
    int Tag;
    float V1, V2;
  };
  // Tags 2 and 7 give 90 and 315 degrees, which is the tag times 45. Tag 8 is no angle: it
  // switches Value1 to 3 and sets the angle to 0.
  for (const TCase& c : {TCase{2, 2, 90}, TCase{8, 3, 0}, TCase{7, 2, 315}}) {
    SCOPED_TRACE(c.Tag);
    f.Driver.Click(f.Panel->btnFillGradientDirection);
    ASSERT_TRUE(f.Panel->popFillDirection->isVisible());
    f.Driver.Click(f.Panel->popFillDirection->ButtonOfTag(c.Tag));
    EXPECT_FALSE(f.Panel->popFillDirection->isVisible());
    EXPECT_FLOAT_EQ(fill->Value1, c.V1);
    EXPECT_FLOAT_EQ(fill->Value2, c.V2);
    // Choosing a direction must leave the first colour as it was.
    EXPECT_EQ(Cardinal(fill->Value3), 0xFF00FF00u);
  }
  f.Click(f.Panel->rbFillNone);
  EXPECT_FLOAT_EQ(fill->Value1, 0);
  // Going to no fill also clears the end colour that the gradient had set.
  EXPECT_TRUE(fill->Value4.isEmpty());
  EXPECT_FALSE(f.Panel->btnFillColor->isEnabled());
  // A stored full turn shows the 0° button.
  fill->Value1 = 2;
  fill->Value2 = 360;
  // The values were written straight into the item, so the panel has to be told to read them
  // again.
  f.Panel->DisplaySelectedAnimations(false);
  // By the 45 degree steps 360 would come out as 8, which is the tag of another button, so a full
  // turn has to count as 0.
  EXPECT_EQ(f.Panel->btnFillGradientDirection->Tag(), 0);
}

TEST(FormatAni, OutlineOpacityAndTextColor) {
  TAniFixture f;
  TVEKShape* a = f.Box(QStringLiteral("A"));
  TVEKAnimationItem* stroke = TAniFixture::Ani(a, K::StrokeColor, S::Hover, QStringLiteral("*"), 0, 0, 1, 3);
  TVEKAnimationItem* opacity = TAniFixture::Ani(a, K::Opacity, S::Click, QStringLiteral("*"), 0, 0, 1);
  f.Show();
  f.ClickRow(RowOf(f, stroke));
  EXPECT_EQ(f.Panel->edOutlineWidth->Text(), QStringLiteral("3"));
  f.Click(f.Panel->rbOutlineScribble);
  // For an outline 4 is the scribble style and 0 means none; with none, the width controls are
  // disabled below.
  EXPECT_FLOAT_EQ(stroke->Value1, 4);
  f.Click(f.Panel->rbOutlineNone);
  EXPECT_FLOAT_EQ(stroke->Value1, 0);
  EXPECT_FALSE(f.Panel->pnlOutlineWidth->isEnabled());
  f.ClickRow(RowOf(f, opacity));
  EXPECT_EQ(f.Panel->edOpacity->text(), QStringLiteral("100%"));
  TWidgetDriver::Focus(f.Panel->tbOpacity->Slider());
  // The size of a page step is not assumed: the checks below ask only that the opacity fell and
  // that the text agrees with the rounded percentage.
  for (int n = 0; n < 3; ++n) f.Driver.Key(Qt::Key_PageDown, {}, QString(), f.Panel->tbOpacity->Slider());
  EXPECT_LT(opacity->Value1, 1.0f);
  EXPECT_EQ(f.Panel->edOpacity->text(), QStringLiteral("%1%").arg(qRound(opacity->Value1 * 100)));
  EXPECT_EQ(f.UndoDepth(), 3);  // outline radios twice, the slider once
}

TEST(FormatAni, ADoubleClickGlowsFor2000ms_AndFocusesTheTriggerOrTheDuration) {
  // The glow is timed on the stepped clock, so its end can be checked exactly and without waiting.
  TAnimationTicker::Instance().SetStepped(true);
  {
    TAniFixture f;
    TVEKShape* a = f.Box(QStringLiteral("A"));
    TVEKAnimationItem* m = TAniFixture::Ani(a, K::MoveBy, S::Hover, QStringLiteral("*"));
    f.Show();
    f.List()->scrollToItem(f.List()->item(RowOf(f, m)));
    f.Driver.DoubleClick(f.List()->viewport(), f.RowPoint(RowOf(f, m)));
    // Lets whatever the double click has queued run before the glow and the focus are checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.Panel->AniOptionsGlow->isEnabled());
    EXPECT_TRUE(f.Panel->edAniDuration->Edit()->hasFocus());
    // The whole text is selected, so typing replaces the old duration.
    EXPECT_EQ(f.Panel->edAniDuration->Edit()->selectedText(), f.Panel->edAniDuration->Text());
    TAnimationTicker::Instance().Advance(1.9f);
    EXPECT_TRUE(f.Panel->AniOptionsGlow->isEnabled());
    // 1.9 + 0.2 = 2.1 seconds, just past the 2 seconds of the glow; at 1.9 it was still on.
    TAnimationTicker::Instance().Advance(0.2f);
    EXPECT_FALSE(f.Panel->AniOptionsGlow->isEnabled());
    f.Driver.DoubleClick(f.List()->viewport(), f.RowPoint(0));
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.Panel->AniOptionsGlow->isEnabled());
    // Row 0 is the group line, which has a trigger but no duration, so the focus goes to the
    // trigger button.
    EXPECT_TRUE(f.Panel->btnAniTrigger->hasFocus());
  }
  // Only after the inner block, so that the fixture is gone before real time returns for later
  // tests.
  TAnimationTicker::Instance().SetStepped(false);
}

}  // namespace
}  // namespace zbtest

// The opacity and shadow and the link sections of the object format panel, and a whole session: the
// panel beside a shown view, loaded through the view's selection event as the main window does.
#include "editor/dialogs/button_grid_popup.h"
#include "editor/dialogs/color_button.h"
#include "editor/dialogs/format_object.h"
#include "editor/dialogs/track_bar.h"
#include "editor/dialogs/value_box.h"
#include "engine/model/frame.h"
#include "format_panel_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QSlider>

namespace {

using zbtest::StateOf;
using zbtest::TPanelFixture;
using TFillType = TVEKCustomShape::TFillType;

// Opens the direction popup and picks an entry: tags 0 to 7 are steps of 45 degrees as seen on
// screen, 8 is radial. A failed ASSERT returns from this helper alone, so the caller carries on
// with its own checks.
void ChooseDirection(TPanelFixture& f, int tag) {
  f.Driver.Click(f.Panel->btnShadowDirection);
  ASSERT_TRUE(f.Panel->popDirection->IsOpen());
  f.Driver.Click(f.Panel->popDirection->ButtonOfTag(tag));
}

// ---- Opacity and shadow ----

TEST(FormatObjectShadow, ADirectionIsKeptOnScreen_ForATurnedObject) {
  TPanelFixture f;
  auto* box = f.Box("Box");
  // The effect stores its direction relative to the object, while the panel speaks of the
  // direction on screen, so the rotation is subtracted on writing and added on reading. With 30
  // degrees of rotation, 45 on screen is stored as 15, and 90 as 60.
  box->SetRotationAngle(30);
  f.Select({box});
  f.Expand(f.Panel->lblShadow);
  // "Shadow" gives the usual 45° on screen and black.
  f.Click(f.Panel->rbShadow);
  ASSERT_TRUE(box->Shadow());
  EXPECT_FLOAT_EQ(box->ShadowEffect()->Direction(), 15);
  EXPECT_EQ(box->ShadowEffect()->ShadowColor(), 0xFF000000u);
  EXPECT_EQ(f.Panel->btnShadowDirection->Tag(), 1);
  EXPECT_TRUE(f.Panel->pnlShadow->isVisible());

  ChooseDirection(f, 2);
  EXPECT_FLOAT_EQ(box->ShadowEffect()->Direction(), 60);
  // Selecting again reloads the panel from the object, so the tag must come from the stored 60
  // plus the rotation of 30, which is 90 or tag 2, and not from the click before.
  f.Select({box});
  EXPECT_EQ(f.Panel->btnShadowDirection->Tag(), 2);
}

TEST(FormatObjectShadow, RadialIsNoOffset_AndADirectionThenGivesDistance3) {
  TPanelFixture f;
  auto* box = f.Box("Box");
  box->SetShadow(true);
  // Distance 0 is what makes a shadow radial; there is no separate flag. Choosing a direction must
  // therefore also give a distance, or the shadow would still read as radial. Tag 4 gives 4 * 45 =
  // 180 degrees and distance 3.
  box->ShadowEffect()->SetDistance(0);
  f.Select({box});
  f.Expand(f.Panel->lblShadow);
  EXPECT_EQ(f.Panel->btnShadowDirection->Tag(), 8);
  ChooseDirection(f, 4);
  EXPECT_FLOAT_EQ(box->ShadowEffect()->Distance(), 3);
  EXPECT_FLOAT_EQ(box->ShadowEffect()->Direction(), 180);
  ChooseDirection(f, 8);
  EXPECT_FLOAT_EQ(box->ShadowEffect()->Distance(), 0);

  // A direction that rounds to a whole turn, with an offset, is 0°.
  box->ShadowEffect()->SetDistance(4);
  box->ShadowEffect()->SetDirection(359.7f);
  f.Select({box});
  EXPECT_EQ(f.Panel->btnShadowDirection->Tag(), 0);
}

TEST(FormatObjectShadow, DistanceSoftnessAndColour_AndAMixedSelectionShowsNoChoice) {
  TPanelFixture f;
  auto* a = f.Box("A");
  auto* b = f.Box("B", TRectF(150, 20, 250, 80));
  // A alone has a shadow, so the two objects disagree: neither choice is checked and the row with
  // the shadow details is hidden.
  a->SetShadow(true);
  f.Select({a, b});
  f.Expand(f.Panel->lblShadow);
  EXPECT_FALSE(f.Panel->rbShadow->isChecked());
  EXPECT_FALSE(f.Panel->rbNoShadow->isChecked());
  EXPECT_TRUE(f.Panel->pnlShadow->isHidden());
  f.Click(f.Panel->rbShadow);
  // Stops the test if B got no shadow, because the checks below read the shadow effect of both
  // objects.
  ASSERT_TRUE(b->Shadow());

  f.TypeInto(f.Panel->edShadowDistance->Edit(), QStringLiteral("7"));
  f.Driver.Key(Qt::Key_Return);
  EXPECT_FLOAT_EQ(a->ShadowEffect()->Distance(), 7);
  EXPECT_FLOAT_EQ(b->ShadowEffect()->Distance(), 7);
  zbtest::TWidgetDriver::Focus(f.Panel->tbShadowSoftness->Slider());
  // The slider counts in tenths: one key press to the right ends at softness 0.4, which the
  // reloaded slider shows as 4 further down.
  f.Driver.Key(Qt::Key_Right, {}, QString(), f.Panel->tbShadowSoftness->Slider());
  EXPECT_NEAR(b->ShadowEffect()->Softness(), 0.4f, 1e-6);
  f.Driver.Click(f.Panel->btnShadowColor);
  ASSERT_TRUE(f.Picker->IsOpen());
  f.Driver.Click(f.Picker->PaletteGrid(), f.Picker->PaletteGrid()->CellRect(1, 2).center());
  EXPECT_EQ(a->ShadowEffect()->ShadowColor(), PaletteColor(1, 2));

  // After the changes both objects have the same shadow values, so the reloaded panel shows a
  // definite choice and numbers where it showed none at the start.
  f.Select({a, b});
  EXPECT_TRUE(f.Panel->rbShadow->isChecked());
  EXPECT_EQ(f.Panel->edShadowDistance->Text(), QStringLiteral("7"));
  EXPECT_FLOAT_EQ(f.Panel->tbShadowSoftness->Value(), 4);
  f.Click(f.Panel->rbNoShadow);
  EXPECT_FALSE(a->Shadow());
  EXPECT_FALSE(b->Shadow());
}

TEST(FormatObjectShadow, TheOpacitySlider_StopsAt5_ShowsHalvesToEven_AndLeavesChildrenOfSelectedObjectsAlone) {
  TPanelFixture f;
  auto* box = f.Box("Box");
  // 0.125 is exact in binary, so 12.5 percent is a true tie. Rounding halves to even gives 12,
  // while rounding halves up would give 13.
  box->SetOpacity(0.125f);
  f.Select({box});
  f.Expand(f.Panel->lblShadow);
  EXPECT_FLOAT_EQ(f.Panel->tbOpacity->Value(), 12);
  EXPECT_EQ(f.Panel->tbOpacity->ValueLabel()->text(), QStringLiteral("12%"));
  QSlider* slider = f.Panel->tbOpacity->Slider();
  zbtest::TWidgetDriver::Focus(slider);
  // Home goes to the lowest slider position, which is 5 and not 0, so an object cannot be made
  // fully invisible with this slider.
  f.Driver.Key(Qt::Key_Home, {}, QString(), slider);
  EXPECT_FLOAT_EQ(box->Opacity(), 0.05f);
  EXPECT_EQ(f.Panel->tbOpacity->ValueLabel()->text(), QStringLiteral("5%"));

  // A frame and a shape inside it, both selected: the frame's opacity already covers the shape.
  auto* frame = f.Make<TVEKFrame>(QStringLiteral("Frame"), TRectF(0, 0, 300, 200));
  auto* inner = f.Box("Inner");
  inner->SetParent(frame);
  f.Select({frame, inner});
  // Both objects must really be selected. Without this check the last expectation would also hold
  // if the inner box had simply dropped out of the selection.
  ASSERT_EQ(f.Selection().SelectedObjects().size(), 2);
  // End puts the slider at its top, and PageDown then moves it down from there, so the frame is
  // sure to end below full opacity. The inner box must stay at 1, or its opacity would be reduced
  // twice on screen.
  f.Driver.Key(Qt::Key_End, {}, QString(), slider);
  f.Driver.Key(Qt::Key_PageDown, {}, QString(), slider);
  EXPECT_LT(frame->Opacity(), 1.0f);
  EXPECT_FLOAT_EQ(inner->Opacity(), 1.0f);
}

// ---- Link ----

TEST(FormatObjectLink, LinkKindsOfAddresses) {
  // Kind 0 is an empty address, 1 starts with "#", 2 starts with "javascript:" in any case, and 3
  // is everything else. The last cases mark the edges: "javascript" without its colon is 3, and so
  // is " #x", because leading spaces are not skipped.
  const std::pair<const char*, int> cases[] = {{"", 0},           {"#intro", 1},       {"JavaScript:go()", 2},
                                               {"javascript", 3}, {"https://a.b/", 3}, {" #x", 3}};
  for (const auto& [href, kind] : cases) EXPECT_EQ(LinkKindFromHref(QString::fromLatin1(href)), kind) << href;
  // Targets are matched without regard to case. A target or cursor that the lists do not offer
  // gives -1, the index of a combo box with nothing chosen.
  EXPECT_EQ(LinkTargetIndex(QStringLiteral("_LightBox")), 3);
  EXPECT_EQ(LinkTargetIndex(QStringLiteral("_parent")), -1);
  EXPECT_EQ(LinkCursorIndex(-21), 1);
  EXPECT_EQ(LinkCursorIndex(7), -1);
}

TEST(FormatObjectLink, AScriptWithoutText_StoresTheGreeting_AndTypingReplacesIt) {
  TPanelFixture f;
  auto* box = f.Box("Box");
  // A target is set in advance so that the later check shows that switching to a script clears it.
  box->SetHrefTarget(QStringLiteral("_blank"));
  f.Select({box});
  f.Expand(f.Panel->lblLink);
  EXPECT_TRUE(f.Panel->rbLinkNone->isChecked());
  EXPECT_EQ(f.Panel->cbLinkCursor->currentIndex(), 0);
  f.Click(f.Panel->rbLinkScript);
  EXPECT_EQ(box->Href(), QStringLiteral("javascript:alert(\"Hello world!\")"));
  EXPECT_TRUE(box->HrefTarget().isEmpty());
  // The list shows the pointer a link usually wants; the object keeps its cursor until the list changes.
  EXPECT_EQ(f.Panel->cbLinkCursor->currentIndex(), 1);
  EXPECT_EQ(box->HrefCursor(), 0);
  ASSERT_TRUE(f.Panel->edLinkScript->isVisible());
  // The field holds the script without its prefix. "javascript:" is added when the text is stored
  // and removed again when the panel is loaded. All the typing joins into one undo step, which
  // with the click on the choice makes two.
  f.TypeInto(f.Panel->edLinkScript, QStringLiteral("go()"));
  EXPECT_EQ(box->Href(), QStringLiteral("javascript:go()"));
  // Typing is one step.
  EXPECT_EQ(f.UndoDepth(), 2);
  f.Select({box});
  EXPECT_TRUE(f.Panel->rbLinkScript->isChecked());
  EXPECT_EQ(f.Panel->edLinkScript->text(), QStringLiteral("go()"));
}

TEST(FormatObjectLink, AJumpInsideTheProject_ShowsDoNothing_AndStaysUntilALinkControlChanges) {
  TPanelFixture f;
  auto* box = f.Box("Box");
  // The panel has no choice for a jump inside the project, so it shows "none" while the object
  // keeps its address. Changes in other sections must not write that "none" back.
  box->SetHref(QStringLiteral("#intro"));
  f.Select({box});
  f.Expand(f.Panel->lblLink);
  EXPECT_TRUE(f.Panel->rbLinkNone->isChecked());
  f.Expand(f.Panel->lblFill);
  f.Click(f.Panel->rbNoFill);
  EXPECT_EQ(box->Href(), QStringLiteral("#intro"));
  // This button is already checked, yet clicking it has to count as a change, because it is how
  // the user removes the jump.
  f.Click(f.Panel->rbLinkNone);
  EXPECT_TRUE(box->Href().isEmpty());
}

TEST(FormatObjectLink, AWebPage_TheDefaultAddress_TheTargetAndTheCursor) {
  TPanelFixture f;
  auto* box = f.Box("Box");
  f.Select({box});
  f.Expand(f.Panel->lblLink);
  EXPECT_EQ(f.Panel->edLinkAddress->placeholderText(), f.Panel->DefaultWebAddress());
  EXPECT_TRUE(f.Panel->DefaultWebAddress().contains(QStringLiteral("example.com")));
  f.Click(f.Panel->rbLinkWeb);
  // The default address is stored as soon as the choice is made, while the field stays empty and
  // shows that address as its placeholder. The first typed text then replaces it.
  EXPECT_EQ(box->Href(), f.Panel->DefaultWebAddress());
  ASSERT_TRUE(f.Panel->pnlLinkWeb->isVisible());
  EXPECT_TRUE(f.Panel->edLinkAddress->text().isEmpty());
  f.TypeInto(f.Panel->edLinkAddress, QStringLiteral("https://a.example/"));
  EXPECT_EQ(box->Href(), QStringLiteral("https://a.example/"));
  f.Choose(f.Panel->cbLinkTarget, 3);
  EXPECT_EQ(box->HrefTarget(), QStringLiteral("_lightbox"));
  // The list position and the stored cursor are different numbers that happen to agree here:
  // position 4 stores 4, but in the mixed selection test position 2 stores -20.
  f.Choose(f.Panel->cbLinkCursor, 4);
  EXPECT_EQ(box->HrefCursor(), 4);
  f.TypeInto(f.Panel->edLinkTitle, QStringLiteral("Hi"));
  EXPECT_EQ(box->HrefTitle(), QStringLiteral("Hi"));
  EXPECT_EQ(box->Href(), QStringLiteral("https://a.example/"));

  f.Select({box});
  EXPECT_TRUE(f.Panel->rbLinkWeb->isChecked());
  EXPECT_EQ(f.Panel->edLinkAddress->text(), QStringLiteral("https://a.example/"));
  EXPECT_EQ(f.Panel->cbLinkTarget->currentIndex(), 3);
  EXPECT_EQ(f.Panel->cbLinkCursor->currentIndex(), 4);
  EXPECT_EQ(f.Panel->edLinkTitle->text(), QStringLiteral("Hi"));
}

TEST(FormatObjectLink, OnAMixedSelection_TheMouseOverTextAndTheCursorChangeOnlyThemselves) {
  TPanelFixture f;
  auto* web = f.Box("Web");
  web->SetHref(QStringLiteral("https://a.example/"));
  web->SetHrefTarget(QStringLiteral("_top"));
  auto* plain = f.Box("Plain", TRectF(150, 20, 250, 80));
  f.Select({web, plain});
  f.Expand(f.Panel->lblLink);
  for (QRadioButton* b : {f.Panel->rbLinkNone, f.Panel->rbLinkWeb, f.Panel->rbLinkScript}) EXPECT_FALSE(b->isChecked());
  EXPECT_EQ(f.Panel->cbLinkTarget->currentIndex(), -1);
  ASSERT_TRUE(f.Panel->edLinkTitle->isVisible());
  // Title and cursor are written on their own. If the panel wrote its whole link section, the
  // unchecked choices and the empty target list would wipe the address and target of the web link
  // or give the plain box a link.
  f.TypeInto(f.Panel->edLinkTitle, QStringLiteral("Tip"));
  f.Choose(f.Panel->cbLinkCursor, 2);
  for (TVEKObject* o : {static_cast<TVEKObject*>(web), static_cast<TVEKObject*>(plain)}) {
    EXPECT_EQ(o->HrefTitle(), QStringLiteral("Tip"));
    EXPECT_EQ(o->HrefCursor(), -20);
  }
  EXPECT_EQ(web->Href(), QStringLiteral("https://a.example/"));
  EXPECT_EQ(web->HrefTarget(), QStringLiteral("_top"));
  EXPECT_TRUE(plain->Href().isEmpty());
}

// ---- A session ----

TEST(FormatObjectSession, GradientEndColourAndOpacity_AreOneUndoStepEach_AndUndoRedoGiveTheExactRecords) {
  TPanelFixture f;
  // The view beside the panel, reporting its selection as it does to the main window.
  f.View->setParent(&f.Window);
  f.Window.layout()->addWidget(f.View.get());
  f.View->show();
  f.Window.resize(900, 1000);
  QApplication::processEvents();
  int inits = 0;
  // Other scopes are passed over, so the panel is reloaded just when the selection itself is
  // reported as changed. The selection is filled directly below, and this handler is what loads
  // the panel.
  f.View->Selector->OnSelectionChanged = [&](TVEKSelection*, Word scope) {
    if (scope != Word(TVEKSelectionChangedScope::selChanged)) return;
    ++inits;
    f.Panel->Init(f.View.get());
  };
  auto* a = f.Box("A");
  auto* b = f.Box("B", TRectF(150, 20, 250, 80));
  f.Selection().AddOrRemoveObject(a, false);
  f.Selection().AddOrRemoveObject(b, false);
  ASSERT_GE(inits, 1);
  ASSERT_EQ(f.Panel->AView, f.View.get());
  // Looks the objects up by name at every call instead of using a and b, so the records do not
  // depend on those pointers still being the live objects after an undo.
  const auto states = [&] { return QList<QByteArray>{StateOf(f.Find("A")), StateOf(f.Find("B"))}; };
  // The first entry is the state before any change. The gradient, the end colour and the opacity
  // each append one more, so the list ends with four entries for three undo steps.
  QList<QList<QByteArray>> steps = {states()};

  f.Expand(f.Panel->lblFill);
  f.Click(f.Panel->rbGradientFill);
  steps.append(states());
  f.Driver.Click(f.Panel->btnFillColor2);
  ASSERT_TRUE(f.Picker->IsOpen());
  f.Driver.Click(f.Picker->PaletteGrid(), f.Picker->PaletteGrid()->CellRect(2, 4).center());
  f.Driver.Click(f.Picker->PaletteGrid(), f.Picker->PaletteGrid()->CellRect(7, 4).center());
  // The palette gives the colour; the end colour keeps its own opacity (a new shape's fades out).
  EXPECT_EQ(a->FillColor2() & 0xFFFFFF, PaletteColor(7, 4) & 0xFFFFFF);
  EXPECT_EQ(b->FillColor2(), a->FillColor2());
  steps.append(states());
  f.Picker->ClosePopup();

  f.Expand(f.Panel->lblShadow);
  QSlider* slider = f.Panel->tbOpacity->Slider();
  const int y = slider->height() / 2;
  // The drag passes through several positions but must leave one step. It ends at the middle of a
  // range from 5 to 100, about 52 percent, and the wide limits of 0.3 and 0.8 leave room for the
  // size of the slider handle.
  f.Driver.Drag(slider, QPoint(slider->width() - 5, y), QPoint(slider->width() / 2, y), 5);
  EXPECT_LT(a->Opacity(), 0.8f);
  EXPECT_GT(a->Opacity(), 0.3f);
  EXPECT_FLOAT_EQ(b->Opacity(), a->Opacity());
  steps.append(states());

  // The panel followed the selection after every change and shows what the objects have.
  EXPECT_TRUE(f.Panel->rbGradientFill->isChecked());
  EXPECT_EQ(f.Panel->btnFillColor2->Color(), a->FillColor2());

  // Starts at the entry before the last, since the last one is the present state. With four
  // entries this undoes three times, to 2, 1 and 0. That nothing is left to undo afterwards proves
  // that no control wrote an extra step.
  for (int i = int(steps.size()) - 2; i >= 0; --i) {
    ASSERT_TRUE(f.Stack().CanUndo()) << i;
    f.Stack().Undo();
    EXPECT_EQ(states(), steps[i]) << "undo to " << i;
  }
  EXPECT_FALSE(f.Stack().CanUndo());
  for (int i = 1; i < steps.size(); ++i) {
    f.Stack().Redo();
    EXPECT_EQ(states(), steps[i]) << "redo to " << i;
  }
  EXPECT_FALSE(f.Stack().CanRedo());
  // The fixture holds the view through its own pointer, and a Qt parent deletes its children.
  // Taking the view out of the window leaves it with one owner, so it is not deleted twice.
  f.View->setParent(nullptr);
}

}  // namespace

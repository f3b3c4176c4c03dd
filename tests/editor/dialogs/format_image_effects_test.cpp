// The image panel's effect page: colour modifications, new regions and their bounds, kind changes.
#include "format_image_fixture.h"

#include "editor/dialogs/color_button.h"
#include "editor/dialogs/drop_down_button.h"
#include "editor/dialogs/value_box.h"

#include "editor/shell/list_box.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QToolButton>

namespace {

using zbtest::TImagePanelFixture;
using Kind = TVEKImageEffect::TEffectKind;

// Types the number into the box and commits it with Enter.
void TypeValue(TImagePanelFixture& f, TValueBox* box, const QString& text) {
  f.Driver.Click(box->Edit());
  // Selects the old number first, so the typed text replaces it; without this the digits would be
  // added to what the box already shows.
  f.Driver.Key(Qt::Key_A, Qt::ControlModifier);
  f.Driver.Type(text);
  f.Driver.Key(Qt::Key_Return);
}

// Adds an effect through the Add item and the type menu.
void AddEffect(TImagePanelFixture& f, Kind k) {
  // The ASSERTs below end this helper and not the calling test, so callers check the effect list
  // again before they index into it.
  TFrmFormatImage* p = f.Panel;
  // Drops any selection left by an earlier step, so that the menu opens for the Add item from the
  // same state each time.
  p->lbImageEffects->ClearSelection();
  p->OpenEffectTypeMenu(p->ListItemAddEffect, p->mapToGlobal(QPoint(10, 10)));
  QAction* a = p->EffectTypeItem(k);
  ASSERT_NE(a, nullptr);
  ASSERT_TRUE(a->isVisible());
  EXPECT_FALSE(p->popEffectDelete->isVisible());
  // The action's rectangle is in the menu's own coordinates, so the click goes to the menu widget,
  // which OpenEffectTypeMenu has already put on screen.
  f.Driver.Click(p->popEffectType, p->popEffectType->actionGeometry(a).center());
}

// The boxes have no effect of their own to select: a value away from neutral puts an effect at the
// front of the list, and the neutral value takes it out again. Neutral is 0 for brightness but 100
// for saturation. The Blur added first shows that region effects keep their place behind.
TEST(FormatImageEffects, ColourModificationsAtTheFront_GoneAtTheirNeutralValues) {
  TImagePanelFixture f;
  TVEKImageEditor* ed = f.Open(1000, 800, 500);
  f.ClickButton(f.Panel->btnEffect);
  AddEffect(f, Kind::Blur);
  ASSERT_EQ(ed->ImageEffects().size(), 1);
  TypeValue(f, f.Panel->edEffectBrightness, QStringLiteral("20"));
  ASSERT_EQ(ed->ImageEffects().size(), 2);
  // Brightness is kept as an effect of kind Contrast, with the typed 20 in Value1; there is no
  // separate kind for it in this check.
  EXPECT_EQ(ed->ImageEffects()[0]->EffectKind, Kind::Contrast);
  EXPECT_EQ(ed->ImageEffects()[0]->Value1, 20);
  EXPECT_EQ(ed->ImageEffects()[1]->EffectKind, Kind::Blur);
  TypeValue(f, f.Panel->edEffectBrightness, QStringLiteral("0"));
  ASSERT_EQ(ed->ImageEffects().size(), 1);
  TypeValue(f, f.Panel->edEffectSaturation, QStringLiteral("50"));
  EXPECT_EQ(ed->ImageEffects()[0]->EffectKind, Kind::Saturation);
  TypeValue(f, f.Panel->edEffectSaturation, QStringLiteral("100"));
  ASSERT_EQ(ed->ImageEffects().size(), 1);
  EXPECT_EQ(ed->ImageEffects()[0]->EffectKind, Kind::Blur);
}

// A first region runs from 5% of the width and height to 20% of the width and 10% of the height,
// in picture pixels and not in the shown size: 1000 x 800 gives (50, 40, 200, 80). The next one is
// moved by the last region's corner: 50 + 50, 40 + 40, 200 + 50, 80 + 40 gives (100, 80, 250,
// 120).
TEST(FormatImageEffects, NewEffectsGetTheirBounds_AndAKindChangeTakesItsValues) {
  TImagePanelFixture f;
  TVEKImageEditor* ed = f.Open(1000, 800, 500);
  f.ClickButton(f.Panel->btnEffect);
  AddEffect(f, Kind::Blur);
  AddEffect(f, Kind::Paint);
  ASSERT_EQ(ed->ImageEffects().size(), 2);
  EXPECT_EQ(ed->ImageEffects()[0]->EffectBounds, TRect(50, 40, 200, 80));
  EXPECT_EQ(ed->ImageEffects()[1]->EffectBounds, TRect(100, 80, 250, 120));
  EXPECT_EQ(ed->ImageEffects()[1]->Value1, 70);
  // Two effects and the Add item, which is a row of the same list.
  EXPECT_EQ(f.Panel->lbImageEffects->Count(), 3);

  // The selection is written straight into the editor, so the panel has to be told to read it
  // before its button can show "Mixed" for Blur and Paint.
  ed->ImageEffectsSelected() = ed->ImageEffects();
  f.Panel->UpdateSelectedEffects(&f.Selection());
  EXPECT_EQ(f.Panel->btnEffectType->text(), QStringLiteral("Mixed"));
  QAction* pixelate = f.Panel->EffectTypeItem(Kind::Pixelate);
  f.Panel->OpenEffectTypeMenu(f.Panel->btnEffectType, f.Panel->btnEffectType->MenuPoint());
  EXPECT_TRUE(f.Panel->popEffectDelete->isVisible());
  // The same menu that adds effects changes the kind of the selected ones when opened from the
  // type button, so the count must stay 2.
  f.Driver.Click(f.Panel->popEffectType, f.Panel->popEffectType->actionGeometry(pixelate).center());
  ASSERT_EQ(ed->ImageEffects().size(), 2);
  for (TVEKImageEffect* e : ed->ImageEffects()) {
    EXPECT_EQ(e->EffectKind, Kind::Pixelate);
    // A kind change replaces the old values with the new kind's own: Paint's 70 from above must
    // not survive as the strength of a Pixelate.
    EXPECT_EQ(e->Value1, 25);
    EXPECT_EQ(e->Value2, 0);
    EXPECT_EQ(e->Value3, 0);
  }
  EXPECT_TRUE(ed->AnyChanges());
}

// An effect put straight into the editor's list (kinds the type menu never offers, exact outlines); the
// panel reads the list again.
TVEKImageEffect* PutEffect(TImagePanelFixture& f, Kind k, const TRect& bounds, Integer outline = 0) {
  // The editor's list takes this pointer and the tests don't delete it; the returned copy is for
  // reading and selecting. It must not be used once the effect has been deleted from the list.
  auto* e = new TVEKImageEffect;
  e->EffectKind = k;
  e->EffectBounds = bounds;
  // A fixed start value, so a test can tell an untouched effect from one that the slider has
  // changed.
  e->Value1 = 40;
  e->OutlineWidth = outline;
  f.Editor()->ImageEffects().append(e);
  // The effect has to be in the list before this call and the one after it, as the panel builds
  // its items from what the editor holds then.
  f.Editor()->UpdateImageEffects(true);
  f.Panel->InitEffects(&f.Selection());
  return e;
}

void SelectEffects(TImagePanelFixture& f, const QList<TVEKImageEffect*>& effects) {
  // Replaces the whole selection; an empty list means nothing selected. The pointers must be ones
  // that the editor's effect list already holds.
  f.Editor()->ImageEffectsSelected() = effects;
  f.Panel->InitEffects(&f.Selection());
}

// The centre of a list item in the list's viewport.
QPoint EffectItemCentre(TListBox* list, const TListBoxItem* item) {
  // Scrolling comes first because it can change both scroll bars, whose values are subtracted
  // below to turn the item's content position into a viewport position.
  list->ScrollToItem(item);
  const QPointF scroll(list->horizontalScrollBar()->value(), list->verticalScrollBar()->value());
  return (item->BoundsRect().center() - scroll).toPoint();
}

// The pull back moves a region without shrinking it. In a 200 x 100 picture the start region (10,
// 5, 40, 10) moved by (180, 0) is (190, 5, 220, 10), and 20 to the left gives (170, 5, 200, 10).
// Moved by (0, 95) it is (10, 100, 40, 105), and 5 up gives (10, 95, 40, 100). A Magnify takes its
// height from its width, even where that passes the bottom edge.
TEST(FormatImageEffects, NewEffectsStayInsideThePicture_AMagnifyIsSquareEvenPastTheBottom) {
  struct TCase {
    const char* Name;
    int W, H;
    Kind K;
    TRect Last;      // the bounds of the effect already there (empty: none)
    TRect Expected;  // the new effect's bounds
  };
  const TCase cases[] = {
      // (10, 5, 40, 10) moved by the last effect's corner (180, 0) would end at 220: pulled back to 200.
      {"pulled back from the right", 200, 100, Kind::Blur, TRect(180, 0, 190, 10), TRect(170, 5, 200, 10)},
      // moved by (0, 95) it would end at 105: pulled back to the bottom.
      {"pulled back from the bottom", 200, 100, Kind::Blur, TRect(0, 95, 10, 100), TRect(10, 95, 40, 100)},
      // 150 wide, so 150 high in a picture 100 high.
      {"magnify square past the bottom", 1000, 100, Kind::Magnify, TRect(), TRect(50, 5, 200, 155)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TImagePanelFixture f;
    TVEKImageEditor* ed = f.Open(c.W, c.H);
    f.ClickButton(f.Panel->btnEffect);
    // Sepia is none of the kinds under test, so the kind check below can't pass by looking at this
    // effect instead of the new one.
    if (!c.Last.IsEmpty()) PutEffect(f, Kind::Sepia, c.Last);
    AddEffect(f, c.K);
    ASSERT_FALSE(ed->ImageEffects().isEmpty());
    // A new region goes to the end of the list, unlike the colour modifications, which go to the
    // front.
    EXPECT_EQ(ed->ImageEffects().last()->EffectBounds, c.Expected);
    EXPECT_EQ(ed->ImageEffects().last()->EffectKind, c.K);
  }
}

TEST(FormatImageEffects, TheKindAnEffectAlreadyHas_ChangesNothing) {
  TImagePanelFixture f;
  TVEKImageEditor* ed = f.Open(400, 300);
  f.ClickButton(f.Panel->btnEffect);
  AddEffect(f, Kind::Blur);
  TVEKImageEffect* blur = ed->ImageEffects().last();
  // A value set by hand: if choosing Blur again were handled as a kind change, the values would be
  // set anew and 33 would be lost.
  blur->Value1 = 33;
  SelectEffects(f, {blur});
  f.Panel->OpenEffectTypeMenu(f.Panel->btnEffectType, f.Panel->btnEffectType->MenuPoint());
  f.Driver.Click(f.Panel->popEffectType, f.Panel->popEffectType->actionGeometry(f.Panel->EffectTypeItem(Kind::Blur)).center());
  EXPECT_EQ(blur->EffectKind, Kind::Blur);
  EXPECT_EQ(blur->Value1, 33);
}

// With several effects selected, differing kinds read "Mixed" and the outline box shows the
// largest width, here 5 out of 5 and 2. Both regions equal the 400 x 300 picture, which is what
// makes the shape read "Entire Image".
TEST(FormatImageEffects, TheSelectionShowsMixedValues_TheWidestOutline_AndTheWholePicture) {
  TImagePanelFixture f;
  f.Open(400, 300);
  f.ClickButton(f.Panel->btnEffect);
  TVEKImageEffect* blur = PutEffect(f, Kind::Blur, TRect(0, 0, 400, 300), 5);
  TVEKImageEffect* sepia = PutEffect(f, Kind::Sepia, TRect(0, 0, 400, 300), 2);
  SelectEffects(f, {blur, sepia});
  EXPECT_EQ(f.Panel->btnEffectType->text(), QStringLiteral("Mixed"));
  EXPECT_EQ(f.Panel->lbEffectSize->text(), QStringLiteral("Intensity:"));
  // An empty box has no value; -1 stands in for it, so that case fails the comparison and isn't
  // read as a width.
  EXPECT_EQ(f.Panel->edEffectOutlineWidth->Value().value_or(-1), 5);
  EXPECT_EQ(f.Panel->btnEffectShape->text(), QStringLiteral("Entire Image"));
  EXPECT_TRUE(f.Panel->pnlEffectEdit->isEnabled());

  // A region smaller than the picture shows its own shape.
  sepia->EffectBounds = TRect(10, 10, 100, 100);
  SelectEffects(f, {sepia});
  EXPECT_EQ(f.Panel->btnEffectType->text(), QStringLiteral("Sepia"));
  EXPECT_EQ(f.Panel->btnEffectShape->text(), QStringLiteral("Rectangle"));
  EXPECT_EQ(f.Panel->edEffectOutlineWidth->Value().value_or(-1), 2);

  // Nothing selected: the block is off.
  SelectEffects(f, {});
  EXPECT_FALSE(f.Panel->pnlEffectEdit->isEnabled());
}

// Highlights share one opacity: with only the first selected, the slider writes Value1 of the
// other one too. The Blur sits between them in the list and must keep the 40 that PutEffect gave
// it.
TEST(FormatImageEffects, TheSliderOnOneHighlight_SetsEveryHighlight) {
  TImagePanelFixture f;
  TVEKImageEditor* ed = f.Open(400, 300);
  f.ClickButton(f.Panel->btnEffect);
  TVEKImageEffect* a = PutEffect(f, Kind::Highlight, TRect(10, 10, 50, 50));
  TVEKImageEffect* blur = PutEffect(f, Kind::Blur, TRect(60, 10, 90, 50));
  TVEKImageEffect* b = PutEffect(f, Kind::Highlight, TRect(100, 10, 150, 50));
  SelectEffects(f, {a});
  EXPECT_EQ(f.Panel->lbEffectSize->text(), QStringLiteral("Opacity:"));
  EXPECT_TRUE(f.Panel->btnEffectColor->isVisible());
  f.Slide(f.Panel->tbEffectSize, 60);
  EXPECT_EQ(a->Value1, 60);
  EXPECT_EQ(b->Value1, 60);
  EXPECT_EQ(blur->Value1, 40);
  EXPECT_EQ(ed->ImageEffects().size(), 3);
}

TEST(FormatImageEffects, DeleteRemovesTheSelectedEffect_NotTheAddItem) {
  TImagePanelFixture f;
  TVEKImageEditor* ed = f.Open(400, 300);
  f.ClickButton(f.Panel->btnEffect);
  AddEffect(f, Kind::Blur);
  AddEffect(f, Kind::Sepia);
  ASSERT_EQ(ed->ImageEffects().size(), 2);
  // Closes the type menu if adding left it open, so that the Delete key below is tested on the
  // list alone.
  f.Panel->popEffectType->hide();
  TListBox* list = f.Panel->lbImageEffects;

  // Only the Add item selected: Delete does nothing.
  list->ClearSelection();
  f.Panel->ListItemAddEffect->SetIsSelected(true);
  zbtest::TWidgetDriver::Focus(list);
  f.Driver.Key(Qt::Key_Delete, {}, QString(), list);
  // Closed again in case selecting the Add item opened it; the click on the first effect must
  // reach the list.
  f.Panel->popEffectType->hide();
  EXPECT_EQ(ed->ImageEffects().size(), 2);

  // The first effect clicked and deleted: the second stays.
  TVEKImageEffect* sepia = ed->ImageEffects()[1];
  f.Driver.Click(list->viewport(), EffectItemCentre(list, list->ListItems(0)));
  // The click has to arrive in the editor's own selection, since the effect to be deleted is found
  // there and not just marked in the list.
  ASSERT_EQ(ed->ImageEffectsSelected().size(), 1);
  f.Driver.Key(Qt::Key_Delete, {}, QString(), list);
  ASSERT_EQ(ed->ImageEffects().size(), 1);
  // Compared by pointer, taken before the deletion: the survivor is the same object, moved from
  // index 1 to 0.
  EXPECT_EQ(ed->ImageEffects()[0], sepia);
  EXPECT_EQ(f.Panel->lbImageEffects->Count(), 2);
}

TEST(FormatImageEffects, TheTypeMenuShowsWhatItsComponentOffers) {
  TImagePanelFixture f;
  f.Open(400, 300);
  f.ClickButton(f.Panel->btnEffect);
  AddEffect(f, Kind::Blur);
  TFrmFormatImage* p = f.Panel;
  TListBoxItem* effectItem = p->lbImageEffects->ListItems(0);
  // Counts the visible kinds, leaving out Delete and the separators. The cases just compare the
  // count with 0, so adding a kind to the menu doesn't break them.
  const auto kindsShown = [&] {
    int n = 0;
    for (QAction* a : p->popEffectType->actions())
      if (a != p->popEffectDelete && !a->isSeparator() && a->isVisible()) ++n;
    return n;
  };
  struct TCase {
    const char* Name;
    const void* Component;
    bool AddSelected;
    bool Kinds, Delete;
  };
  // The list itself appears twice because its menu depends on the Add item's selection: selected
  // it offers the kinds, otherwise just Delete. An effect's own row offers both, to change its
  // kind or remove it.
  const TCase cases[] = {
      {"the Add item", p->ListItemAddEffect, true, true, false},
      {"the list, Add item not selected", p->lbImageEffects, false, false, true},
      {"the list, Add item selected", p->lbImageEffects, true, true, false},
      {"an effect item", effectItem, false, true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Set before the menu is opened, because opening is what decides which actions are visible.
    p->ListItemAddEffect->SetIsSelected(c.AddSelected);
    p->OpenEffectTypeMenu(c.Component, p->mapToGlobal(QPoint(10, 10)));
    EXPECT_EQ(kindsShown() > 0, c.Kinds);
    EXPECT_EQ(p->popEffectDelete->isVisible(), c.Delete);
    // Highlight is never offered.
    EXPECT_FALSE(p->EffectTypeItem(Kind::Highlight) && p->EffectTypeItem(Kind::Highlight)->isVisible());
    // Hidden after each case, so the next one opens the menu afresh and doesn't read the
    // visibility left by this one.
    p->popEffectType->hide();
  }
}

// A whole edit as a user makes it, then Apply: one step that undo and redo take back and forth exactly.
TEST(FormatImageEffects, AScriptedEdit_ReachesThePictureOnApply_InOneStep) {
  TImagePanelFixture f;
  f.Open(400, 300);
  // The state before the edit, taken with the editor closed (an open editor hides the picture).
  f.Selection().EndEdit(false);
  const QByteArray before = zbtest::StateOf(f.Picture);
  // Closing the editor above ended the first edit, so a new one is started and the panel is bound
  // to it; an editor pointer from Open would be stale here.
  f.Selection().StartEdit(0, 0, TVEKSelection::TEditMode::Default);
  f.Panel->Init(f.View.get());
  ASSERT_NE(f.Editor(), nullptr);
  TFrmFormatImage* p = f.Panel;

  f.ClickButton(p->btnEffect);
  AddEffect(f, Kind::Blur);
  f.Slide(p->tbEffectSize, 50);
  QAction* ellipse = nullptr;
  for (QAction* a : p->popEffectShape->actions())
    if (a->text() == QStringLiteral("Ellipse")) ellipse = a;
  ASSERT_NE(ellipse, nullptr);
  // The menu is put on screen before its geometry is used for the click, as with the type menu.
  p->popEffectShape->popup(p->btnEffectShape->MenuPoint());
  f.Driver.Click(p->popEffectShape, p->popEffectShape->actionGeometry(ellipse).center());
  // The rounded corners slider is on the crop page, and Slide refuses a slider that isn't visible.
  f.ClickButton(p->btnCrop);
  EXPECT_EQ(p->Page(), 0);
  f.Slide(p->tbRoundCorners, 20);
  // Two pages have been edited by now, yet nothing is on the undo stack: the changes stay in the
  // editor until the edit is ended.
  EXPECT_EQ(f.UndoDepth(), 0);

  // true applies the edit, where the false used earlier left the picture as it was. The editor is
  // gone afterwards, so the results are read from the picture.
  f.Selection().EndEdit(true);
  ASSERT_EQ(f.Editor(), nullptr);
  const QList<TVEKImageEffect*>& effects = f.Picture->ImageEffects();
  ASSERT_EQ(effects.size(), 1);
  EXPECT_EQ(effects[0]->EffectKind, Kind::Blur);
  EXPECT_EQ(effects[0]->Value1, 50);
  EXPECT_EQ(effects[0]->ShapeType, TVEKImageEffect::TShapeType::Ellipse);
  // The start region of a 400 x 300 picture: 5% is 20 and 15, 20% of 400 is 80, 10% of 300 is 30.
  // Changing the shape to an ellipse leaves the bounds alone.
  EXPECT_EQ(effects[0]->EffectBounds, TRect(20, 15, 80, 30));
  // Rounded corners without a crop: the clip shape rounds the whole picture; no crop rectangle.
  EXPECT_FALSE(f.Picture->ImageClipShape().IsEmpty());
  EXPECT_TRUE(f.Picture->ImageCliprect().IsEmpty());
  const QByteArray after = zbtest::StateOf(f.Picture);
  EXPECT_NE(after, before);

  // Effect, strength, shape and corners together make one step, so a single Undo must bring back
  // the whole state taken before the edit.
  ASSERT_EQ(f.UndoDepth(), 1);
  f.Stack().Undo();
  // Looked up by name on the canvas, so the check doesn't depend on f.Picture still being the
  // object there after an undo; the same holds after the redo.
  auto* undone = dynamic_cast<TVEKImage*>(f.View->CNV->FindComponent(QStringLiteral("Photo")));
  ASSERT_NE(undone, nullptr);
  EXPECT_EQ(zbtest::StateOf(undone), before);
  f.Stack().Redo();
  auto* redone = dynamic_cast<TVEKImage*>(f.View->CNV->FindComponent(QStringLiteral("Photo")));
  ASSERT_NE(redone, nullptr);
  EXPECT_EQ(zbtest::StateOf(redone), after);
}

}  // namespace

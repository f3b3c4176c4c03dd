// The image panel's effect page: colour modifications, new regions and their bounds, kind changes.
#include "format_image_fixture.h"

#include "editor/dialogs/drop_down_button.h"
#include "editor/dialogs/value_box.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace {

using zbtest::TImagePanelFixture;
using Kind = TVEKImageEffect::TEffectKind;

// Types the number into the box and commits it with Enter.
void TypeValue(TImagePanelFixture& f, TValueBox* box, const QString& text) {
  f.Driver.Click(box->Edit());
  f.Driver.Key(Qt::Key_A, Qt::ControlModifier);
  f.Driver.Type(text);
  f.Driver.Key(Qt::Key_Return);
}

// Adds an effect through the Add item and the type menu.
void AddEffect(TImagePanelFixture& f, Kind k) {
  TFrmFormatImage* p = f.Panel;
  p->lbImageEffects->ClearSelection();
  p->OpenEffectTypeMenu(p->ListItemAddEffect, p->mapToGlobal(QPoint(10, 10)));
  QAction* a = p->EffectTypeItem(k);
  ASSERT_NE(a, nullptr);
  ASSERT_TRUE(a->isVisible());
  EXPECT_FALSE(p->popEffectDelete->isVisible());
  f.Driver.Click(p->popEffectType, p->popEffectType->actionGeometry(a).center());
}

TEST(FormatImageEffects, ColourModificationsAtTheFront_GoneAtTheirNeutralValues) {
  TImagePanelFixture f;
  TVEKImageEditor* ed = f.Open(1000, 800, 500);
  f.ClickButton(f.Panel->btnEffect);
  AddEffect(f, Kind::Blur);
  ASSERT_EQ(ed->ImageEffects().size(), 1);
  TypeValue(f, f.Panel->edEffectBrightness, QStringLiteral("20"));
  ASSERT_EQ(ed->ImageEffects().size(), 2);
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
  EXPECT_EQ(f.Panel->lbImageEffects->Count(), 3);

  ed->ImageEffectsSelected() = ed->ImageEffects();
  f.Panel->UpdateSelectedEffects(&f.Selection());
  EXPECT_EQ(f.Panel->btnEffectType->text(), QStringLiteral("Mixed"));
  QAction* pixelate = f.Panel->EffectTypeItem(Kind::Pixelate);
  f.Panel->OpenEffectTypeMenu(f.Panel->btnEffectType, f.Panel->btnEffectType->MenuPoint());
  EXPECT_TRUE(f.Panel->popEffectDelete->isVisible());
  f.Driver.Click(f.Panel->popEffectType, f.Panel->popEffectType->actionGeometry(pixelate).center());
  ASSERT_EQ(ed->ImageEffects().size(), 2);
  for (TVEKImageEffect* e : ed->ImageEffects()) {
    EXPECT_EQ(e->EffectKind, Kind::Pixelate);
    EXPECT_EQ(e->Value1, 25);
    EXPECT_EQ(e->Value2, 0);
    EXPECT_EQ(e->Value3, 0);
  }
  EXPECT_TRUE(ed->AnyChanges());
}

}  // namespace

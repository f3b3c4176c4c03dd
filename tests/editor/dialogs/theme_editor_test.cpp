// The theme and shadow preset editor driven with complete events: the theme list and its commands, the
// theme colours, the shadow presets with the direction popup, what OK and Cancel leave in the settings,
// and the object panel's "Edit Themes" around it.
#include "editor/dialogs/theme_editor.h"

#include "editor/dialogs/button_grid_popup.h"
#include "editor/dialogs/color_button.h"
#include "editor/dialogs/color_selection.h"
#include "editor/dialogs/drop_down_button.h"
#include "editor/dialogs/format_object.h"
#include "editor/dialogs/insert_gallery.h"
#include "editor/dialogs/quick_formats.h"
#include "editor/dialogs/track_bar.h"
#include "editor/dialogs/value_box.h"
#include "editor/shell/dialog_seams.h"
#include "editor/shell/list_box.h"
#include "editor/shell/shell_routines.h"
#include "editor/shell/userdata.h"
#include "format_panel_fixture.h"
#include "settings_folder.h"
#include "support/host/widget_driver.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>

#include <memory>

namespace {

using zbtest::TWidgetDriver;

// The dialog on screen, loaded from the settings.
struct TEditor {
  // Declared first, so the settings folder is ready before the dialog reads from it and is torn
  // down only after the dialog is gone.
  zbtest::TSettingsFolder Settings;
  TWidgetDriver Driver;
  std::unique_ptr<TFrmCustomTheme> Dialog;
  explicit TEditor(const QString& name, const std::function<void()>& prepare = {}) : Settings(name) {
    // Runs after the settings folder is set up and before the dialog is built, so whatever it
    // writes to Userdata is what Init loads. With no function given, the settings stay as the
    // folder leaves them.
    if (prepare) prepare();
    Dialog = std::make_unique<TFrmCustomTheme>();
    Dialog->SetOnItemPaint(&TQuickFormats::PaletteItemPaint);
    Dialog->Init();
    TWidgetDriver::ShowActive(Dialog.get());
  }
  TFrmCustomTheme& D() { return *Dialog; }
  void Tab(int index) {
    QTabBar* bar = D().tcMain->tabBar();
    // The page is changed by a click on the tab itself. A failed ASSERT in this helper returns
    // from the helper alone; the calling test goes on.
    Driver.Click(bar, bar->tabRect(index).center());
    ASSERT_EQ(D().tcMain->currentIndex(), index);
  }
  void Entry(int index) {
    TListBox* list = D().lbPaletteList;
    TListBoxItem* item = list->ListItems(index);
    // The item must be scrolled into view before the point is worked out: BoundsRect is in list
    // coordinates, and the click needs viewport ones. An item centred at y = 300 in a list
    // scrolled by 120 is clicked at 180.
    list->ScrollToItem(item);
    const QPoint p = (item->BoundsRect().center() - QPointF(0, list->verticalScrollBar()->value())).toPoint();
    Driver.Click(list->viewport(), p);
  }
  // Tags count in steps of 45 degrees, so 2 is 90 degrees; 8 is the radial entry, which has no
  // offset.
  void ChooseDirection(int tag) {
    Driver.Click(D().btnDirection);
    ASSERT_TRUE(D().popDirection->IsOpen());
    QToolButton* b = D().popDirection->ButtonOfTag(tag);
    ASSERT_NE(b, nullptr);
    Driver.Click(b);
  }
  void TypeDistance(const QString& text) {
    QLineEdit* edit = D().edDistance->Edit();
    Driver.Click(edit);
    // Selecting all first makes the typed text replace the old number. No Return follows, so what
    // the tests see next comes from the keystrokes alone.
    Driver.Key(Qt::Key_A, Qt::ControlModifier);
    Driver.Type(text);
  }
};

// ---- Themes ----

TEST(ThemeEditor, WithoutThemes_CommandsAreOff_AddThemeMakesAnOpaqueCurrentEntry) {
  TEditor t(QStringLiteral("theme-editor-empty"));
  TFrmCustomTheme& d = t.D();
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Edit Custom Themes"));
  // The heading takes index 0, so a theme stored at CLR[n] stands at list index n + 1.
  EXPECT_EQ(d.lbPaletteList->Count(), 1);
  EXPECT_EQ(d.lbPaletteList->ListItems(0)->Text(), QStringLiteral("Custom Themes"));
  for (QWidget* w : {static_cast<QWidget*>(d.btnDelete), static_cast<QWidget*>(d.btnMoveUp),
                     static_cast<QWidget*>(d.btnMoveDown), static_cast<QWidget*>(d.grpThemeColors)})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  EXPECT_FALSE(d.cbShowCustom->isChecked());
  EXPECT_FALSE(d.cbShowCustom->isEnabled());
  EXPECT_TRUE(d.cbShowModern->isChecked() && d.cbShowClassic->isChecked() && d.cbShowColorful->isChecked());

  t.Driver.Click(d.btnAddTheme);
  ASSERT_EQ(d.lbPaletteList->Count(), 2);
  EXPECT_EQ(d.lbPaletteList->ItemIndex(), 1);
  // The item carries its theme as five signed decimal numbers. An opaque colour has the top bit
  // set and reads as negative, which is why toInt is used and the result cast back to the unsigned
  // colour.
  const QStringList parts = d.lbPaletteList->ListItems(1)->TagString.split(QLatin1Char(','));
  ASSERT_EQ(parts.size(), 5);
  for (int k = 0; k < 5; ++k) {
    const TAlphaColor c = TAlphaColor(parts[k].toInt());
    // The new colours are not fixed in advance, so only their bounds are checked: full alpha and
    // channels no higher than 254. The buttons must then show exactly what the text says.
    EXPECT_EQ(c >> 24, 0xFFu) << k;
    EXPECT_LE(qRed(c), 254);
    EXPECT_LE(qGreen(c), 254);
    EXPECT_LE(qBlue(c), 254);
    EXPECT_EQ(d.btnColor[size_t(k)]->Color(), c) << k;
  }
  EXPECT_TRUE(d.btnDelete->isEnabled());
  EXPECT_TRUE(d.grpThemeColors->isEnabled());
  // A single theme is first and last at once, so it can move neither way.
  EXPECT_FALSE(d.btnMoveUp->isEnabled());
  EXPECT_FALSE(d.btnMoveDown->isEnabled());
  EXPECT_TRUE(d.cbShowCustom->isChecked());
}

TEST(ThemeEditor, MoveAndDelete_KeepTheEntryCurrent) {
  TEditor t(QStringLiteral("theme-editor-move"), [] {
    // Each theme repeats one digit, so the order of the list can be read straight from the item
    // texts.
    Userdata->CLR.Add(QStringLiteral("1,1,1,1,1"));
    Userdata->CLR.Add(QStringLiteral("2,2,2,2,2"));
    Userdata->CLR.Add(QStringLiteral("3,3,3,3,3"));
  });
  TFrmCustomTheme& d = t.D();
  // Loading selects the first theme, not the heading above it.
  EXPECT_EQ(d.lbPaletteList->ItemIndex(), 1);
  t.Entry(3);
  EXPECT_EQ(d.lbPaletteList->ItemIndex(), 3);
  EXPECT_TRUE(d.btnMoveUp->isEnabled());
  EXPECT_FALSE(d.btnMoveDown->isEnabled());
  // The list goes from 1, 2, 3 to 1, 3, 2 and then 3, 1, 2, and the selection follows the moved
  // theme from index 3 to 1.
  t.Driver.Click(d.btnMoveUp);
  t.Driver.Click(d.btnMoveUp);
  EXPECT_EQ(d.lbPaletteList->ItemIndex(), 1);
  EXPECT_EQ(d.lbPaletteList->ListItems(1)->TagString, QStringLiteral("3,3,3,3,3"));
  EXPECT_FALSE(d.btnMoveUp->isEnabled());
  // The theme after the deleted one slides into its place, so index 1 stays current and now means
  // theme 1.
  t.Driver.Click(d.btnDelete);
  ASSERT_EQ(d.lbPaletteList->Count(), 3);
  EXPECT_EQ(d.lbPaletteList->ListItems(1)->TagString, QStringLiteral("1,1,1,1,1"));
  EXPECT_EQ(d.lbPaletteList->ItemIndex(), 1);
  d.SaveConfiguration();
  EXPECT_EQ(Userdata->CLR.Count(), 2);
  EXPECT_EQ(Userdata->CLR[0], QStringLiteral("1,1,1,1,1"));
  EXPECT_EQ(Userdata->CLR[1], QStringLiteral("2,2,2,2,2"));
}

TEST(ThemeEditor, AShortThemeShowsWhiteForTheMissingColours_APickedColourRewritesIt) {
  // As colours these are 0xFF000000 and 0xFFFFFFFF: two of the five a theme needs.
  TEditor t(QStringLiteral("theme-editor-short"), [] { Userdata->CLR.Add(QStringLiteral("-16777216,-1")); });
  TFrmCustomTheme& d = t.D();
  EXPECT_EQ(d.btnColor[0]->Color(), 0xFF000000u);
  // Button 1 is white because the text says so, buttons 2 to 4 because the text has nothing for
  // them.
  for (size_t k = 1; k < 5; ++k) EXPECT_EQ(d.btnColor[k]->Color(), 0xFFFFFFFFu) << k;
  // The text stays as stored until a colour of the theme changes.
  EXPECT_EQ(d.lbPaletteList->ListItems(1)->TagString, QStringLiteral("-16777216,-1"));

  t.Driver.Click(d.btnColor[2]);
  TFMXColorSelection* picker = d.ColorSelection();
  ASSERT_TRUE(picker->IsOpen());
  TPaletteGrid* grid = picker->PaletteGrid();
  // Which colour the cell holds does not matter as long as it isn't white; the test reads it back
  // from the button.
  t.Driver.Click(grid, grid->CellRect(4, 5).center());
  const TAlphaColor chosen = d.btnColor[2]->Color();
  EXPECT_NE(chosen, 0xFFFFFFFFu);
  // Changing one colour writes out all five, so the missing ones become a stored -1.
  EXPECT_EQ(d.lbPaletteList->ListItems(1)->TagString,
            QStringLiteral("-16777216,-1,%1,-1,-1").arg(int32_t(chosen)));
}

// ---- Shadow presets ----

TEST(ThemeEditor, ARadialPreset_ChoosingADirectionGivesItDistanceThree) {
  TEditor t(QStringLiteral("theme-editor-radial"),
            [] { Userdata->ShadowPresets[0] = QStringLiteral("45,0,$FFFCB700,7"); });
  TFrmCustomTheme& d = t.D();
  t.Tab(1);
  EXPECT_EQ(d.CurrentHelpContext(), 482);
  EXPECT_EQ(d.grpShadowSettings->title(), QStringLiteral("Settings for Shadow 1"));
  // The distance of 0 decides here, not the stored 45 degrees: without an offset the preset counts
  // as radial.
  EXPECT_EQ(d.btnDirection->Tag(), 8);
  EXPECT_EQ(d.edDistance->Value().value_or(-1), 0);
  EXPECT_EQ(d.btnShadowColor->Color(), 0xFFFCB700u);
  EXPECT_EQ(d.tbSoftness->Value(), 7);

  // A direction means nothing at distance 0, so the choice also sets a distance of 3. The effect
  // changes at once; the settings change only with SaveConfiguration.
  t.ChooseDirection(2);
  EXPECT_FALSE(d.popDirection->IsOpen());
  EXPECT_EQ(d.btnDirection->Tag(), 2);
  EXPECT_EQ(d.edDistance->Value().value_or(-1), 3);
  EXPECT_EQ(d.ShadowEffect(0).Distance, 3);
  EXPECT_EQ(d.ShadowEffect(0).Direction, 90);
  d.SaveConfiguration();
  EXPECT_EQ(Userdata->ShadowPresets[0], QStringLiteral("90,3,$FFFCB700,7"));

  // Going back to radial clears the distance again and stores a full turn, 360, instead of the
  // earlier 45.
  t.ChooseDirection(8);
  EXPECT_EQ(d.edDistance->Value().value_or(-1), 0);
  d.SaveConfiguration();
  EXPECT_EQ(Userdata->ShadowPresets[0], QStringLiteral("360,0,$FFFCB700,7"));
}

TEST(ThemeEditor, TypingADistanceOnARadialPreset_SwitchesTo45) {
  TEditor t(QStringLiteral("theme-editor-distance"));
  TFrmCustomTheme& d = t.D();
  t.Tab(1);
  // Presets count from 0 and their titles from 1. The current preset is marked by the larger font
  // on its button.
  t.Driver.Click(d.btnShadow[2]);
  EXPECT_EQ(d.CurrentPreset(), 2);
  EXPECT_EQ(d.grpShadowSettings->title(), QStringLiteral("Settings for Shadow 3"));
  EXPECT_EQ(d.btnShadow[2]->font().pixelSize(), 24);
  EXPECT_EQ(d.btnShadow[0]->font().pixelSize(), 12);
  ASSERT_EQ(d.btnDirection->Tag(), 8);  // the default "45,0,..." has no offset
  // Direction and distance follow each other both ways: a distance above 0 moves a radial preset
  // to 45 degrees, and 0 makes it radial again.
  t.TypeDistance(QStringLiteral("5"));
  EXPECT_EQ(d.btnDirection->Tag(), 1);
  t.TypeDistance(QStringLiteral("0"));
  EXPECT_EQ(d.btnDirection->Tag(), 8);
  t.TypeDistance(QStringLiteral("5"));
  d.SaveConfiguration();
  EXPECT_EQ(Userdata->ShadowPresets[2], QStringLiteral("45,5,$FF000000,7"));
}

TEST(ThemeEditor, PresetsNotOfFourParts_KeepTheDesignedValues_AFullTurnShowsZero) {
  TEditor t(QStringLiteral("theme-editor-designed"), [] {
    // One text has three parts and the other has one; neither is applied, not even the parts that
    // could be read.
    Userdata->ShadowPresets[1] = QStringLiteral("90,4,$FF00FF00");
    Userdata->ShadowPresets[3] = QStringLiteral("garbage");
  });
  TFrmCustomTheme& d = t.D();
  t.Tab(1);
  t.Driver.Click(d.btnShadow[1]);
  // Had the three parts been used, this would be tag 2 with distance 4.
  EXPECT_EQ(d.btnDirection->Tag(), 1);
  EXPECT_EQ(d.edDistance->Value().value_or(-1), 3);
  EXPECT_EQ(d.tbSoftness->Value(), 0);
  // Designed as a full turn with an offset: shown as 0°, not as "Radial".
  t.Driver.Click(d.btnShadow[3]);
  // 360 wraps round to tag 0. Only a distance of 0 makes a preset radial.
  EXPECT_EQ(d.btnDirection->Tag(), 0);
  EXPECT_EQ(d.edDistance->Value().value_or(-1), 3);
  d.SaveConfiguration();
  // Saving writes every one of these presets in the four-part form, replacing the texts that could
  // not be used. The full turn stays 360 even though it was shown as 0.
  EXPECT_EQ(Userdata->ShadowPresets[1], QStringLiteral("45,3,$FF000000,0"));
  EXPECT_EQ(Userdata->ShadowPresets[3], QStringLiteral("360,3,$FFFCB700,7"));
  EXPECT_EQ(Userdata->ShadowPresets[0], QStringLiteral("45,3,$FF000000,3"));
}

TEST(ThemeEditor, HelpContextsOfTheTabs) {
  TEditor t(QStringLiteral("theme-editor-help"));
  EXPECT_EQ(t.D().CurrentHelpContext(), 481);
  t.Tab(1);
  EXPECT_EQ(t.D().CurrentHelpContext(), 482);
}

// ---- Around the object panel ----

struct TPanelWithGallery {
  zbtest::TSettingsFolder Settings;
  zbtest::TPanelFixture F;
  // Declared after F, so it is destroyed before the window it was built on.
  std::unique_ptr<TFrmPopup> Gallery;
  explicit TPanelWithGallery(const QString& name) : Settings(name), F(800), Gallery(std::make_unique<TFrmPopup>(&F.Window)) {
    F.Panel->SetGallery(Gallery.get());
    // The main window's handler of custom-colour changes.
    KeepCustomColorsInSettings(*F.Picker, *Userdata, F.Picker);
  }
  void EditThemes() {
    // The gallery opens from the panel, and its button opens the editor as a modal dialog. The
    // answer must therefore be scripted before this is called.
    F.Driver.Click(F.Panel->btnTheme);
    ASSERT_TRUE(Gallery->IsPopupOpen());
    F.Driver.Click(F.Panel->QuickFormats()->btnCustomTheme);
  }
};

TEST(ThemeEditor, Cancel_KeepsThemesAndPresets_ButTheCustomColoursGoToTheSettingsAndTheMainPicker) {
  TPanelWithGallery t(QStringLiteral("theme-editor-cancel"));
  Userdata->DefaultThemes = 3;
  Userdata->CustomColors = {0xFF112233};
  t.F.Picker->SetCustomColors(Userdata->CustomColors);
  // Joined into one string, so that a change in any preset shows in a single comparison.
  const QString presets = QStringList(Userdata->ShadowPresets.begin(), Userdata->ShadowPresets.end()).join('|');
  TScriptedResponder script;
  // The function acts as the user while the dialog is open, and its return value closes it: 2 is
  // Cancel here, 1 is OK in the next test.
  script.AnswerModal([](QDialog* dialog) {
    auto* d = dynamic_cast<TFrmCustomTheme*>(dialog);
    // ASSERT cannot be used in a function that returns a value, so the check is followed by an
    // explicit return.
    EXPECT_NE(d, nullptr);
    if (!d) return 2;
    TWidgetDriver driver;
    TWidgetDriver::ShowActive(d);
    EXPECT_EQ(d->ColorSelection()->GetCustomColors(), std::vector<TAlphaColor>{0xFF112233});
    // One change of each kind is made, so that Cancel has a theme, a check box and a preset to
    // discard.
    driver.Click(d->btnAddTheme);
    driver.Click(d->cbShowModern);
    d->tcMain->setCurrentIndex(1);
    driver.Click(d->btnShadow[4]);
    driver.Click(d->btnDirection);
    driver.Click(d->popDirection->ButtonOfTag(4));
    // A custom colour made in the editor's picker.
    driver.Click(d->btnShadowColor);
    EXPECT_TRUE(d->ColorSelection()->IsOpen());
    driver.Click(d->ColorSelection()->AddButton());
    EXPECT_EQ(d->ColorSelection()->GetCustomColors().size(), 2u);
    return 2;
  });
  t.EditThemes();
  EXPECT_EQ(script.Modals.size(), 1u);
  EXPECT_FALSE(t.Gallery->IsPopupOpen());
  EXPECT_EQ(Userdata->DefaultThemes, 3);
  EXPECT_EQ(Userdata->CLR.Count(), 0);
  EXPECT_EQ(QStringList(Userdata->ShadowPresets.begin(), Userdata->ShadowPresets.end()).join('|'), presets);
  // Custom colours are kept apart from the rest: the added one survives Cancel, and the main
  // picker holds the same two.
  ASSERT_EQ(Userdata->CustomColors.size(), 2u);
  EXPECT_EQ(t.F.Picker->GetCustomColors(), Userdata->CustomColors);
}

TEST(ThemeEditor, AfterOk_ThePanelListsTheNewTheme) {
  TPanelWithGallery t(QStringLiteral("theme-editor-ok"));
  // Filled in while the dialog is open, since the colours of a new theme are not known beforehand
  // and the dialog is gone afterwards.
  QString added;
  TScriptedResponder script;
  script.AnswerModal([&added](QDialog* dialog) {
    auto* d = dynamic_cast<TFrmCustomTheme*>(dialog);
    if (!d) return 2;
    TWidgetDriver driver;
    TWidgetDriver::ShowActive(d);
    driver.Click(d->btnAddTheme);
    added = d->lbPaletteList->ListItems(1)->TagString;
    driver.Click(d->cbShowClassic);
    return 1;
  });
  t.EditThemes();
  // An empty text would mean that the scripted answer never got as far as adding a theme.
  ASSERT_FALSE(added.isEmpty());
  EXPECT_EQ(Userdata->DefaultThemes, 5);
  TListBox* list = t.F.Panel->QuickFormats()->lbPaletteList;
  ASSERT_GE(list->Count(), 2);
  EXPECT_EQ(list->ListItems(0)->Text(), QStringLiteral("Custom Themes"));
  EXPECT_EQ(list->ListItems(1)->TagString, added);
  // The heading and the new theme, then two more headings with 17 and 28 themes below them: 49
  // entries.
  EXPECT_EQ(list->Count(), 2 + 1 + 17 + 1 + 28);
  EXPECT_EQ(t.F.Panel->PaletteText(), added);
}

}  // namespace

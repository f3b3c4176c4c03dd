// The share dialog driven with the mouse and the keys: which boxes and buttons each tile enables, the
// ticks that follow the boxes' tags, the results of the buttons, a hover that leaves the chosen tile; and
// the notice after a temporary file.

#include "editor/dialogs/share.h"
#include "editor/dialogs/share_temp_info.h"
#include "editor/dialogs/thumbnail_grid.h"
#include "editor/shell/dialog_seams.h"
#include "editor/shell/shell_routines.h"
#include "platform/program_language.h"
#include "support/host/widget_driver.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTranslator>

namespace {

using zbtest::TWidgetDriver;

// Gives the middle of a tile as a position for driver clicks and moves in the viewport of
// lbShareAs. The callers ask for it only after ShowActive, when the tiles have their places.
QPoint TileCentre(const TFrmShare& dialog, int index) {
  return dialog.lbShareAs->ListItems(index)->BoundsRect().center().toPoint();
}

// The tags carry the wanted ticks: with 1 a box shows its tick once a tile that enables it is
// chosen, with 0 it is enabled but stays empty.
void SetTags(TFrmShare& dialog, int scale, int table, int open) {
  SetWidgetTag(dialog.cbShareScaleImage, scale);
  SetWidgetTag(dialog.cbShareNumberingTable, table);
  SetWidgetTag(dialog.cbOpenExternal, open);
}

// All tiles are clicked in turn in one dialog, so each row also checks the change from the tile
// before it: going from 5 to 6, the file buttons must switch off again.
TEST(ShareDialog, EachTileEnablesItsOptionsAndDestinations) {
  struct Case {
    int tile;
    bool scale, table, files;
  };
  // Each row holds the tile, then whether it enables scaling, the numbering table and the file
  // destinations. Tile 4 takes the table but no scaling; tile 6 takes both boxes but goes to the
  // clipboard only.
  const Case cases[] = {
      {0, false, false, true}, {1, false, false, true}, {2, false, false, true}, {3, false, false, true},
      {4, false, true, true},  {5, true, true, true},   {6, true, true, false},
  };
  // Running with tags 1 and then 0 tells enabling from ticking: the enabled state must be the same
  // in both rounds, and just the ticks differ.
  for (const int tags : {1, 0}) {
    TFrmShare dialog;
    TWidgetDriver driver;
    TWidgetDriver::ShowActive(&dialog);
    SetTags(dialog, tags, tags, tags);
    for (const Case& c : cases) {
      driver.Click(dialog.lbShareAs->viewport(), TileCentre(dialog, c.tile));
      EXPECT_EQ(dialog.ChosenIndex(), c.tile);
      EXPECT_EQ(dialog.lbShareDescription->text(), TFrmShare::Description(c.tile));
      EXPECT_EQ(dialog.cbShareScaleImage->isEnabled(), c.scale) << c.tile;
      // A tag alone does not tick a disabled box. With tags 1, tile 4 leaves scaling unticked and
      // tile 5 ticks it; with tags 0, tile 5 enables the box and leaves it empty.
      EXPECT_EQ(dialog.cbShareScaleImage->isChecked(), c.scale && tags == 1) << c.tile;
      EXPECT_EQ(dialog.cbShareNumberingTable->isEnabled(), c.table) << c.tile;
      EXPECT_EQ(dialog.cbShareNumberingTable->isChecked(), c.table && tags == 1) << c.tile;
      EXPECT_TRUE(dialog.btnShareToClipboard->isEnabled());
      EXPECT_EQ(dialog.btnShareToFile->isEnabled(), c.files) << c.tile;
      EXPECT_EQ(dialog.btnShareToTemp->isEnabled(), c.files) << c.tile;
      EXPECT_EQ(dialog.cbOpenExternal->isEnabled(), c.files) << c.tile;
    }
  }
}

// Before a tile is chosen the three destination buttons are off. After that, each button must
// close the dialog with its own result, which DestinationOf turns into 0, 1, 2 or, for Cancel, -1.
TEST(ShareDialog, TheDestinationButtonsWaitForATileAndCloseWithTheirResults) {
  struct Case {
    // A pointer to member lets the table name a button before a dialog exists; it is applied to
    // the new dialog of each round.
    QPushButton* TFrmShare::*button;
    int result;
    int destination;
  };
  const Case cases[] = {{&TFrmShare::btnShareToClipboard, mr::Ok, 0},
                        {&TFrmShare::btnShareToFile, mr::Yes, 1},
                        {&TFrmShare::btnShareToTemp, mr::All, 2},
                        {&TFrmShare::btnCancel, mr::Cancel, -1}};
  for (const Case& c : cases) {
    TFrmShare dialog;
    EXPECT_EQ(dialog.ChosenIndex(), -1);
    for (QPushButton* b : {dialog.btnShareToClipboard, dialog.btnShareToFile, dialog.btnShareToTemp})
      EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    // The clipboard button is the default one even while it is still disabled.
    EXPECT_TRUE(dialog.btnShareToClipboard->isDefault());
    // Chooses the tile through the handler, as this dialog is never shown. Tile 4 enables all
    // three destinations, which matters because click() does nothing on a disabled button.
    dialog.lbShareAsItemClick(4);
    (dialog.*c.button)->click();
    EXPECT_EQ(dialog.result(), c.result);
    EXPECT_EQ(dialog.DestinationOf(dialog.result()), c.destination);
    // Cancel has no destination, so its tag is not compared.
    if (c.destination >= 0) {
      EXPECT_EQ(WidgetTag(dialog.*c.button), c.destination);
    }
  }
}

// The hovered tile and the chosen tile are separate states: moving the mouse changes HoverIndex
// and must leave ChosenIndex and the single selection alone.
TEST(ShareDialog, HoveringHighlightsATileButTheChosenOneStays) {
  TFrmShare dialog;
  TWidgetDriver driver;
  TWidgetDriver::ShowActive(&dialog);
  QWidget* tiles = dialog.lbShareAs->viewport();
  driver.Click(tiles, TileCentre(dialog, 5));
  driver.Move(tiles, TileCentre(dialog, 2));
  EXPECT_EQ(dialog.HoverIndex(), 2);
  EXPECT_EQ(dialog.ChosenIndex(), 5);
  // Leaving the list resets the hover to -1 but keeps tile 5 chosen.
  driver.Leave();
  EXPECT_EQ(dialog.HoverIndex(), -1);
  EXPECT_EQ(dialog.ChosenIndex(), 5);
  EXPECT_EQ(dialog.lbShareAs->SelectedCount(), 1);
  // The keys choose as a click does.
  TWidgetDriver::Focus(dialog.lbShareAs);
  // One step right from the chosen tile 5 reaches 6, which has no file destination; the disabled
  // button shows that the key ran the same update as a click.
  driver.Key(Qt::Key_Right, {}, QString(), dialog.lbShareAs);
  EXPECT_EQ(dialog.ChosenIndex(), 6);
  EXPECT_FALSE(dialog.btnShareToFile->isEnabled());
  EXPECT_EQ(dialog.lbShareDescription->text(), TFrmShare::Description(6));
}

TEST(ShareDialog, TheTilesAreDrawnAtTheirSize) {
  for (int i = 0; i < 7; ++i) {
    const QImage tile = TFrmShare::TilePicture(i);
    EXPECT_EQ(tile.size(), QSize(64, 64));
    // Drawn: the sheet's middle is opaque, the corner beside it clear.
    EXPECT_EQ(qAlpha(tile.pixel(32, 50)), 255) << i;
    EXPECT_EQ(qAlpha(tile.pixel(1, 1)), 0) << i;
    // Compares each picture with its neighbour only, to catch an index that draws the same tile
    // twice; tile 0 has none before it.
    if (i > 0) {
      EXPECT_NE(tile, TFrmShare::TilePicture(i - 1)) << i;
    }
  }
}

#ifdef ZB_LANGUAGE_DIR
// In French the destination buttons' captions are long: each button keeps room on both sides of its text.
TEST(ShareDialog, LongerLanguages_Should_KeepRoomAroundTheButtonCaptions) {
  // QTranslator does not copy a memory buffer it loads from, so data is declared first and is
  // destroyed after french.
  QByteArray data;
  QTranslator french;
  ASSERT_TRUE(LoadLanguageFile(QStringLiteral(ZB_LANGUAGE_DIR "/Zorbix.FR"), data, french));
  // Installed before the dialog is built, so that its captions are translated from the start.
  QCoreApplication::installTranslator(&french);
  {
    TFrmShare dialog;
    TWidgetDriver::ShowActive(&dialog);
    for (QPushButton* b : {dialog.btnShareToClipboard, dialog.btnShareToFile, dialog.btnShareToTemp}) {
      // The ampersand marks the shortcut key and is not drawn, so it is left out of the measured
      // width. The 20 extra pixels stand for both sides together.
      const QString text = b->text().remove(QLatin1Char('&'));
      EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(text) + 20) << text.toStdString();
    }
    EXPECT_EQ(dialog.btnShareToClipboard->text(), QStringLiteral("Copier dans le presse-papiers"));
  }
  // Removed after the inner block has destroyed the dialog, so later tests find the untranslated
  // captions.
  QCoreApplication::removeTranslator(&french);
}
#endif

// The document name holds a backslash followed by "n". It must come through unchanged while the
// message around it gets real line breaks, so breaks may not be replaced after the names are
// inserted.
TEST(ShareTempInfo, TheTextBreaksItsLinesButNotTheNamesPutIntoIt) {
  TFrmShareTempInfo notice;
  const QImage tile = TFrmShare::TilePicture(4);
  notice.Init(QStringLiteral("/tmp/zorbix-x/Zorb-20261216-101010.rtf"), QStringLiteral("odd\\name.zorbx"), tile);
  EXPECT_EQ(notice.windowTitle(), QStringLiteral("Share Information"));
  EXPECT_EQ(notice.lbShareInfo->text(),
            QStringLiteral("Zorbix has created the following temporary file:\n\n/tmp/zorbix-x/Zorb-20261216-101010.rtf\n\n"
                           "The clipboard contains a link to this file.\n\nPlease note, that Zorbix automatically deletes "
                           "this temporary file when you close \"odd\\name.zorbx\"."));
  // A pixmap may hold its pixels in another format, and images of different formats do not compare
  // equal, hence the conversion back to the tile's own.
  EXPECT_EQ(notice.imgShare->pixmap().toImage().convertToFormat(tile.format()), tile);
}

}  // namespace

#pragma once

// The share dialog: seven tiles, one per output form, the chosen form's description, the three option
// boxes and the three destination buttons. It decides nothing: the caller puts the stored options into
// the boxes' tags, selects the stored form, runs lbShareAsItemClick once, and reads the chosen tile, the
// boxes and the modal result (1 clipboard, 6 file, 12 temporary file).

#include "editor/dialogs/kit_dialog.h"

#include <QImage>

class QCheckBox;
class QLabel;
class QPushButton;
class TListBoxItem;
class TThumbnailGrid;

class TFrmShare : public TKitDialog {
 public:
  static constexpr int kTileSize = 64;

  explicit TFrmShare(QWidget* parent = nullptr);

  // Makes tile AIndex the chosen one: its description shows, and the boxes and buttons follow it.
  void lbShareAsItemClick(int AIndex);
  // The chosen tile; -1 before one is chosen.
  int ChosenIndex() const;
  // The button tag of a modal result: 0 clipboard, 1 file, 2 temporary file; -1 for any other result.
  int DestinationOf(int modalResult) const;
  // The tile a hovering pointer highlights; -1 when none.
  int HoverIndex() const { return FHover; }

  // The picture of form AIndex (64 x 64), the same in the dialog and in the notice after a temporary file.
  static QImage TilePicture(int AIndex);
  // The description the dialog shows under the tiles.
  static QString Description(int AIndex);

  TThumbnailGrid* lbShareAs = nullptr;
  QLabel* lbShareDescription = nullptr;
  QCheckBox* cbShareScaleImage = nullptr;
  QCheckBox* cbShareNumberingTable = nullptr;
  QCheckBox* cbOpenExternal = nullptr;
  QPushButton* btnShareToClipboard = nullptr;
  QPushButton* btnShareToFile = nullptr;
  QPushButton* btnShareToTemp = nullptr;
  QPushButton* btnCancel = nullptr;

 private:
  void PaintTile(TListBoxItem* item, class QPainter& painter, const QRectF& rect) const;
  int FHover = -1;
  int FShown = -1;  // the tile whose description shows
};

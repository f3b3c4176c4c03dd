#pragma once

// The insert gallery: the ready-made objects of the built-in archive and the user's favourites, shown as
// grids of thumbnails in a drop-down under a toolbar button. The form is made once at start, is never
// shown itself and lives until the program ends; it owns two canvases that are never displayed (the
// gallery's, read once from the resources, and the favourites', read from "Favorites.zorbx" beside the
// settings file). A click hands the object itself (never a copy) to OnInsertObjectClick; a drag carries
// the item, its object and the grabbed point to whatever accepts list items.

#include "editor/dialogs/popup_panel.h"
#include "editor/dialogs/thumbnail_grid.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QMimeData;
class QPainter;
class QPushButton;
class TListBoxItem;
class TSectionHeading;
class TVEKCanvas;
class TVEKObject;

class TFrmPopup : public QWidget {
 public:
  // Reads the gallery for the theme in effect and the favourites, with the settings object's folder.
  explicit TFrmPopup(QWidget* owner = nullptr);
  ~TFrmPopup() override;

  TVEKCanvas* FavCanvas() const { return FFavCanvas.get(); }
  TVEKCanvas* ResCanvas() const { return FResCanvas.get(); }
  QString FavFile() const { return FFavFile; }
  // Children of the favourites canvas at the last UpdateFavorites, default formats included.
  int FavCount() const { return FFavCount; }
  // When the favourites file was last read (milliseconds since the epoch); -1 when it did not exist.
  qint64 FavFileAge() const { return FFavFileAge; }

  // (Re)builds the gallery lists for the light or the dark theme; the archive is read only once.
  void LoadResources(bool DarkMode);
  // The gallery lists fill when they are first needed (opening PnlShapes, or this call): reading the
  // archive and building the lists takes a noticeable moment, which the program's start should not wait for.
  void EnsureGallery();
  bool GalleryBuilt() const { return FGalleryBuilt; }
  bool ResourcesDark() const { return FResourcesDark; }
  // How often the archive has been read.
  int ArchiveReads() const { return FArchiveReads; }

  // Reads the favourites file again when it changed since the last read, then rebuilds the list.
  void LoadFavorites();
  // Rebuilds the favourites list from the favourites canvas (the newest first).
  void UpdateFavorites();
  // Writes the favourites canvas to the favourites file. Refused, and told once, while the file that is
  // there was not read completely: saving would replace it by the part that was read. A failed write
  // leaves the old file as it was and is told. True when the file was written.
  bool SaveFavorites();

  // Opens a content panel (PnlShapes, PnlFavorites) at the placement of Sender; the keyboard drives the
  // popup while the focus stays where it was.
  void ShowPopup(QWidget* Sender, QWidget* AContentPanel, TPlacement APlacement = TPlacement::Bottom,
                 bool ClearSelection = false);
  void HidePopup();
  bool IsPopupOpen() const;

  // The item painter: the bitmap inset by 6 at opacity 0.8 (the image panel's items use it too).
  static void ListBoxItemPaint(const TListBoxItem* Item, QPainter& Canvas, const QRectF& ARect);
  // The thumbnail of an object: its painted rectangle, effects included, fitted into a square; a line's
  // stroke no thinner than MinStroke thumbnail pixels.
  static QImage RenderThumbnail(TVEKObject& Obj, int Size, float MinStroke = 0);
  // An item's thumbnail (twice its list's cell size), drawn on first need.
  static QImage Thumbnail(TListBoxItem* Item);

  // The popup's key handler: true when the key was taken.
  bool PopupKeyDown(int Key, Qt::KeyboardModifiers Shift);

  // The gallery's lists in the panel's order (filled or not).
  const std::vector<TThumbnailGrid*>& ShapeLists() const { return FShapeLists; }
  TSectionHeading* HeadingOf(const TThumbnailGrid* List) const;

  // Called with the chosen object; cleared at every closing of the popup.
  std::function<void(TVEKObject* Sender)> OnInsertObjectClick;

  QWidget* PnlShapes;
  QWidget* PnlFavorites;
  TThumbnailGrid* lbShapeBasic;
  TThumbnailGrid* lbCallouts;
  TThumbnailGrid* lbMarkers;
  TThumbnailGrid* lbLines;
  TThumbnailGrid* lbStepCallouts;
  TThumbnailGrid* lbShapePaper;
  TThumbnailGrid* lbShapeArrows;
  TThumbnailGrid* lbFlowchart;
  TThumbnailGrid* lbCurvedText;
  TThumbnailGrid* lbFavorites;
  QLabel* lbNoFavoritesInfo;
  QPushButton* btnManageFavorites;
  TPopupPanel* PopupControl;
  // The thumbnails of the step callouts, in the list's order.
  std::vector<QImage> imgNumberingSteps;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildShapesPanel();
  void BuildFavoritesPanel();
  TThumbnailGrid* ListForName(const QString& Name) const;
  void SetupItem(TThumbnailGrid* List, TListBoxItem* Item);
  void LayoutPanel(QWidget* Panel, int Columns);
  int RestackShapes();
  void LayoutFavorites();
  void HeadingToggled(TSectionHeading* Heading);
  void StoreHiddenGalleries();
  void FavoriteDropped(TListBoxItem* Target, const QMimeData* Data);
  void PopupClosed();
  std::vector<TThumbnailGrid*> PanelLists(const QWidget* Panel) const;
  QString FavoritesPath() const;

  std::unique_ptr<TVEKCanvas> FResCanvas;
  std::unique_ptr<TVEKCanvas> FFavCanvas;
  QString FFavFile;
  qint64 FFavFileAge = -2;  // never read
  int FFavCount = 0;
  bool FFavReadIncomplete = false;
  bool FFavRefusalTold = false;
  bool FResourcesDark = false;
  bool FGalleryBuilt = false;
  int FArchiveReads = 0;

  std::vector<TThumbnailGrid*> FShapeLists;
  std::vector<TSectionHeading*> FHeadings;
  std::vector<QWidget*> FHeadingRects;
  QPointer<QWidget> FOpenPanel;
  QPointer<QWidget> FKeyTarget;
  QPointer<QWidget> FPressedButton;
};

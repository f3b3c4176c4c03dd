/*
 * Fills grids of thumbnails with the shapes of a resource archive and with the user's saved
 * favorites, and shows one of the two panels at a time in a popup. The grid items hold plain
 * pointers to objects owned by two canvases, so a grid has to be cleared before its canvas is. The
 * archive is read when the shapes panel is first opened, the favorites when the form is built.
 * ShowPopup starts an opening, the event filter steers it by keyboard, a click hands the object to
 * OnInsertObjectClick, and PopupClosed drops that callback and the other state of the opening.
 */
#include "editor/dialogs/insert_gallery.h"

#include "editor/dialogs/button_grid_popup.h"
#include "editor/dialogs/insert_gallery_texts.h"
#include "editor/dialogs/internal_drag.h"
#include "editor/dialogs/sections.h"
#include "editor/shell/shell_routines.h"
#include "editor/shell/userdata.h"
#include "engine/format/project_reader.h"
#include "engine/format/project_writer.h"
#include "engine/model/bitmap_routines.h"
#include "engine/model/callout.h"
#include "engine/model/canvas.h"
#include "engine/model/line.h"
#include "engine/model/object.h"
#include "engine/model/spotlight.h"
#include "platform/bitmap.h"
#include "platform/control.h"
#include "platform/error_sink.h"
#include "platform/input.h"
#include "platform/stream.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cmath>

namespace {

const QString kFavoritesFileName = QStringLiteral("Favorites.zorbx");
// Objects with this name prefix live in the favorites canvas and are saved with it, but
// UpdateFavorites leaves them out of the list.
const QString kDefaultStylePrefix = QStringLiteral("DEFAULTSTYLE_ZORBIX_");
constexpr TAlphaColor kHeadingFill = 0xFF4C4A48;
constexpr int kHeadingHeight = 23;
constexpr int kPadding = 2;

// The picture order of the step-callout list.
const char* const kStepPictures[] = {
    "stepDrop1",  "stepDropA",  "stepDropAl",  "stepEye1",    "stepEyeA",    "stepEyeAl",
    "stepCircle1", "stepCircleA", "stepCircleAl", "stepRect1",  "stepRectA",   "stepRectAl",
    "step_text1", "step_text2", "step_text3", "step_text4", "step_text5", "step_text6",
    "step_text7", "step_text8", "step_text9", "step_text10", "step_text11", "step_text12",
};

// The result is the time of the last change in milliseconds since 1970, not a duration; -1 stands
// for a file that does not exist, which LoadFavorites tests with age >= 0.
qint64 FileAge(const QString& path) {
  const QFileInfo info(path);
  return info.exists() ? info.lastModified().toMSecsSinceEpoch() : -1;
}

QColor Qc(TAlphaColor c) { return QColor::fromRgba(c); }

}  // namespace

// Both panels have to exist before LayoutPanel and LoadFavorites run, because these size and fill
// the grids that the build methods create.
TFrmPopup::TFrmPopup(QWidget* owner) : QWidget(owner, Qt::Window) {
  setObjectName(QStringLiteral("FrmPopup"));
  // Never shown: it only keeps the panels while they are not in the popup.
  setAttribute(Qt::WA_DontShowOnScreen);
  PopupControl = new TPopupPanel(this);
  PopupControl->OnClose = [this] { PopupClosed(); };
  for (const char* name : kStepPictures)
    imgNumberingSteps.push_back(ResourceImage(QString::fromLatin1(name).toUpper()));
  BuildShapesPanel();
  BuildFavoritesPanel();

  FResCanvas = std::make_unique<TVEKCanvas>(nullptr);
  // The gallery is read when it is first needed: reading and drawing 215 objects would hold up the start.
  FResourcesDark = Userdata && Userdata->CurrentThemeDarkmode();
  LayoutPanel(PnlShapes, 12);
  FFavCanvas = std::make_unique<TVEKCanvas>(nullptr);
  LoadFavorites();
}

// C++ destroys the member canvases after this body but before the QWidget base deletes its
// children. Without the explicit deletes the grids would for a while point at objects that are
// gone.
TFrmPopup::~TFrmPopup() {
  qApp->removeEventFilter(this);
  // The lists point at the canvases' objects: they go first.
  delete PopupControl;
  delete PnlShapes;
  delete PnlFavorites;
  delete lbCurvedText;
}

void TFrmPopup::BuildShapesPanel() {
  PnlShapes = new QWidget(this);
  PnlShapes->setObjectName(QStringLiteral("PnlShapes"));
  PnlShapes->setAutoFillBackground(true);
  struct TGroup {
    const char* Name;
    QString (*Title)();
    TThumbnailGrid** Field;
  };
  // The row order is the order of the groups on the panel and for the arrow keys. Field is the
  // address of the member that receives the new grid; ListForName reads those members later.
  const TGroup groups[] = {
      {"lbShapeBasic", SGalleryBasicShapes, &lbShapeBasic},  {"lbCallouts", SGalleryCallouts, &lbCallouts},
      {"lbMarkers", SGalleryMarkers, &lbMarkers},            {"lbLines", SGalleryLines, &lbLines},
      {"lbStepCallouts", SGallerySteps, &lbStepCallouts},    {"lbShapePaper", SGalleryPaper, &lbShapePaper},
      {"lbShapeArrows", SGallerySymbols, &lbShapeArrows},    {"lbFlowchart", SGalleryFlowchart, &lbFlowchart},
  };
  auto makeList = [](QWidget* parent, const QString& name, int cell) {
    auto* list = new TThumbnailGrid(parent);
    list->setObjectName(name);
    list->setFrameShape(QFrame::NoFrame);
    // No scroll bar is needed, because LayoutPanel makes a grid tall enough for all its rows.
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->SetCellSize(cell, cell);
    return list;
  };
  for (const TGroup& g : groups) {
    const QString name = QString::fromLatin1(g.Name);
    auto* rect = new QWidget(PnlShapes);
    rect->setObjectName(name + QStringLiteral("Header"));
    rect->setAutoFillBackground(true);
    QPalette pal = rect->palette();
    pal.setColor(QPalette::Window, Qc(kHeadingFill));
    rect->setPalette(pal);
    auto* heading = new TSectionHeading(QStringLiteral("\u25BC ") + g.Title(), rect);
    heading->setObjectName(name + QStringLiteral("Heading"));
    heading->setContentsMargins(4, 0, 12, 0);
    QPalette hp = heading->palette();
    hp.setColor(QPalette::WindowText, Qt::white);
    heading->setPalette(hp);
    QFont font = heading->font();
    font.setPixelSize(13);
    heading->setFont(font);
    TThumbnailGrid* list = makeList(PnlShapes, name, 28);
    // The gallery gives its items away; it takes none back.
    list->OnDragOver = [](TListBoxItem*, const QMimeData*) { return false; };
    heading->setFocusProxy(list);
    heading->SetSection(list);
    heading->OnToggle = [this](TSectionHeading* h) { HeadingToggled(h); };
    *g.Field = list;
    // The three vectors grow together, so one index means the same group in each; HeadingOf,
    // LayoutPanel and RestackShapes rely on that.
    FShapeLists.push_back(list);
    FHeadings.push_back(heading);
    FHeadingRects.push_back(rect);
  }
  // Read by other panels; shown in none of the popup's.
  lbCurvedText = makeList(this, QStringLiteral("lbCurvedText"), 28);
  // LoadResources fills this grid like the others, but it has no heading and is not in
  // FShapeLists, so the layout and the keyboard code pass it by.
  lbCurvedText->hide();
}

void TFrmPopup::BuildFavoritesPanel() {
  PnlFavorites = new QWidget(this);
  PnlFavorites->setObjectName(QStringLiteral("PnlFavorites"));
  PnlFavorites->setAutoFillBackground(true);
  lbFavorites = new TThumbnailGrid(PnlFavorites);
  lbFavorites->setObjectName(QStringLiteral("lbFavorites"));
  lbFavorites->setFrameShape(QFrame::NoFrame);
  lbFavorites->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  lbFavorites->SetCellSize(64, 64);
  lbFavorites->OnDragDrop = [this](TListBoxItem* target, const QMimeData* data, QPointF) {
    FavoriteDropped(target, data);
  };
  lbNoFavoritesInfo = new QLabel(SNoFavoritesInfo(), PnlFavorites);
  lbNoFavoritesInfo->setObjectName(QStringLiteral("lbNoFavoritesInfo"));
  lbNoFavoritesInfo->setWordWrap(true);
  lbNoFavoritesInfo->setCursor(Qt::PointingHandCursor);
  lbNoFavoritesInfo->setContentsMargins(6, 6, 6, 6);
  SetHelpContext(lbNoFavoritesInfo, 90);
  btnManageFavorites = new QPushButton(SManageFavorites(), PnlFavorites);
  btnManageFavorites->setObjectName(QStringLiteral("btnManageFavorites"));
}

// The favorites file lies beside the configuration file. Without Userdata the path is empty, and
// SaveFavorites then refuses to write.
QString TFrmPopup::FavoritesPath() const {
  if (!Userdata) return QString();
  return QDir(QFileInfo(Userdata->GetConfigFile()).absolutePath()).filePath(kFavoritesFileName);
}

// The first matching prefix decides, whatever the case of the letters; an object that matches none
// gets nullptr and LoadResources skips it. No prefix here is the start of another, so the order is
// free, but a new entry "C" above "CTEXT" would take over its objects.
TThumbnailGrid* TFrmPopup::ListForName(const QString& Name) const {
  struct TRule {
    const char* Prefix;
    TThumbnailGrid* List;
  };
  const TRule rules[] = {
      {"BASIC", lbShapeBasic}, {"ARROW", lbShapeArrows}, {"PAPER", lbShapePaper},    {"MISC", lbShapeArrows},
      {"FC", lbFlowchart},     {"CTEXT", lbCurvedText},  {"XMARKER", lbMarkers},     {"CURSOR", lbShapeArrows},
      {"CALLOUT", lbCallouts}, {"STEP", lbStepCallouts}, {"LINE", lbLines},
  };
  for (const TRule& r : rules)
    if (Name.startsWith(QLatin1String(r.Prefix), Qt::CaseInsensitive)) return r.List;
  return nullptr;
}

// Gives nullptr for a grid outside the shapes panel, such as lbCurvedText, so callers have to test
// the result.
TSectionHeading* TFrmPopup::HeadingOf(const TThumbnailGrid* List) const {
  for (size_t i = 0; i < FShapeLists.size(); ++i)
    if (FShapeLists[i] == List) return FHeadings[i];
  return nullptr;
}

namespace {

// The relative luminance of a colour, for its contrast with the cell.
double Luminance(const QColor& c) {
  // Turns an sRGB channel into linear light, as the WCAG contrast formula asks. White comes out as
  // 1 and black as 0, which gives the largest ratio, 1.05 / 0.05 = 21.
  auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// Draws a line's or a callout's outline at least so wide while it lives, a callout's also dark enough to
// stand out (4.5:1) from a light cell, and then puts the width and the colour back.
class TStrokeFloor {
 public:
  // FStroke stays null for an object that is neither a line nor a callout, or when MinStroke is 0,
  // and the destructor then does nothing. The colour is remembered before any change, as the
  // destructor puts it back in every other case.
  TStrokeFloor(TVEKObject& Obj, int Size, float MinStroke) {
    auto* line = dynamic_cast<TVEKLine*>(&Obj);
    const bool callout = dynamic_cast<TVEKCalloutShape*>(&Obj) != nullptr;
    FStroke = (line || callout) && MinStroke > 0 ? Obj.Stroke() : nullptr;
    if (!FStroke) return;
    FColor = FStroke->Color();
    const QColor ground = QApplication::palette().color(QPalette::Base);
    if (callout && ground.lightness() >= 128) {
      QColor ink = QColor::fromRgba(FColor);
      const double back = Luminance(ground);
      // Each step divides the brightness by 1.3 until the contrast suffices. White ink on a white
      // ground passes the ratios 1, 1.7 and 2.9 and stops after three steps at 4.7; the limit of
      // 12 ends the loop for a ground on which 4.5 cannot be reached.
      for (int i = 0; i < 12 && (back + 0.05) / (Luminance(ink) + 0.05) < 4.5; ++i) ink = ink.darker(130);
      FStroke->SetColor(ink.rgba());
    }
    const TRectF painted = Obj.PaintRect(0, true);
    const float longest = std::max(painted.Width(), painted.Height());
    if (longest <= 0) return;
    // f is the scale from the object to its thumbnail. With a longest side of 560 and Size 56 it
    // is 0.1, so a stroke of 4 would come out 0.4 wide; for a MinStroke of 5.25 it is set to 52.5.
    const float f = float(Size) / longest;
    if (FStroke->Thickness() * f >= MinStroke) return;
    FThickness = FStroke->Thickness();
    FStroke->SetThickness(MinStroke / f);
  }
  // The object itself is changed, not a copy, and favorites are written to disk from the same
  // canvas. Without this step the preview's stroke would end up in the file.
  ~TStrokeFloor() {
    if (!FStroke) return;
    FStroke->SetColor(FColor);
    if (FThickness > 0) FStroke->SetThickness(FThickness);
  }
  // A copy would put the old stroke back a second time, possibly while the first is still drawing.
  TStrokeFloor(const TStrokeFloor&) = delete;
  TStrokeFloor& operator=(const TStrokeFloor&) = delete;

 private:
  TVEKOutlineBrush* FStroke = nullptr;
  float FThickness = 0;  // 0: the width was not changed
  TAlphaColor FColor = 0;
};

}  // namespace

// Paints the object unturned into a bitmap, turns that bitmap and centres it in a transparent
// square. An object without a paint area gives the empty square. The stroke floor has to live
// until PaintTo is done.
QImage TFrmPopup::RenderThumbnail(TVEKObject& Obj, int Size, float MinStroke) {
  // A long line shrinks to a hairline that vanishes in its cell while its arrow heads still show.
  const TStrokeFloor floor(Obj, Size, MinStroke);
  QImage thumb(Size, Size, QImage::Format_ARGB32_Premultiplied);
  thumb.fill(Qt::transparent);
  TRectF painted = Obj.PaintRect(0, true);
  // Makes the rectangle relative to the object's own corner; Left and Top are negative where the
  // painting reaches beyond it.
  painted.Offset(-Obj.Position().X, -Obj.Position().Y);
  if (Size <= 0 || painted.Width() <= 0 || painted.Height() <= 0) return thumb;
  // Painted at the scale that fits, so that small and large objects both come out sharp.
  const float angle = Obj.RotationAngle();
  QTransform turn;
  turn.rotate(angle);
  // The scale comes from the bounds of the turned picture, as those have to fit. A 100 by 50
  // object turned by 90 degrees has bounds of 50 by 100, so at Size 56 f is 0.56 and the unturned
  // bitmap is 56 by 28.
  const QRectF turned = turn.mapRect(QRectF(0, 0, painted.Width(), painted.Height()));
  const float f = float(std::min(Size / turned.width(), Size / turned.height()));
  const int w = std::max(1, int(std::lround(painted.Width() * f)));
  const int h = std::max(1, int(std::lround(painted.Height() * f)));
  TBitmap bitmap(w, h);
  bitmap.Clear(0);
  TPaintContext flags;
  flags.Preview = true;
  // Shifts the object so that the painted area, not the object's corner, starts at 0. If an
  // outline reaches 10 units past the left edge, Left is -10 and the object is drawn 10 * f
  // further right.
  const float ox = -painted.Left * f, oy = -painted.Top * f;
  Obj.PaintTo(&bitmap.Canvas(), TRectF(ox, oy, ox + Obj.Width() * f, oy + Obj.Height() * f), flags);
  QImage picture = bitmap.Image();
  if (angle != 0) picture = picture.transformed(turn, Qt::SmoothTransformation);
  QPainter p(&thumb);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // Rounding to whole pixels and the turn can leave the picture slightly larger or smaller than
  // Size, so it is fitted once more, keeping its proportions.
  const QSizeF fitted = QSizeF(picture.size()).scaled(Size, Size, Qt::KeepAspectRatio);
  p.drawImage(QRectF(QPointF((Size - fitted.width()) / 2, (Size - fitted.height()) / 2), fitted), picture);
  return thumb;
}

void TFrmPopup::ListBoxItemPaint(const TListBoxItem* Item, QPainter& Canvas, const QRectF& ARect) {
  TThumbnailGrid::PaintThumbnail(Item, Canvas, ARect);
}

// The item's bitmap serves as the cache: only an item that has none is drawn. For a cell of 28 the
// picture is 56 pixels and the inner cell 16, so MinStroke is 1.5 * 56 / 16 = 5.25, which shrinks
// to 1.5 on screen.
QImage TFrmPopup::Thumbnail(TListBoxItem* Item) {
  if (Item->Bitmap().isNull() && Item->TagObject) {
    auto* list = static_cast<TThumbnailGrid*>(Item->ListBox());
    const int size = int(std::lround(2.0 * list->CellHeight()));
    // A line at least one and a half pixels wide in its cell (the cell shows the picture inset by 6).
    const int inner = std::max(1, list->CellWidth() - 12);
    Item->SetBitmap(RenderThumbnail(*static_cast<TVEKObject*>(Item->TagObject), size, 1.5f * float(size) / float(inner)));
  }
  return Item->Bitmap();
}

void TFrmPopup::SetupItem(TThumbnailGrid* List, TListBoxItem* Item) {
  // Thumbnails are drawn when they are first shown.
  Item->OnPaint = [](TListBoxItem* it, QPainter& p, const QRectF& r) {
    Thumbnail(it);
    ListBoxItemPaint(it, p, r);
  };
  // The object handed over still belongs to its canvas and serves the next click as well.
  Item->OnClick = [this](TListBoxItem* it) {
    if (OnInsertObjectClick) OnInsertObjectClick(static_cast<TVEKObject*>(it->TagObject));
  };
  if (List == lbFavorites) {
    // The item under the mouse is the list's current one.
    Item->OnMouseEnter = [](TListBoxItem* it) { it->ListBox()->SetItemIndex(it->Index()); };
    // The current index is reset only if it is still this item's, so that a neighbour which became
    // current in the meantime keeps its place.
    Item->OnMouseLeave = [](TListBoxItem* it) {
      it->SetIsSelected(false);
      if (it->ListBox()->ItemIndex() == it->Index()) it->ListBox()->SetItemIndex(-1);
    };
  }
}

void TFrmPopup::EnsureGallery() {
  if (!FGalleryBuilt) LoadResources(FResourcesDark);
}

// A later call with another theme does not read the archive again while the canvas has frames: it
// recolours the same objects and builds new items, whose thumbnails are then drawn afresh.
void TFrmPopup::LoadResources(bool DarkMode) {
  // Set before the read, so EnsureGallery does not repeat a read that failed; a direct call tries
  // again as long as the canvas has no frames.
  FGalleryBuilt = true;
  FResourcesDark = DarkMode;
  if (FResCanvas->Frames().isEmpty()) {
    ++FArchiveReads;
    try {
      std::unique_ptr<TStream> stream = CreateResourceStream(QStringLiteral("Zorbix_Resources"));
      TVEKReader reader(FResCanvas.get());
      reader.LoadFromStream(*stream);
    } catch (...) {
      ReportCurrentException();
    }
  }
  QList<TVEKObject*> objects;
  if (!FResCanvas->Frames().isEmpty())
    for (TVEKObject* o : ChildObjects(*FResCanvas->Frames().front())) objects << o;
  // The archive's order is replaced by the order of the names, which fixes the place of a shape in
  // its grid. Equal names keep their order in the archive.
  std::stable_sort(objects.begin(), objects.end(), [](const TVEKObject* a, const TVEKObject* b) {
    return a->Name().compare(b->Name(), Qt::CaseInsensitive) < 0;
  });
  std::vector<TThumbnailGrid*> all = FShapeLists;
  all.push_back(lbCurvedText);
  for (TThumbnailGrid* list : all) {
    list->BeginUpdate();
    list->Clear();
  }
  const TAlphaColor ink = DarkMode ? 0xFFFFFFFF : 0xFF000000;
  for (TVEKObject* o : objects) {
    TThumbnailGrid* list = ListForName(o->Name());
    if (!list) continue;
    QImage bitmap;
    if (list == lbStepCallouts) {
      // Step pictures are matched by place alone: the nth step object in name order gets entry n
      // of kStepPictures. An added object whose name sorts in between shifts the pictures of those
      // after it. Objects without a picture get a drawn thumbnail instead.
      const int n = list->Count();
      if (n < int(imgNumberingSteps.size()) && !imgNumberingSteps[size_t(n)].isNull())
        bitmap = imgNumberingSteps[size_t(n)].scaled(list->CellWidth(), list->CellHeight(), Qt::KeepAspectRatio,
                                                     Qt::SmoothTransformation);
    } else {
      // Lines and spotlights take the theme's ink, so that they show on either palette.
      if (auto* line = dynamic_cast<TVEKLine*>(o)) {
        // The colour is set on the canvas's object itself, so whoever receives the object from a
        // click sees this ink too.
        if (TVEKOutlineBrush* stroke = line->Stroke()) stroke->SetColor(ink);
        line->Changed(nullptr);
      } else if (auto* spot = dynamic_cast<TVEKSpotlight*>(o)) {
        spot->SetFillColor(ink);
      }
    }
    // The cell's tooltip: the shape's name, or else its group and its place in it.
    QString hint = SGalleryShapeName(o->Name());
    if (hint.isEmpty()) {
      const TSectionHeading* heading = HeadingOf(list);
      QString group = heading ? heading->text() : QString();
      while (!group.isEmpty() && !group.front().isLetterOrNumber()) group.remove(0, 1);
      if (!group.isEmpty()) hint = QStringLiteral("%1 %2").arg(group).arg(list->Count() + 1);
    }
    TListBoxItem* item = list->AddThumbnail(bitmap, o, hint);
    SetupItem(list, item);
  }
  for (TThumbnailGrid* list : all) list->EndUpdate();
  LayoutPanel(PnlFavorites, 8);
  LayoutPanel(PnlShapes, 12);
}

void TFrmPopup::LayoutPanel(QWidget* Panel, int Columns) {
  const int n = std::max(1, Columns);
  auto sizeList = [n](TThumbnailGrid* list) {
    // Rounds up to whole rows: with 12 columns, 24 items take 23 / 12 + 1 = 2 rows and 25 take 3.
    // An empty grid still gets the height of one row.
    const int rows = (list->Count() - 1) / n + 1;
    list->setFixedSize(list->CellWidth() * n + 8, list->CellHeight() * std::max(1, rows) + 4);
    list->Realign();
  };
  if (Panel == PnlShapes) {
    // The setting holds object names with a comma after each, so the empty part behind the last
    // comma has to be skipped.
    const QStringList hidden =
        (Userdata ? Userdata->ShapeGalleriesHidden : QString()).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (size_t i = 0; i < FShapeLists.size(); ++i) {
      // This has to come before RestackShapes, which gives no room to a hidden grid.
      FHeadings[i]->SetExpanded(!hidden.contains(FShapeLists[i]->objectName()));
      sizeList(FShapeLists[i]);
    }
    RestackShapes();
  } else if (Panel == PnlFavorites) {
    sizeList(lbFavorites);
    LayoutFavorites();
  }
}

// Places headings and grids from top to bottom and returns the panel's height. A heading at 2 ends
// at 25; a grid 60 high is placed at 24, and the next heading follows at 84.
int TFrmPopup::RestackShapes() {
  const int width = FShapeLists.empty() ? 0 : FShapeLists.back()->width();
  int y = kPadding;
  for (size_t i = 0; i < FShapeLists.size(); ++i) {
    FHeadingRects[i]->setGeometry(kPadding, y, width, kHeadingHeight);
    FHeadings[i]->setGeometry(0, 0, width, kHeadingHeight);
    y += kHeadingHeight;
    TThumbnailGrid* list = FShapeLists[i];
    // isHidden tells whether the grid itself was hidden. isVisible would be false for every grid
    // while the panel is not on screen, and the layout would collapse.
    if (!list->isHidden()) {
      // Directly under its heading, over the heading's last line.
      list->move(kPadding, y - 1);
      y += list->height() - 1;
    }
  }
  const QSize size(width + 2 * kPadding, y + kPadding);
  // Qt clamps resize to the widget's limits, so limits still set on the panel have to be lifted
  // first.
  PnlShapes->setMinimumSize(0, 0);
  PnlShapes->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  PnlShapes->resize(size);
  // The popup is fitted again only if it shows this very panel, as when a heading is toggled while
  // it is open.
  if (FOpenPanel == PnlShapes && PopupControl->IsOpen()) PopupControl->FitToContent();
  return size.height();
}

void TFrmPopup::LayoutFavorites() {
  const bool empty = lbFavorites->Count() == 0;
  lbFavorites->setHidden(empty);
  lbNoFavoritesInfo->setHidden(!empty);
  // At least three cells wide, so that the text has room.
  const int width = std::max(lbFavorites->width(), lbFavorites->CellWidth() * 3 + 8);
  int y = kPadding;
  if (!empty) {
    lbFavorites->move(kPadding, y);
    y += lbFavorites->height();
  } else {
    lbNoFavoritesInfo->setFixedWidth(width);
    // The text wraps, so its height follows from the width, which is why the width is fixed first.
    lbNoFavoritesInfo->setFixedHeight(lbNoFavoritesInfo->heightForWidth(width));
    lbNoFavoritesInfo->move(kPadding, y);
    y += lbNoFavoritesInfo->height();
  }
  y += 4;
  btnManageFavorites->setGeometry(kPadding + 4, y, width - 8, btnManageFavorites->sizeHint().height());
  y += btnManageFavorites->height() + 4;
  PnlFavorites->setMinimumSize(0, 0);
  PnlFavorites->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  PnlFavorites->resize(width + 2 * kPadding, y + kPadding);
  if (FOpenPanel == PnlFavorites && PopupControl->IsOpen()) PopupControl->FitToContent();
}

void TFrmPopup::HeadingToggled(TSectionHeading* Heading) {
  (void)Heading;  // its list is shown or hidden already
  RestackShapes();
  StoreHiddenGalleries();
}

// The object names of the grids are the keys in the stored setting; a renamed grid would no longer
// be found there and would open again.
void TFrmPopup::StoreHiddenGalleries() {
  QString hidden;
  for (TThumbnailGrid* list : FShapeLists)
    if (list->isHidden()) hidden += list->objectName() + QLatin1Char(',');
  if (Userdata) Userdata->ShapeGalleriesHidden = hidden;
}

// Nothing is done while path and time of change are the same. SaveFavorites does not update
// FFavFileAge, so the first call after a save normally reads the file again and replaces all
// favorite objects; pointers to them must not be kept across this call.
void TFrmPopup::LoadFavorites() {
  const QString path = FavoritesPath();
  const qint64 age = FileAge(path);
  if (path == FFavFile && age == FFavFileAge) return;
  lbFavorites->Clear();  // its items point at the objects about to go
  FFavCanvas->Clear();
  FFavFile = path;
  FFavFileAge = age;
  FFavReadIncomplete = false;
  FFavRefusalTold = false;
  // A missing file is not an incomplete read: the canvas stays empty and the first save may create
  // the file.
  if (age >= 0) {
    // What the reader reports is not shown: the list shows what was read; a save would lose the rest.
    TErrorSinkCapture reports;
    bool ok = false;
    try {
      TVEKReader reader(FFavCanvas.get());
      ok = reader.LoadFromFile(path, true);
    } catch (...) {
      ok = false;
    }
    // A reader that returns true but has reported something also counts as incomplete, which
    // blocks SaveFavorites from overwriting the file.
    FFavReadIncomplete = !ok || !reports.Messages().isEmpty();
  }
  UpdateFavorites();
}

void TFrmPopup::UpdateFavorites() {
  lbFavorites->BeginUpdate();
  lbFavorites->Clear();
  FFavCount = FFavCanvas->ControlsCount();
  // Runs backwards, so the last child of the canvas comes first in the list. FFavCount includes
  // the default styles that are skipped here.
  for (int i = FFavCount - 1; i >= 0; --i) {
    auto* o = dynamic_cast<TVEKObject*>(FFavCanvas->Controls(i));
    if (!o || o->Name().startsWith(kDefaultStylePrefix, Qt::CaseInsensitive)) continue;
    TListBoxItem* item = lbFavorites->AddThumbnail(QImage(), o, o->Name());
    SetupItem(lbFavorites, item);
  }
  lbFavorites->EndUpdate();
  // There are as many columns as favorites, but at least 3 and at most 8: five favorites fill one
  // row of 5, twenty take three rows of 8.
  if (lbFavorites->Count() > 0) LayoutPanel(PnlFavorites, std::clamp(lbFavorites->Count(), 3, 8));
  else LayoutFavorites();
}

bool TFrmPopup::SaveFavorites() {
  if (FFavFile.isEmpty()) return false;
  if (FFavReadIncomplete) {
    // The refusal is reported once for each load, since LoadFavorites resets the flag; later
    // attempts fail silently.
    if (!FFavRefusalTold) {
      FFavRefusalTold = true;
      ReportError(SFavoritesKept(FFavFile));
    }
    return false;
  }
  if (!QDir().mkpath(QFileInfo(FFavFile).absolutePath())) return false;
  SetMouseCursor(cursors::crHourGlass);
  bool ok = false;
  QString why;
  // An exception becomes a plain failure here, so that the cursor is put back and the message is
  // shown on the same path as for a failed write.
  try {
    TVEKWriter writer(FFavCanvas.get());
    ok = writer.SaveToFile(FFavFile, &why);
  } catch (...) {
    ok = false;
  }
  SetMouseCursor(cursors::crDefault);
  if (!ok) ReportError(why.isEmpty() ? SFavoritesNotSaved(FFavFile) : SFavoritesNotSaved(FFavFile) + QStringLiteral("\r\n\r\n") + why);
  return ok;
}

void TFrmPopup::FavoriteDropped(TListBoxItem* Target, const QMimeData* Data) {
  const TInternalDrag* drag = ReadInternalDrag(Data, drag_kind::ListItem);
  if (!drag || !Target) return;
  auto* source = static_cast<TListBoxItem*>(drag->Payload);
  // Only a move within the favorites counts; an item dropped on itself or coming from another grid
  // is ignored.
  if (!source || source == Target || source->ListBox() != lbFavorites || Target->ListBox() != lbFavorites) return;
  auto* targetObject = static_cast<TVEKObject*>(Target->TagObject);
  auto* sourceObject = static_cast<TVEKObject*>(source->TagObject);
  if (!targetObject || !sourceObject) return;
  // The item dropped on takes the dragged item's place, in the list and among the canvas's children.
  targetObject->SetIndex(sourceObject->Index());
  // The drag's payload points at a list item, and UpdateFavorites clears the list, so the drag has
  // to end first. Source and Target must not be used after that either.
  EndInternalDrag();
  UpdateFavorites();
  SaveFavorites();
}

// The order of the lists is the order in which the arrow keys walk through them. A null or unknown
// panel gives no lists, and PopupKeyDown then leaves the key alone.
std::vector<TThumbnailGrid*> TFrmPopup::PanelLists(const QWidget* Panel) const {
  if (Panel == PnlShapes) return FShapeLists;
  if (Panel == PnlFavorites) return {lbFavorites};
  return {};
}

void TFrmPopup::ShowPopup(QWidget* Sender, QWidget* AContentPanel, TPlacement APlacement, bool ClearSelection) {
  if (!AContentPanel) return;
  if (AContentPanel == PnlShapes) EnsureGallery();
  // Closing runs PopupClosed, which clears the panel, the key target, the pressed button and
  // OnInsertObjectClick. Whatever belongs to the new opening therefore has to be set after this
  // line.
  if (PopupControl->IsOpen()) PopupControl->ClosePopup();
  FOpenPanel = AContentPanel;
  // The keyboard drives the popup while the focus stays in the window that opened it.
  QWidget* form = Sender ? Sender->window() : nullptr;
  FKeyTarget = form ? form->focusWidget() : nullptr;
  // Key presses go to the focused widget of the opening window, not to the popup, so only a filter
  // on the whole application sees them. It is removed again in PopupClosed.
  qApp->installEventFilter(this);
  if (auto* button = dynamic_cast<QToolButton*>(Sender)) {
    button->setDown(true);
    FPressedButton = button;
  }
  PopupControl->Popup(AContentPanel, Sender, APlacement);
  if (ClearSelection)
    for (TThumbnailGrid* list : PanelLists(AContentPanel)) {
      list->SetItemIndex(-1);
      list->ClearSelection();
    }
}

void TFrmPopup::HidePopup() { PopupControl->ClosePopup(); }

bool TFrmPopup::IsPopupOpen() const { return PopupControl->IsOpen(); }

void TFrmPopup::PopupClosed() {
  qApp->removeEventFilter(this);
  FKeyTarget.clear();
  // The cast gives null when no button opened the popup, and nothing is released then.
  if (auto* button = dynamic_cast<QToolButton*>(FPressedButton.data())) button->setDown(false);
  FPressedButton.clear();
  OnInsertObjectClick = nullptr;
  FOpenPanel.clear();
}

bool TFrmPopup::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && PopupControl->IsOpen()) {
    auto* w = dynamic_cast<QWidget*>(watched);
    // Keys for other widgets, such as those of another window, pass through untouched.
    if (w && (w == FKeyTarget || w == PopupControl || PopupControl->isAncestorOf(w))) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (PopupKeyDown(key->key(), key->modifiers())) return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Returns true if the key is used up. That includes unmodified keys with no meaning here, so
// typing does not reach the widget that has the focus while the popup is open.
bool TFrmPopup::PopupKeyDown(int Key, Qt::KeyboardModifiers Shift) {
  const std::vector<TThumbnailGrid*> lists = PanelLists(FOpenPanel);
  if (lists.empty()) return false;
  // Only these four modifiers count. Qt also marks keys of the number pad with a modifier, and
  // that mark must not make an arrow key pass as modified.
  const Qt::KeyboardModifiers held =
      Shift & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
  const bool passes = Key == Qt::Key_Escape || Key == Qt::Key_Home || Key == Qt::Key_End ||
                      (Key == Qt::Key_Down && (held & Qt::AltModifier));
  if (held && !passes) return false;

  // Work starts from the last list that has a current item, or from the first list if none has
  // one.
  size_t at = 0;
  for (size_t k = 0; k < lists.size(); ++k)
    if (lists[k]->ItemIndex() >= 0) at = k;
  TThumbnailGrid* list = lists[at];
  auto visibleBefore = [&]() -> TThumbnailGrid* {
    for (size_t k = at; k-- > 0;)
      if (!lists[k]->isHidden() && lists[k]->Count() > 0) return lists[k];
    return nullptr;
  };
  auto visibleAfter = [&]() -> TThumbnailGrid* {
    for (size_t k = at + 1; k < lists.size(); ++k)
      if (!lists[k]->isHidden() && lists[k]->Count() > 0) return lists[k];
    return nullptr;
  };
  const int i = list->ItemIndex();
  const int last = list->Count() - 1;
  const int n = std::max(1, list->Columns());
  TThumbnailGrid* to = list;
  int index = i;
  switch (Key) {
    case Qt::Key_Escape: HidePopup(); return true;
    case Qt::Key_Home: index = 0; break;
    case Qt::Key_End: index = last; break;
    case Qt::Key_Left:
      // A search that finds nothing leaves "to" null, so the else branch has to put the list back
      // before it is used. The cases below do the same.
      if (i < 0 && (to = visibleBefore())) index = to->Count() - 1;
      else to = list, index = std::max(i - 1, 0);
      break;
    case Qt::Key_Up:
    case Qt::Key_PageUp:
      // With 12 columns, item 15 moves up to 3. Item 5 has no row above it and goes to the last
      // item of the nearest shown, filled list before, or to item 0 if there is none.
      if (i - n + 1 < 0 && (to = visibleBefore())) index = to->Count() - 1;
      else to = list, index = std::max(i - n, 0);
      break;
    case Qt::Key_Right:
      if (i > last && (to = visibleAfter())) index = 0;
      else to = list, index = std::min(i + 1, last);
      break;
    case Qt::Key_Down:
    case Qt::Key_PageDown:
      if (i < 0) index = std::min(i + 1, last);
      else if (i + n - 1 > last && (to = visibleAfter())) index = 0;
      else to = list, index = std::min(i + n, last);
      break;
    default: return true;
  }
  // The list is empty and no other was found, so there is nothing to select.
  if (last < 0 && to == list) return true;
  if (to != list) {
    // Only one list may keep a current item. Since the search above takes the last one that has
    // any, an index left behind in a later list would pull the next key press back there.
    list->SetItemIndex(-1);
    to->setFocus();
  }
  to->SetItemIndex(index);
  if (TListBoxItem* item = to->ListItems(index)) to->ScrollToItem(item);
  return true;
}

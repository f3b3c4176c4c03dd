// The insert gallery driven with complete events: the lists from the built-in archive, the thumbnails,
// the dark theme, collapsed groups, the keyboard, the click, and the favourites file.
#include "editor/dialogs/insert_gallery.h"

#include "editor/dialogs/internal_drag.h"
#include "editor/dialogs/sections.h"
#include "editor/shell/shell_routines.h"
#include "editor/shell/userdata.h"
#include "engine/format/project_reader.h"
#include "engine/format/project_writer.h"
#include "engine/format/zip_file.h"
#include "engine/model/canvas.h"
#include "engine/model/custom_shape.h"
#include "engine/model/line.h"
#include "engine/model/spotlight.h"
#include "engine/model/text_shape.h"
#include "platform/shapes.h"
#include "platform/error_sink.h"
#include "platform/program_language.h"
#include "platform/stream.h"
#include "support/host/widget_driver.h"
#include "settings_folder.h"
#include "support/contrast.h"
#include "support/failing_stream.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QTranslator>

#include <memory>

namespace {

using zbtest::TWidgetDriver;

// A settings folder of its own for every test, with the favourites file the gallery keeps there.
struct TSettingsFolder : zbtest::TSettingsFolder {
  using zbtest::TSettingsFolder::TSettingsFolder;
  QString FavoritesFile() const {
    return QDir(QFileInfo(Userdata->GetConfigFile()).absolutePath()).filePath(QStringLiteral("Favorites.zorbx"));
  }
};

// A form with a text box that has the focus and a toolbar button that opens the gallery.
struct TForm {
  QWidget form;
  QLineEdit* edit;
  QToolButton* button;
  TWidgetDriver driver;
  explicit TForm() {
    form.setObjectName(QStringLiteral("frmTest"));
    form.resize(500, 300);
    edit = new QLineEdit(&form);
    edit->setObjectName(QStringLiteral("edTest"));
    edit->setGeometry(10, 50, 200, 24);
    button = new QToolButton(&form);
    button->setObjectName(QStringLiteral("btnInsertShape"));
    button->setGeometry(10, 10, 40, 30);
    TWidgetDriver::ShowActive(&form);
    TWidgetDriver::Focus(edit);
  }
};

QStringList Names(const TThumbnailGrid* list) {
  QStringList names;
  for (int i = 0; i < list->Count(); ++i) names << static_cast<TVEKObject*>(list->ListItems(i)->TagObject)->Name();
  return names;
}

// The mean brightness of the clearly painted pixels of a picture; -1 when none is painted.
double InkBrightness(const QImage& image, int minAlpha = 200) {
  double sum = 0;
  int n = 0;
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < argb.height(); ++y)
    for (int x = 0; x < argb.width(); ++x) {
      const QRgb p = argb.pixel(x, y);
      if (qAlpha(p) < minAlpha) continue;
      sum += (qRed(p) + qGreen(p) + qBlue(p)) / 3.0;
      ++n;
    }
  return n ? sum / n : -1;
}

// A filled rectangle at the end of the canvas's children.
TVEKShape* AddShape(TVEKCanvas& canvas, const QString& name, float w = 80, float h = 50, TAlphaColor fill = 0xFF2060C0) {
  auto* s = new TVEKShape(&canvas);
  s->SetName(name);
  s->SetParent(&canvas);
  s->SetBounds(0, 0, w, h);
  s->SetShape(new TRectangle());
  s->SetFillType(TVEKCustomShape::TFillType::Color);
  s->SetFillColor(fill);
  return s;
}

QPoint ItemCentre(const TListBoxItem* item) { return item->BoundsRect().center().toPoint(); }

}  // namespace

TEST(InsertGallery, TheListsHoldTheBuiltInObjects_InNameOrder) {
  TSettingsFolder settings(QStringLiteral("gallery-lists"));
  TFrmPopup popup;
  popup.EnsureGallery();
  struct TCase {
    TThumbnailGrid* List;
    int Count;
    const char* First;
    const char* Last;
  };
  const TCase cases[] = {
      {popup.lbShapeBasic, 12, "basicShape01", "basicShape12"},
      {popup.lbCallouts, 6, "Callout01", "Callout06"},
      {popup.lbMarkers, 24, "xmarker_a1", "xMarker_Spotlight4"},
      {popup.lbLines, 12, "Line01", "Line12"},
      {popup.lbStepCallouts, 24, "Step01", "Step24"},
      {popup.lbShapePaper, 12, "paper_a1", "paper_b6"},
      {popup.lbShapeArrows, 70, "arrow_a1", "misc_symbol_sun1"},
      {popup.lbFlowchart, 35, "fc01Action", "fc35Message"},
      {popup.lbCurvedText, 20, "cText01", "cText20"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.List->objectName().toStdString());
    const QStringList names = Names(c.List);
    ASSERT_EQ(names.size(), c.Count);
    EXPECT_EQ(names.first().toStdString(), c.First);
    EXPECT_EQ(names.last().toStdString(), c.Last);
    for (int i = 1; i < names.size(); ++i) EXPECT_LE(names[i - 1].compare(names[i], Qt::CaseInsensitive), 0);
    // Each item stands for the gallery object itself, in the gallery canvas's first frame.
    auto* first = static_cast<TVEKObject*>(c.List->ListItems(0)->TagObject);
    EXPECT_EQ(first->Parent(), popup.ResCanvas()->Frames().front());
    EXPECT_TRUE(c.List->ListItems(0)->Text().isEmpty());
  }
  // Symbols take three prefixes: arrows, then cursors, then the other symbols.
  const QStringList symbols = Names(popup.lbShapeArrows);
  EXPECT_EQ(symbols.filter(QRegularExpression(QStringLiteral("^cursor"), QRegularExpression::CaseInsensitiveOption)).size(), 12);
  // Twelve in a row: 28 × 12 + 8 wide, rows of 28 + 4 high.
  EXPECT_EQ(popup.lbShapeBasic->width(), 28 * 12 + 8);
  EXPECT_EQ(popup.lbShapeBasic->height(), 28 + 4);
  EXPECT_EQ(popup.lbShapeArrows->height(), 28 * 6 + 4);
}

TEST(InsertGallery, Thumbnails_AreSquare_56InTheGallery_128InTheFavourites) {
  TSettingsFolder settings(QStringLiteral("gallery-thumbs"));
  TFrmPopup popup;
  popup.EnsureGallery();
  for (TThumbnailGrid* list : {popup.lbShapeBasic, popup.lbLines, popup.lbFlowchart}) {
    const QImage bitmap = TFrmPopup::Thumbnail(list->ListItems(0));
    EXPECT_EQ(bitmap.size(), QSize(56, 56));
    EXPECT_GT(InkBrightness(bitmap), -1) << "nothing painted in " << list->objectName().toStdString();
  }
  // The steps show their own pictures, in the pictures' order.
  EXPECT_EQ(popup.imgNumberingSteps.size(), 24u);
  for (const QImage& picture : popup.imgNumberingSteps) EXPECT_EQ(picture.size(), QSize(64, 64));
  EXPECT_FALSE(popup.lbStepCallouts->ListItems(23)->Bitmap().isNull());

  AddShape(*popup.FavCanvas(), QStringLiteral("Wide"), 300, 100);
  popup.UpdateFavorites();
  ASSERT_EQ(popup.lbFavorites->Count(), 1);
  const QImage thumb = TFrmPopup::Thumbnail(popup.lbFavorites->ListItems(0));
  ASSERT_EQ(thumb.size(), QSize(128, 128));
  // Aspect kept and centred: a band across the middle, empty above and below.
  EXPECT_GT(qAlpha(thumb.pixel(64, 64)), 200);
  EXPECT_EQ(qAlpha(thumb.pixel(64, 10)), 0);
  EXPECT_EQ(qAlpha(thumb.pixel(64, 118)), 0);

  // A turned object is drawn turned: the wide bar stands upright.
  popup.FavCanvas()->Clear();
  AddShape(*popup.FavCanvas(), QStringLiteral("Turned"), 300, 60)->SetRotationAngle(90);
  popup.UpdateFavorites();
  const QImage turned = TFrmPopup::Thumbnail(popup.lbFavorites->ListItems(0));
  EXPECT_GT(qAlpha(turned.pixel(64, 10)), 200);
  EXPECT_GT(qAlpha(turned.pixel(64, 118)), 200);
  EXPECT_EQ(qAlpha(turned.pixel(10, 64)), 0);
  EXPECT_EQ(qAlpha(turned.pixel(118, 64)), 0);
}

// A line's thumbnail, brought down to its cell, still shows its stroke across the middle (not only its
// arrow heads); every cell has a tooltip naming its group.
TEST(InsertGallery, LineThumbnails_ShowTheirStrokesInTheCell_AndEveryCellHasATooltip) {
  TSettingsFolder settings(QStringLiteral("gallery-cells"));
  TFrmPopup popup;
  popup.EnsureGallery();
  ASSERT_GT(popup.lbLines->Count(), 0);
  for (int i = 0; i < popup.lbLines->Count(); ++i) {
    SCOPED_TRACE(i);
    const int inner = popup.lbLines->CellWidth() - 12;
    const QImage cell = TFrmPopup::Thumbnail(popup.lbLines->ListItems(i))
                            .scaled(inner, inner, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_ARGB32);
    int strongest = 0;
    for (int y = 0; y < cell.height(); ++y)
      for (int x = cell.width() / 3; x < cell.width() * 2 / 3; ++x) strongest = std::max(strongest, qAlpha(cell.pixel(x, y)));
    EXPECT_GE(strongest, 160);
  }
  for (TThumbnailGrid* list : {popup.lbShapeBasic, popup.lbLines, popup.lbCallouts, popup.lbStepCallouts})
    for (int i = 0; i < list->Count(); ++i) EXPECT_FALSE(list->ListItems(i)->Hint().isEmpty()) << list->objectName().toStdString() << i;
  // Drawing thicker for the thumbnail leaves the gallery's own line as it was.
  auto* line = static_cast<TVEKLine*>(popup.lbLines->ListItems(0)->TagObject);
  const float before = line->Stroke()->Thickness();
  popup.lbLines->ListItems(0)->SetBitmap(QImage());
  TFrmPopup::Thumbnail(popup.lbLines->ListItems(0));
  EXPECT_EQ(line->Stroke()->Thickness(), before);
}

// The callouts' thumbnails stand out from the light cell: their outline drawn wide and dark enough for 3:1,
// measured from the pixels of each cell as the gallery draws it.
TEST(InsertGallery, CalloutThumbnails_Should_StandOutFromTheCell) {
  TSettingsFolder settings(QStringLiteral("gallery-callouts"));
  TFrmPopup popup;
  popup.EnsureGallery();
  ASSERT_GT(popup.lbCallouts->Count(), 0);
  const QColor ground = popup.lbCallouts->palette().color(QPalette::Base);
  for (int i = 0; i < popup.lbCallouts->Count(); ++i) {
    SCOPED_TRACE(i);
    const int inner = popup.lbCallouts->CellWidth() - 12;
    const QImage cell = TFrmPopup::Thumbnail(popup.lbCallouts->ListItems(i))
                            .scaled(inner, inner, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_ARGB32);
    // An outline (or, where the body has none, the pointer), not a few dots: a row of pixels at 3:1.
    int strong = 0;
    for (int y = 0; y < cell.height(); ++y)
      for (int x = 0; x < cell.width(); ++x)
        strong += zbtest::ContrastRatio(zbtest::OverGround(cell.pixel(x, y), ground), ground) >= 3.0;
    EXPECT_GE(strong, inner / 4);
  }
  // Drawing it for the thumbnail leaves the gallery's own callout as it was.
  auto* callout = static_cast<TVEKObject*>(popup.lbCallouts->ListItems(0)->TagObject);
  const TAlphaColor colour = callout->Stroke()->Color();
  const float thickness = callout->Stroke()->Thickness();
  popup.lbCallouts->ListItems(0)->SetBitmap(QImage());
  TFrmPopup::Thumbnail(popup.lbCallouts->ListItems(0));
  EXPECT_EQ(callout->Stroke()->Color(), colour);
  EXPECT_EQ(callout->Stroke()->Thickness(), thickness);
}

TEST(InsertGallery, DarkMode_MakesLinesAndSpotlightsWhite_WithoutReadingTheArchiveAgain) {
  TSettingsFolder settings(QStringLiteral("gallery-dark"));
  TFrmPopup popup;
  // Read when first needed, not at the start.
  EXPECT_EQ(popup.ArchiveReads(), 0);
  EXPECT_EQ(popup.lbLines->Count(), 0);
  popup.EnsureGallery();
  ASSERT_EQ(popup.ArchiveReads(), 1);
  auto spotlights = [&popup] {
    QList<TListBoxItem*> items;
    for (int i = 0; i < popup.lbMarkers->Count(); ++i)
      if (dynamic_cast<TVEKSpotlight*>(static_cast<TVEKObject*>(popup.lbMarkers->ListItems(i)->TagObject)))
        items << popup.lbMarkers->ListItems(i);
    return items;
  };
  ASSERT_EQ(spotlights().size(), 4);
  for (const bool dark : {true, false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    popup.LoadResources(dark);
    EXPECT_EQ(popup.ArchiveReads(), 1);
    ASSERT_EQ(popup.lbLines->Count(), 12);
    for (int i = 0; i < popup.lbLines->Count(); ++i) {
      auto* line = static_cast<TVEKLine*>(popup.lbLines->ListItems(i)->TagObject);
      EXPECT_EQ(line->Stroke()->Color(), dark ? 0xFFFFFFFFu : 0xFF000000u);
      const double ink = InkBrightness(TFrmPopup::Thumbnail(popup.lbLines->ListItems(i)));
      if (dark) EXPECT_GT(ink, 200);
      else EXPECT_LT(ink, 60);
    }
    for (TListBoxItem* item : spotlights()) {
      EXPECT_EQ(static_cast<TVEKSpotlight*>(item->TagObject)->FillColor(), dark ? 0xFFFFFFFFu : 0xFF000000u);
      // The see-through veil is faint: every painted pixel counts.
      const double ink = InkBrightness(TFrmPopup::Thumbnail(item), 8);
      if (dark) EXPECT_GT(ink, 160);
      else EXPECT_LT(ink, 90);
    }
  }
}

TEST(InsertGallery, CollapsedGroups_AreStored_AndANewPopupShowsThemCollapsed) {
  TSettingsFolder settings(QStringLiteral("gallery-collapse"));
  TForm t;
  {
    TFrmPopup popup(&t.form);
    popup.ShowPopup(t.button, popup.PnlShapes);
    QApplication::processEvents();
    const int fullHeight = popup.PnlShapes->height();
    for (TThumbnailGrid* list : {popup.lbShapePaper, popup.lbFlowchart}) {
      TSectionHeading* heading = popup.HeadingOf(list);
      ASSERT_TRUE(heading->text().startsWith(QStringLiteral("\u25BC")));
      t.driver.Click(heading);
      EXPECT_TRUE(list->isHidden());
      EXPECT_TRUE(heading->text().startsWith(QStringLiteral("\u25B6")));
      EXPECT_FALSE(heading->Expanded());
    }
    EXPECT_EQ(Userdata->ShapeGalleriesHidden, QStringLiteral("lbShapePaper,lbFlowchart,"));
    // The panel and the popup shrink by the two lists.
    const int shrunk = fullHeight - (popup.lbShapePaper->height() - 1) - (popup.lbFlowchart->height() - 1);
    EXPECT_EQ(popup.PnlShapes->height(), shrunk);
    EXPECT_EQ(popup.PopupControl->height(), shrunk + 2 * TPopupPanel::kShadowMargin);
    // The symbols now lie right under their heading, which lies under the paper heading.
    EXPECT_EQ(popup.lbShapeArrows->y(), popup.HeadingOf(popup.lbShapeArrows)->parentWidget()->geometry().bottom());
    popup.HidePopup();
  }
  Userdata->Save();
  Userdata->ShapeGalleriesHidden.clear();
  Userdata->Load();
  TFrmPopup again(&t.form);
  for (TThumbnailGrid* list : again.ShapeLists()) {
    const bool collapsed = list == again.lbShapePaper || list == again.lbFlowchart;
    EXPECT_EQ(list->isHidden(), collapsed) << list->objectName().toStdString();
    EXPECT_EQ(again.HeadingOf(list)->Expanded(), !collapsed);
  }
  // Opening one again stores the rest.
  again.ShowPopup(t.button, again.PnlShapes);
  t.driver.Click(again.HeadingOf(again.lbShapePaper));
  EXPECT_FALSE(again.lbShapePaper->isHidden());
  EXPECT_EQ(Userdata->ShapeGalleriesHidden, QStringLiteral("lbFlowchart,"));
}

TEST(InsertGallery, AClickHandsOverTheGalleryObjectItself_ClosingClearsTheHandler) {
  TSettingsFolder settings(QStringLiteral("gallery-click"));
  TForm t;
  TFrmPopup popup(&t.form);
  std::vector<TVEKObject*> clicked;
  popup.OnInsertObjectClick = [&clicked](TVEKObject* sender) { clicked.push_back(sender); };
  popup.ShowPopup(t.button, popup.PnlShapes, TPlacement::Bottom, true);
  QApplication::processEvents();
  ASSERT_TRUE(popup.IsPopupOpen());
  // The toolbar button stays pressed while its popup is open.
  EXPECT_TRUE(t.button->isDown());
  const TListBoxItem* item = popup.lbCallouts->ListItems(2);
  t.driver.Click(popup.lbCallouts->viewport(), ItemCentre(item));
  ASSERT_EQ(clicked.size(), 1u);
  EXPECT_EQ(clicked[0], item->TagObject);
  EXPECT_EQ(clicked[0], popup.ResCanvas()->FindComponent(QStringLiteral("Callout03")));
  // A press records where the item was grabbed.
  EXPECT_EQ(TagPressPoint(item->Tag), (ItemCentre(item) - item->BoundsRect().topLeft()).toPoint());

  popup.HidePopup();
  QApplication::processEvents();
  EXPECT_FALSE(popup.IsPopupOpen());
  EXPECT_FALSE(popup.OnInsertObjectClick);
  EXPECT_FALSE(t.button->isDown());
  // The panel is back in the form, and the text box takes its keys again.
  EXPECT_EQ(popup.PnlShapes->parentWidget(), &popup);
  TWidgetDriver::ShowActive(&t.form);
  TWidgetDriver::Focus(t.edit);
  t.driver.Type(QStringLiteral("ab"), t.edit);
  EXPECT_EQ(t.edit->text(), QStringLiteral("ab"));
}

TEST(InsertGallery, ADraggedItemCarriesItsObjectAndThePressPoint) {
  TSettingsFolder settings(QStringLiteral("gallery-drag"));
  TForm t;
  TFrmPopup popup(&t.form);
  std::unique_ptr<QMimeData> data;
  TDragStarter previous = SetDragStarter([&data](QWidget*, QMimeData* d, const QImage&) { data.reset(d); });
  popup.ShowPopup(t.button, popup.PnlShapes);
  QApplication::processEvents();
  TListBoxItem* item = popup.lbShapeBasic->ListItems(4);
  const QPoint from = item->BoundsRect().topLeft().toPoint() + QPoint(5, 7);
  t.driver.Drag(popup.lbShapeBasic->viewport(), from, from + QPoint(0, 12), 3);
  SetDragStarter(previous);
  ASSERT_NE(data, nullptr);
  const TInternalDrag* drag = ReadInternalDrag(data.get(), drag_kind::ListItem);
  ASSERT_NE(drag, nullptr);
  EXPECT_EQ(static_cast<TListBoxItem*>(drag->Payload)->TagObject, item->TagObject);
  EXPECT_EQ(drag->PressPoint, QPoint(5, 7));
  // The gallery takes nothing back.
  EXPECT_EQ(t.driver.Drop(popup.lbShapeBasic->viewport(), ItemCentre(popup.lbShapeBasic->ListItems(0)), *data),
            Qt::IgnoreAction);
  EndInternalDrag();
}

// ---- Keyboard ----

struct TKeyProbe : QObject {
  QStringList Seen;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::KeyPress && o->isWidgetType())
      Seen << QString::number(static_cast<QKeyEvent*>(e)->key(), 16);
    return false;
  }
};

TEST(InsertGallery, Keys_MoveThroughTheListsByTheTable) {
  TSettingsFolder settings(QStringLiteral("gallery-keys"));
  TForm t;
  TFrmPopup popup(&t.form);
  popup.ShowPopup(t.button, popup.PnlShapes, TPlacement::Bottom, true);
  QApplication::processEvents();
  TThumbnailGrid* lines = popup.lbLines;  // 12 items in a row of 12, between markers and steps
  ASSERT_EQ(lines->Count(), 12);
  ASSERT_EQ(lines->Columns(), 12);
  auto key = [&](int k, Qt::KeyboardModifiers m = {}) { t.driver.Key(k, m, QString(), t.edit); };
  struct TCase {
    int Start;
    int Key;
    TThumbnailGrid* List;
    int Index;
  };
  const TCase cases[] = {
      {0, Qt::Key_Down, lines, 11},
      {1, Qt::Key_Down, popup.lbStepCallouts, 0},
      {7, Qt::Key_PageDown, popup.lbStepCallouts, 0},
      {11, Qt::Key_Up, lines, 0},
      {4, Qt::Key_Up, popup.lbMarkers, 23},
      {0, Qt::Key_PageUp, popup.lbMarkers, 23},
      {5, Qt::Key_Left, lines, 4},
      {0, Qt::Key_Left, lines, 0},
      {5, Qt::Key_Right, lines, 6},
      {11, Qt::Key_Right, lines, 11},
      {5, Qt::Key_Home, lines, 0},
      {5, Qt::Key_End, lines, 11},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.Start << " key " << std::hex << c.Key);
    for (TThumbnailGrid* l : popup.ShapeLists()) l->SetItemIndex(-1);
    lines->SetItemIndex(c.Start);
    key(c.Key);
    EXPECT_EQ(c.List->ItemIndex(), c.Index);
    if (c.List != lines) {
      EXPECT_EQ(lines->ItemIndex(), -1);
    }
  }
  // With no current item the first list is the current one; Down takes its first item.
  for (TThumbnailGrid* l : popup.ShapeLists()) l->SetItemIndex(-1);
  key(Qt::Key_Down);
  EXPECT_EQ(popup.lbShapeBasic->ItemIndex(), 0);
  // A collapsed list is passed over.
  popup.lbStepCallouts->hide();
  for (TThumbnailGrid* l : popup.ShapeLists()) l->SetItemIndex(-1);
  lines->SetItemIndex(3);
  key(Qt::Key_Down);
  EXPECT_EQ(popup.lbShapePaper->ItemIndex(), 0);
  popup.lbStepCallouts->show();

  // Modifiers leave keys alone, except for Esc, Home, End and Alt+Down; every other key is taken.
  TKeyProbe probe;
  qApp->installEventFilter(&probe);
  popup.ShowPopup(t.button, popup.PnlShapes);  // the gallery's handler comes first again
  for (TThumbnailGrid* l : popup.ShapeLists()) l->SetItemIndex(-1);
  lines->SetItemIndex(5);
  auto reaches = [&](int k, Qt::KeyboardModifiers m = {}) {
    probe.Seen.clear();
    key(k, m);
    return !probe.Seen.isEmpty();
  };
  EXPECT_TRUE(reaches(Qt::Key_Right, Qt::ShiftModifier));
  EXPECT_TRUE(reaches(Qt::Key_A, Qt::ControlModifier));
  EXPECT_TRUE(reaches(Qt::Key_Up, Qt::AltModifier));
  for (TThumbnailGrid* l : popup.ShapeLists()) l->SetItemIndex(-1);
  lines->SetItemIndex(5);
  EXPECT_FALSE(reaches(Qt::Key_End, Qt::ShiftModifier));
  EXPECT_EQ(lines->ItemIndex(), 11);
  EXPECT_FALSE(reaches(Qt::Key_Home, Qt::ControlModifier));
  EXPECT_EQ(lines->ItemIndex(), 0);
  EXPECT_FALSE(reaches(Qt::Key_Down, Qt::AltModifier));
  EXPECT_EQ(lines->ItemIndex(), 11);
  EXPECT_FALSE(reaches(Qt::Key_A));
  EXPECT_FALSE(reaches(Qt::Key_F5));
  EXPECT_EQ(lines->ItemIndex(), 11);
  EXPECT_TRUE(t.edit->text().isEmpty());
  key(Qt::Key_Escape, Qt::ShiftModifier);
  EXPECT_FALSE(popup.IsPopupOpen());
  EXPECT_EQ(lines->ItemIndex(), 11);  // the item stays
  qApp->removeEventFilter(&probe);
}

// ---- Favourites ----

namespace {

// Writes a favourites file whose canvas holds shapes of these names, the first oldest.
void WriteFavorites(const QString& path, const QStringList& names) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  TVEKCanvas canvas(nullptr);
  int i = 0;
  for (const QString& name : names) {
    AddShape(canvas, name, 60 + 10 * i, 40, 0xFF000000 | (0x203040u * (i + 1)));
    ++i;
  }
  TVEKWriter writer(&canvas);
  ASSERT_TRUE(writer.SaveToFile(path));
}

QStringList Hints(const TThumbnailGrid* list) {
  QStringList hints;
  for (int i = 0; i < list->Count(); ++i) hints << list->ListItems(i)->Hint();
  return hints;
}

QStringList ChildNames(const TVEKCanvas& canvas) {
  QStringList names;
  for (int i = 0; i < canvas.ControlsCount(); ++i) names << canvas.Controls(i)->Name();
  return names;
}

// The archive with image.xml changed by edit and a picture "p.png" added; every other entry as it was.
QByteArray EditDocument(const QByteArray& archive, const std::function<void(QByteArray&)>& edit) {
  TMemoryStream in(archive);
  TWXZipFile source;
  source.Open(in, TZipMode::zmRead);
  TMemoryStream out;
  TWXZipFile target;
  target.Open(out, TZipMode::zmWrite);
  for (const QString& name : source.FileNames()) {
    TMemoryStream entry;
    source.ExtractToStream(name, entry);
    QByteArray bytes = entry.Bytes();
    if (name == QLatin1String("image.xml")) edit(bytes);
    TMemoryStream data(bytes);
    target.AddFromStream(name, data, true);
  }
  QImage picture(8, 8, QImage::Format_ARGB32);
  picture.fill(Qt::red);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  TMemoryStream pictureData(png);
  target.AddFromStream(QStringLiteral("images/p.png"), pictureData, false);
  target.Close();
  source.Close();
  return out.Bytes();
}

}  // namespace

TEST(InsertGallery, NoFavouritesFile_GivesAnEmptyList_AndIsReadOnlyOnceItExists) {
  TSettingsFolder settings(QStringLiteral("fav-missing"));
  TErrorSinkCapture reports;
  TFrmPopup popup;
  EXPECT_EQ(popup.FavFile(), settings.FavoritesFile());
  EXPECT_EQ(popup.FavFileAge(), -1);
  EXPECT_EQ(popup.lbFavorites->Count(), 0);
  EXPECT_FALSE(popup.lbNoFavoritesInfo->isHidden());
  EXPECT_EQ(popup.lbNoFavoritesInfo->text(),
            QStringLiteral("No favorites in this list. To add a favorite, select an element on the canvas, then click "
                           "\"Edit > Add to Favorites\". Click this label for additional help."));
  EXPECT_EQ(HelpContext(popup.lbNoFavoritesInfo), 90);
  EXPECT_EQ(popup.btnManageFavorites->text(), QStringLiteral("Manage Favorites and Defaults"));
  // Until the file exists, loading again changes nothing (what is in the canvas stays).
  AddShape(*popup.FavCanvas(), QStringLiteral("Unsaved"));
  popup.LoadFavorites();
  EXPECT_EQ(ChildNames(*popup.FavCanvas()), QStringList{QStringLiteral("Unsaved")});
  EXPECT_EQ(popup.FavFileAge(), -1);

  WriteFavorites(settings.FavoritesFile(), {QStringLiteral("Star"), QStringLiteral("Arrow")});
  popup.LoadFavorites();
  EXPECT_GE(popup.FavFileAge(), 0);
  EXPECT_EQ(ChildNames(*popup.FavCanvas()), (QStringList{QStringLiteral("Star"), QStringLiteral("Arrow")}));
  // The newest first, named in its hint.
  EXPECT_EQ(Hints(popup.lbFavorites), (QStringList{QStringLiteral("Arrow"), QStringLiteral("Star")}));
  EXPECT_TRUE(popup.lbNoFavoritesInfo->isHidden());
  EXPECT_TRUE(reports.Messages().isEmpty());
}

TEST(InsertGallery, DefaultFormatsAreCounted_ButNotListed) {
  TSettingsFolder settings(QStringLiteral("fav-defaults"));
  QDir().mkpath(QFileInfo(settings.FavoritesFile()).absolutePath());
  WriteFavorites(settings.FavoritesFile(),
                 {QStringLiteral("DEFAULTSTYLE_ZORBIX_SHAPE"), QStringLiteral("DEFAULTSTYLE_ZORBIX_STEPCALLOUT3")});
  TFrmPopup popup;
  EXPECT_EQ(popup.FavCount(), 2);
  EXPECT_EQ(popup.lbFavorites->Count(), 0);
  EXPECT_FALSE(popup.lbNoFavoritesInfo->isHidden());
}

TEST(InsertGallery, FavouritesLieInRowsOfTheirCount_AtLeastThreeAndAtMostEight) {
  TSettingsFolder settings(QStringLiteral("fav-rows"));
  TForm t;
  TFrmPopup popup(&t.form);
  struct TCase {
    int Count, Columns, Rows;
  };
  for (const TCase c : {TCase{4, 4, 1}, TCase{2, 3, 1}, TCase{20, 8, 3}, TCase{8, 8, 1}, TCase{9, 8, 2}}) {
    SCOPED_TRACE(c.Count);
    popup.FavCanvas()->Clear();
    for (int i = 0; i < c.Count; ++i) AddShape(*popup.FavCanvas(), QStringLiteral("Fav%1").arg(i));
    popup.UpdateFavorites();
    popup.ShowPopup(t.button, popup.PnlFavorites);
    QApplication::processEvents();
    EXPECT_EQ(popup.lbFavorites->width(), 64 * c.Columns + 8);
    EXPECT_EQ(popup.lbFavorites->height(), 64 * c.Rows + 4);
    EXPECT_EQ(popup.lbFavorites->Columns(), c.Columns);
    const TListBoxItem* last = popup.lbFavorites->ListItems(c.Count - 1);
    EXPECT_EQ(last->BoundsRect().topLeft(), QPointF(64 * ((c.Count - 1) % c.Columns), 64 * ((c.Count - 1) / c.Columns)));
    popup.HidePopup();
  }
}

TEST(InsertGallery, AReorderByDragAndDrop_IsSavedAndReadBackInTheNewOrder) {
  TSettingsFolder settings(QStringLiteral("fav-reorder"));
  QDir().mkpath(QFileInfo(settings.FavoritesFile()).absolutePath());
  WriteFavorites(settings.FavoritesFile(), {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
  TForm t;
  TFrmPopup popup(&t.form);
  ASSERT_EQ(Hints(popup.lbFavorites), (QStringList{"C", "B", "A"}));
  std::unique_ptr<QMimeData> data;
  TDragStarter previous = SetDragStarter([&data](QWidget*, QMimeData* d, const QImage&) { data.reset(d); });
  popup.ShowPopup(t.button, popup.PnlFavorites);
  QApplication::processEvents();
  // The item under the mouse is the current one.
  QWidget* viewport = popup.lbFavorites->viewport();
  t.driver.Move(viewport, ItemCentre(popup.lbFavorites->ListItems(1)));
  EXPECT_EQ(popup.lbFavorites->ItemIndex(), 1);
  // C dragged onto A: A takes C's place, in the list and in the file.
  const QPoint from = ItemCentre(popup.lbFavorites->ListItems(0));
  t.driver.Drag(viewport, from, from + QPoint(8, 0), 2);
  SetDragStarter(previous);
  ASSERT_NE(data, nullptr);
  EXPECT_NE(t.driver.Drop(viewport, ItemCentre(popup.lbFavorites->ListItems(2)), *data), Qt::IgnoreAction);
  EndInternalDrag();
  EXPECT_EQ(Hints(popup.lbFavorites), (QStringList{"A", "C", "B"}));
  EXPECT_EQ(ChildNames(*popup.FavCanvas()), (QStringList{"B", "C", "A"}));
  // Saved without taking the file's new age: the next load reads it again.
  popup.LoadFavorites();
  EXPECT_EQ(Hints(popup.lbFavorites), (QStringList{"A", "C", "B"}));
  TFrmPopup again;
  EXPECT_EQ(Hints(again.lbFavorites), (QStringList{"A", "C", "B"}));
}

TEST(InsertGallery, ADamagedFavouritesFile_ShowsWhatWasRead_AndIsNeverOverwritten) {
  TSettingsFolder settings(QStringLiteral("fav-damaged"));
  const QString file = settings.FavoritesFile();
  QDir().mkpath(QFileInfo(file).absolutePath());
  WriteFavorites(file, {QStringLiteral("First"), QStringLiteral("Second")});
  QFile in(file);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  const QByteArray damaged = EditDocument(in.readAll(), [](QByteArray& xml) {
    const qsizetype at = xml.indexOf("<objects>");
    ASSERT_GE(at, 0);
    xml.insert(at + 9, R"x(<image id="Broken" src="p.png" cliprect="rect(0,0,8,8)" clipshape="M 0,0 Q oops"/>)x");
  });
  in.close();
  SaveBytesToFile(file, damaged);
  {
    // The file is damaged indeed: a plain read reports the object that fails.
    TErrorSinkCapture plain;
    TVEKCanvas probe(nullptr);
    TVEKReader reader(&probe);
    reader.LoadFromFile(file, true);
    ASSERT_EQ(plain.Messages().size(), 1);
  }
  TErrorSinkCapture reports;
  TFrmPopup popup;
  EXPECT_TRUE(Hints(popup.lbFavorites).contains(QStringLiteral("First")));
  EXPECT_TRUE(Hints(popup.lbFavorites).contains(QStringLiteral("Second")));
  EXPECT_TRUE(reports.Messages().isEmpty());
  // Adding a favourite would write only what was read: the file stays, and the user is told once.
  AddShape(*popup.FavCanvas(), QStringLiteral("Added"));
  EXPECT_FALSE(popup.SaveFavorites());
  EXPECT_FALSE(popup.SaveFavorites());
  EXPECT_EQ(zbtest::ReadFileBytes(file), damaged);
  ASSERT_EQ(reports.Messages().size(), 1);
  EXPECT_TRUE(reports.Messages().first().contains(file));
}

TEST(InsertGallery, AFailedSave_LeavesWhatWasThere_AndIsTold) {
  TSettingsFolder settings(QStringLiteral("fav-failsave"));
  const QString file = settings.FavoritesFile();
  TFrmPopup popup;
  AddShape(*popup.FavCanvas(), QStringLiteral("One"));
  // A first save creates the folder and the file.
  TErrorSinkCapture reports;
  ASSERT_TRUE(popup.SaveFavorites());
  const QByteArray saved = zbtest::ReadFileBytes(file);
  ASSERT_FALSE(saved.isEmpty());
  // The file's place taken by a folder: the save fails and says so, once for each attempt.
  ASSERT_TRUE(QFile::rename(file, file + QStringLiteral(".kept")));
  ASSERT_TRUE(QDir().mkpath(file + QStringLiteral("/inside")));
  EXPECT_FALSE(popup.SaveFavorites());
  EXPECT_EQ(reports.Messages().size(), 1);
  EXPECT_TRUE(QFileInfo(file + QStringLiteral("/inside")).isDir());
  EXPECT_EQ(zbtest::ReadFileBytes(file + QStringLiteral(".kept")), saved);

  // A disk that fills up half-way through a larger save: the old file stays byte for byte, and so do
  // the favourites.
  ASSERT_TRUE(QDir(file).removeRecursively());
  ASSERT_TRUE(QFile::rename(file + QStringLiteral(".kept"), file));
  for (int i = 0; i < 150; ++i)
    AddShape(*popup.FavCanvas(), QStringLiteral("More%1").arg(i), 20 + i, 30 + i, 0xFF000000u | (0x010203u * i));
  {
    zbtest::TFileSizeLimit limit(rlim_t(saved.size()) + 64);
    EXPECT_FALSE(popup.SaveFavorites());
  }
  EXPECT_EQ(zbtest::ReadFileBytes(file), saved);
  ASSERT_EQ(reports.Messages().size(), 2);
  // The report names the cause.
  EXPECT_TRUE(reports.Messages().last().contains(QString::fromLocal8Bit(std::strerror(EFBIG))))
      << reports.Messages().last().toStdString();
  EXPECT_EQ(popup.FavCanvas()->ControlsCount(), 151);
  // The limit was what failed: without it the same save goes through, larger than the limit.
  ASSERT_TRUE(popup.SaveFavorites());
  EXPECT_GT(zbtest::ReadFileBytes(file).size(), saved.size() + 64);
}

// Each cell's tooltip names its shape ("Rounded rectangle", "Drop, lettered a, b, c", "Arch"), the numbering
// steps and the curved texts too, in the program's language.
TEST(InsertGallery, Tooltips_Should_NameTheShape) {
  TSettingsFolder settings(QStringLiteral("gallery-names"));
  const auto lists = [](TFrmPopup& popup) {
    return std::vector<TThumbnailGrid*>{popup.lbShapeBasic, popup.lbCallouts,  popup.lbMarkers,
                                        popup.lbLines,      popup.lbStepCallouts, popup.lbShapePaper,
                                        popup.lbShapeArrows, popup.lbFlowchart, popup.lbCurvedText};
  };
  // Every cell of every list, in the popup's language: a name, never empty nor the group and a place
  // ("Numbering Steps 3"); with a language loaded, that language's name for the English one.
  QHash<QString, QString> english;
  const auto checkEveryCell = [&](TFrmPopup& popup, const QTranslator* language) {
    int cells = 0;
    for (TThumbnailGrid* list : lists(popup)) {
      const TSectionHeading* heading = popup.HeadingOf(list);
      QString group = heading ? heading->text() : QString();
      while (!group.isEmpty() && !group.front().isLetterOrNumber()) group.remove(0, 1);
      const QRegularExpression generic(QStringLiteral("^%1 \\d+$").arg(QRegularExpression::escape(group)));
      for (int i = 0; i < list->Count(); ++i, ++cells) {
        const QString name = static_cast<TVEKObject*>(list->ListItems(i)->TagObject)->Name();
        const QString hint = list->ListItems(i)->Hint();
        SCOPED_TRACE(name.toStdString() + ": " + hint.toStdString());
        EXPECT_FALSE(hint.trimmed().isEmpty());
        if (!group.isEmpty()) {
          EXPECT_FALSE(generic.match(hint).hasMatch());
        }
        if (!language) {
          english.insert(name, hint);
          continue;
        }
        // The language file leaves out the names that read the same as in English ("Ellipse").
        const QString translated = language->translate("GalleryShape", english.value(name).toUtf8().constData());
        EXPECT_EQ(hint, translated.isEmpty() ? english.value(name) : translated);
      }
    }
    EXPECT_EQ(cells, 12 + 6 + 24 + 12 + 24 + 12 + 70 + 35 + 20);
  };
  {
    TFrmPopup popup;
    popup.EnsureGallery();
    checkEveryCell(popup, nullptr);
    auto hintOf = [](TThumbnailGrid* list, int i) { return list->ListItems(i)->Hint().toStdString(); };
    EXPECT_EQ(hintOf(popup.lbShapeBasic, 1), "Rounded rectangle");
    EXPECT_EQ(hintOf(popup.lbFlowchart, 2), "Decision");
    EXPECT_EQ(hintOf(popup.lbShapeArrows, 0), "Block arrow, pointing right");
    EXPECT_EQ(hintOf(popup.lbStepCallouts, 2), "Drop, lettered a, b, c");
    EXPECT_EQ(hintOf(popup.lbStepCallouts, 12), "Plain number, red, bold");
    EXPECT_EQ(hintOf(popup.lbCurvedText, 0), "Arch");
  }
#ifdef ZB_LANGUAGE_DIR
  struct TCase {
    const char* File;
    const char* Rounded;
    const char* Decision;
    const char* Step;
  };
  const TCase cases[] = {{"Zorbix.DE", "Abgerundetes Rechteck", "Verzweigung", "Kreis, Buchstaben A, B, C"},
                         {"Zorbix.FR", "Rectangle arrondi", "Décision", "Cercle, lettres A, B, C"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.File);
    QByteArray data;
    QTranslator language;
    ASSERT_TRUE(LoadLanguageFile(QStringLiteral(ZB_LANGUAGE_DIR "/") + QString::fromLatin1(c.File), data, language));
    QCoreApplication::installTranslator(&language);
    {
      TFrmPopup popup;
      popup.EnsureGallery();
      EXPECT_EQ(popup.lbShapeBasic->ListItems(1)->Hint(), QString::fromUtf8(c.Rounded));
      EXPECT_EQ(popup.lbFlowchart->ListItems(2)->Hint(), QString::fromUtf8(c.Decision));
      EXPECT_EQ(popup.lbStepCallouts->ListItems(7)->Hint(), QString::fromUtf8(c.Step));
      checkEveryCell(popup, &language);
    }
    QCoreApplication::removeTranslator(&language);
  }
#endif
}

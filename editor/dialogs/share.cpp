/*
 * Shows the output forms as painted tiles and keeps the description, the option boxes and the
 * destination buttons in step with the chosen one. A tile's index ties it together: it is the row
 * in kTiles, the place in the grid and the number compared with the format limits. Mouse clicks
 * and key moves both end in lbShareAsItemClick. Widget tags carry two different things: the stored
 * choices on two of the boxes, which have to be there before a tile is chosen, and the destination
 * numbers on the buttons.
 */
#include "editor/dialogs/share.h"

#include "editor/dialogs/dialogs_messages.h"
#include "editor/dialogs/thumbnail_grid.h"
#include "editor/shell/dialog_seams.h"
#include "editor/shell/shell_routines.h"
#include "platform/resource_strings.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <cstring>

namespace {

// The help topic of "?" and F1.
constexpr int kHelpContext = 310;

constexpr int kColumns = 4;
constexpr int kFirstScaleFormat = 5;  // HTML: the first form that can scale to the page width
// RTF, HTML and WX, indices 4 to 6, can carry the numbering table.
constexpr int kFirstTableFormat = 4;
// This form goes to the clipboard only: choosing it disables both file buttons and the box that
// opens the file.
constexpr int kWxFormat = 6;

struct TTileRow {
  const char* Label;
  QRgb Band;
  const char* Description;
};
// The order matters: the limits above are indices into this table, so a row put in before RTF
// would shift which tiles get the option boxes. The descriptions are only marked for translation
// here and looked up on use, because a translator is not yet installed when constants are set up.
const std::array<TTileRow, 7> kTiles = {{
    {"PNG", 0xFF2E7D32, QT_TRANSLATE_NOOP("Share", "Share as transparent PNG image.")},
    {"JPEG", 0xFF1565C0, QT_TRANSLATE_NOOP("Share", "JPEG files are smaller than PNG, but do not support transparency.")},
    {"BMP", 0xFF6A1B9A,
     QT_TRANSLATE_NOOP("Share", "The Bitmap format is widely compatible with almost every image editor.")},
    {"SVG", 0xFFE65100,
     QT_TRANSLATE_NOOP("Share", "Very few apps recognize the SVG clipboard format, but Microsoft Word does.")},
    {"RTF", 0xFF00838F, QT_TRANSLATE_NOOP("Share", "Share as Richtext. Most word processors can paste and import this.")},
    {"HTML", 0xFFC62828, QT_TRANSLATE_NOOP("Share", "Share as HTML page (e.g. to insert into a HTML editor)")},
    {"WX", 0xFF37474F,
     QT_TRANSLATE_NOOP("Share", "Share to Wendamir. Just paste the content into a topic in Wendamir.")},
}};

QString Tr(const char* text) { return QCoreApplication::translate("Share", text); }

QCheckBox* Box(QWidget* parent, const QString& caption, const char* name) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

}  // namespace

TFrmShare::TFrmShare(QWidget* parent) : TKitDialog(parent, kHelpContext) {
  setObjectName(QStringLiteral("FrmShare"));
  setWindowTitle(Tr("Share As"));
  auto* column = new QVBoxLayout(Body());
  column->setContentsMargins(0, 0, 0, 0);

  lbShareAs = new TThumbnailGrid(Body());
  lbShareAs->setObjectName(QStringLiteral("lbShareAs"));
  lbShareAs->SetCellSize(kTileSize, kTileSize);
  lbShareAs->SetFixedColumns(kColumns);
  lbShareAs->SetDragEnabled(false);
  // Two rows hold all seven tiles: no scroll bar takes a column's room.
  lbShareAs->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Seven tiles in four columns make two rows, 2 x 64 = 128 pixels. A widget's fixed height
  // includes its frame, so the frame is added twice; without it the second row would be cut.
  lbShareAs->setFixedHeight(kTileSize * 2 + 2 * lbShareAs->frameWidth());
  for (int i = 0; i < int(kTiles.size()); ++i) {
    TListBoxItem* item = lbShareAs->AddThumbnail(TilePicture(i), nullptr, Description(i), QString::fromLatin1(kTiles[size_t(i)].Label));
    item->SetText(QString::fromLatin1(kTiles[size_t(i)].Label));
    item->OnPaint = [this](TListBoxItem* it, QPainter& p, const QRectF& r) { PaintTile(it, p, r); };
    // Hovering highlights a tile without choosing it: the chosen tile stays selected.
    item->OnMouseEnter = [this](TListBoxItem* it) {
      FHover = it->Index();
      lbShareAs->viewport()->update();
    };
    item->OnMouseLeave = [this](TListBoxItem* it) {
      // Clears the mark only while it is still this tile's, so a leave that arrives after the next
      // tile's enter does not wipe out the new highlight.
      if (FHover == it->Index()) FHover = -1;
      lbShareAs->viewport()->update();
    };
    item->OnClick = [this](TListBoxItem* it) { lbShareAsItemClick(it->Index()); };
  }
  // The keys move the chosen tile too: the description and the boxes follow.
  lbShareAs->OnChange = [this] {
    // Skips an empty choice, and a tile that is already shown: a click that has set FShown does
    // not run the handler a second time through this callback.
    if (ChosenIndex() >= 0 && ChosenIndex() != FShown) lbShareAsItemClick(ChosenIndex());
  };
  column->addWidget(lbShareAs, 0, Qt::AlignHCenter);

  lbShareDescription = new QLabel(Body());
  lbShareDescription->setObjectName(QStringLiteral("lbShareDescription"));
  lbShareDescription->setWordWrap(true);
  // Room for two lines, so the boxes below keep their place when a description wraps onto a second
  // one.
  lbShareDescription->setMinimumHeight(2 * fontMetrics().height() + 4);
  lbShareDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  column->addWidget(lbShareDescription);

  cbShareScaleImage = Box(Body(), Tr("Scale image to page width"), "cbShareScaleImage");
  cbShareNumberingTable = Box(Body(), Tr("Add table for numbering steps"), "cbShareNumberingTable");
  cbOpenExternal = Box(Body(), Tr("Open File when Created"), "cbOpenExternal");
  for (QCheckBox* box : {cbShareScaleImage, cbShareNumberingTable, cbOpenExternal}) column->addWidget(box);
  column->addStretch(1);

  btnShareToClipboard = AddButton(ZB_RESSTR("Share", "Copy to Clipboard"), mr::Ok, QStringLiteral("btnShareToClipboard"), true);
  btnShareToClipboard->setToolTip(Tr("Copies the selected format"));
  btnShareToFile = AddButton(Tr("Export as File..."), mr::Yes, QStringLiteral("btnShareToFile"));
  btnShareToFile->setToolTip(Tr("Exports the image as a file on disk."));
  btnShareToTemp = AddButton(Tr("Save Temporary File"), mr::All, QStringLiteral("btnShareToTemp"));
  btnShareToTemp->setToolTip(Tr("Creates a unique (auto-named) temporary file. Temporary files are automatically "
                                "deleted when you close Zorbix."));
  btnCancel = AddButton(SCancel(), mr::Cancel, QStringLiteral("btnCancel"));
  // DestinationOf reads these tags back, so they are the destination numbers a caller gets:
  // mr::All finds btnShareToTemp and gives 2.
  SetWidgetTag(btnShareToClipboard, 0);
  SetWidgetTag(btnShareToFile, 1);
  SetWidgetTag(btnShareToTemp, 2);
  // Nothing is chosen yet, so there is nothing to share; lbShareAsItemClick enables them.
  for (QPushButton* b : {btnShareToClipboard, btnShareToFile, btnShareToTemp}) b->setEnabled(false);
  SetMinimumClientSize(kTileSize * kColumns + 120, 300);
}

void TFrmShare::lbShareAsItemClick(int AIndex) {
  if (AIndex < 0 || AIndex >= lbShareAs->Count()) return;
  // Set before SetItemIndex, so that a change reported from inside that call finds the tile
  // already shown and does not come back here.
  FShown = AIndex;
  lbShareAs->SetItemIndex(AIndex);
  lbShareAs->viewport()->update();
  lbShareDescription->setText(Description(AIndex));
  // The tick comes from the tag, which stays untouched. With a tag of 1, the numbering box is
  // unticked and disabled on PNG, and ticked again on RTF.
  const auto follow = [](QCheckBox* box, bool enabled) {
    box->setEnabled(enabled);
    box->setChecked(enabled && WidgetTag(box) > 0);
  };
  follow(cbShareScaleImage, AIndex >= kFirstScaleFormat);
  follow(cbShareNumberingTable, AIndex >= kFirstTableFormat);
  btnShareToClipboard->setEnabled(true);
  const bool toFiles = AIndex != kWxFormat;
  btnShareToFile->setEnabled(toFiles);
  btnShareToTemp->setEnabled(toFiles);
  // Only the enabled state changes here, unlike the two boxes above: a tick stays while WX is
  // chosen, so a reader of this box has to look at both.
  cbOpenExternal->setEnabled(toFiles);
}

int TFrmShare::ChosenIndex() const { return lbShareAs->ItemIndex(); }

int TFrmShare::DestinationOf(int modalResult) const {
  const QPushButton* pressed = modalResult == mr::Ok    ? btnShareToClipboard
                               : modalResult == mr::Yes ? btnShareToFile
                               : modalResult == mr::All ? btnShareToTemp
                                                        : nullptr;
  return pressed ? int(WidgetTag(pressed)) : -1;
}

QString TFrmShare::Description(int AIndex) {
  if (AIndex < 0 || AIndex >= int(kTiles.size())) return {};
  return Tr(kTiles[size_t(AIndex)].Description);
}

// Paints back to front: sheet, folded corner, text lines, then the band with the label over them.
// An index outside the table gives a fully transparent picture of the same size. The sheet's
// half-pixel coordinates centre its 1 pixel outline on whole pixels, which keeps the straight
// edges sharp under antialiasing.
QImage TFrmShare::TilePicture(int AIndex) {
  QImage image(kTileSize, kTileSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  if (AIndex < 0 || AIndex >= int(kTiles.size())) return image;
  const TTileRow& row = kTiles[size_t(AIndex)];
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // A sheet with a folded corner, and the form's name on a band across it.
  const QRectF sheet(10.5, 3.5, 43, 57);
  const qreal fold = 12;
  QPainterPath page;
  page.moveTo(sheet.topLeft());
  page.lineTo(sheet.right() - fold, sheet.top());
  page.lineTo(sheet.right(), sheet.top() + fold);
  page.lineTo(sheet.bottomRight());
  page.lineTo(sheet.bottomLeft());
  page.closeSubpath();
  p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
  p.setBrush(QColor(0xFA, 0xFA, 0xFA));
  p.drawPath(page);
  // Left open on purpose: filling closes the shape along the diagonal, while the pen draws just
  // the two inner edges. The page outline has already drawn the diagonal.
  QPainterPath corner;
  corner.moveTo(sheet.right() - fold, sheet.top());
  corner.lineTo(sheet.right() - fold, sheet.top() + fold);
  corner.lineTo(sheet.right(), sheet.top() + fold);
  p.setBrush(QColor(0xD8, 0xD8, 0xD8));
  p.drawPath(corner);
  p.setPen(QPen(QColor(0xB0, 0xB0, 0xB0), 2));
  // The lines lie at y 44, 49 and 54, between the band's lower edge at 39 and the sheet's at 60.5.
  for (int line = 0; line < 3; ++line) p.drawLine(QPointF(17, 44 + 5 * line), QPointF(47, 44 + 5 * line));
  // Runs from x 3 to 61, so it stands out 7.5 pixels on both sides of the sheet.
  const QRectF band(3, 19, 58, 20);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgba(row.Band));
  p.drawRoundedRect(band, 3, 3);
  QFont font = p.font();
  font.setBold(true);
  // The four-letter labels, JPEG and HTML, get the smaller size to fit the band.
  font.setPixelSize(std::strlen(row.Label) > 3 ? 13 : 15);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(band, Qt::AlignCenter, QString::fromLatin1(row.Label));
  return image;
}

void TFrmShare::PaintTile(TListBoxItem* item, QPainter& painter, const QRectF& rect) const {
  // The list itself fills the chosen tile with the highlight colour.
  if (item->Index() == FHover && !item->IsSelected()) {
    QColor hover = lbShareAs->palette().color(QPalette::Highlight);
    // The highlight colour at 48 of 255, about a fifth, so a hovered tile stays distinct from the
    // chosen one.
    hover.setAlpha(0x30);
    painter.fillRect(rect, hover);
  }
  // A 64 pixel cell leaves 52 pixels for the 64 pixel picture, so it is scaled down; the smooth
  // transform keeps the label readable.
  const QRectF inner = rect.adjusted(6, 6, -6, -6);
  painter.setOpacity(0.8);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(inner, item->Bitmap());
  // The painter belongs to the caller, so the opacity is put back for whatever it draws next.
  painter.setOpacity(1);
}

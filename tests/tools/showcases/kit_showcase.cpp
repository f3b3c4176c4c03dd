// The kit's widgets side by side, and a dialog on the kit's base.

#include "editor/dialogs/button_grid_popup.h"
#include "editor/dialogs/color_button.h"
#include "editor/dialogs/dialogs_messages.h"
#include "editor/dialogs/drop_down_button.h"
#include "editor/dialogs/kit_dialog.h"
#include "editor/dialogs/sections.h"
#include "editor/dialogs/thumbnail_grid.h"
#include "editor/dialogs/track_bar.h"
#include "editor/dialogs/value_box.h"
#include "showcase.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Draws one thumbnail: shape 0 is a rounded rectangle, 1 an ellipse, and any other value a
// triangle. The outline is a darker tone of the fill.
QImage Tile(QColor c, int shape) {
  QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has undefined pixels, so it is cleared before anything is painted over it.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(c);
  p.setPen(QPen(c.darker(160), 2));
  if (shape == 0) p.drawRoundedRect(6, 10, 36, 28, 5, 5);
  else if (shape == 1) p.drawEllipse(8, 8, 32, 32);
  else p.drawPolygon(QPolygon({QPoint(24, 6), QPoint(42, 40), QPoint(6, 40)}));
  return image;
}

QWidget* MakeWidgets(std::vector<QWidget*>& popups) {
  auto* w = new QWidget;
  w->setObjectName(QStringLiteral("kitWidgets"));
  w->setWindowTitle(QStringLiteral("Kit widgets"));
  auto* grid = new QGridLayout(w);
  int row = 0;
  // Captures row by reference and writes to column 0 of the current row. The row++ comes with the
  // widgets added in column 1, so each label call has to precede them.
  auto label = [&](const QString& t) { grid->addWidget(new QLabel(t, w), row, 0); };

  label(QStringLiteral("Colour buttons"));
  auto* colours = new QHBoxLayout;
  // Three levels of alpha in ARGB: opaque, about half transparent (0x80 of 0xFF), and fully
  // transparent.
  colours->addWidget(new TColorButton(w, 0xFF0070C0));
  colours->addWidget(new TColorButton(w, 0x80FF0000));
  colours->addWidget(new TColorButton(w, 0x00000000));
  colours->addStretch();
  grid->addLayout(colours, row++, 1);

  label(QStringLiteral("Value boxes"));
  auto* values = new QHBoxLayout;
  auto* width = new TValueBox(w);
  width->SetUnit(QStringLiteral("px"));
  width->SetDecimals(1);
  width->SetValue(13.5);
  auto* mixed = new TValueBox(w);
  mixed->SetPrompt(SMixed());
  // Emptied after the prompt is set, so the box has no value and the prompt for mixed values can
  // show in its place.
  mixed->Clear();
  values->addWidget(width);
  values->addWidget(mixed);
  grid->addLayout(values, row++, 1);

  label(QStringLiteral("Track bars"));
  auto* bars = new QVBoxLayout;
  auto* percent = new TTrackBar(w, 0, 100, 1);
  percent->SetFormatter(TTrackBar::Percent());
  percent->SetValue(65);
  auto* pixels = new TTrackBar(w, 0, 20, 1);
  pixels->SetFormatter(TTrackBar::Pixels());
  pixels->SetValue(3);
  auto* sizes = new TTrackBar(w, 1, 4, 1);
  // Four names for the four positions 1 to 4; the value set next is the top of that range.
  sizes->SetFormatter(TTrackBar::Names({QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L"), QStringLiteral("XL")}));
  sizes->SetValue(4);
  for (TTrackBar* b : {percent, pixels, sizes}) bars->addWidget(b);
  grid->addLayout(bars, row++, 1);

  label(QStringLiteral("Grid popups"));
  auto* owners = new QHBoxLayout;
  auto* direction = new TGridOwnerButton(w);
  auto* directions = CreateDirectionPopup(w);
  direction->SetPopup(directions);
  direction->SetTag(1);
  auto* startCap = new TGridOwnerButton(w);
  // One caps popup serves both the start and the end button. Each button has its own tag, 4 and 1,
  // and the end button also has an image offset.
  auto* caps = CreateCapsPopup(w);
  startCap->SetPopup(caps);
  startCap->SetTag(4);
  auto* endCap = new TGridOwnerButton(w);
  endCap->SetPopup(caps);
  endCap->SetImageOffset(5);
  endCap->SetTag(1);
  auto* drop = new TDropDownButton(w);
  drop->setText(QStringLiteral("Insert Text ▾"));
  auto* menu = new QMenu(w);
  menu->addAction(QStringLiteral("Simple Text"));
  drop->SetDropDownMenu(menu);
  // The list type is spelled out because the buttons have different classes, and a plain braced
  // list could not deduce a common pointer type.
  for (QWidget* b : std::initializer_list<QWidget*>{direction, startCap, endCap, drop}) owners->addWidget(b);
  owners->addStretch();
  grid->addLayout(owners, row++, 1);

  label(QStringLiteral("Thumbnails"));
  auto* thumbs = new TThumbnailGrid(w);
  thumbs->SetCellSize(56, 56);
  const QColor tones[] = {QColor(0x13, 0x4E, 0x6F), QColor(0xFF, 0xA8, 0x22), QColor(0x1D, 0xD7, 0x2E),
                          QColor(0xE2, 0x01, 0x47), QColor(0x6D, 0x00, 0xF9)};
  // Colour and shape cycle with periods 5 and 3, so no two of the seven tiles are alike: item 5
  // repeats the first colour but as a triangle, item 6 the second but as a rounded rectangle.
  for (int i = 0; i < 7; ++i) thumbs->AddThumbnail(Tile(tones[i % 5], i % 3), nullptr, QStringLiteral("Item %1").arg(i));
  thumbs->SetFixedColumns(5);
  // Seven items in five columns need two rows of 56, plus 4 pixels to spare, which makes 116.
  thumbs->setFixedHeight(2 * 56 + 4);
  thumbs->ListItems(2)->SetIsSelected(true);
  grid->addWidget(thumbs, row++, 1);

  label(QStringLiteral("Sections"));
  auto* panel = new QWidget(w);
  panel->setFixedSize(260, 110);
  auto* h1 = new TSectionHeading(QStringLiteral("▼Fill"), panel);
  auto* s1 = new QLabel(QStringLiteral("Solid Color"), panel);
  // The false makes this section start collapsed, so the text of its label should not appear in
  // the picture.
  auto* h2 = new TSectionHeading(QStringLiteral("▼Outline"), panel, false);
  auto* s2 = new QLabel(QStringLiteral("hidden"), panel);
  auto* h3 = new TSectionHeading(QStringLiteral("▼Shadow"), panel);
  auto* s3 = new QLabel(QStringLiteral("Distance 3"), panel);
  h1->SetSection(s1);
  h2->SetSection(s2);
  h3->SetSection(s3);
  // Only the height of 20 matters here, as the stacking below is given the width of 260. Three
  // headings and two open sections with margins of 2 above and below come to 60 + 48 = 108, which
  // fits the panel's 110.
  for (QWidget* x : std::initializer_list<QWidget*>{h1, s1, h2, s2, h3, s3}) x->resize(10, 20);
  StackControls({{h1, {}}, {s1, {12, 2, 0, 2}}, {h2, {}}, {s2, {12, 2, 0, 2}}, {h3, {}}, {s3, {12, 2, 0, 2}}}, 260);
  grid->addWidget(panel, row++, 1);

  // The direction popup opened under its button.
  w->adjustSize();
  // Sized and shown before the popup is toggled, so that the button has its final place on the
  // screen.
  w->show();
  directions->Toggle(direction);
  popups.push_back(directions);
  return w;
}

// The popup list goes unused, but the parameter stays so that the function can be registered
// directly, like MakeWidgets.
QWidget* MakeDialog(std::vector<QWidget*>&) {
  auto* d = new TKitDialog(nullptr, 12);
  d->setWindowTitle(QStringLiteral("Kit dialog"));
  auto* body = new QVBoxLayout(d->Body());
  auto* tabs = new QTabWidget(d->Body());
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  auto* size = new TValueBox(page);
  size->SetUnit(QStringLiteral("px"));
  size->SetValue(36);
  form->addRow(QStringLiteral("Font size"), size);
  form->addRow(QStringLiteral("Colour"), new TColorButton(page, 0xFF002060));
  tabs->addTab(page, QStringLiteral("General"));
  tabs->addTab(new QWidget, QStringLiteral("Colours"));
  body->addWidget(tabs);
  d->AddOkCancel();
  d->SetMinimumClientSize(300, 180);
  // Called last, once the tabs, the buttons and the minimum size are all in place, so that the fit
  // takes them into account.
  d->FitLayout();
  return d;
}

const TShowcaseRegistration kWidgets(QStringLiteral("kit_widgets"), MakeWidgets);
const TShowcaseRegistration kDialog(QStringLiteral("kit_dialog"), MakeDialog);

}  // namespace

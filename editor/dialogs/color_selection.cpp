/*
 * Builds a popup in which several controls edit one colour, and keeps them in step. The R, G and B
 * boxes and the opacity slider hold the current colour: the palette, the panel, the hex box and
 * the custom swatches write into them, and SelectedColor reads the result back. An edit then ends
 * in UpdateSelectedColor, which refreshes the preview and calls the owner's callback, while
 * FUpdatingControls stops the controls from answering each other's writes. Custom colours live in
 * two parallel vectors, values and buttons, which must change together. One event filter runs the
 * swatch drags and the eyedropper, and two functions at the end tie the custom list to the
 * settings.
 */
#include "editor/dialogs/color_selection.h"

#include "editor/dialogs/button_grid_popup.h"
#include "editor/dialogs/color_selection_texts.h"
#include "editor/dialogs/internal_drag.h"
#include "editor/dialogs/kit_guards.h"
#include "editor/dialogs/track_bar.h"
#include "editor/dialogs/value_box.h"
#include "editor/shell/shell_routines.h"
#include "editor/shell/userdata.h"
#include "platform/guarded.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QValidator>

#include <algorithm>
#include <cmath>

namespace {

// Rows 0 to 9 from the top, columns 0 to 11 from the left.
const TAlphaColor kPalette[10][12] = {
    {0xFFFFFFFF, 0xFFEAEAEA, 0xFFD5D5D5, 0xFFC0C0C0, 0xFFABABAB, 0xFF969696, 0xFF818181, 0xFF6C6C6C, 0xFF575757, 0xFF424242, 0xFF2D2D2D, 0xFF000000},
    {0xFF00293B, 0xFF02114A, 0xFF13002E, 0xFF2F0132, 0xFF3E0113, 0xFF630000, 0xFF5E0000, 0xFF532100, 0xFF4D2C01, 0xFF545303, 0xFF364701, 0xFF013101},
    {0xFF003E57, 0xFF011A6C, 0xFF1B0045, 0xFF47004C, 0xFF5A001C, 0xFF940000, 0xFF880002, 0xFF7D3002, 0xFF754200, 0xFF7B7600, 0xFF516800, 0xFF004A00},
    {0xFF005C83, 0xFF0027A6, 0xFF2F006A, 0xFF6B0170, 0xFF87002B, 0xFFDE0000, 0xFFCC0001, 0xFFB34C07, 0xFFAC6200, 0xFFB8B204, 0xFF7B9A01, 0xFF016E01},
    {0xFF007EAE, 0xFF0136DA, 0xFF3B008C, 0xFF8B0195, 0xFFB4013B, 0xFFFD0100, 0xFFFE0200, 0xFFF86402, 0xFFE88600, 0xFFF5EE00, 0xFFA2CF00, 0xFF19761B},
    {0xFF0295D8, 0xFF003BFB, 0xFF5501B1, 0xFFB700BC, 0xFFE20147, 0xFFFF0000, 0xFFFE2900, 0xFFFD8D03, 0xFFFCB700, 0xFFF9FE01, 0xFFB6F101, 0xFF01BB00},
    {0xFF00C2FF, 0xFF006EFC, 0xFF6D00F9, 0xFFEE01FD, 0xFFFE0062, 0xFFFC0D2D, 0xFFFF5710, 0xFFF69B0C, 0xFFFDBC00, 0xFFFFFD1C, 0xFFCBF317, 0xFF1DD72E},
    {0xFF02D3FC, 0xFF3295FD, 0xFF9C01FF, 0xFFFD02FD, 0xFFFC2F8C, 0xFFFD5E63, 0xFFFE8359, 0xFFFFB54C, 0xFFFDCD44, 0xFFFDFC64, 0xFFD5F762, 0xFF67E266},
    {0xFF00E6FE, 0xFF81B7FF, 0xFFC061FD, 0xFFFE5CFF, 0xFFFE7DB3, 0xFFFE9798, 0xFFFEAD92, 0xFFFECD8A, 0xFFFFDA89, 0xFFFDFE98, 0xFFE7FB9A, 0xFFA1EC9A},
    {0xFF98F2FB, 0xFFBCDAFC, 0xFFDEB6FF, 0xFFFDAFFB, 0xFFFEBFDA, 0xFFFDCBCC, 0xFFFDD6C7, 0xFFFEE6C4, 0xFFFCEFC3, 0xFFFBFDCC, 0xFFEFFBCB, 0xFFCAEDC5},
};

constexpr int kCell = 18;
constexpr int kCustomCell = 20;

// Each channel is masked to 8 bits, so an out-of-range value wraps instead of spilling into its
// neighbour.
TAlphaColor MakeColor(int a, int r, int g, int b) {
  return (TAlphaColor(a & 0xFF) << 24) | (TAlphaColor(r & 0xFF) << 16) | (TAlphaColor(g & 0xFF) << 8) | TAlphaColor(b & 0xFF);
}

// Upper case, only the hexadecimal characters and "#".
class THexValidator : public QValidator {
 public:
  using QValidator::QValidator;
  // Judges characters, not length or shape: an empty or half-typed code is Acceptable, because
  // EdColorGridHexChangeTracking has a default for every missing part. Returning Invalid makes the
  // line edit refuse the keystroke or paste.
  State validate(QString& input, int&) const override {
    static const QString allowed = QStringLiteral("#0123456789abcdefABCDEF");
    for (const QChar c : input)
      if (!allowed.contains(c)) return Invalid;
    // The validator may rewrite its input, so lower-case letters turn into capitals as they are
    // typed.
    input = input.toUpper();
    return Acceptable;
  }
};

QLabel* AddLabel(QWidget* parent, const QString& text, int x, int y) {
  auto* l = new QLabel(text, parent);
  l->move(x, y);
  l->adjustSize();
  return l;
}

}  // namespace

// Takes the column first, while the table is indexed by row first. Outside the grid it returns 0,
// which equals no entry, since all of them have alpha FF.
TAlphaColor PaletteColor(int column, int row) {
  if (column < 0 || column > 11 || row < 0 || row > 9) return 0;
  return kPalette[row][column];
}

// ---- Colour panel ----

TColorPanel::TColorPanel(QWidget* parent) : QWidget(parent) { setCursor(Qt::CrossCursor); }

// The 22 pixels left out are the 16 of the hue strip and a gap of 6. At the panel's width of 212
// the square is 190 wide and the strip starts at x = 196. The minimum of 1 keeps the rectangle
// valid in a very narrow widget.
QRect TColorPanel::SquareRect() const { return QRect(0, 0, std::max(1, width() - 22), height()); }
QRect TColorPanel::HueRect() const { return QRect(width() - 16, 0, 16, height()); }

// Stores the colour as opaque and derives the marker positions from it. OnChange is not called, so
// UpdateSelectedColor can write the panel back while handling the panel's own change without
// starting a loop.
void TColorPanel::SetColor(TAlphaColor color) {
  FColor = color | 0xFF000000;
  const QColor c = QColor::fromRgba(FColor).toHsv();
  // Greys have no hue and QColor reports -1 for them. The previous hue is kept then, so the
  // strip's marker and the square's tint do not jump when the colour passes through grey.
  if (c.hsvHueF() >= 0) FHue = c.hsvHueF();
  FSat = c.hsvSaturationF();
  FVal = c.valueF();
  update();
}

void TColorPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect sq = SquareRect();
  // Two layers make the square: white to the pure hue from left to right, then transparent to
  // black from top to bottom. Full saturation and value therefore sit in the top right corner.
  QLinearGradient sat(sq.topLeft(), sq.topRight());
  sat.setColorAt(0, Qt::white);
  sat.setColorAt(1, QColor::fromHsvF(FHue, 1, 1));
  p.fillRect(sq, sat);
  QLinearGradient val(sq.topLeft(), sq.bottomLeft());
  val.setColorAt(0, QColor(0, 0, 0, 0));
  val.setColorAt(1, Qt::black);
  p.fillRect(sq, val);
  const QRect hue = HueRect();
  QLinearGradient h(hue.topLeft(), hue.bottomLeft());
  // Seven stops, 60 degrees apart. The last would be hue 1, which is red again, so it is held just
  // below the end of the range.
  for (int i = 0; i <= 6; ++i) h.setColorAt(i / 6.0, QColor::fromHsvF(std::min(0.9999, i / 6.0), 1, 1));
  p.fillRect(hue, h);
  p.setPen(Qt::white);
  // The inverse of the mapping in Pick: saturation grows to the right, value grows upwards. Both
  // must change together, or the marker leaves the pointer.
  const QPoint at(sq.left() + int(FSat * (sq.width() - 1)), sq.top() + int((1 - FVal) * (sq.height() - 1)));
  p.drawEllipse(at, 4, 4);
  p.setPen(Qt::black);
  const int hy = hue.top() + int(FHue * (hue.height() - 1));
  p.drawRect(hue.left(), hy - 1, hue.width() - 1, 2);
}

void TColorPanel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Pick(event->position().toPoint(), true);
}

void TColorPanel::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) Pick(event->position().toPoint(), false);
}

void TColorPanel::Pick(QPoint p, bool start) {
  // The part is chosen at the press and kept for the whole drag, so a drag begun in the square
  // does not switch to the hue when the pointer crosses the strip. A press in the gap counts as
  // the square.
  if (start) FDragging = HueRect().contains(p) ? 2 : 1;
  const QRect sq = SquareRect(), hue = HueRect();
  if (FDragging == 2) {
    // Clamping lets the pointer leave the widget during a drag: the marker then stays at the
    // nearest end. The upper limit is below 1 because hue 1 would be the same red as hue 0.
    FHue = std::clamp(double(p.y() - hue.top()) / std::max(1, hue.height() - 1), 0.0, 0.9999);
  } else {
    FSat = std::clamp(double(p.x() - sq.left()) / std::max(1, sq.width() - 1), 0.0, 1.0);
    // With the height of 177, y = 0 gives value 1, y = 88 gives 1 - 88/176 = 0.5 and y = 176 gives
    // 0.
    FVal = std::clamp(1 - double(p.y() - sq.top()) / std::max(1, sq.height() - 1), 0.0, 1.0);
  }
  FColor = QColor::fromHsvF(FHue, FSat, FVal).rgba();
  update();
  if (OnChange) OnChange();
}

// ---- Palette grid ----

TPaletteGrid::TPaletteGrid(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }

QRect TPaletteGrid::CellRect(int column, int row) const { return QRect(column * kCell, row * kCell, kCell, kCell); }

// Only moves the mark; OnSelectCell stays silent, so SetSelectedGridColor can use this for colours
// that come from other controls. -1 in either coordinate means no mark.
void TPaletteGrid::SetSelected(int column, int row) {
  FColumn = column;
  FRow = row;
  update();
}

void TPaletteGrid::paintEvent(QPaintEvent*) {
  QPainter p(this);
  for (int c = 0; c < 12; ++c)
    for (int r = 0; r < 10; ++r) {
      // Each cell grown by 2 on every side, so that neighbours meet without lines.
      const QRect cell = CellRect(c, r).adjusted(-2, -2, 2, 2);
      p.fillRect(cell, QColor::fromRgba(PaletteColor(c, r)));
    }
  // Drawn after all the cells, since the grown neighbours would otherwise paint over the frame.
  if (FColumn >= 0 && FRow >= 0) {
    p.setPen(QPen(Qt::black, 2));
    p.drawRect(CellRect(FColumn, FRow).adjusted(-1, -1, 1, 1));
  }
}

void TPaletteGrid::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint p = event->position().toPoint();
  // A press at (40, 20) gives column 2, row 1. The range check below covers a widget larger than
  // the 12 by 10 cells.
  const int c = p.x() / kCell, r = p.y() / kCell;
  if (c < 0 || c > 11 || r < 0 || r > 9) return;
  SetSelected(c, r);
  if (OnSelectCell) OnSelectCell(c, r);
}

// ---- The picker ----

std::vector<TAlphaColor> TFMXColorSelection::DefaultCustomColors() {
  return {0xFF940000, 0xFFFF0000, 0xFFFDBC00, 0xFFF5EE00, 0xFF01BB00, 0xFF0070C0, 0xFF002060};
}

TFMXColorSelection::TFMXColorSelection(QWidget* owner) : TPopupPanel(owner) {
  setObjectName(QStringLiteral("popColorSelection"));
  // Has to come before the default colours: AddCustomColor needs the custom grid and the "+"
  // button for size and place, and the opacity row for the tooltip text.
  Build();
  OnClose = [this] { PopColorSelectionClosePopup(); };
  // Held so that filling in the defaults does not count as a change of the list by the user.
  FCustomEventsHeld = true;
  for (TAlphaColor c : DefaultCustomColors()) AddCustomColor(c, int(FCustomColors.size()));
  FCustomEventsHeld = false;
}

TFMXColorSelection::~TFMXColorSelection() {
  // Cleared first, so that a close from here on cannot call into an object that is being
  // destroyed. The crosshair layer is a child of the sampled window, not of the picker, so it
  // would stay over that window if it were not deleted here.
  OnClose = nullptr;
  EyedropperCancel();
}

void TFMXColorSelection::Build() {
  QWidget* root = new QWidget(Frame());
  root->setObjectName(QStringLiteral("ColorSelectionContent"));
  root->setFixedSize(315, 311);
  Frame()->layout()->addWidget(root);

  FHeader = new QWidget(root);
  FHeader->setObjectName(QStringLiteral("rectColorPopupHeader"));
  FHeader->setGeometry(0, 0, 315, 23);
  FHeader->setAutoFillBackground(true);
  QPalette hp = FHeader->palette();
  hp.setColor(QPalette::Window, QColor::fromRgba(0xFF4C4A48));
  hp.setColor(QPalette::WindowText, Qt::white);
  FHeader->setPalette(hp);
  FHeaderLabel = new QLabel(FHeader);
  FHeaderLabel->setObjectName(QStringLiteral("lbColorPopupHeader"));
  FHeaderLabel->setGeometry(6, 0, 305, 23);
  FHeader->hide();

  FBody = new QWidget(root);
  FBody->setObjectName(QStringLiteral("rectColorPopup"));
  FBody->setGeometry(0, 0, 315, 311);
  // The body takes drops because a custom swatch dropped on it is removed; the filter installed
  // below handles them.
  FBody->setAcceptDrops(true);
  FBody->installEventFilter(this);

  FTabs = new QTabWidget(FBody);
  FTabs->setObjectName(QStringLiteral("tcColorSelection"));
  FTabs->setGeometry(10, 7, 220, 237);
  auto* paletteTab = new QWidget;
  paletteTab->setObjectName(QStringLiteral("tabPalette"));
  FPalette = new TPaletteGrid(paletteTab);
  FPalette->setObjectName(QStringLiteral("gridPaletteColors"));
  FPalette->setGeometry(0, 0, 12 * kCell, 10 * kCell);
  FPalette->OnSelectCell = [this](int c, int r) { GridPaletteColorsSelectCell(c, r); };
  FTabs->addTab(paletteTab, SColorPalette());
  auto* pickerTab = new QWidget;
  pickerTab->setObjectName(QStringLiteral("tabColorPicker"));
  FColorPanel = new TColorPanel(pickerTab);
  FColorPanel->setObjectName(QStringLiteral("ColorPanel"));
  FColorPanel->setGeometry(2, 2, 212, 177);
  FColorPanel->OnChange = [this] { ColorPanelChange(); };
  FTabs->addTab(pickerTab, SColorPicker());

  FEyedropper = new QToolButton(FBody);
  FEyedropper->setObjectName(QStringLiteral("btnDragColorPicker"));
  FEyedropper->setGeometry(239, 33, 37, 37);
  FEyedropper->setToolTip(SColorPickerHint());
  FEyedropper->setCursor(Qt::PointingHandCursor);
  FEyedropper->setAutoRaise(true);
  FEyedropper->setIconSize(QSize(32, 32));
  const QImage dropper = ResourceImage(QStringLiteral("FMX_COLORSELECTOR_COLORPICKER"));
  if (!dropper.isNull()) FEyedropper->setIcon(QIcon(QPixmap::fromImage(dropper)));
  FEyedropper->installEventFilter(this);

  AddLabel(FBody, SColorR(), 239, 84);
  AddLabel(FBody, SColorG(), 239, 110);
  AddLabel(FBody, SColorB(), 239, 136);
  AddLabel(FBody, SColorHex(), 239, 162);
  int y = 80;
  // Creates the three boxes through pointers to the members. OnChange is set after SetValue,
  // because its handler reaches the hex box, the slider and the preview, which are created further
  // down.
  for (auto [box, name] : {std::pair{&FR, "edColorGridR"}, std::pair{&FG, "edColorGridG"}, std::pair{&FB, "edColorGridB"}}) {
    *box = new TValueBox(FBody);
    (*box)->setObjectName(QString::fromLatin1(name));
    (*box)->setGeometry(253, y, 53, 22);
    (*box)->SetRange(0, 255);
    (*box)->SetStep(1);
    (*box)->SetAcceptedChars(QStringLiteral("0123456789"));
    (*box)->SetValue(0);
    (*box)->OnChange = [this](TValueBox* b) { ColorGridRGBChange(b); };
    y += 26;
  }
  FHex = new QLineEdit(FBody);
  FHex->setObjectName(QStringLiteral("edColorGridHex"));
  FHex->setGeometry(239, 180, 67, 22);
  FHex->setValidator(new THexValidator(FHex));
  // textEdited is emitted for the user's edits and not for setText, so the text written by
  // UpdateSelectedColor does not come back here as input.
  ConnectGuarded(FHex, &QLineEdit::textEdited, this, [this] { EdColorGridHexChangeTracking(); });

  FCustomLayout = new QWidget(FBody);
  FCustomLayout->setObjectName(QStringLiteral("LayoutCustomColors"));
  FCustomLayout->setGeometry(0, 311 - 61, 315, 61);
  FAlphaLayout = new QWidget(FBody);
  FAlphaLayout->setObjectName(QStringLiteral("LayoutAlpha"));
  // The row starts at y = 218, directly above the custom colours, and overlaps the bottom of the
  // tab widget. Being created later, it lies on top.
  FAlphaLayout->setGeometry(0, 311 - 61 - 32, 315, 32);
  FAlphaLayout->hide();
  AddLabel(FAlphaLayout, SColorOpacity(), 15, 5);
  FAlpha = new TTrackBar(FAlphaLayout, 0, 255, 1);
  FAlpha->setObjectName(QStringLiteral("tbColorGridAlpha"));
  FAlpha->setGeometry(71, 2, 151, 19);
  FAlpha->SetValue(255);
  // Set after the initial value, since the handler writes FAlphaText, which does not exist until
  // the next statement.
  FAlpha->OnChange = [this](TTrackBar*) { TbColorGridAlphaChange(); };
  FAlphaText = new QLineEdit(QStringLiteral("100%"), FAlphaLayout);
  FAlphaText->setObjectName(QStringLiteral("edColorGridAlpha"));
  FAlphaText->setGeometry(239, 2, 47, 22);
  FAlphaText->setReadOnly(true);
  FAlphaText->setFocusPolicy(Qt::NoFocus);
  // A display of the slider's value only: it takes no focus, no typing and no mouse.
  FAlphaText->setAttribute(Qt::WA_TransparentForMouseEvents);

  FSelected = new TColorRectangle(FCustomLayout);
  FSelected->setObjectName(QStringLiteral("rectSelectedColor"));
  FSelected->setGeometry(10, 1, 50, 50);
  FSelected->SetFillColor(0xFFE0E0E0);
  FSelected->setAttribute(Qt::WA_TransparentForMouseEvents);
  FCustomGrid = new QWidget(FCustomLayout);
  FCustomGrid->setObjectName(QStringLiteral("gridCustomColors"));
  FCustomGrid->setGeometry(70, 1, 160, 50);
  FAddButton = new QToolButton(FCustomGrid);
  FAddButton->setObjectName(QStringLiteral("btnCustomColorAdd"));
  FAddButton->setText(QStringLiteral("+"));
  QFont bold = FAddButton->font();
  bold.setPointSize(14);
  bold.setBold(true);
  FAddButton->setFont(bold);
  FAddButton->setFixedSize(19, 19);
  FAddButton->setFocusPolicy(Qt::NoFocus);
  // The index is the current size, so the colour goes to the end; one already in the list moves
  // there.
  ConnectGuarded(FAddButton, &QToolButton::clicked, this, [this] { AddCustomColor(SelectedColor(), int(FCustomColors.size())); });
  FOk = new QPushButton(SColorOK(), FCustomLayout);
  FOk->setObjectName(QStringLiteral("btnColorOK"));
  FOk->setGeometry(239, 29, 67, 22);
  ConnectGuarded(FOk, &QPushButton::clicked, this, [this] { ClosePopup(); });
}

// Asks isHidden, not isVisible: a child of a closed popup is not visible even if its row is
// switched on, and ColorDropdown loads the colour before the popup opens.
bool TFMXColorSelection::AlphaEnabled() const { return !FAlphaLayout->isHidden(); }

int TFMXColorSelection::CustomColorCapacity() const {
  // The grid of 160 by 50 holds 8 cells across and 2 down; one of the 16 is kept for the "+"
  // button, which leaves 15.
  return (FCustomGrid->width() / kCustomCell) * (FCustomGrid->height() / kCustomCell) - 1;
}

void TFMXColorSelection::ColorDropdown(QWidget* AControl, TAlphaColor AInitColor, bool AEnableAlpha,
                                       TColorChangeRef AOnColorChange, const QString& AHeaderText) {
  // The window is looked up at each opening. Without one there is nothing to sample, so the
  // eyedropper is hidden.
  FLastActiveForm = parentWidget() ? parentWidget()->window() : nullptr;
  FEyedropper->setVisible(FLastActiveForm != nullptr);
  // The opacity row first: it decides whether the colour has an alpha.
  FAlphaLayout->setVisible(AEnableAlpha);
  // Loaded before the callback is stored: opening never calls it.
  FOnColorChange = nullptr;
  // Runs the full update with no callback stored, so the palette mark, the hex text and the
  // preview are right before the popup shows.
  SetSelectedColor(AInitColor);
  FOnColorChange = std::move(AOnColorChange);
  FHeaderLabel->setText(AHeaderText);
  const bool header = !AHeaderText.isEmpty();
  FHeader->setVisible(header);
  // The header is 23 high. The body moves down by that amount and the content grows from 311 to
  // 334, so nothing inside the body has to be placed again.
  FBody->move(0, header ? 23 : 0);
  QWidget* root = FBody->parentWidget();
  root->setFixedSize(315, header ? 311 + 23 : 311);
  for (QWidget* w : std::initializer_list<QWidget*>{FR, FG, FB, FHex, FAlphaText}) w->setEnabled(true);
  Popup(AControl, TPlacement::Bottom);
}

TAlphaColor TFMXColorSelection::SelectedColor() const {
  // A box without a value falls back to its Tag(); the result is clamped to 0 to 255 and rounded
  // before it goes into a byte.
  auto channel = [](const TValueBox* b) {
    return int(std::lround(std::clamp(b->Value().value_or(b->Tag()), 0.0, 255.0)));
  };
  // With the opacity row hidden the colour is opaque whatever the slider holds, for example after
  // an initial colour or a typed code with an alpha.
  const int a = AlphaEnabled() ? int(std::lround(FAlpha->Value())) : 255;
  return MakeColor(a, channel(FR), channel(FG), channel(FB));
}

QString TFMXColorSelection::ColorToText(TAlphaColor c) const {
  // Padded to two digits, so 10 becomes "0A" and the code keeps its fixed positions.
  auto hex = [](int v) { return QStringLiteral("%1").arg(v & 0xFF, 2, 16, QLatin1Char('0')).toUpper(); };
  const int a = int(c >> 24), r = int(c >> 16) & 0xFF, g = int(c >> 8) & 0xFF, b = int(c) & 0xFF;
  // The alpha goes last in the text although it is the top byte of the value: 0x80FF0000 gives
  // "#FF000080" with the row shown and "#FF0000" without it.
  if (a < 255 && AlphaEnabled()) return QStringLiteral("#%1%2%3%4").arg(hex(r), hex(g), hex(b), hex(a));
  return QStringLiteral("#%1%2%3").arg(hex(r), hex(g), hex(b));
}

// Leaves the alpha alone. Callers set FUpdatingControls first, so that a change event from one box
// is not handled while the other two still hold the old colour.
void TFMXColorSelection::SetBoxes(TAlphaColor color) {
  FR->SetValue(double((color >> 16) & 0xFF));
  FG->SetValue(double((color >> 8) & 0xFF));
  FB->SetValue(double(color & 0xFF));
}

// The last step of every colour change. The preview, the panel and the callback run even while
// FUpdatingControls is set; only the hex text depends on the flag. A handler that wants the hex
// box rewritten must therefore release its guard before it calls this.
void TFMXColorSelection::UpdateSelectedColor(QObject* sender) {
  const TAlphaColor color = SelectedColor();
  FSelected->SetFillColor(color);
  FColorPanel->SetColor(color);
  if (FOnColorChange) FOnColorChange(color);
  if (!FUpdatingControls) {
    TUpdatingGuard guard(FUpdatingControls);
    if (sender != FHex) FHex->setText(ColorToText(color));
  }
}

void TFMXColorSelection::ColorGridRGBChange(QObject* sender) {
  if (FUpdatingControls) return;
  {
    // The guard has its own block so that it ends before UpdateSelectedColor, which would
    // otherwise leave the hex text as it was. The same pattern returns in the handlers below.
    TUpdatingGuard guard(FUpdatingControls);
    SetSelectedGridColor(SelectedColor());
  }
  UpdateSelectedColor(sender);
}

void TFMXColorSelection::ColorPanelChange() {
  if (FUpdatingControls) return;
  {
    TUpdatingGuard guard(FUpdatingControls);
    SetBoxes(FColorPanel->Color());
  }
  // Called with the flag clear again, since ColorGridRGBChange returns at once while it is set. It
  // adds the search for a matching palette cell.
  ColorGridRGBChange(FColorPanel);
}

void TFMXColorSelection::GridPaletteColorsSelectCell(int column, int row) {
  if (FUpdatingControls) return;
  {
    TUpdatingGuard guard(FUpdatingControls);
    SetBoxes(PaletteColor(column, row));
  }
  // Goes straight to the update without a palette search: the press has already marked the cell.
  UpdateSelectedColor(FPalette);
}

void TFMXColorSelection::TbColorGridAlphaChange() {
  // The percentage is refreshed even while the flag is set, which is why SetSelectedColor and the
  // hex handler call this directly. A value of 128 shows as 50%.
  FAlphaText->setText(QStringLiteral("%1%").arg(std::lround(FAlpha->Value() / 255.0 * 100)));
  if (!FUpdatingControls) UpdateSelectedColor(FAlpha);
}

// Loads a colour from outside the boxes: an opening, a custom swatch or the eyedropper. 0x80FF0000
// sets the boxes to 255, 0 and 0, the slider to 128 and the text to 50%. Outside the guard,
// ColorGridRGBChange then marks the palette and reports the colour through the callback if one is
// stored.
void TFMXColorSelection::SetSelectedColor(TAlphaColor AColor) {
  if (FUpdatingControls) return;
  {
    TUpdatingGuard guard(FUpdatingControls);
    SetBoxes(AColor);
    FAlpha->SetValue(float(AColor >> 24));
    TbColorGridAlphaChange();
    FColorPanel->SetColor(AColor | 0xFF000000);
  }
  ColorGridRGBChange(nullptr);
}

void TFMXColorSelection::SetSelectedGridColor(TAlphaColor AColor) {
  // The mark is removed first, so a colour that is not in the palette leaves no cell marked. Alpha
  // is ignored in the comparison: half-transparent white still marks the top left cell.
  FPalette->SetSelected(-1, -1);
  const TAlphaColor opaque = AColor | 0xFF000000;
  for (int r = 0; r < 10; ++r)
    for (int c = 0; c < 12; ++c)
      if (PaletteColor(c, r) == opaque) {
        FPalette->SetSelected(c, r);
        return;
      }
}

// Reads the text as pairs in the order red, green, blue, alpha, and updates the colour on every
// keystroke. "#1A2" gives the pieces "1A", "2" and two empty ones: red 26, green 2, blue 0 and
// alpha 255. Anything after the eighth digit is ignored.
void TFMXColorSelection::EdColorGridHexChangeTracking() {
  if (FUpdatingControls) return;
  TUpdatingGuard guard(FUpdatingControls);
  QString text = FHex->text().trimmed();
  if (text.startsWith(QLatin1Char('#'))) text.remove(0, 1);
  text = text.trimmed();
  int values[4] = {0, 0, 0, 255};
  for (int i = 0; i < 4; ++i) {
    const QString piece = text.mid(i * 2, 2);
    bool ok = false;
    const int v = piece.toInt(&ok, 16);
    // A missing or unreadable piece keeps its default, 0 for a channel and 255 for alpha, so a
    // six-digit code is opaque.
    if (ok && !piece.isEmpty()) values[i] = v;
  }
  FR->SetValue(values[0]);
  FG->SetValue(values[1]);
  FB->SetValue(values[2]);
  FAlpha->SetValue(float(values[3]));
  TbColorGridAlphaChange();
  SetSelectedGridColor(SelectedColor());
  // Still flagged: the text being typed is not rewritten.
  UpdateSelectedColor(FHex);
}

void TFMXColorSelection::PopColorSelectionClosePopup() {
  // The crosshair layer goes before the window pointer is cleared. Dropping the callback ends the
  // link to the control that opened the picker, so later changes cannot reach it, and without a
  // window EyedropperStart does nothing until the next ColorDropdown.
  EyedropperCancel();
  FOnColorChange = nullptr;
  FLastActiveForm.clear();
}

void TFMXColorSelection::keyPressEvent(QKeyEvent* event) {
  // During an eyedropper drag Escape ends just the drag and the popup stays open; otherwise the
  // key goes to the base class.
  if (event->key() == Qt::Key_Escape && FColorPickerLayout) {
    EyedropperCancel();
    return;
  }
  TPopupPanel::keyPressEvent(event);
}

// ---- Custom colours ----

QWidget* TFMXColorSelection::MakeCustomColorButton(TAlphaColor color) {
  auto* b = new QToolButton(FCustomGrid);
  b->setObjectName(QStringLiteral("btnCustomColor"));
  b->setFixedSize(FAddButton->size());
  b->setFocusPolicy(Qt::NoFocus);
  b->setToolTip(ColorToText(color));
  b->setAcceptDrops(true);
  auto* swatch = new TColorRectangle(b);
  swatch->SetFillColor(color);
  swatch->setGeometry(2, 2, b->width() - 4, b->height() - 4);
  // The swatch covers most of the button, so it must let the mouse through for clicks and drags to
  // reach the button and its filter.
  swatch->setAttribute(Qt::WA_TransparentForMouseEvents);
  b->installEventFilter(this);
  ConnectGuarded(b, &QToolButton::clicked, this, [this, b] {
    // The index is looked up at the click and not captured, because moves, additions and removals
    // shift it.
    const int i = IndexOfCustomButton(b);
    if (i >= 0) SetSelectedColor(FCustomColors[size_t(i)]);
  });
  // A child added to a parent that is already visible stays hidden until it is shown.
  b->show();
  return b;
}

QWidget* TFMXColorSelection::CustomColorButton(int index) const {
  return index >= 0 && index < int(FCustomButtons.size()) ? FCustomButtons[size_t(index)] : nullptr;
}

int TFMXColorSelection::IndexOfCustomButton(const QObject* button) const {
  for (size_t i = 0; i < FCustomButtons.size(); ++i)
    if (FCustomButtons[i] == button) return int(i);
  return -1;
}

void TFMXColorSelection::LayoutCustomColorButtons() {
  // Fills the rows from left to right, 8 to a row: index 9 goes to (20, 20). Must run after every
  // change of FCustomButtons, since the buttons have no layout of their own.
  const int perRow = FCustomGrid->width() / kCustomCell;
  int i = 0;
  for (QWidget* b : FCustomButtons) {
    b->move((i % perRow) * kCustomCell, (i / perRow) * kCustomCell);
    ++i;
  }
  // i is now the number of colours, so the "+" takes the first free cell: with 7 colours, (140,
  // 0).
  FAddButton->move((i % perRow) * kCustomCell, (i / perRow) * kCustomCell);
  FAddButton->setVisible(i / perRow < FCustomGrid->height() / kCustomCell);
  // The tab order follows the grid.
  QWidget* previous = nullptr;
  for (QWidget* b : FCustomButtons) {
    if (previous) QWidget::setTabOrder(previous, b);
    previous = b;
  }
}

void TFMXColorSelection::FireCustomColorsChanged() {
  if (!FCustomEventsHeld && OnCustomColorsChanged) OnCustomColorsChanged(this);
}

// AIndex refers to the list as it is before the call and is adjusted as entries go away.
void TFMXColorSelection::AddCustomColor(TAlphaColor AColor, int AIndex) {
  // A colour already listed leaves its place first, so that a full list drops the fifteenth colour only
  // when the new one is really new (trimming first would lose a colour for nothing).
  for (size_t i = FCustomColors.size(); i-- > 0;)
    if (FCustomColors[i] == AColor) {
      delete FCustomButtons[i];
      FCustomButtons.erase(FCustomButtons.begin() + long(i));
      FCustomColors.erase(FCustomColors.begin() + long(i));
      // Removing an entry before the target shifts the target by one. With 7 colours, adding the
      // one at index 2 again at index 7 leaves 6 entries and AIndex 6, which is still the end.
      if (int(i) < AIndex) --AIndex;
    }
  // 15 colours and the "+" button fill the grid's 16 cells.
  const int capacity = CustomColorCapacity();
  if (int(FCustomColors.size()) >= capacity) {
    delete FCustomButtons[size_t(capacity - 1)];
    FCustomButtons.erase(FCustomButtons.begin() + capacity - 1);
    FCustomColors.erase(FCustomColors.begin() + capacity - 1);
    // A full list loses its last entry, so an append at 15 becomes an insert at 14 and the new
    // colour takes the dropped one's place.
    if (AIndex >= capacity) AIndex = capacity - 1;
  }
  AIndex = std::clamp(AIndex, 0, int(FCustomColors.size()));
  FCustomColors.insert(FCustomColors.begin() + AIndex, AColor);
  FCustomButtons.insert(FCustomButtons.begin() + AIndex, MakeCustomColorButton(AColor));
  LayoutCustomColorButtons();
  FireCustomColorsChanged();
}

void TFMXColorSelection::RemoveCustomColor(int AIndex) {
  if (AIndex < 0 || AIndex >= int(FCustomColors.size())) return;
  FCustomColors.erase(FCustomColors.begin() + AIndex);
  // Deferred, because the button can be the source of the drag whose drop is being handled and its
  // own mouse event may not have returned yet. It is hidden at once, so it disappears without
  // waiting for the deletion.
  FCustomButtons[size_t(AIndex)]->deleteLater();
  FCustomButtons[size_t(AIndex)]->hide();
  FCustomButtons.erase(FCustomButtons.begin() + AIndex);
  LayoutCustomColorButtons();
  FireCustomColorsChanged();
}

// Value and button move together, and the entry ends up at index to in either direction: in A B C
// D E, moving 1 to 3 gives A C D B E and moving 3 to 1 gives A D B C E. No correction is needed
// after the erase. Both indices must lie within the list; only equal and negative ones are turned
// away here.
void TFMXColorSelection::MoveCustomColor(int from, int to) {
  if (from == to || from < 0 || to < 0) return;
  const TAlphaColor c = FCustomColors[size_t(from)];
  QWidget* b = FCustomButtons[size_t(from)];
  FCustomColors.erase(FCustomColors.begin() + from);
  FCustomButtons.erase(FCustomButtons.begin() + from);
  FCustomColors.insert(FCustomColors.begin() + to, c);
  FCustomButtons.insert(FCustomButtons.begin() + to, b);
  LayoutCustomColorButtons();
}

void TFMXColorSelection::SetCustomColors(const std::vector<TAlphaColor>& AColors) {
  // Held for the whole replacement, so that neither the cleared list nor the partly filled ones
  // are reported.
  TUpdatingGuard held(FCustomEventsHeld);
  for (QWidget* b : FCustomButtons) delete b;
  FCustomButtons.clear();
  FCustomColors.clear();
  // Loading through AddCustomColor keeps its rules: a repeated colour ends up at its later place,
  // and the list stays within its capacity.
  for (TAlphaColor c : AColors) AddCustomColor(c, int(FCustomColors.size()));
  LayoutCustomColorButtons();
}

// ---- Drags of custom colours and the eyedropper ----

bool TFMXColorSelection::eventFilter(QObject* watched, QEvent* event) {
  // Sees the events of the custom buttons, the eyedropper button and the body. customIndex is -1
  // for the last two. Returning true keeps an event from the widget.
  const int customIndex = IndexOfCustomButton(watched);
  const QEvent::Type type = event->type();
  if (customIndex >= 0 || watched == FEyedropper) {
    auto* w = static_cast<QWidget*>(watched);
    if (type == QEvent::MouseButtonPress) {
      auto* m = static_cast<QMouseEvent*>(event);
      if (m->button() == Qt::LeftButton) {
        // Only remembered; the press goes on to the button, so a press without a drag still
        // becomes a click.
        FPress = m->position().toPoint();
        FPressed = w;
      }
    } else if (type == QEvent::MouseMove) {
      auto* m = static_cast<QMouseEvent*>(event);
      if (FPressed == w && (m->buttons() & Qt::LeftButton)) {
        if (watched == FEyedropper) {
          // The eyedropper starts with the first move, without a minimum distance. The button
          // holds the mouse while it is pressed, so the later moves and the release arrive here
          // even when the pointer is over another widget.
          if (!FEyedropperDragging) EyedropperStart();
          return true;
        }
        if (IsDragDistance(FPress, m->position().toPoint())) {
          // Cleared before the drag starts, so further moves cannot start a second one.
          FPressed.clear();
          TInternalDrag drag;
          drag.Kind = drag_kind::CustomColor;
          drag.Source = w;
          // The payload names this picker, and the drop side compares it, so a swatch from another
          // picker is refused.
          drag.Payload = this;
          drag.PressPoint = FPress;
          // The drag takes over the mouse and the button may not see its release, so its pressed
          // look is reset by hand.
          if (auto* button = qobject_cast<QToolButton*>(w)) button->setDown(false);
          StartInternalDrag(w, MakeInternalDragData(drag), w->grab().toImage());
          return true;
        }
      }
    } else if (type == QEvent::MouseButtonRelease) {
      auto* m = static_cast<QMouseEvent*>(event);
      // Read before the drop, because EyedropperDrop clears the flag.
      const bool wasDropper = watched == FEyedropper && FEyedropperDragging;
      FPressed.clear();
      if (wasDropper) {
        EyedropperDrop(m->globalPosition().toPoint());
        // The release is kept from the button, which would otherwise stay pressed.
        static_cast<QToolButton*>(w)->setDown(false);
        return true;
      }
    }
  }
  // Drops: a swatch on a swatch moves it; on the panel anywhere else it is removed.
  if (type == QEvent::DragEnter || type == QEvent::DragMove) {
    auto* d = static_cast<QDropEvent*>(event);
    const TInternalDrag* drag = ReadInternalDrag(d->mimeData(), drag_kind::CustomColor);
    if (drag && drag->Payload == this && IndexOfCustomButton(drag->Source) >= 0 &&
        (customIndex >= 0 || watched == FBody)) {
      d->acceptProposedAction();
      return true;
    }
    if (customIndex >= 0 || watched == FBody) {
      // Refused and also consumed, so a foreign drag gets no other handling on these widgets.
      d->ignore();
      return true;
    }
  }
  if (type == QEvent::Drop && (customIndex >= 0 || watched == FBody)) {
    auto* d = static_cast<QDropEvent*>(event);
    const TInternalDrag* drag = ReadInternalDrag(d->mimeData(), drag_kind::CustomColor);
    // The source is looked up again at the drop: if its button has left the list meanwhile, the
    // index is -1 and the drop does nothing.
    const int from = drag && drag->Payload == this ? IndexOfCustomButton(drag->Source) : -1;
    if (from < 0) return true;
    d->acceptProposedAction();
    if (customIndex >= 0) MoveCustomColor(from, customIndex);
    else RemoveCustomColor(from);
    EndInternalDrag();
    return true;
  }
  return TPopupPanel::eventFilter(watched, event);
}

void TFMXColorSelection::EyedropperStart() {
  // One layer at a time, and none without a window to sample.
  if (FColorPickerLayout || !FLastActiveForm) return;
  FEyedropperDragging = true;
  auto* layer = new QWidget(FLastActiveForm);
  layer->setObjectName(QStringLiteral("ColorPickerLayout"));
  // Without a background of its own the layer leaves the window visible beneath it.
  layer->setAttribute(Qt::WA_NoSystemBackground);
  layer->setGeometry(FLastActiveForm->rect());
  layer->setCursor(Qt::CrossCursor);
  layer->show();
  layer->raise();
  FColorPickerLayout = layer;
}

void TFMXColorSelection::EyedropperDrop(QPoint globalPoint) {
  // Both pointers may have become null during the drag if the window was destroyed; then the drag
  // is just cancelled.
  QWidget* form = FLastActiveForm;
  QPointer<QWidget> layer = FColorPickerLayout;
  FEyedropperDragging = false;
  if (!form || !layer) {
    EyedropperCancel();
    return;
  }
  // The window as it paints, without the layer, at its client size.
  layer->hide();
  const QImage shot = form->grab(form->rect()).toImage();
  // The image is already taken, so the layer can go before SetSelectedColor runs the owner's
  // callback.
  EyedropperCancel();
  const QPointF local = QPointF(form->mapFromGlobal(globalPoint));
  // The grabbed image is in device pixels while the mouse position is in logical ones: at a ratio
  // of 2, (100, 50) reads the pixel (200, 100).
  const QPoint p(int(std::lround(local.x() * shot.devicePixelRatio())), int(std::lround(local.y() * shot.devicePixelRatio())));
  // A release outside the window leaves the colour as it is.
  if (!shot.rect().contains(p)) return;
  SetSelectedColor(shot.pixel(p) | 0xFF000000);
}

// Can be called at any time, also with no drag running or after the window has destroyed the
// layer, since the QPointer is null then. Start, drop, close, Escape and the destructor rely on
// this.
void TFMXColorSelection::EyedropperCancel() {
  FEyedropperDragging = false;
  if (FColorPickerLayout) delete FColorPickerLayout.data();
  FColorPickerLayout.clear();
}

void LoadCustomColors(TFMXColorSelection& picker, const TUserdata& settings) {
  // An empty saved list counts as nothing saved and leaves the constructor's defaults in place.
  if (!settings.CustomColors.empty()) picker.SetCustomColors(settings.CustomColors);
}

void KeepCustomColorsInSettings(TFMXColorSelection& picker, TUserdata& settings, TFMXColorSelection* mainPicker) {
  // The callback keeps a reference to the settings and a plain pointer to mainPicker, so both must
  // outlive it.
  picker.OnCustomColorsChanged = [&settings, mainPicker](TFMXColorSelection* sender) {
    settings.CustomColors = sender->GetCustomColors();
    // SetCustomColors fires no event, so mainPicker does not write the settings in turn while it
    // is reading its new list from them. The check against sender keeps a picker from rebuilding
    // its own buttons in the middle of its change.
    if (mainPicker && mainPicker != sender) mainPicker->SetCustomColors(settings.CustomColors);
  };
}

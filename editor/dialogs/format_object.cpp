/*
 * Builds and runs a side panel that formats the selected objects: quick formats above a splitter,
 * and below it collapsible sections for text, fill, outline, opacity with shadow, and links. Init
 * loads the selection into the controls, UpdateControls decides which rows are enabled and shown,
 * and Restack lays them out. A user's change goes the other way, through a handler to
 * ApplyToObject, which changes the objects inside one undo step. UpdatingControls and Initializing
 * keep the two directions apart. FStack holds the rows in their order from top to bottom, so the
 * sections have to be built in that order.
 */
#include "editor/dialogs/format_object.h"

#include "editor/dialogs/kit_guards.h"
#include "editor/dialogs/insert_gallery.h"
#include "editor/dialogs/quick_formats.h"

#include "editor/dialogs/button_grid_popup.h"
#include "editor/dialogs/color_button.h"
#include "editor/dialogs/color_selection.h"
#include "editor/dialogs/dialogs_messages.h"
#include "editor/dialogs/drop_down_button.h"
#include "editor/dialogs/sections.h"
#include "editor/dialogs/thumbnail_grid.h"
#include "editor/dialogs/track_bar.h"
#include "editor/dialogs/value_box.h"
#include "editor/editing/document_view.h"
#include "editor/editing/selection.h"
#include "editor/editing/undo_stack.h"
#include "editor/shell/shell_routines.h"
#include "engine/model/custom_shape.h"
#include "engine/model/line.h"
#include "engine/model/text_shape.h"
#include "platform/finally.h"
#include "platform/guarded.h"
#include "platform/numeric.h"
#include "platform/resource_strings.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kHelpContext = 720;
constexpr int kTextHelpContext = 170;
// Shared by RowGrid and RowLabel, so the controls of different rows line up in one column.
constexpr int kLabelWidth = 74;

// Sets the object name and hands the widget back, so that creating, naming and storing it fit in
// one expression.
template <typename T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

void SetHeadingFont(QLabel* label) {
  QFont f = label->font();
  f.setPixelSize(13);
  f.setBold(true);
  label->setFont(f);
}

TSectionHeading* MakeHeading(const QString& caption, QWidget* parent, const char* name) {
  // The font is set before the height is fixed, because sizeHint depends on it.
  auto* h = Named(new TSectionHeading(QStringLiteral("▶ ") + caption, parent, false), name);
  SetHeadingFont(h);
  h->setFixedHeight(h->sizeHint().height() + 4);
  return h;
}

// A row of the scroll box: a grid with a label column.
QGridLayout* RowGrid(QWidget* row) {
  // Creating the grid with the row as parent makes it the row's layout, which FixRowHeight and
  // ArrangeChoices rely on.
  auto* grid = new QGridLayout(row);
  grid->setContentsMargins(0, 2, 0, 2);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(4);
  grid->setColumnMinimumWidth(0, kLabelWidth);
  return grid;
}

QLabel* RowLabel(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  // A minimum and not a fixed width, so a longer translation can widen the column.
  l->setMinimumWidth(kLabelWidth);
  return l;
}

// The row keeps the height its controls need; its width follows the scroll box.
void FixRowHeight(QWidget* row) {
  // Has to be called again whenever the contents are rearranged. A row without a layout gets
  // height 0.
  row->setFixedHeight(row->layout() ? row->layout()->sizeHint().height() : 0);
}

// Two choices a line while the longest fits half the row, else one a line: the longer translations would be
// cut in two columns.
void ArrangeChoices(QWidget* row, const QList<QRadioButton*>& choices, int width) {
  // The cast needs a row made by RowGrid.
  auto* grid = static_cast<QGridLayout*>(row->layout());
  int widest = 0;
  for (QRadioButton* b : choices) widest = std::max(widest, b->sizeHint().width());
  // With a widest button of 130 and a spacing of 6, two columns need 266: a width of 280 gives two
  // columns, 260 gives one.
  const int columns = 2 * widest + grid->horizontalSpacing() <= width ? 2 : 1;
  // The buttons leave the grid before they are placed again, so none stays behind in a cell of the
  // former arrangement. In two columns the fourth choice goes to row 1, column 1, in one column to
  // row 3.
  for (QRadioButton* b : choices) grid->removeWidget(b);
  for (int i = 0; i < int(choices.size()); ++i) grid->addWidget(choices[i], i / columns, i % columns);
  FixRowHeight(row);
}

QRadioButton* MakeRadio(const QString& text, QWidget* parent, const char* name) {
  auto* b = Named(new QRadioButton(text, parent), name);
  // The panel keeps the choice itself: "no choice" must be possible when the objects differ.
  b->setAutoExclusive(false);
  return b;
}

QString SColor() { return ZB_RESSTR("FormatObject", "Color"); }
QString SSolidColor() { return ZB_RESSTR("FormatObject", "Solid Color"); }
QString SDirection() { return ZB_RESSTR("FormatObject", "Direction"); }

}  // namespace

// Chooses the kind of undo step that ApplyToObject opens for a scope. Links and data share one
// kind, and the last return covers a value outside the enum.
TUndoStepType UndoStepTypeOf(TFormatScope Scope) {
  switch (Scope) {
    case TFormatScope::fsQuick: return TUndoStepType::uChanged;
    case TFormatScope::fsFill: return TUndoStepType::uDataChanged;
    case TFormatScope::fsStroke: return TUndoStepType::uStrokeChanged;
    case TFormatScope::fsShadow: return TUndoStepType::uShadowChanged;
    case TFormatScope::fsLink:
    case TFormatScope::fsData: return TUndoStepType::uMetaChanged;
  }
  return TUndoStepType::uChanged;
}

// ---- Creation ----------------------------------------------------------------------------------------

TfrmFormatObject::TfrmFormatObject(QWidget* parent) : QWidget(parent) {
  // The order of the steps matters: BuildQuickFormat adds to the layout and creates the splitter,
  // BuildSections puts the scroll box into that splitter, and the quick formats are created once
  // the controls exist.
  setObjectName(QStringLiteral("frmFormatObject"));
  FDefaultWebAddress = QStringLiteral("https://www.example.com/");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  BuildQuickFormat();
  BuildSections();
  layout->addWidget(splitQuickFormat, 1);
  FQuickFormats = std::make_unique<TQuickFormats>(this);

  // Help for a control: the panel's context, the text section's own.
  SetHelpContext(this, kHelpContext);
  // Reaches the widgets that exist now; one created later needs its help context set separately.
  for (QWidget* w : findChildren<QWidget*>()) SetHelpContext(w, kHelpContext);
  // Runs after the general pass, because it replaces the context that pass gave to the text
  // section.
  for (QWidget* root : {static_cast<QWidget*>(lblTextFormat), pnlTextFormat, pnlTableFormat}) {
    SetHelpContext(root, kTextHelpContext);
    for (QWidget* w : root->findChildren<QWidget*>()) SetHelpContext(w, kTextHelpContext);
  }
  UpdateControls();
}

// Takes the filter off while the members still exist. The child widgets are deleted later, by the
// destructor of QWidget, when this class's part of the object is already gone.
TfrmFormatObject::~TfrmFormatObject() { sbFormat->viewport()->removeEventFilter(this); }

// Adds the header to the panel's layout itself but leaves the splitter to the constructor, which
// adds it afterwards, so the header ends up on top.
void TfrmFormatObject::BuildQuickFormat() {
  auto* header = new QWidget(this);
  header->setObjectName(QStringLiteral("pnlQuickFormatHeader"));
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(6, 4, 4, 4);
  lblQuickFormat = Named(new QLabel(ZB_RESSTR("FormatObject", "Quick Format"), header), "lblQuickFormat");
  SetHeadingFont(lblQuickFormat);
  btnTheme = Named(new TDropDownButton(header), "btnTheme");
  btnTheme->setText(ZB_RESSTR("FormatObject", " Theme"));
  btnTheme->setAutoRaise(true);
  row->addWidget(lblQuickFormat);
  row->addStretch(1);
  row->addWidget(btnTheme);
  static_cast<QVBoxLayout*>(layout())->addWidget(header);

  splitQuickFormat = Named(new QSplitter(Qt::Vertical, this), "splitQuickFormat");
  // Together with the minimum height of 50 this keeps the thumbnails from being dragged away.
  // SetQuickFormatHeight uses the same lower limit.
  splitQuickFormat->setChildrenCollapsible(false);
  pnlQuickFormat = Named(new QWidget(splitQuickFormat), "pnlQuickFormat");
  pnlQuickFormat->setMinimumHeight(50);
  auto* quick = new QVBoxLayout(pnlQuickFormat);
  quick->setContentsMargins(0, 0, 0, 0);
  lbQuickformat = Named(new TThumbnailGrid(pnlQuickFormat), "lbQuickformat");
  quick->addWidget(lbQuickformat);
  splitQuickFormat->addWidget(pnlQuickFormat);
  // Remembers the height the user drags to, so that QuickFormatHeight can report it.
  ConnectGuarded(splitQuickFormat, &QSplitter::splitterMoved, this,
          [this](int, int) { FQuickFormatHeight = splitQuickFormat->sizes().value(0); });
}

// Creates the scroll box and fills it section by section. The builders append their rows to
// FStack, so the order of the calls is the order on the screen.
void TfrmFormatObject::BuildSections() {
  sbFormat = Named(new QScrollArea(splitQuickFormat), "sbFormat");
  sbFormat->setFrameShape(QFrame::NoFrame);
  // Restack sets the size of the content itself, so the scroll area must not resize it.
  sbFormat->setWidgetResizable(false);
  sbFormat->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Created without a parent, because setWidget gives it to the scroll area.
  FContent = new QWidget;
  FContent->setObjectName(QStringLiteral("sbFormatContent"));
  sbFormat->setWidget(FContent);
  // A change of the viewport's width has to lead to a new layout; eventFilter calls Restack for
  // it.
  sbFormat->viewport()->installEventFilter(this);
  splitQuickFormat->addWidget(sbFormat);
  // Extra height goes to the sections, while the quick formats keep theirs.
  splitQuickFormat->setStretchFactor(0, 0);
  splitQuickFormat->setStretchFactor(1, 1);

  lblTextFormat = MakeHeading(ZB_RESSTR("FormatObject", "Text Format"), FContent, "lblTextFormat");
  BuildTextFormat(FContent);
  FStack << lblTextFormat << pnlTextFormat << pnlTableFormat;
  // Fill has to be built before shadow, because it creates popDirection, which the shadow's
  // direction button uses as well.
  BuildFill(FContent);
  BuildOutline(FContent);
  BuildShadow(FContent);
  BuildLink(FContent);
  // Expanding or collapsing a section changes which rows are shown, so the update runs over the
  // whole panel.
  for (TSectionHeading* h : {lblTextFormat, lblFill, lblOutline, lblShadow, lblLink})
    h->OnToggle = [this](TSectionHeading*) { Safely([this] { UpdateControls(); }); };
}

// Builds the four fill choices and the rows that belong to them. UpdateControls later shows the
// rows that fit the checked choice.
void TfrmFormatObject::BuildFill(QWidget* content) {
  lblFill = MakeHeading(ZB_RESSTR("FormatObject", "Fill"), content, "lblFill");

  pnlFill = Named(new QWidget(content), "pnlFill");
  RowGrid(pnlFill);
  rbNoFill = MakeRadio(ZB_RESSTR("FormatObject", "No Fill"), pnlFill, "rbNoFill");
  rbSolidFill = MakeRadio(SSolidColor(), pnlFill, "rbSolidFill");
  rbGradientFill = MakeRadio(ZB_RESSTR("FormatObject", "Gradient Fill"), pnlFill, "rbGradientFill");
  rbPictureFill = MakeRadio(ZB_RESSTR("FormatObject", "Picture Fill"), pnlFill, "rbPictureFill");
  // Two a line until Restack knows the width.
  ArrangeChoices(pnlFill, {rbNoFill, rbSolidFill, rbGradientFill, rbPictureFill}, QWIDGETSIZE_MAX);

  // This row serves the solid fill and also the start colour of a gradient; the end colour has its
  // own row below.
  pnlFillColor = Named(new QWidget(content), "pnlFillColor");
  auto* colorRow = RowGrid(pnlFillColor);
  btnFillColor = Named(new TColorButton(pnlFillColor, 0xFFFFFFFF), "btnFillColor");
  colorRow->addWidget(RowLabel(SColor(), pnlFillColor), 0, 0);
  colorRow->addWidget(btnFillColor, 0, 1, Qt::AlignLeft);
  colorRow->setColumnStretch(2, 1);

  pnlFillGradient = Named(new QWidget(content), "pnlFillGradient");
  auto* gradientRow = RowGrid(pnlFillGradient);
  btnFillColor2 = Named(new TColorButton(pnlFillGradient, 0xFFFFFFFF), "btnFillColor2");
  btnFillDirection = Named(new TGridOwnerButton(pnlFillGradient), "btnFillDirection");
  gradientRow->addWidget(RowLabel(ZB_RESSTR("FormatObject", "End Color"), pnlFillGradient), 0, 0);
  gradientRow->addWidget(btnFillColor2, 0, 1, Qt::AlignLeft);
  gradientRow->addWidget(RowLabel(SDirection(), pnlFillGradient), 1, 0);
  gradientRow->addWidget(btnFillDirection, 1, 1, Qt::AlignLeft);
  gradientRow->setColumnStretch(2, 1);

  pnlFillBitmap = Named(new QWidget(content), "pnlFillBitmap");
  auto* bitmapRow = RowGrid(pnlFillBitmap);
  btnChangePicture =
      Named(new QPushButton(ZB_RESSTR("FormatObject", "Change Picture..."), pnlFillBitmap), "btnChangePicture");
  bitmapRow->addWidget(btnChangePicture, 0, 0, 1, 2, Qt::AlignLeft);

  // One popup for the fill direction and the shadow direction, owned by the panel.
  popDirection = CreateDirectionPopup(this);
  btnFillDirection->SetPopup(popDirection);

  // A radio button goes through RadioClicked, which also has to uncheck its neighbours and show
  // other rows. Direction choices go straight to DoFillChanged.
  for (QRadioButton* b : {rbNoFill, rbSolidFill, rbGradientFill, rbPictureFill})
    connect(b, &QRadioButton::clicked, this, [this, b] { Safely([=, this] { RadioClicked(b, TFormatScope::fsFill); }); });
  for (TColorButton* b : {btnFillColor, btnFillColor2})
    b->OnColorClick = [this](TColorButton* s) { ColorClicked(s, TFormatScope::fsFill); };
  btnFillDirection->OnChoice = [this](TGridOwnerButton* s, int) { Safely([=, this] { DoFillChanged(s); }); };
  connect(btnChangePicture, &QPushButton::clicked, this, [this] { Safely([this] { ChangePictureClick(); }); });

  // Has to come after the rows are filled, since the height is taken from their layouts.
  for (QWidget* row : {pnlFill, pnlFillColor, pnlFillGradient, pnlFillBitmap}) FixRowHeight(row);
  FStack << lblFill << pnlFill << pnlFillColor << pnlFillGradient << pnlFillBitmap;
}

// Builds the outline choices, the width and colour row, and a row for lines with their type and
// caps.
void TfrmFormatObject::BuildOutline(QWidget* content) {
  lblOutline = MakeHeading(ZB_RESSTR("FormatObject", "Outline"), content, "lblOutline");

  pnlOutline = Named(new QWidget(content), "pnlOutline");
  RowGrid(pnlOutline);
  rbNoOutline = MakeRadio(ZB_RESSTR("FormatObject", "No Outline"), pnlOutline, "rbNoOutline");
  rbSolidOutline = MakeRadio(SSolidColor(), pnlOutline, "rbSolidOutline");
  rbDashedOutline = MakeRadio(ZB_RESSTR("FormatObject", "Dashed Line"), pnlOutline, "rbDashedOutline");
  rbDottedOutline = MakeRadio(ZB_RESSTR("FormatObject", "Dotted Line"), pnlOutline, "rbDottedOutline");
  ArrangeChoices(pnlOutline, {rbNoOutline, rbSolidOutline, rbDashedOutline, rbDottedOutline}, QWIDGETSIZE_MAX);

  pnlOutlineWidth = Named(new QWidget(content), "pnlOutlineWidth");
  auto* widthRow = RowGrid(pnlOutlineWidth);
  edOutlineWidth = Named(new TValueBox(pnlOutlineWidth), "edOutlineWidth");
  // The width starts at 1, because having no outline is a choice of its own.
  edOutlineWidth->SetRange(1, 20);
  edOutlineWidth->SetStep(1);
  edOutlineWidth->SetUnit(QStringLiteral("px"));
  edOutlineWidth->SetPrompt(SMixed());
  // The letters of the unit and the space are accepted, so a text such as "3 px" can be typed as
  // it is displayed.
  edOutlineWidth->SetAcceptedChars(QStringLiteral("0123456789px "));
  edOutlineWidth->setFixedWidth(64);
  btnOutlineColor = Named(new TColorButton(pnlOutlineWidth, 0xFF000000), "btnOutlineColor");
  widthRow->addWidget(RowLabel(ZB_RESSTR("FormatObject", "Width"), pnlOutlineWidth), 0, 0);
  widthRow->addWidget(edOutlineWidth, 0, 1, Qt::AlignLeft);
  widthRow->addWidget(RowLabel(SColor(), pnlOutlineWidth), 1, 0);
  widthRow->addWidget(btnOutlineColor, 1, 1, Qt::AlignLeft);
  widthRow->setColumnStretch(2, 1);

  pnlOutlineCaps = Named(new QWidget(content), "pnlOutlineCaps");
  auto* capsRow = RowGrid(pnlOutlineCaps);
  btnLineType = Named(new TDropDownButton(pnlOutlineCaps), "btnLineType");
  btnLineType->setIconSize(QSize(20, 20));
  btnLineType->setMinimumSize(28, 28);
  popLineType = Named(new QMenu(this), "popLineType");
  // One entry of the line type menu. The entries are not in the order of their tags (0, 1, 3, 4,
  // 2, 5), so a line type has to be identified by its tag and not by its position.
  struct TLineTypeItem {
    const char* Name;
    QString Caption;
    int Tag;
  };
  const TLineTypeItem items[] = {
      {"mnuStraightLine", ZB_RESSTR("FormatObject", "Straight Line"), 0},
      {"mnuCurvedLine", ZB_RESSTR("FormatObject", "Curved Line"), 1},
      {"mnuBentCurve", ZB_RESSTR("FormatObject", "Bent Curve"), 3},
      {"mnuSCurve", ZB_RESSTR("FormatObject", "S-Curve"), 4},
      {"mnuBentLine", ZB_RESSTR("FormatObject", "Bent Line"), 2},
      {"mnuZigzagLine", ZB_RESSTR("FormatObject", "Zigzag Line"), 5},
  };
  for (const TLineTypeItem& item : items) {
    QAction* a = popLineType->addAction(item.Caption);
    a->setObjectName(QString::fromLatin1(item.Name));
    SetWidgetTag(a, item.Tag);
    const QImage image = ResourceImage(QStringLiteral("IMGLINETYPE_%1").arg(item.Tag));
    // A missing picture leaves the entry with its caption alone.
    if (!image.isNull()) a->setIcon(QIcon(QPixmap::fromImage(image)));
    // The copy is captured by value, because the table and the loop variable are gone when the
    // action is triggered.
    const int tag = item.Tag;
    connect(a, &QAction::triggered, this, [this, tag] {
      Safely([=, this] {
        // The button takes the new tag before the change is applied, so it already shows the
        // choice while the objects are updated.
        SetLineTypeButton(tag);
        DoStrokeChanged(btnLineType);
      });
    });
  }
  btnLineType->SetDropDownMenu(popLineType);
  // No line type is chosen until a selection is loaded.
  SetLineTypeButton(-1);

  popCaps = CreateCapsPopup(this);
  lblStartCap = Named(RowLabel(ZB_RESSTR("FormatObject", "Start"), pnlOutlineCaps), "lblStartCap");
  btnStartCap = Named(new TGridOwnerButton(pnlOutlineCaps), "btnStartCap");
  lblEndCap = Named(RowLabel(ZB_RESSTR("FormatObject", "End"), pnlOutlineCaps), "lblEndCap");
  btnEndCap = Named(new TGridOwnerButton(pnlOutlineCaps), "btnEndCap");
  // The start and end buttons share one popup; the handler receives the button that was used,
  // which tells the two apart.
  btnStartCap->SetPopup(popCaps);
  btnEndCap->SetImageOffset(5);
  btnEndCap->SetPopup(popCaps);
  lblCapSize = Named(RowLabel(ZB_RESSTR("FormatObject", "Size"), pnlOutlineCaps), "lblCapSize");
  // Four sizes with four names in the next line: a further size needs both the range and the list
  // of names extended.
  tbCapSize = Named(new TTrackBar(pnlOutlineCaps, 1, 4, 1), "tbCapSize");
  tbCapSize->SetFormatter(TTrackBar::Names({SCapSizeName(1), SCapSizeName(2), SCapSizeName(3), SCapSizeName(4)}));
  tbCapSize->SetValue(2);
  capsRow->addWidget(RowLabel(ZB_RESSTR("FormatObject", "Line"), pnlOutlineCaps), 0, 0);
  capsRow->addWidget(btnLineType, 0, 1, Qt::AlignLeft);
  capsRow->addWidget(lblStartCap, 1, 0);
  capsRow->addWidget(btnStartCap, 1, 1, Qt::AlignLeft);
  capsRow->addWidget(lblEndCap, 2, 0);
  capsRow->addWidget(btnEndCap, 2, 1, Qt::AlignLeft);
  capsRow->addWidget(lblCapSize, 3, 0);
  capsRow->addWidget(tbCapSize, 3, 1, 1, 2);
  capsRow->setColumnStretch(2, 1);

  for (QRadioButton* b : {rbNoOutline, rbSolidOutline, rbDashedOutline, rbDottedOutline})
    connect(b, &QRadioButton::clicked, this, [this, b] { Safely([=, this] { RadioClicked(b, TFormatScope::fsStroke); }); });
  edOutlineWidth->OnChange = [this](TValueBox* s) { Safely([=, this] { DoStrokeChanged(s); }); };
  btnOutlineColor->OnColorClick = [this](TColorButton* s) { ColorClicked(s, TFormatScope::fsStroke); };
  for (TGridOwnerButton* b : {btnStartCap, btnEndCap})
    b->OnChoice = [this](TGridOwnerButton* s, int) { Safely([=, this] { DoStrokeChanged(s); }); };
  tbCapSize->OnChange = [this](TTrackBar* s) { Safely([=, this] { DoStrokeChanged(s); }); };

  for (QWidget* row : {pnlOutline, pnlOutlineWidth, pnlOutlineCaps}) FixRowHeight(row);
  FStack << lblOutline << pnlOutline << pnlOutlineWidth << pnlOutlineCaps;
}

// Builds the opacity bar with the shadow choice below it, and a separate row for the shadow's
// details that appears while "Shadow" is checked.
void TfrmFormatObject::BuildShadow(QWidget* content) {
  lblShadow = MakeHeading(ZB_RESSTR("FormatObject", "Opacity and Shadow"), content, "lblShadow");

  pnlOpacity = Named(new QWidget(content), "pnlOpacity");
  auto* opacityRow = RowGrid(pnlOpacity);
  // The bar stops at 5, so an object cannot be made fully transparent with it.
  tbOpacity = Named(new TTrackBar(pnlOpacity, 5, 100, 1), "tbOpacity");
  // "%d%%" of the value, a half going to even as everywhere in the program.
  tbOpacity->SetFormatter([](float v) { return QStringLiteral("%1%").arg(Round(v)); });
  tbOpacity->SetValue(100);
  // Both buttons have pnlOpacity as parent although they sit in a layout of their own.
  // RadioClicked finds the neighbours of a button through that parent.
  rbNoShadow = MakeRadio(ZB_RESSTR("FormatObject", "No Shadow"), pnlOpacity, "rbNoShadow");
  rbShadow = MakeRadio(ZB_RESSTR("FormatObject", "Shadow"), pnlOpacity, "rbShadow");
  opacityRow->addWidget(RowLabel(ZB_RESSTR("FormatObject", "Opacity"), pnlOpacity), 0, 0);
  opacityRow->addWidget(tbOpacity, 0, 1, 1, 2);
  auto* shadowChoices = new QHBoxLayout;
  shadowChoices->addWidget(rbNoShadow);
  shadowChoices->addWidget(rbShadow);
  shadowChoices->addStretch(1);
  opacityRow->addLayout(shadowChoices, 1, 0, 1, 3);
  opacityRow->setColumnStretch(2, 1);

  pnlShadow = Named(new QWidget(content), "pnlShadow");
  auto* shadowRow = RowGrid(pnlShadow);
  btnShadowDirection = Named(new TGridOwnerButton(pnlShadow), "btnShadowDirection");
  btnShadowDirection->SetPopup(popDirection);
  edShadowDistance = Named(new TValueBox(pnlShadow), "edShadowDistance");
  edShadowDistance->SetRange(0, 20);
  edShadowDistance->SetStep(1);
  edShadowDistance->SetUnit(QStringLiteral("px"));
  edShadowDistance->SetAcceptedChars(QStringLiteral("0123456789px "));
  edShadowDistance->setFixedWidth(64);
  edShadowDistance->SetValue(3);
  btnShadowColor = Named(new TColorButton(pnlShadow, 0xFF000000), "btnShadowColor");
  tbShadowSoftness = Named(new TTrackBar(pnlShadow, 0, 10, 1), "tbShadowSoftness");
  tbShadowSoftness->SetValue(3);
  shadowRow->addWidget(RowLabel(SDirection(), pnlShadow), 0, 0);
  shadowRow->addWidget(btnShadowDirection, 0, 1, Qt::AlignLeft);
  shadowRow->addWidget(RowLabel(ZB_RESSTR("FormatObject", "Distance"), pnlShadow), 1, 0);
  shadowRow->addWidget(edShadowDistance, 1, 1, Qt::AlignLeft);
  shadowRow->addWidget(RowLabel(SColor(), pnlShadow), 2, 0);
  shadowRow->addWidget(btnShadowColor, 2, 1, Qt::AlignLeft);
  shadowRow->addWidget(RowLabel(ZB_RESSTR("FormatObject", "Softness"), pnlShadow), 3, 0);
  shadowRow->addWidget(tbShadowSoftness, 3, 1, 1, 2);
  shadowRow->setColumnStretch(2, 1);

  // The handlers are connected after the starting values are set, so building the section triggers
  // no change.
  tbOpacity->OnChange = [this](TTrackBar* s) { Safely([=, this] { DoShadowChanged(s); }); };
  for (QRadioButton* b : {rbNoShadow, rbShadow})
    connect(b, &QRadioButton::clicked, this, [this, b] { Safely([=, this] { RadioClicked(b, TFormatScope::fsShadow); }); });
  btnShadowDirection->OnChoice = [this](TGridOwnerButton* s, int) { Safely([=, this] { DoShadowChanged(s); }); };
  edShadowDistance->OnChange = [this](TValueBox* s) { Safely([=, this] { DoShadowChanged(s); }); };
  btnShadowColor->OnColorClick = [this](TColorButton* s) { ColorClicked(s, TFormatScope::fsShadow); };
  tbShadowSoftness->OnChange = [this](TTrackBar* s) { Safely([=, this] { DoShadowChanged(s); }); };

  for (QWidget* row : {pnlOpacity, pnlShadow}) FixRowHeight(row);
  FStack << lblShadow << pnlOpacity << pnlShadow;
}

// Builds the click action of an object: the choice itself, a row each for the web address and the
// script, and a row for the mouse-over text and cursor that is shown with whichever choice is
// checked.
void TfrmFormatObject::BuildLink(QWidget* content) {
  lblLink = MakeHeading(ZB_RESSTR("FormatObject", "Link To"), content, "lblLink");

  pnlLink = Named(new QWidget(content), "pnlLink");
  auto* choices = RowGrid(pnlLink);
  rbLinkNone = MakeRadio(ZB_RESSTR("FormatObject", "Do nothing"), pnlLink, "rbLinkNone");
  rbLinkWeb = MakeRadio(ZB_RESSTR("FormatObject", "Go to a web page"), pnlLink, "rbLinkWeb");
  rbLinkScript = MakeRadio(ZB_RESSTR("FormatObject", "Execute a Script"), pnlLink, "rbLinkScript");
  choices->addWidget(new QLabel(ZB_RESSTR("FormatObject", "When object is clicked"), pnlLink), 0, 0, 1, 2);
  choices->addWidget(rbLinkNone, 1, 0, 1, 2);
  choices->addWidget(rbLinkWeb, 2, 0, 1, 2);
  choices->addWidget(rbLinkScript, 3, 0, 1, 2);

  pnlLinkWeb = Named(new QWidget(content), "pnlLinkWeb");
  auto* webRow = RowGrid(pnlLinkWeb);
  edLinkAddress = Named(new QLineEdit(pnlLinkWeb), "edLinkAddress");
  cbLinkTarget = Named(new QComboBox(pnlLinkWeb), "cbLinkTarget");
  cbLinkTarget->addItems({ZB_RESSTR("FormatObject", "Same window"), ZB_RESSTR("FormatObject", "Top window"),
                          ZB_RESSTR("FormatObject", "New window"), ZB_RESSTR("FormatObject", "Lightbox")});
  webRow->addWidget(new QLabel(ZB_RESSTR("FormatObject", "Web address:"), pnlLinkWeb), 0, 0, 1, 2);
  webRow->addWidget(edLinkAddress, 1, 0, 1, 2);
  webRow->addWidget(new QLabel(ZB_RESSTR("FormatObject", "Open page in ..."), pnlLinkWeb), 2, 0, 1, 2);
  webRow->addWidget(cbLinkTarget, 3, 0, 1, 2);

  pnlLinkScript = Named(new QWidget(content), "pnlLinkScript");
  auto* scriptRow = RowGrid(pnlLinkScript);
  edLinkScript = Named(new QLineEdit(pnlLinkScript), "edLinkScript");
  scriptRow->addWidget(new QLabel(ZB_RESSTR("FormatObject", "Script:"), pnlLinkScript), 0, 0, 1, 2);
  scriptRow->addWidget(edLinkScript, 1, 0, 1, 2);

  pnlLinkHint = Named(new QWidget(content), "pnlLinkHint");
  auto* hintRow = RowGrid(pnlLinkHint);
  edLinkTitle = Named(new QLineEdit(pnlLinkHint), "edLinkTitle");
  cbLinkCursor = Named(new QComboBox(pnlLinkHint), "cbLinkCursor");
  cbLinkCursor->addItems({ZB_RESSTR("FormatObject", "Default"), ZB_RESSTR("FormatObject", "Pointer"),
                          ZB_RESSTR("FormatObject", "Help"), ZB_RESSTR("FormatObject", "Grab"),
                          ZB_RESSTR("FormatObject", "Zoom-in"), ZB_RESSTR("FormatObject", "Zoom-out")});
  hintRow->addWidget(new QLabel(ZB_RESSTR("FormatObject", "Mouse-Over Text:"), pnlLinkHint), 0, 0, 1, 2);
  hintRow->addWidget(edLinkTitle, 1, 0, 1, 2);
  hintRow->addWidget(RowLabel(ZB_RESSTR("FormatObject", "Cursor:"), pnlLinkHint), 2, 0);
  hintRow->addWidget(cbLinkCursor, 2, 1);
  // The address was stored by the constructor before the edit field existed; this puts it into the
  // field.
  SetDefaultWebAddress(FDefaultWebAddress);

  for (QRadioButton* b : {rbLinkNone, rbLinkWeb, rbLinkScript})
    connect(b, &QRadioButton::clicked, this, [this, b] { Safely([=, this] { LinkClicked(b); }); });
  // textEdited and activated are sent for actions of the user and not for values set by the
  // program, so filling these controls does not count as a change.
  for (QLineEdit* e : {edLinkAddress, edLinkScript, edLinkTitle})
    connect(e, &QLineEdit::textEdited, this, [this, e] { Safely([=, this] { LinkClicked(e); }); });
  for (QComboBox* c : {cbLinkTarget, cbLinkCursor})
    connect(c, &QComboBox::activated, this, [this, c] { Safely([=, this] { LinkClicked(c); }); });

  for (QWidget* row : {pnlLink, pnlLinkWeb, pnlLinkScript, pnlLinkHint}) FixRowHeight(row);
  FStack << lblLink << pnlLink << pnlLinkWeb << pnlLinkScript << pnlLinkHint;
}

void TfrmFormatObject::SetDefaultWebAddress(const QString& Address) {
  // The address is just the placeholder of the empty field. It is not entered as text.
  FDefaultWebAddress = Address;
  edLinkAddress->setPlaceholderText(Address);
}

double TfrmFormatObject::QuickFormatHeight() const { return FQuickFormatHeight; }

void TfrmFormatObject::SetQuickFormatHeight(double Height) {
  // Heights below 50 are raised to 50, and the sections get at least 100. A request of 30 with a
  // splitter 120 high gives a total of 150, split into 50 and 100; a request of 160 with a height
  // of 400 gives 160 and 240.
  FQuickFormatHeight = std::max(50.0, Height);
  const int total = std::max(splitQuickFormat->height(), int(FQuickFormatHeight) + 100);
  splitQuickFormat->setSizes({int(FQuickFormatHeight), total - int(FQuickFormatHeight)});
}

// --- quick formats ---
QString TfrmFormatObject::PaletteText() const { return FQuickFormats->CurrentPalette(); }
void TfrmFormatObject::BuildPaletteList() { FQuickFormats->BuildPaletteList(); }
void TfrmFormatObject::RebuildQuickformat(const QString& APalette) { FQuickFormats->RebuildQuickformat(APalette); }
void TfrmFormatObject::SetGallery(TFrmPopup* Gallery) { FQuickFormats->SetGallery(Gallery); }

// Watches the viewport's size and passes the event on, so the scroll area still handles it.
bool TfrmFormatObject::eventFilter(QObject* watched, QEvent* event) {
  if (watched == sbFormat->viewport() && event->type() == QEvent::Resize) Restack();
  return QWidget::eventFilter(watched, event);
}

// Lays the rows out for the present width of the viewport. UpdateControls calls it after settling
// which rows are visible, and eventFilter after a resize.
void TfrmFormatObject::Restack() {
  QList<TStackEntry> entries;
  for (QWidget* w : FStack) {
    const bool heading = dynamic_cast<TSectionHeading*>(w) != nullptr;
    // Rows are indented further than headings.
    entries.append({w, heading ? QMargins(6, 4, 6, 2) : QMargins(14, 0, 6, 2)});
  }
  const int width = sbFormat->viewport()->width();
  // Has to match the left and right margins of the non-heading rows above, or the choices would be
  // arranged for the wrong width: a viewport of 300 leaves 280.
  const int rowWidth = width - 14 - 6;  // the margins of a row below
  // The choices are arranged before the rows are stacked, because a change between one and two
  // columns changes the height of the row.
  ArrangeChoices(pnlFill, {rbNoFill, rbSolidFill, rbGradientFill, rbPictureFill}, rowWidth);
  ArrangeChoices(pnlOutline, {rbNoOutline, rbSolidOutline, rbDashedOutline, rbDottedOutline}, rowWidth);
  const int height = StackControls(entries, width, 2);
  // The new height can make the vertical scroll bar appear or vanish. That changes the viewport's
  // width and brings another call through eventFilter.
  FContent->resize(width, height + 4);
}

// ---- Loading and the update cycle -------------------------------------------------------------------------

void TfrmFormatObject::Init(TfrmVIEW* Source) {
  // Loads the selection of Source into the panel. Without a view or a selection the headings are
  // disabled and the controls keep their former values.
  if (UpdatingControls) return;
  UpdatingControls = true;
  Initializing = true;
  // Runs at the end, also when loading fails. UpdatingControls has to be cleared first, since
  // UpdateControls returns at once while it is set. Initializing stays set until UpdateControls is
  // done, so that nothing it triggers is applied to the objects.
  TFinally closing([this] {
    UpdatingControls = false;
    // The flag is cleared also when UpdateControls fails.
    TFinally last([this] { Initializing = false; });
    UpdateControls();
  });
  AView = Source;
  TVEKSelection* S = Source ? Source->Selector : nullptr;
  const bool selection = S && !S->Objects().isEmpty();
  lblQuickFormat->setEnabled(selection);
  for (TSectionHeading* h : {lblTextFormat, lblFill, lblOutline, lblShadow, lblLink}) h->setEnabled(selection);
  // Null tells the quick formats that there is no selection to preview.
  FQuickFormats->InitPreview(selection ? S : nullptr);
  // The values are read from SelectedObjects, which is tested separately from the Objects list
  // that enables the headings.
  if (selection && !S->SelectedObjects().isEmpty()) {
    InitFill(S);
    InitOutline(S);
    InitShadow(S);
    InitLinkAndData(S);
  }
}

// Works out anew, from the selection and the checked choices, which rows are enabled and which are
// shown. It changes no object, and it goes from the top down because later rows depend on the
// state of earlier ones.
void TfrmFormatObject::UpdateControls(QObject*) {
  if (UpdatingControls) return;
  TVEKSelection* S = AView ? AView->Selector : nullptr;
  const bool hasView = AView != nullptr;
  const bool hasObject = S && !S->SelectedObjects().isEmpty();
  // The test of hasObject comes first, so a missing selector is not used. When sameClass is true,
  // first is not null, and its class stands for the whole selection.
  const bool sameClass = hasObject && S->SelectionAllSameClass();
  const bool graphic = hasObject && S->SelectionAllGraphicObjects();
  TVEKObject* first = hasObject ? S->SelectedObjects().first() : nullptr;
  // Asks for the widget's own state relative to its parent. isEnabled would also be false whenever
  // something further up is disabled.
  const auto enabled = [](const QWidget* w) { return w->isEnabledTo(w->parentWidget()); };
  const auto place = [](QWidget* w, bool show) { w->setVisible(show); };
  // isHidden reflects what place() has set, even while the panel is not on the screen; isVisible
  // would be false then.
  const auto shown = [](const QWidget* w) { return !w->isHidden(); };

  pnlQuickFormat->setEnabled(enabled(lblQuickFormat));

  // Text format: its header shows only while it is enabled.
  // A locked selection keeps its text as it is.
  pnlTextFormat->setEnabled(enabled(lblTextFormat) && hasView && sameClass && dynamic_cast<TVEKTextShape*>(first) &&
                            !S->SelectionLocked());
  // The list buttons need HTML text in each selected object, so a single other one switches them
  // off.
  bool lists = true;
  if (enabled(pnlTextFormat))
    for (const TVEKObject* o : S->SelectedObjects())
      if (const auto* t = dynamic_cast<const TVEKTextShape*>(o); !t || !t->IsHTML()) lists = false;
  for (QToolButton* w : {btnBulletList, btnNumberedList}) w->setEnabled(lists);
  place(lblTextFormat, enabled(lblTextFormat));
  place(pnlTextFormat, shown(lblTextFormat) && lblTextFormat->Expanded());
  // Compares the class name itself, so an object of a derived class does not get the table row.
  place(pnlTableFormat, shown(pnlTextFormat) && first && first->ClassName() == QLatin1String("TVEKTable"));

  // Fill.
  pnlFill->setEnabled(enabled(lblFill) && hasView && sameClass && first->CanEditFill(false));
  // A picture fill is offered when each selected object accepts one; the other fills depend on the
  // first object alone.
  bool pictureFill = enabled(pnlFill);
  if (pictureFill)
    for (const TVEKObject* o : S->SelectedObjects())
      if (!o->CanEditFill(true)) pictureFill = false;
  rbPictureFill->setEnabled(pictureFill);
  place(lblFill, true);
  place(pnlFill, lblFill->Expanded());
  const bool fillRows = shown(pnlFill) && enabled(pnlFill);
  // A gradient shows this row for its start colour and the next one for its end colour and
  // direction.
  place(pnlFillColor, fillRows && (rbSolidFill->isChecked() || rbGradientFill->isChecked()));
  place(pnlFillGradient, fillRows && rbGradientFill->isChecked());
  place(pnlFillBitmap, shown(pnlFill) && sameClass && dynamic_cast<TVEKCustomShape*>(first) && rbPictureFill->isChecked());

  // Outline.
  pnlOutline->setEnabled(enabled(lblOutline) && hasView && graphic);
  place(lblOutline, true);
  place(pnlOutline, lblOutline->Expanded());
  place(pnlOutlineWidth, shown(pnlOutline) && enabled(pnlOutline) &&
                             (rbSolidOutline->isChecked() || rbDashedOutline->isChecked() || rbDottedOutline->isChecked()));
  // Line type and caps exist just for lines, so the selection has to consist of one class and its
  // first object has to be a line.
  place(pnlOutlineCaps, lblOutline->Expanded() && enabled(pnlOutline) && sameClass && dynamic_cast<TVEKLine*>(first));

  // Opacity and shadow.
  pnlOpacity->setEnabled(enabled(lblShadow) && hasView && graphic);
  place(lblShadow, true);
  place(pnlOpacity, lblShadow->Expanded());
  place(pnlShadow, shown(pnlOpacity) && rbShadow->isChecked());

  // Link.
  pnlLink->setEnabled(hasView && graphic);
  pnlLinkHint->setEnabled(enabled(pnlLink));
  place(lblLink, true);
  place(pnlLink, lblLink->Expanded());
  place(pnlLinkWeb, shown(pnlLink) && rbLinkWeb->isChecked());
  place(pnlLinkScript, shown(pnlLink) && rbLinkScript->isChecked());
  place(pnlLinkHint, shown(pnlLink));

  // Comes last, because the layout depends on the visibility set above.
  Restack();
}

void TfrmFormatObject::SectionClick(TSectionHeading* Sender) {
  if (!Sender) return;
  Sender->SetExpanded(!Sender->Expanded());
  UpdateControls(Sender);
}

// Applies the change made in Sender to each selected object within one undo step. It does nothing
// while the panel itself is setting controls or while there is no view.
void TfrmFormatObject::ApplyToObject(QObject* Sender, TFormatScope Scope) {
  if (UpdatingControls || Initializing || !AView || !AView->Selector) return;
  TVEKSelection* S = AView->Selector;
  // The closing steps use this copy, so they reach the view the change was made in even if the
  // panel has been given another meanwhile.
  TfrmVIEW* view = AView;
  UpdatingControls = true;
  const TUndoStepType kind = UndoStepTypeOf(Scope);
  // True when the same control made the previous change, as while a track bar is being dragged;
  // the undo step is told so. A null Sender does not count as a repeat.
  const bool repeatLast = Sender && Sender == LastPropertyMod;
  // The loop works on its own copy of the list, so a change of the selection during the work does
  // not disturb it.
  const QList<TVEKObject*> objects = S->SelectedObjects();
  // Declared before the undo step, so that they run after its redo half, also when a change fails.
  TFinally closing([=, this] {
    LastPropertyMod = Sender;
    UpdatingControls = false;
    // The guards run in reverse order, and also when an earlier step fails: first the selection is
    // displayed, then the view is marked as changed, and last the delayed update runs for fill,
    // stroke and shadow.
    TFinally rest([=] {
      if (Scope == TFormatScope::fsFill || Scope == TFormatScope::fsStroke || Scope == TFormatScope::fsShadow)
        view->SelectionDelayedUpdate();
    });
    TFinally marking([=] { view->SetAnyChanges(true); });
    S->DisplaySelection(TVEKSelectionChangedScope::selChanged, true);
  });
  // Declared after the closing steps and therefore destroyed before them.
  TUndoStep step(S, kind, objects, repeatLast);
  for (TVEKObject* o : objects) {
    switch (Scope) {
      case TFormatScope::fsFill: ApplyFill(o, Sender); break;
      case TFormatScope::fsStroke: ApplyStroke(o, Sender); break;
      case TFormatScope::fsShadow: ApplyShadow(S, o, Sender); break;
      case TFormatScope::fsLink: ApplyLink(o, Sender); break;
      case TFormatScope::fsQuick:
        // For quick formats Sender has to be the cell that was clicked. With another sender the
        // objects stay as they are.
        if (auto* cell = dynamic_cast<TVEKQuickformat*>(Sender)) FQuickFormats->ApplyCell(S, o, *cell);
        break;
      // Data is not changed through this loop, but the undo step and the closing steps run as for
      // the other scopes.
      case TFormatScope::fsData: break;
    }
  }
}

// This and the next three methods give the handlers a fixed scope, so a control's callback just
// passes itself as Sender.
void TfrmFormatObject::DoFillChanged(QObject* Sender) {
  if (!UpdatingControls) ApplyToObject(Sender, TFormatScope::fsFill);
}
void TfrmFormatObject::DoStrokeChanged(QObject* Sender) {
  if (!UpdatingControls) ApplyToObject(Sender, TFormatScope::fsStroke);
}
void TfrmFormatObject::DoShadowChanged(QObject* Sender) {
  if (!UpdatingControls) ApplyToObject(Sender, TFormatScope::fsShadow);
}
void TfrmFormatObject::DoLinkChanged(QObject* Sender) {
  if (!UpdatingControls) ApplyToObject(Sender, TFormatScope::fsLink);
}

// Does the work of an exclusive button group by hand, then shows the rows of the new choice and
// applies it.
void TfrmFormatObject::RadioClicked(QRadioButton* Sender, TFormatScope Scope) {
  if (UpdatingControls) return;
  {
    // The guard ends with this block. If it were still active below, UpdateControls and
    // ApplyToObject would both return without doing anything.
    TUpdatingGuard guard(UpdatingControls);
    // Unchecks the radio buttons with the same parent, so the choices of one group have to be
    // direct children of one row and must not share it with another group.
    for (QObject* o : Sender->parentWidget()->children())
      if (auto* b = dynamic_cast<QRadioButton*>(o)) b->setChecked(b == Sender);
  }
  UpdateControls(Sender);
  ApplyToObject(Sender, Scope);
}

void TfrmFormatObject::ColorClicked(TColorButton* Sender, TFormatScope Scope) {
  if (!FColorSelection) return;
  // The colour arrives later through the callback, and the button may have been deleted by then.
  QPointer<TColorButton> button = Sender;
  FColorSelection->ColorDropdown(Sender, Sender->Color(), true, [this, button, Scope](TAlphaColor color) {
    if (!button) return;
    // The button shows the new colour before the change is applied, with the button itself as
    // Sender.
    button->SetColor(color);
    Safely([=, this] { ApplyToObject(button, Scope); });
  });
}

void TfrmFormatObject::SetLineTypeButton(int Tag) {
  // The tag records the line type for the button. A value of -1 means none and leaves the button
  // without an icon, as does a type without a picture.
  SetWidgetTag(btnLineType, Tag);
  const QImage image = Tag >= 0 ? ResourceImage(QStringLiteral("IMGLINETYPE_%1").arg(Tag)) : QImage();
  btnLineType->setIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
}

/*
 * Edits the canvas size, background, title and description of one picture in a side panel. Init
 * takes the view and copies its canvas values into the controls; the handlers carry edits back,
 * sizes through the OnSizeChanged callback and the rest straight to the canvas. UpdatingControls
 * is raised while the panel changes its own controls, and the handlers that apply edits return
 * while it is up. The locked ratio is kept as width / height times 1000 in the tag of the lock
 * button, so it must be brought up to date before a size change relies on it.
 */
#include "editor/dialogs/format_frame.h"

#include "editor/dialogs/color_button.h"
#include "editor/dialogs/color_selection.h"
#include "editor/dialogs/kit_guards.h"
#include "editor/dialogs/kit_services.h"
#include "editor/dialogs/lock_icon.h"
#include "editor/dialogs/sections.h"
#include "editor/dialogs/value_box.h"
#include "editor/editing/document_view.h"
#include "editor/editing/selection.h"
#include "editor/editing/undo_stack.h"
#include "editor/shell/shell_routines.h"
#include "editor/shell/userdata.h"
#include "engine/model/canvas.h"
#include "engine/model/canvas_config.h"
#include "engine/model/image.h"
#include "engine/model/text_forms.h"
#include "platform/error_sink.h"
#include "platform/finally.h"
#include "platform/guarded.h"
#include "platform/resource_strings.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The help topic of F1 anywhere in the panel.
constexpr int kHelpContext = 710;

// Fixes the translation context to "FormatFrame", the same one the size table uses to mark its
// texts.
QString Tr(const char* text) { return ZB_RESSTR("FormatFrame", text); }

// To the nearest whole number, a half to the even neighbour.
int RoundEven(double v) { return int(std::nearbyint(v)); }

// What the user sees as the entry text: the form keeps its tabs as "\t".
const QString kStoredTab = QStringLiteral("\\t");

// Name is the untranslated text and goes through Tr when the menu is built. The sizes are in
// pixels.
struct TSizeEntry {
  const char* Name;
  int Width;
  int Height;
};
// Entries does not own its elements. The arrays behind it last as long as the static table, so a
// group built in a function must not be kept beyond it.
struct TSizeGroup {
  const char* Name;
  QColor Color;
  std::initializer_list<TSizeEntry> Entries;
};

// QT_TRANSLATE_NOOP only marks the texts for translation. Both sides of a size must lie between 1
// and 10000, since mnuCommonSizeClick ignores an entry outside that range.
const TSizeGroup kCommonSizes[] = {
    {"Instagram", QColor(0xC1, 0x35, 0x84),
     {{QT_TRANSLATE_NOOP("FormatFrame", "Post (square)"), 1080, 1080}, {QT_TRANSLATE_NOOP("FormatFrame", "Post (portrait)"), 1080, 1350}, {QT_TRANSLATE_NOOP("FormatFrame", "Post (landscape)"), 1080, 566},
      {QT_TRANSLATE_NOOP("FormatFrame", "Story Image"), 1080, 1920}, {QT_TRANSLATE_NOOP("FormatFrame", "Reels Cover"), 1080, 1920}}},
    {"Pinterest", QColor(0xBD, 0x08, 0x1C),
     {{QT_TRANSLATE_NOOP("FormatFrame", "Photo (square)"), 1080, 1080}, {QT_TRANSLATE_NOOP("FormatFrame", "Photo (portrait)"), 1000, 1500}, {QT_TRANSLATE_NOOP("FormatFrame", "Photo (long)"), 1000, 2100},
      {QT_TRANSLATE_NOOP("FormatFrame", "Banner Size"), 1920, 480}, {QT_TRANSLATE_NOOP("FormatFrame", "Profile Cover"), 800, 450}}},
    {"TikTok", QColor(0x20, 0x20, 0x20), {{QT_TRANSLATE_NOOP("FormatFrame", "General Image"), 1080, 1920}, {QT_TRANSLATE_NOOP("FormatFrame", "Story Image"), 1080, 1920}}},
    {"Facebook", QColor(0x18, 0x77, 0xF2),
     {{QT_TRANSLATE_NOOP("FormatFrame", "Post (horizontal)"), 1200, 630}, {QT_TRANSLATE_NOOP("FormatFrame", "Facebook Ad"), 1080, 1080}, {QT_TRANSLATE_NOOP("FormatFrame", "Business Cover"), 1200, 674},
      {QT_TRANSLATE_NOOP("FormatFrame", "Group Cover"), 1920, 1005}, {QT_TRANSLATE_NOOP("FormatFrame", "Event Cover"), 1920, 1005}, {QT_TRANSLATE_NOOP("FormatFrame", "Profile Cover"), 1125, 633},
      {QT_TRANSLATE_NOOP("FormatFrame", "Story Image"), 1080, 1920}}},
    {"LinkedIn", QColor(0x0A, 0x66, 0xC2),
     {{QT_TRANSLATE_NOOP("FormatFrame", "Post (square)"), 1200, 1200}, {QT_TRANSLATE_NOOP("FormatFrame", "Post (portrait)"), 1200, 1500}, {QT_TRANSLATE_NOOP("FormatFrame", "Post (link)"), 1200, 627},
      {QT_TRANSLATE_NOOP("FormatFrame", "Article Cover"), 1920, 1080}, {QT_TRANSLATE_NOOP("FormatFrame", "Group Cover"), 1776, 444}}},
    {"X (Twitter)", QColor(0x40, 0x40, 0x40),
     {{QT_TRANSLATE_NOOP("FormatFrame", "Post (landscape)"), 1600, 900}, {QT_TRANSLATE_NOOP("FormatFrame", "Post (square)"), 1080, 1080}, {QT_TRANSLATE_NOOP("FormatFrame", "Post (portrait)"), 1080, 1350},
      {QT_TRANSLATE_NOOP("FormatFrame", "Cover Image"), 1500, 500}, {QT_TRANSLATE_NOOP("FormatFrame", "Card Image"), 1200, 628}}},
};

// A rounded square of the service's colour with its initial.
QIcon ServiceIcon(const QString& name, const QColor& color) {
  QPixmap pixmap(32, 32);
  // A new pixmap has undefined content, so without this the area outside the rounded corners could
  // show anything.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  p.drawRoundedRect(QRectF(2, 2, 28, 28), 7, 7);
  QFont f = p.font();
  f.setPixelSize(18);
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::white);
  // Only the first character is drawn, so "X (Twitter)" shows an X.
  p.drawText(QRectF(2, 2, 28, 28), Qt::AlignCenter, name.left(1));
  return QIcon(pixmap);
}

TSectionHeading* MakeHeading(const QString& caption, QWidget* parent, const char* name) {
  auto* h = new TSectionHeading(QStringLiteral("▼ ") + caption, parent, true);
  h->setObjectName(QString::fromLatin1(name));
  QFont f = h->font();
  f.setPixelSize(13);
  f.setBold(true);
  h->setFont(f);
  return h;
}

// The tag tells btnAspectClick which ratio to apply: 169, 43 or 32, and 0 for no fixed ratio.
QToolButton* AspectButton(QWidget* parent, const char* name, const QString& caption, int tag, const QString& hint) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setText(caption);
  b->setToolTip(hint);
  b->setCheckable(true);
  b->setAutoRaise(false);
  // With the horizontal size hint ignored, the stretch factors of the row alone set the widths,
  // whatever the length of a translated caption.
  b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  SetWidgetTag(b, tag);
  return b;
}


}  // namespace

// ---- Creation ----------------------------------------------------------------------------------------

TfrmFormatFrame::TfrmFormatFrame(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmFormatFrame"));
  SetHelpContext(this, kHelpContext);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(6, 4, 6, 4);
  column->setSpacing(4);
  // The three build methods create the headings and panels that the loops below use, so they have
  // to run first.
  BuildSize();
  BuildBackground();
  BuildOptions();
  for (QWidget* w : {static_cast<QWidget*>(lblPictureSize), pnlPictureSize, static_cast<QWidget*>(lblBackground),
                     pnlBackground, static_cast<QWidget*>(lblOptions), pnlOptions})
    column->addWidget(w);
  // Takes up the spare height, so the sections stay at the top when some are collapsed.
  column->addStretch(1);
  for (TSectionHeading* h : {lblPictureSize, lblBackground, lblOptions})
    h->OnToggle = [this](TSectionHeading* s) { Safely([=, this] { UpdateControls(s); }); };
  lblPictureSize->SetSection(pnlPictureSize);
  lblBackground->SetSection(pnlBackground);
  lblOptions->SetSection(pnlOptions);
}

void TfrmFormatFrame::BuildSize() {
  lblPictureSize = MakeHeading(Tr("Picture Size"), this, "lblPictureSize");
  pnlPictureSize = new QWidget(this);
  pnlPictureSize->setObjectName(QStringLiteral("pnlPictureSize"));
  auto* grid = new QGridLayout(pnlPictureSize);
  grid->setContentsMargins(8, 0, 0, 4);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(4);

  // Both boxes share one handler and pass themselves along; from that the handler knows which side
  // was edited and which has to follow.
  const auto sizeBox = [this](const char* name) {
    auto* box = new TValueBox(pnlPictureSize);
    box->setObjectName(QString::fromLatin1(name));
    box->SetDecimals(0);
    // The same limits are checked in mnuCommonSizeClick, so the two places must be changed
    // together.
    box->SetRange(1, 10000);
    box->SetStep(10);
    box->SetUnit(QStringLiteral("px"));
    box->SetAcceptedChars(QStringLiteral("0123456789"));
    box->OnChange = [this](TValueBox* s) { Safely([=, this] { edCanvasWidthChange(s); }); };
    return box;
  };
  edCanvasWidth = sizeBox("edCanvasWidth");
  edCanvasHeight = sizeBox("edCanvasHeight");
  grid->addWidget(new QLabel(Tr("Width"), pnlPictureSize), 0, 0);
  grid->addWidget(edCanvasWidth, 0, 1);
  grid->addWidget(new QLabel(Tr("Height"), pnlPictureSize), 1, 0);
  grid->addWidget(edCanvasHeight, 1, 1);

  btnLockRatio = new QToolButton(pnlPictureSize);
  btnLockRatio->setObjectName(QStringLiteral("btnLockRatio"));
  btnLockRatio->setCheckable(true);
  btnLockRatio->setChecked(true);
  btnLockRatio->setToolTip(Tr("Lock aspect ratio"));
  SetLockRatioIcon(btnLockRatio);
  btnLockRatio->setIconSize(QSize(16, 16));
  // Connected to clicked, which setChecked does not emit. Init and the common sizes can therefore
  // switch the lock without overwriting the user's stored preference.
  connect(btnLockRatio, &QToolButton::clicked, this, [this] { Safely([this] { btnLockRatioClick(); }); });
  grid->addWidget(btnLockRatio, 0, 2, 2, 1, Qt::AlignVCenter);

  btnCommonSizes = new QToolButton(pnlPictureSize);
  btnCommonSizes->setObjectName(QStringLiteral("btnCommonSizes"));
  btnCommonSizes->setText(QStringLiteral("▼"));
  btnCommonSizes->setToolTip(Tr("Common Sizes"));
  grid->addWidget(btnCommonSizes, 0, 3, 2, 1, Qt::AlignVCenter);
  BuildCommonSizes();
  ConnectGuarded(btnCommonSizes, &QToolButton::clicked, this, [this] {
    popCommonSizes->popup(btnCommonSizes->mapToGlobal(QPoint(0, btnCommonSizes->height())));
  });

  // The three ratios take a fifth of the row each, "Custom" two fifths.
  auto* ratios = new QWidget(pnlPictureSize);
  ratios->setObjectName(QStringLiteral("pnlAspect"));
  auto* row = new QHBoxLayout(ratios);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  btnAspect169 = AspectButton(ratios, "btnAspect169", QStringLiteral("16:9"), 169,
                              Tr("Adjust height to match an aspect ratio of 16:9"));
  btnAspect43 = AspectButton(ratios, "btnAspect43", QStringLiteral("4:3"), 43,
                             Tr("Adjust height to match an aspect ratio of 4:3"));
  btnAspect32 = AspectButton(ratios, "btnAspect32", QStringLiteral("3:2"), 32,
                             Tr("Adjust height to match an aspect ratio of 3:2"));
  btnAspectCustom = AspectButton(ratios, "btnAspectCustom", Tr("Custom"), 0, Tr("Allow any aspect ratio"));
  // The group is exclusive, so checking one ratio unchecks the others; UpdateAspectRatio relies on
  // that.
  FAspectGroup = new QButtonGroup(this);
  FAspectGroup->setExclusive(true);
  for (QToolButton* b : {btnAspect169, btnAspect43, btnAspect32, btnAspectCustom}) {
    FAspectGroup->addButton(b);
    row->addWidget(b, b == btnAspectCustom ? 2 : 1);
    connect(b, &QToolButton::clicked, this, [this, b] { Safely([=, this] { btnAspectClick(b); }); });
  }
  btnAspectCustom->setChecked(true);
  grid->addWidget(ratios, 2, 0, 1, 4);

  btnAutosize = new QToolButton(pnlPictureSize);
  btnAutosize->setObjectName(QStringLiteral("btnAutosize"));
  btnAutosize->setText(Tr("Autosize"));
  btnAutosize->setToolButtonStyle(Qt::ToolButtonTextOnly);
  grid->addWidget(btnAutosize, 3, 0, 1, 2, Qt::AlignLeft);
  cbAutosizeOnSave = new QCheckBox(Tr("Autosize on save"), pnlPictureSize);
  cbAutosizeOnSave->setObjectName(QStringLiteral("cbAutosizeOnSave"));
  // A click is needed to reach the canvas option. When a size edit unticks the box by code,
  // ApplyChanges is not called.
  connect(cbAutosizeOnSave, &QCheckBox::clicked, this, [this] { Safely([this] { ApplyChanges(cbAutosizeOnSave); }); });
  grid->addWidget(cbAutosizeOnSave, 4, 0, 1, 4);
  lbAutosizeDeactivated = new QLabel(Tr("Autosize deactivated!"), pnlPictureSize);
  lbAutosizeDeactivated->setObjectName(QStringLiteral("lbAutosizeDeactivated"));
  lbAutosizeDeactivated->setStyleSheet(
      QStringLiteral("QLabel { background: #FDFD9D; color: black; border: 1px solid #C8C86E; border-radius: 4px; "
                     "padding: 3px 6px; }"));
  lbAutosizeDeactivated->hide();
  grid->addWidget(lbAutosizeDeactivated, 5, 0, 1, 4, Qt::AlignLeft);
  grid->setColumnStretch(1, 1);
}

void TfrmFormatFrame::BuildCommonSizes() {
  popCommonSizes = new QMenu(this);
  popCommonSizes->setObjectName(QStringLiteral("popCommonSizes"));
  // The texts are refreshed just before the menu appears, because the default size and the main
  // image can change between two openings.
  connect(popCommonSizes, &QMenu::aboutToShow, this, [this] { Safely([this] { popCommonSizesPopup(); }); });
  const auto entry = [this](QMenu* menu, const QString& text) {
    QAction* a = menu->addAction(text);
    // The entry hands itself to the handler, which reads the size from its text.
    connect(a, &QAction::triggered, this, [this, a] { Safely([=, this] { mnuCommonSizeClick(a); }); });
    return a;
  };
  mnuDefaultSize = entry(popCommonSizes, Tr("Default Size"));
  mnuDefaultSize->setObjectName(QStringLiteral("mnuDefaultSize"));
  // Starts without text and hidden; popCommonSizesPopup fills and shows it when the picture has a
  // main image with a bitmap.
  mnuMainImageSize = entry(popCommonSizes, QString());
  mnuMainImageSize->setObjectName(QStringLiteral("mnuMainImageSize"));
  mnuMainImageSize->setVisible(false);
  popCommonSizes->addSeparator();
  for (const TSizeGroup& group : kCommonSizes) {
    QMenu* sub = popCommonSizes->addMenu(ServiceIcon(QString::fromLatin1(group.Name), group.Color),
                                         Tr(group.Name));
    // The object name takes only the part before the first space: "X (Twitter)" becomes
    // "mnuSizesX".
    sub->setObjectName(QStringLiteral("mnuSizes") + QString::fromLatin1(group.Name).section(QLatin1Char(' '), 0, 0));
    // The text is the only place the size is kept, for example "Story Image", the stored tab, then
    // "1080 x 1920". Whoever changes this format must change the parsing in mnuCommonSizeClick
    // too.
    for (const TSizeEntry& e : group.Entries)
      entry(sub, Tr(e.Name) + kStoredTab + QStringLiteral("%1 x %2").arg(e.Width).arg(e.Height));
  }
}

void TfrmFormatFrame::BuildBackground() {
  lblBackground = MakeHeading(Tr("Background"), this, "lblBackground");
  pnlBackground = new QWidget(this);
  pnlBackground->setObjectName(QStringLiteral("pnlBackground"));
  auto* grid = new QGridLayout(pnlBackground);
  grid->setContentsMargins(8, 0, 0, 4);
  rbBackgroundTransparent = new QRadioButton(Tr("Transparent"), pnlBackground);
  rbBackgroundTransparent->setObjectName(QStringLiteral("rbBackgroundTransparent"));
  rbBackgroundColor = new QRadioButton(Tr("Color Fill"), pnlBackground);
  rbBackgroundColor->setObjectName(QStringLiteral("rbBackgroundColor"));
  btnCanvasFillColor = new TColorButton(pnlBackground);
  btnCanvasFillColor->setObjectName(QStringLiteral("btnCanvasFillColor"));
  btnCanvasFillColor->setFixedWidth(64);
  btnCanvasFillColor->OnColorClick = [this](TColorButton*) { Safely([this] { btnCanvasFillColorClick(); }); };
  grid->addWidget(rbBackgroundTransparent, 0, 0, 1, 2);
  grid->addWidget(rbBackgroundColor, 1, 0);
  grid->addWidget(btnCanvasFillColor, 1, 1, Qt::AlignLeft);
  grid->setColumnStretch(1, 1);
  // Only a click is a change: loading the panel checks the buttons without applying anything.
  for (QRadioButton* b : {rbBackgroundTransparent, rbBackgroundColor}) {
    // Uses toggled, unlike the line below, so the colour button also follows when code checks a
    // radio button.
    ConnectGuarded(b, &QRadioButton::toggled, this, [this] { btnCanvasFillColor->setEnabled(rbBackgroundColor->isChecked()); });
    connect(b, &QRadioButton::clicked, this, [this, b] { Safely([=, this] { ApplyChanges(b); }); });
  }
}

void TfrmFormatFrame::BuildOptions() {
  lblOptions = MakeHeading(Tr("Options"), this, "lblOptions");
  pnlOptions = new QWidget(this);
  pnlOptions->setObjectName(QStringLiteral("pnlOptions"));
  auto* column = new QVBoxLayout(pnlOptions);
  column->setContentsMargins(8, 0, 0, 4);
  edTitle = new QLineEdit(pnlOptions);
  edTitle->setObjectName(QStringLiteral("edTitle"));
  edTitle->setPlaceholderText(Tr("SVG title"));
  meDescription = new QPlainTextEdit(pnlOptions);
  meDescription->setObjectName(QStringLiteral("meDescription"));
  meDescription->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  meDescription->setFixedHeight(80);
  column->addWidget(edTitle);
  column->addWidget(meDescription);
  // textChanged fires for changes made by code as well. Loading the texts in Init therefore
  // reaches edMetaChange, and only UpdatingControls keeps it from marking the picture as changed.
  connect(edTitle, &QLineEdit::textChanged, this, [this] { Safely([this] { edMetaChange(); }); });
  connect(meDescription, &QPlainTextEdit::textChanged, this, [this] { Safely([this] { edMetaChange(); }); });
}

// The ratio in thousandths: 1920 x 1080 is held as 1778. edCanvasWidthChange takes 0 or less as no
// ratio.
int TfrmFormatFrame::LockRatio() const { return int(WidgetTag(btnLockRatio)); }
void TfrmFormatFrame::SetLockRatio(int ratio) { SetWidgetTag(btnLockRatio, ratio); }

// ---- Loading and layout --------------------------------------------------------------------------------

void TfrmFormatFrame::Init(TfrmVIEW* Source) {
  // A call that arrives while the panel is applying its own change, for example from an
  // OnSizeChanged handler, is dropped, so the controls are not reloaded in the middle of an edit.
  if (UpdatingControls) return;
  ++InitCalls;
  lbAutosizeDeactivated->hide();
  {
    // Without the flag, filling the controls would run their change handlers and write half-loaded
    // values back.
    TUpdatingGuard updating(UpdatingControls);
    // Set even when Source is null. The controls then keep their old contents, but ApplyChanges
    // and edMetaChange do nothing.
    AView = Source;
    if (Source && Source->CNV) {
      try {
        TVEKCanvas* canvas = Source->CNV;
        edCanvasWidth->SetValue(RoundEven(canvas->Width()));
        edCanvasHeight->SetValue(RoundEven(canvas->Height()));
        // Reads both boxes, so it has to follow the two SetValue calls.
        UpdateAspectRatio();
        // Without user data the ratio counts as locked.
        btnLockRatio->setChecked(!Userdata || Userdata->CanvasLockAspectRatio);
        cbAutosizeOnSave->setChecked(canvas->Config()->AutosizeOnSave);
        TAlphaColor color = canvas->BackgroundColor();
        if (AlphaOf(color) != 0) {
          rbBackgroundColor->setChecked(true);
        } else {
          rbBackgroundTransparent->setChecked(true);
          // A transparent background is shown on the button at full opacity, so that choosing
          // "Color Fill" afterwards gives a visible colour.
          color = ReplaceAlpha(color, 255);
        }
        btnCanvasFillColor->setEnabled(rbBackgroundColor->isChecked());
        btnCanvasFillColor->SetColor(color);
        edTitle->setText(canvas->Config()->MetaTitle);
        meDescription->setPlainText(canvas->Config()->MetaDescription);
      } catch (...) {
        // The view stays set and the controls loaded before the failure keep their new values; the
        // layout below is still brought up to date.
        ShowPlainMessage(Tr("Unexpected error in ") + Source->Filename());
      }
    }
  }
  UpdateControls();
}

// The argument is ignored: all three sections are set again, whichever heading was toggled.
void TfrmFormatFrame::UpdateControls(QObject*) {
  // The layout stacks the shown controls; a collapsed section is hidden and takes no room.
  for (TSectionHeading* h : {lblPictureSize, lblBackground, lblOptions}) ApplySectionState(h);
}

void TfrmFormatFrame::SectionClick(TSectionHeading* Sender) {
  if (!Sender) return;
  Sender->SetExpanded(!Sender->Expanded());
  UpdateControls(Sender);
}

void TfrmFormatFrame::UpdateAspectRatio() {
  const double w = edCanvasWidth->Tag();
  const double h = edCanvasHeight->Tag();
  // Guards the division. The pressed button and the stored ratio then stay as they were.
  if (w <= 0 || h <= 0) return;
  // Two decimals are enough to recognise a ratio: 1920 x 1080 gives 178, 800 x 600 gives 133 and
  // 1080 x 720 gives 150. Near misses count as well: 1000 x 563 also rounds to 178.
  const int r = RoundEven(w / h * 100);
  QToolButton* pressed = r == 178 ? btnAspect169 : r == 133 ? btnAspect43 : r == 150 ? btnAspect32 : btnAspectCustom;
  // setChecked does not emit clicked, so showing the ratio does not start btnAspectClick.
  pressed->setChecked(true);
  // Stored with one more digit than the comparison above uses, because edCanvasWidthChange
  // computes the other side from it.
  SetLockRatio(RoundEven(w / h * 1000));
}

// ---- Size --------------------------------------------------------------------------------------------------

void TfrmFormatFrame::btnAspectClick(QToolButton* Sender) {
  if (UpdatingControls || !Sender) return;
  const int w = RoundEven(edCanvasWidth->Tag());
  const int h = RoundEven(edCanvasHeight->Tag());
  int height = h;
  // The width stays and the height follows it. A width of 1920 at 16:9 gives 1080; a width of 1000
  // gives 562.5, which rounds to the even 562. "Custom" keeps the height and so ends at the next
  // check.
  switch (WidgetTag(Sender)) {
    case 32: height = RoundEven(w / 3.0 * 2); break;
    case 43: height = RoundEven(w / 4.0 * 3); break;
    case 169: height = RoundEven(w / 16.0 * 9); break;
    default: break;
  }
  if (height == h || height <= 0) return;
  // Must come before the size change. With the lock on, edCanvasWidthChange computes the width
  // from the new height: 1080 times 1.778 is 1920.24, so 1920 is kept. The old ratio would move
  // the width away.
  SetLockRatio(RoundEven(double(w) / height * 1000));
  edCanvasHeight->SetValue(height);
  edCanvasWidthChange(edCanvasHeight);
}

void TfrmFormatFrame::edCanvasWidthChange(TValueBox* Sender) {
  if (UpdatingControls) return;
  int w = RoundEven(edCanvasWidth->Tag());
  int h = RoundEven(edCanvasHeight->Tag());
  {
    // Setting the other box and calling OnSizeChanged both happen under the flag, so neither can
    // start this method again.
    TUpdatingGuard updating(UpdatingControls);
    const int ratio = LockRatio();
    if (btnLockRatio->isChecked() && ratio > 0) {
      const double q = ratio / 1000.0;
      if (Sender == edCanvasWidth) {
        // With ratio 1778 a width of 1280 gives 719.9 and thus 720. The lower bound matters for
        // very flat pictures: width 1 at ratio 3000 would round to 0.
        h = std::max(1, RoundEven(w / q));
        edCanvasHeight->SetValue(h);
        // Read back from the box, which has its own range, so the size reported below is the one
        // on display.
        h = RoundEven(edCanvasHeight->Tag());
      } else if (Sender == edCanvasHeight) {
        w = std::max(1, RoundEven(h * q));
        edCanvasWidth->SetValue(w);
        w = RoundEven(edCanvasWidth->Tag());
      }
    } else {
      // While unlocked, the ratio buttons and the stored ratio follow each edit, so a lock
      // restored later starts from the current proportions.
      UpdateAspectRatio();
    }
    TRectF rect(0, 0, Single(w), Single(h));
    // The panel does not resize the canvas itself. It hands over a rectangle at the origin with
    // the new size and leaves the rest to the handler.
    if (OnSizeChanged) OnSizeChanged(this, rect);
  }
  // Looks at the check box, not at the canvas option. The hint therefore appears at the first size
  // edit and not again for later ones until the box is ticked once more.
  if (cbAutosizeOnSave->isChecked()) {
    // The canvas keeps its option until the check box itself is changed.
    cbAutosizeOnSave->setChecked(false);
    lbAutosizeDeactivated->show();
  }
}

void TfrmFormatFrame::btnLockRatioClick() {
  const double w = edCanvasWidth->Tag();
  const double h = edCanvasHeight->Tag();
  // Taken on each click, when locking and unlocking alike, so the lock holds the proportions of
  // the moment it is set.
  if (w > 0 && h > 0) SetLockRatio(RoundEven(w / h * 1000));
  if (Userdata) Userdata->CanvasLockAspectRatio = btnLockRatio->isChecked();
}

// ---- Common sizes ------------------------------------------------------------------------------------------

void TfrmFormatFrame::popCommonSizesPopup() {
  // The tab is passed in as an argument, so translators need not type it. Qt menus show what
  // follows a tab in a column of its own. Without user data the size is 800 x 600.
  mnuDefaultSize->setText(ZB_RESSTR("FormatFrame", "Default Size%1%2 x %3")
                              .arg(QStringLiteral("\t"))
                              .arg(Userdata ? Userdata->CanvasDefWidth : 800)
                              .arg(Userdata ? Userdata->CanvasDefHeight : 600));
  const TVEKImage* image = FindMainImage();
  // An image without a bitmap, or with an empty one, has no size to offer, so its entry stays
  // hidden.
  const bool shown = image && image->Bitmap() && !image->Bitmap()->IsEmpty();
  mnuMainImageSize->setVisible(shown);
  if (shown)
    mnuMainImageSize->setText(QStringLiteral("%1%2%3 x %4")
                                  .arg(image->Name(), QStringLiteral("\t"))
                                  .arg(image->OrgBitmapRect().Width())
                                  .arg(image->OrgBitmapRect().Height()));
  // Turns the stored two-character mark into a real tab, submenus included. The two skipped
  // entries already hold real tabs, and an image name may contain the mark itself. Repeating it on
  // a later opening finds nothing to replace.
  const std::function<void(QMenu*)> replaceTabs = [&](QMenu* menu) {
    for (QAction* a : menu->actions()) {
      if (a == mnuDefaultSize || a == mnuMainImageSize) continue;
      a->setText(a->text().replace(kStoredTab, QStringLiteral("\t")));
      if (a->menu()) replaceTabs(a->menu());
    }
  };
  replaceTabs(popCommonSizes);
}

void TfrmFormatFrame::mnuCommonSizeClick(QAction* Sender) {
  if (!AView || !Sender) return;
  QString text = Sender->text();
  // The entry may still hold the stored mark if its menu has not been opened yet, so both forms
  // are accepted.
  text.replace(kStoredTab, QStringLiteral("\t"));
  const int tab = text.indexOf(QLatin1Char('\t'));
  if (tab < 0) return;
  const QString size = text.mid(tab + 1);
  // What follows the tab is split at the x: "1080 x 1350" gives width 1080 and height 1350. A part
  // that is not a number becomes 0 and is refused below.
  const int x = size.indexOf(QLatin1Char('x'));
  if (x < 0) return;
  bool ok = false;
  int w = size.left(x).trimmed().toInt(&ok);
  if (!ok) w = 0;
  int h = size.mid(x + 1).trimmed().toInt(&ok);
  if (!ok) h = 0;
  if (w <= 0 || h <= 0 || w > 10000 || h > 10000) return;
  // Choosing the current size changes nothing and asks nothing.
  if (w == RoundEven(edCanvasWidth->Tag()) && h == RoundEven(edCanvasHeight->Tag())) return;

  // The lock is lifted while both sides are set; otherwise the new width would force a height from
  // the old ratio. Unlocked, edCanvasWidthChange also stores the new ratio, which the restored
  // lock then keeps.
  const bool locked = btnLockRatio->isChecked();
  {
    TUpdatingGuard updating(UpdatingControls);
    btnLockRatio->setChecked(false);
    edCanvasWidth->SetValue(w);
    edCanvasHeight->SetValue(h);
    // Unticked in advance, so edCanvasWidthChange finds the box off and does not show the hint.
    cbAutosizeOnSave->setChecked(false);
  }
  // The lock comes back on every way out.
  TFinally relock([this, locked] { btnLockRatio->setChecked(locked); });
  TVEKImage* image = FindMainImage();
  // Without a main image there is nothing to fit, so the resize runs alone, outside an undo group.
  if (!image) {
    edCanvasWidthChange(edCanvasWidth);
    return;
  }
  // Held locally, so the remaining steps work on one and the same picture even if AView is set
  // anew while the question is open.
  TfrmVIEW* view = AView;
  TVEKSelection* selection = view->Selector;
  // The resize and the fit undo as one step; the group and both halves close also when either fails.
  TUndoGroup group(selection, 2);
  edCanvasWidthChange(edCanvasWidth);
  // Guards close in reverse order: first the image step, then this mark, then the undo group, and
  // the lock last.
  TFinally marking([view] { view->SetAnyChanges(true); });
  TUndoStep step(selection, TUndoStepType::uChanged, {image}, false);
  // An image without content is fitted without asking, as nothing can be cropped. The question is
  // put only when there is a filled bitmap; answering no keeps the new canvas size and leaves the
  // image alone.
  const bool fit = !image->Bitmap() || image->Bitmap()->IsEmpty() ||
                   AskYesNo(ZB_RESSTR("FormatFrame",
                                      "Resize main image \"%1\" to new picture frame?\r\n\r\n(The image might be "
                                      "cropped to fill the frame.)")
                                .arg(image->Name()));
  if (fit) {
    image->FitObjectToFrame(TAlignLayout::Client);
    if (view->CNV) view->CNV->Repaint();
  }
}

TVEKImage* TfrmFormatFrame::FindMainImage() const {
  if (!AView || !AView->CNV) return nullptr;
  // The search ends at the first frame, even if that frame holds no image; later frames are not
  // tried.
  for (TVEKObject* child : ChildObjects(*AView->CNV))
    if (child->IsFrame()) return child->FindChildObjectByClass<TVEKImage>();
  return nullptr;
}

// ---- Background and options --------------------------------------------------------------------------------

void TfrmFormatFrame::ApplyChanges(QObject* Sender) {
  if (UpdatingControls || !AView || !AView->CNV) return;
  TfrmVIEW* view = AView;
  TUpdatingGuard updating(UpdatingControls);
  // Runs on every way out. It is declared after the flag guard and before the undo step, so the
  // repaint and the notification come once the step is closed but while the flag is still up, and
  // an Init they cause is ignored.
  TFinally refresh([view] {
    view->CNV->Repaint();
    view->DoSelectionAction(view, TSelectionAction::FramesChanged, TPoint(1, 1));
  });
  view->SetAnyChanges(true);
  // The option is stored directly in the canvas configuration; the undo step below is only for the
  // background.
  if (Sender == cbAutosizeOnSave) {
    view->CNV->Config()->AutosizeOnSave = cbAutosizeOnSave->isChecked();
    lbAutosizeDeactivated->hide();
    return;
  }
  if (Sender != btnCanvasFillColor && Sender != rbBackgroundTransparent && Sender != rbBackgroundColor) return;
  // Opened before the colour is set, so that the step can record the old background. The last
  // argument is false for a picked colour and true for the radio buttons.
  TUndoStep step(view->Selector, TUndoStepType::uCanvasBackground, {}, Sender != btnCanvasFillColor);
  TAlphaColor color = btnCanvasFillColor->Color();
  // Only the alpha is cleared, the colour itself stays in the canvas. Red made transparent is
  // stored as red with alpha 0, and Init later shows red with alpha 255 on the button.
  if (rbBackgroundTransparent->isChecked()) color = ReplaceAlpha(color, 0);
  view->CNV->SetBackgroundColor(color);
  view->UpdateBackground();
}

void TfrmFormatFrame::btnCanvasFillColorClick() {
  if (!ColorSelection) return;
  ColorSelection->ColorDropdown(btnCanvasFillColor, btnCanvasFillColor->Color(), false, [this](TAlphaColor color) {
    // The button is set first because ApplyChanges reads the colour from it. The pick is made
    // opaque; a transparent background comes only from its own radio button.
    btnCanvasFillColor->SetColor(ReplaceAlpha(color, 255));
    Safely([this] { ApplyChanges(btnCanvasFillColor); });
  });
}

void TfrmFormatFrame::edMetaChange() {
  // Keeps the texts that Init loads from being written back, and ignores typing while no canvas is
  // set.
  if (UpdatingControls || !AView || !AView->CNV) return;
  // Both texts are written whichever field changed, at each edit and without an undo step.
  AView->CNV->Config()->MetaTitle = edTitle->text();
  AView->CNV->Config()->MetaDescription = meDescription->toPlainText();
  AView->SetAnyChanges(true);
}

/*
 * Fills a panel with the hover and click animations of a view and edits the selected ones.
 * InitKeys walks the view's object tree, sorts the animations and writes FLines and the list
 * widget row by row, so a row number is valid for both. A selection change runs
 * DisplaySelectedAnimations, which folds the selected lines into common values and shows the page
 * of their shared kind; an edit runs ApplyAnimationProperty, which writes back inside an undo
 * step. Both directions share UpdatingControls: while it is set, changes made by code are not
 * taken for user edits.
 */
#include "editor/dialogs/format_ani.h"

#include "editor/dialogs/button_grid_popup.h"
#include "editor/dialogs/color_button.h"
#include "editor/dialogs/color_selection.h"
#include "editor/dialogs/kit_guards.h"
#include "editor/dialogs/lock_icon.h"
#include "editor/dialogs/track_bar.h"
#include "editor/dialogs/value_box.h"
#include "editor/editing/document_view.h"
#include "editor/editing/selection.h"
#include "editor/editing/undo_stack.h"
#include "editor/shell/shell_routines.h"
#include "editor/shell/userdata.h"
#include "engine/model/canvas.h"
#include "engine/model/object.h"
#include "platform/error_sink.h"
#include "platform/finally.h"
#include "platform/guarded.h"
#include "platform/numeric.h"
#include "platform/resource_strings.h"
#include "platform/string_list.h"
#include "platform/timer.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSet>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kHelpContext = 700;
// Shared by the delegate's size hint, the item hints and the square play button, so group and
// animation rows keep one height, as setUniformItemSizes requires.
constexpr int kLineHeight = 24;
constexpr int kLabelWidth = 90;

template <typename T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// Answers false without settings, so lbAnimationItemPaint asks the list's palette instead when
// Userdata is null.
bool DarkTheme() { return Userdata && Userdata->CurrentThemeDarkmode(); }

QLabel* RowLabel(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setMinimumWidth(kLabelWidth);
  return l;
}

QLabel* PageHeading(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

TValueBox* NumberBox(QWidget* parent, const char* name, double min, double max, double step, int decimals,
                     const QString& unit) {
  auto* b = Named(new TValueBox(parent), name);
  b->SetRange(min, max);
  b->SetStep(step);
  b->SetDecimals(decimals);
  b->SetUnit(unit);
  b->setFixedWidth(96);
  return b;
}

// FillClick and OutlineClick do the excluding: after a click they set every button of their group.
QRadioButton* Radio(const QString& text, QWidget* parent, const char* name) {
  auto* b = Named(new QRadioButton(text, parent), name);
  // The panel keeps the choice itself: no choice shows where the selected animations differ.
  b->setAutoExclusive(false);
  return b;
}


// A value the selected animations share, or mixed.
template <typename T>
struct TCommon {
  // Tells an empty set from a value that equals T's default: with no line added Single() is false,
  // although Value is 0.
  bool Any = false;
  bool Mixed = false;
  T Value{};
  // The first value is kept and later ones are compared with it exactly, floats too. Adding 1, 1,
  // 2 leaves Value at 1 with Mixed set, and a further 1 does not clear Mixed.
  void Add(const T& v) {
    if (!Any) {
      Any = true;
      Value = v;
    } else if (!(Value == v)) {
      Mixed = true;
    }
  }
  bool Single() const { return Any && !Mixed; }
};

// The list paints its animation lines through the panel; group lines as plain icon-and-text items.
class TAniLineDelegate : public QStyledItemDelegate {
 public:
  TAniLineDelegate(TfrmFormatAni* panel, QObject* parent) : QStyledItemDelegate(parent), FPanel(panel) {}
  // For an animation row the style first draws an empty item, which gives the selection
  // background, and the panel paints over it. The bounds check covers a paint that comes while
  // FLines and the list differ in length, as they do for a moment during a rebuild.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int row = index.row();
    if (row >= 0 && row < FPanel->Lines().size() && !FPanel->Lines()[row].Group) {
      QStyleOptionViewItem o = option;
      initStyleOption(&o, index);
      o.text.clear();
      o.icon = QIcon();
      QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &o, painter, o.widget);
      FPanel->lbAnimationItemPaint(*painter, option, row);
      return;
    }
    QStyledItemDelegate::paint(painter, option, index);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), kLineHeight);
  }

 private:
  TfrmFormatAni* FPanel;
};

QString SGroupHoverImage() { return ZB_RESSTR("FormatAni", "When mouse is over SVG image"); }
QString SGroupHover() { return ZB_RESSTR("FormatAni", "When mouse is over \"%1\""); }
QString SGroupClick() { return ZB_RESSTR("FormatAni", "When user clicks on \"%1\""); }
QString SElementNotFound() { return ZB_RESSTR("FormatAni", "(Element not found!)"); }
QString SSvgImage() { return ZB_RESSTR("FormatAni", "SVG Image"); }
QString SSelf() { return ZB_RESSTR("FormatAni", "(self)"); }
QString SNone() { return ZB_RESSTR("FormatAni", "(none)"); }
QString SColor() { return ZB_RESSTR("FormatAni", "Color"); }
QString SSolidColor() { return ZB_RESSTR("FormatAni", "Solid Color"); }

}  // namespace

// ---- The kind table ----------------------------------------------------------------------------------

QString AnimationKindName(TAnimationKind Kind) {
  // A kind outside this table gets an empty name, no icon and the last sort rank, so it can still
  // be listed; DisplaySelectedAnimations shows no page for it.
  switch (Kind) {
    case TAnimationKind::MoveBy: return ZB_RESSTR("FormatAni", "Move");
    case TAnimationKind::ScaleBy: return ZB_RESSTR("FormatAni", "Scale");
    case TAnimationKind::RotateBy: return ZB_RESSTR("FormatAni", "Rotate");
    case TAnimationKind::Opacity: return ZB_RESSTR("FormatAni", "Opacity");
    case TAnimationKind::FillColor: return ZB_RESSTR("FormatAni", "Fill");
    case TAnimationKind::StrokeColor: return ZB_RESSTR("FormatAni", "Outline");
    case TAnimationKind::TextColor: return ZB_RESSTR("FormatAni", "Text");
    case TAnimationKind::Show: return ZB_RESSTR("FormatAni", "Show");
    case TAnimationKind::Hide: return ZB_RESSTR("FormatAni", "Hide");
    default: return QString();
  }
}

// The result indexes FImages, so it must match the numbering of the image resources. With -1 the
// painter leaves the icon out.
int AnimationKindIcon(TAnimationKind Kind) {
  switch (Kind) {
    case TAnimationKind::MoveBy: return 0;
    case TAnimationKind::ScaleBy: return 2;
    case TAnimationKind::RotateBy: return 1;
    case TAnimationKind::Opacity: return 3;
    case TAnimationKind::FillColor: return 4;
    case TAnimationKind::StrokeColor: return 5;
    case TAnimationKind::TextColor: return 6;
    case TAnimationKind::Show: return 7;
    case TAnimationKind::Hide: return 8;
    default: return -1;
  }
}

// The last tie-breaker of CompareAnimations. Ranks are independent of the icon numbers: Show ranks
// 4 but has icon 7, which lists Show and Hide ahead of the three color kinds.
int KindSortRank(TAnimationKind Kind) {
  switch (Kind) {
    case TAnimationKind::MoveBy: return 0;
    case TAnimationKind::RotateBy: return 1;
    case TAnimationKind::ScaleBy: return 2;
    case TAnimationKind::Opacity: return 3;
    case TAnimationKind::Show: return 4;
    case TAnimationKind::Hide: return 5;
    case TAnimationKind::FillColor: return 6;
    case TAnimationKind::StrokeColor: return 7;
    case TAnimationKind::TextColor: return 8;
    // Other kinds go after the named ones; the stable sort keeps them in tree order.
    default: return 9;
  }
}

// Rounds to one decimal before printing and drops a zero decimal: 1.25 gives 1.3, 2.04 gives 2 and
// -0.04 gives 0.
QString AniNumberText(double Value) {
  double r = std::round(Value * 10) / 10;
  if (r == 0) r = 0;  // no "-0"
  // The user's decimal mark; no grouping, as the list always showed.
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  QString s = locale.toString(r, 'f', 1);
  // The ending is built from the locale, so a comma locale loses ",0" just as an English one loses
  // ".0".
  const QString zero = locale.decimalPoint() + locale.zeroDigit();
  if (s.endsWith(zero)) s.chop(zero.size());
  return s;
}

// ---- Creation ----------------------------------------------------------------------------------------

TfrmFormatAni::TfrmFormatAni(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmFormatAni"));
  // Loaded ahead of BuildList, which takes icons 11, 13 and 15 from here. An entry may be a null
  // image; its users test for that and leave the icon out.
  for (int i = 0; i < 16; ++i) FImages.append(ResourceImage(QStringLiteral("IMGANIMATION_%1").arg(i)));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  splitAni = Named(new QSplitter(Qt::Vertical, this), "splitAni");
  splitAni->setChildrenCollapsible(false);
  layout->addWidget(splitAni);
  BuildList();
  BuildDetails();
  // The filters can go on only after both builders have created the widgets. Keys and the list's
  // resize arrive at the list itself, its mouse events and the details area's resize at the
  // viewports, hence three targets.
  lbAnimations->installEventFilter(this);
  lbAnimations->viewport()->installEventFilter(this);
  pnlAniDetails->viewport()->installEventFilter(this);
  // Extra height goes to the list, while the details keep theirs when the panel grows.
  splitAni->setStretchFactor(0, 1);
  splitAni->setStretchFactor(1, 0);
  // splitterMoved comes from dragging the handle and not from setSizes, so FDetailsHeight follows
  // the user and is not overwritten by the splits this class sets itself.
  ConnectGuarded(splitAni, &QSplitter::splitterMoved, this, [this](int, int) { FDetailsHeight = pnlAniDetails->height(); });

  // With no offset and a blur of 12 the drop shadow becomes an even halo around the settings
  // block. Its alpha is int(229.5), that is 229. It stays off until a line is double-clicked.
  AniOptionsGlow = new QGraphicsDropShadowEffect(pnlAnimationSettings);
  AniOptionsGlow->setObjectName(QStringLiteral("AniOptionsGlow"));
  AniOptionsGlow->setColor(QColor(255, 215, 0, int(0.9 * 255)));
  AniOptionsGlow->setOffset(0, 0);
  AniOptionsGlow->setBlurRadius(12);
  AniOptionsGlow->setEnabled(false);
  pnlAnimationSettings->setGraphicsEffect(AniOptionsGlow);
  // The timer has no Qt parent, so the destructor has to delete it.
  AniOptionsGlowTimer = new TTimer();
  AniOptionsGlowTimer->SetEnabled(false);
  AniOptionsGlowTimer->SetInterval(2000);
  AniOptionsGlowTimer->OnTimer = [this](TTimer*) { AniOptionsGlowTimerTimer(); };

  SetHelpContext(this, kHelpContext);
  // Must follow the builders, since findChildren sees just the widgets that exist by now. The play
  // buttons of the group lines are created later and are not reached by this loop.
  for (QWidget* w : findChildren<QWidget*>()) SetHelpContext(w, kHelpContext);
  FLines.clear();
  UpdateControls();
}

TfrmFormatAni::~TfrmFormatAni() {
  // Deleting the timer first keeps its callback, which holds this, from running on a panel being
  // taken apart. The child widgets are deleted later by the base class, so their filters are
  // detached while this object is still whole.
  delete AniOptionsGlowTimer;
  pnlAniDetails->viewport()->removeEventFilter(this);
  lbAnimations->viewport()->removeEventFilter(this);
  lbAnimations->removeEventFilter(this);
}

void TfrmFormatAni::BuildList() {
  pnlAnilist = Named(new QWidget(splitAni), "pnlAnilist");
  auto* v = new QVBoxLayout(pnlAnilist);
  v->setContentsMargins(6, 4, 4, 4);
  auto* header = new QHBoxLayout;
  auto* heading = PageHeading(ZB_RESSTR("FormatAni", "Animations"), pnlAnilist);
  heading->setObjectName(QStringLiteral("lblAnimations"));
  btnClose = Named(new QToolButton(pnlAnilist), "btnClose");
  btnClose->setText(QStringLiteral("✕"));
  btnClose->setToolTip(ZB_RESSTR("FormatAni", "Close animation panel"));
  btnClose->setAutoRaise(true);
  header->addWidget(heading, 1);
  header->addWidget(btnClose);
  v->addLayout(header);
  auto* hint = new QLabel(
      ZB_RESSTR("FormatAni", "Select an element on the canvas, then click \"Add Animation\" to animate it."), pnlAnilist);
  hint->setWordWrap(true);
  v->addWidget(hint);
  btnAddAnimation = Named(new QPushButton(ZB_RESSTR("FormatAni", "Add Animation"), pnlAnilist), "btnAddAnimation");
  if (!FImages.value(11).isNull()) btnAddAnimation->setIcon(QIcon(QPixmap::fromImage(FImages[11])));
  v->addWidget(btnAddAnimation, 0, Qt::AlignLeft);
  lbAnimations = Named(new QListWidget(pnlAnilist), "lbAnimations");
  lbAnimations->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lbAnimations->setIconSize(QSize(19, 19));
  lbAnimations->setUniformItemSizes(true);
  // The delegate needs the panel besides its Qt parent, because it reads the panel's lines and
  // calls lbAnimationItemPaint.
  lbAnimations->setItemDelegate(new TAniLineDelegate(this, lbAnimations));
  lbAnimations->setContextMenuPolicy(Qt::CustomContextMenu);
  v->addWidget(lbAnimations, 1);
  splitAni->addWidget(pnlAnilist);

  popAnimations = Named(new QMenu(this), "popAnimations");
  mnuPlay = popAnimations->addAction(ZB_RESSTR("FormatAni", "Play Animation"));
  mnuPlay->setObjectName(QStringLiteral("mnuPlay"));
  if (!FImages.value(13).isNull()) mnuPlay->setIcon(QIcon(QPixmap::fromImage(FImages[13])));
  mnuPreview = popAnimations->addAction(ZB_RESSTR("FormatAni", "Preview Animations in Web Browser"));
  mnuPreview->setObjectName(QStringLiteral("mnuPreview"));
  popAnimations->addSeparator();
  mnuRename = popAnimations->addAction(ZB_RESSTR("FormatAni", "Rename"));
  mnuRename->setObjectName(QStringLiteral("mnuRename"));
  popAnimations->addSeparator();
  mnuDelete = popAnimations->addAction(ZB_RESSTR("FormatAni", "Delete Animation"));
  mnuDelete->setObjectName(QStringLiteral("mnuDelete"));
  if (!FImages.value(15).isNull()) mnuDelete->setIcon(QIcon(QPixmap::fromImage(FImages[15])));
  // The number is the argument popAniClick receives. The Delete key sends the same -1 and a group
  // line's play button the same 1, so menu, key and button share one path.
  const std::pair<QAction*, int> tags[] = {{mnuPlay, 1}, {mnuPreview, 2}, {mnuRename, 0}, {mnuDelete, -1}};
  for (const auto& [action, tag] : tags) {
    SetWidgetTag(action, tag);
    const int t = tag;
    connect(action, &QAction::triggered, this, [this, t] { Safely([=, this] { popAniClick(t); }); });
  }
  connect(popAnimations, &QMenu::aboutToShow, this, [this] { Safely([this] { popAnimationsPopup(); }); });
  // A scroll area reports this position in viewport coordinates, so the viewport and not the list
  // has to map it to the screen.
  ConnectGuarded(lbAnimations, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { popAnimations->popup(lbAnimations->viewport()->mapToGlobal(p)); });
  // This also fires for selections that code restores during a rebuild; lbAnimationsChange drops
  // those by looking at UpdatingControls.
  connect(lbAnimations, &QListWidget::itemSelectionChanged, this, [this] { Safely([this] { lbAnimationsChange(); }); });
  connect(btnAddAnimation, &QPushButton::clicked, this, [this] { Safely([this] { btnAddAnimationClick(); }); });
}

void TfrmFormatAni::BuildDetails() {
  pnlAniDetails = Named(new QScrollArea(splitAni), "pnlAniDetails");
  pnlAniDetails->setFrameShape(QFrame::NoFrame);
  // Restack sizes the content itself; a resizable widget would be stretched by the scroll area
  // against it.
  pnlAniDetails->setWidgetResizable(false);
  pnlAniDetails->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  pnlAniDetails->setMinimumHeight(50);
  FDetailsContent = new QWidget;
  FDetailsContent->setObjectName(QStringLiteral("pnlAniDetailsContent"));
  pnlAniDetails->setWidget(FDetailsContent);
  splitAni->addWidget(pnlAniDetails);
  QWidget* c = FDetailsContent;

  // The frame the pages share: heading in row 0 across three columns, labels at least kLabelWidth
  // wide, spare width in column 2. Callers start at row 1, and their boxes line up from page to
  // page.
  const auto grid = [](QWidget* page, const QString& heading) {
    auto* g = new QGridLayout(page);
    g->setContentsMargins(6, 4, 6, 4);
    g->setVerticalSpacing(4);
    g->setColumnMinimumWidth(0, kLabelWidth);
    g->addWidget(PageHeading(heading, page), 0, 0, 1, 3);
    g->setColumnStretch(2, 1);
    return g;
  };

  // Settings block.
  pnlAnimationSettings = Named(new QWidget(c), "pnlAnimationSettings");
  pnlAnimationSettings->setAutoFillBackground(true);
  {
    auto* g = grid(pnlAnimationSettings, ZB_RESSTR("FormatAni", "Animation Settings"));
    btnAniTrigger = Named(new QPushButton(ZB_RESSTR("FormatAni", "Trigger"), pnlAnimationSettings), "btnAniTrigger");
    btnAniTrigger->setIconSize(QSize(19, 19));
    // Both times run from 0 to 10 in tenths, the same unit to which AniNumberText rounds and in
    // which CompareAnimations compares delays.
    edAniDuration = NumberBox(pnlAnimationSettings, "edAniDuration", 0, 10, 0.1, 1, QStringLiteral("s"));
    edAniDelay = NumberBox(pnlAnimationSettings, "edAniDelay", 0, 10, 0.1, 1, QStringLiteral("s"));
    cbAniEasing = Named(new QComboBox(pnlAnimationSettings), "cbAniEasing");
    cbAniEasing->addItems({ZB_RESSTR("FormatAni", "Linear"), ZB_RESSTR("FormatAni", "Ease")});
    g->addWidget(RowLabel(ZB_RESSTR("FormatAni", "Trigger"), pnlAnimationSettings), 1, 0);
    g->addWidget(btnAniTrigger, 1, 1, 1, 2);
    g->addWidget(RowLabel(ZB_RESSTR("FormatAni", "Duration"), pnlAnimationSettings), 2, 0);
    g->addWidget(edAniDuration, 2, 1, Qt::AlignLeft);
    g->addWidget(RowLabel(ZB_RESSTR("FormatAni", "Delay"), pnlAnimationSettings), 3, 0);
    g->addWidget(edAniDelay, 3, 1, Qt::AlignLeft);
    g->addWidget(RowLabel(ZB_RESSTR("FormatAni", "Timing"), pnlAnimationSettings), 4, 0);
    g->addWidget(cbAniEasing, 4, 1, Qt::AlignLeft);
  }
  popTrigger = Named(new QMenu(this), "popTrigger");
  mnuTriggerImage = popTrigger->addAction(ZB_RESSTR("FormatAni", "Mouse is over SVG Image"));
  mnuTriggerImage->setObjectName(QStringLiteral("mnuTriggerImage"));
  mnuTriggerHover = Named(popTrigger->addMenu(ZB_RESSTR("FormatAni", "Mouse is over Element")), "mnuTriggerHover");
  popTrigger->addSeparator();
  mnuTriggerClick = Named(popTrigger->addMenu(ZB_RESSTR("FormatAni", "User clicks on Element")), "mnuTriggerClick");
  connect(popTrigger, &QMenu::aboutToShow, this, [this] { Safely([this] { popTriggerPopup(); }); });
  connect(mnuTriggerImage, &QAction::triggered, this, [this] { Safely([this] { popTriggerMenuClick(0, nullptr); }); });
  connect(btnAniTrigger, &QPushButton::clicked, this, [this] { Safely([this] { btnPopupMenuClick(); }); });

  // Position.
  pnlMove = Named(new QWidget(c), "pnlMove");
  {
    auto* g = grid(pnlMove, ZB_RESSTR("FormatAni", "Position Properties"));
    edMoveX = NumberBox(pnlMove, "edMoveX", -999999999, 999999999, 1, 0, QStringLiteral("px"));
    edMoveY = NumberBox(pnlMove, "edMoveY", -999999999, 999999999, 1, 0, QStringLiteral("px"));
    g->addWidget(RowLabel(ZB_RESSTR("FormatAni", "Move X-Pos by"), pnlMove), 1, 0);
    g->addWidget(edMoveX, 1, 1, Qt::AlignLeft);
    g->addWidget(RowLabel(ZB_RESSTR("FormatAni", "Move Y-Pos by"), pnlMove), 2, 0);
    g->addWidget(edMoveY, 2, 1, Qt::AlignLeft);
  }
  // Scale.
  pnlScale = Named(new QWidget(c), "pnlScale");
  {
    auto* g = grid(pnlScale, ZB_RESSTR("FormatAni", "Scale Properties"));
    // The boxes work in percent, the animation stores a factor: 150 here is 1.5 in Value1.
    // ApplyAnimationProperty divides by 100 and DisplaySelectedAnimations multiplies again.
    edScaleX = NumberBox(pnlScale, "edScaleX", 5, 500, 1, 0, QStringLiteral("%"));
    edScaleY = NumberBox(pnlScale, "edScaleY", 5, 500, 1, 0, QStringLiteral("%"));
    edScaleX->SetValue(100);
    edScaleY->SetValue(100);
    // ScaleChanged and ApplyAnimationProperty read the lock's state at the moment a scale box
    // changes.
    btnLockRatio = Named(new QToolButton(pnlScale), "btnLockRatio");
    btnLockRatio->setCheckable(true);
    btnLockRatio->setText(QStringLiteral("🔒"));
    SetLockRatioIcon(btnLockRatio);
    btnLockRatio->setToolTip(ZB_RESSTR("FormatAni", "Lock X and Y axis"));
    auto* note = new QLabel(ZB_RESSTR("FormatAni", "(100% = original, 200% = double width and height)"), pnlScale);
    note->setWordWrap(true);
    g->addWidget(RowLabel(ZB_RESSTR("FormatAni", "Scale X-Axis to"), pnlScale), 1, 0);
    g->addWidget(edScaleX, 1, 1, Qt::AlignLeft);
    g->addWidget(btnLockRatio, 1, 2, 2, 1, Qt::AlignLeft | Qt::AlignVCenter);
    g->addWidget(RowLabel(ZB_RESSTR("FormatAni", "Scale Y-Axis to"), pnlScale), 2, 0);
    g->addWidget(edScaleY, 2, 1, Qt::AlignLeft);
    g->addWidget(note, 3, 0, 1, 3);
  }
  // Rotation.
  pnlRotate = Named(new QWidget(c), "pnlRotate");
  {
    auto* g = grid(pnlRotate, ZB_RESSTR("FormatAni", "Rotation Properties"));
    edRotate = NumberBox(pnlRotate, "edRotate", -1080, 1080, 1, 0, QStringLiteral("°"));
    edRotate->setToolTip(ZB_RESSTR("FormatAni", "Positive values = clockwise rotation, 360° = one full turn"));
    auto* note = new QLabel(ZB_RESSTR("FormatAni", "(Positive values = clockwise rotation, negative values counter "
                                                   "clockwise. 360° creates a full rotation.)"),
                            pnlRotate);
    note->setWordWrap(true);
    g->addWidget(RowLabel(ZB_RESSTR("FormatAni", "Rotate By"), pnlRotate), 1, 0);
    g->addWidget(edRotate, 1, 1, Qt::AlignLeft);
    g->addWidget(note, 2, 0, 1, 3);
  }
  // Opacity.
  pnlOpacity = Named(new QWidget(c), "pnlOpacity");
  {
    auto* g = grid(pnlOpacity, ZB_RESSTR("FormatAni", "Opacity Properties"));
    tbOpacity = Named(new TTrackBar(pnlOpacity, 0, 100, 1), "tbOpacity");
    tbOpacity->SetFormatter({});
    tbOpacity->SetValue(100);
    edOpacity = Named(new QLineEdit(QStringLiteral("100%"), pnlOpacity), "edOpacity");
    edOpacity->setReadOnly(true);
    edOpacity->setFixedWidth(56);
    g->addWidget(RowLabel(ZB_RESSTR("FormatAni", "Opacity"), pnlOpacity), 1, 0);
    g->addWidget(tbOpacity, 1, 1, 1, 2);
    g->addWidget(edOpacity, 1, 3);
  }
  // Fill.
  pnlFill = Named(new QWidget(c), "pnlFill");
  {
    auto* g = grid(pnlFill, ZB_RESSTR("FormatAni", "Fill Properties"));
    rbFillNone = Radio(ZB_RESSTR("FormatAni", "No Fill"), pnlFill, "rbFillNone");
    rbFillColor = Radio(SSolidColor(), pnlFill, "rbFillColor");
    rbFillGradient = Radio(ZB_RESSTR("FormatAni", "Gradient Fill"), pnlFill, "rbFillGradient");
    lblFillColor = RowLabel(SColor(), pnlFill);
    btnFillColor = Named(new TColorButton(pnlFill, 0xFFFFFFFF), "btnFillColor");
    lblFillColor2 = RowLabel(ZB_RESSTR("FormatAni", "End Color"), pnlFill);
    btnFillColor2 = Named(new TColorButton(pnlFill, 0xFFFFFFFF), "btnFillColor2");
    lblFillDirection = RowLabel(ZB_RESSTR("FormatAni", "Direction"), pnlFill);
    btnFillGradientDirection = Named(new TGridOwnerButton(pnlFill), "btnFillGradientDirection");
    popFillDirection = CreateDirectionPopup(this);
    popFillDirection->setObjectName(QStringLiteral("popFillDirection"));
    btnFillGradientDirection->SetPopup(popFillDirection);
    // The tag holds the direction: 0 to 7 are steps of 45 degrees, 8 is the gradient stored as
    // type 3, and -1 means the selected animations have no common one.
    btnFillGradientDirection->SetTag(0);
    g->addWidget(rbFillNone, 1, 0);
    g->addWidget(rbFillColor, 1, 1, 1, 2);
    g->addWidget(rbFillGradient, 2, 0, 1, 3);
    g->addWidget(lblFillColor, 3, 0);
    g->addWidget(btnFillColor, 3, 1, Qt::AlignLeft);
    g->addWidget(lblFillColor2, 4, 0);
    g->addWidget(btnFillColor2, 4, 1, Qt::AlignLeft);
    g->addWidget(lblFillDirection, 5, 0);
    g->addWidget(btnFillGradientDirection, 5, 1, Qt::AlignLeft);
  }
  // Outline.
  pnlOutline = Named(new QWidget(c), "pnlOutline");
  {
    auto* g = grid(pnlOutline, ZB_RESSTR("FormatAni", "Outline Properties"));
    rbOutlineNone = Radio(ZB_RESSTR("FormatAni", "No Outline"), pnlOutline, "rbOutlineNone");
    rbOutlineSolid = Radio(SSolidColor(), pnlOutline, "rbOutlineSolid");
    rbOutlineDashed = Radio(ZB_RESSTR("FormatAni", "Dashed Line"), pnlOutline, "rbOutlineDashed");
    rbOutlineDotted = Radio(ZB_RESSTR("FormatAni", "Dotted Line"), pnlOutline, "rbOutlineDotted");
    rbOutlineScribble = Radio(ZB_RESSTR("FormatAni", "Scribble Animation"), pnlOutline, "rbOutlineScribble");
    g->addWidget(rbOutlineNone, 1, 0);
    g->addWidget(rbOutlineSolid, 1, 1, 1, 2);
    g->addWidget(rbOutlineDashed, 2, 0);
    g->addWidget(rbOutlineDotted, 2, 1, 1, 2);
    g->addWidget(rbOutlineScribble, 3, 0, 1, 3);
    // Width and color sit in a widget of their own, so UpdateControls can disable both with one
    // call. Zero margins and the same first column width keep their labels in line with the page's
    // grid.
    pnlOutlineWidth = Named(new QWidget(pnlOutline), "pnlOutlineWidth");
    auto* w = new QGridLayout(pnlOutlineWidth);
    w->setContentsMargins(0, 0, 0, 0);
    w->setColumnMinimumWidth(0, kLabelWidth);
    edOutlineWidth = NumberBox(pnlOutlineWidth, "edOutlineWidth", 1, 20, 1, 0, QStringLiteral("px"));
    btnOutlineColor = Named(new TColorButton(pnlOutlineWidth, 0xFF000000), "btnOutlineColor");
    w->addWidget(RowLabel(ZB_RESSTR("FormatAni", "Width"), pnlOutlineWidth), 0, 0);
    w->addWidget(edOutlineWidth, 0, 1, Qt::AlignLeft);
    w->addWidget(RowLabel(SColor(), pnlOutlineWidth), 1, 0);
    w->addWidget(btnOutlineColor, 1, 1, Qt::AlignLeft);
    w->setColumnStretch(2, 1);
    g->addWidget(pnlOutlineWidth, 4, 0, 1, 3);
  }
  // Text.
  pnlText = Named(new QWidget(c), "pnlText");
  {
    auto* g = grid(pnlText, ZB_RESSTR("FormatAni", "Text Properties"));
    btnTextColor = Named(new TColorButton(pnlText, 0xFFFFFFFF), "btnTextColor");
    g->addWidget(RowLabel(SColor(), pnlText), 1, 0);
    g->addWidget(btnTextColor, 1, 1, Qt::AlignLeft);
  }
  // Nothing more.
  pnlNoInfo = Named(new QWidget(c), "pnlNoInfo");
  {
    auto* g = grid(pnlNoInfo, ZB_RESSTR("FormatAni", "Properties"));
    auto* note = new QLabel(ZB_RESSTR("FormatAni", "This animation does not have additional properties."), pnlNoInfo);
    note->setWordWrap(true);
    g->addWidget(note, 1, 0, 1, 3);
  }
  // At most one of these shows at a time, below the settings block. pnlAnimationSettings is not
  // among them because it stays in place for every selection.
  FPages = {pnlMove, pnlScale, pnlRotate, pnlOpacity, pnlFill, pnlOutline, pnlText, pnlNoInfo};
  for (QWidget* p : FPages) p->hide();

  // Handlers.
  for (TValueBox* b : {edAniDuration, edAniDelay, edMoveX, edMoveY, edRotate, edOutlineWidth})
    b->OnChange = [this](TValueBox* s) { Safely([=, this] { DoAnimationEdited(s); }); };
  // The scale boxes go through ScaleChanged, so that the lock can copy the value to the other box
  // before anything is stored.
  for (TValueBox* b : {edScaleX, edScaleY}) b->OnChange = [this](TValueBox* s) { Safely([=, this] { ScaleChanged(s); }); };
  // activated reports a choice by the user and not a setCurrentIndex, so showing an animation's
  // easing does not come back as an edit. The radio buttons below use clicked for the same reason:
  // setChecked does not emit it.
  connect(cbAniEasing, &QComboBox::activated, this, [this](int) { Safely([this] { DoAnimationEdited(cbAniEasing); }); });
  tbOpacity->OnChange = [this](TTrackBar*) { Safely([this] { tbOpacityChange(); }); };
  for (QRadioButton* r : {rbFillNone, rbFillColor, rbFillGradient})
    connect(r, &QRadioButton::clicked, this, [this, r] { Safely([=, this] { FillClick(r); }); });
  for (QRadioButton* r : {rbOutlineNone, rbOutlineSolid, rbOutlineDashed, rbOutlineDotted, rbOutlineScribble})
    connect(r, &QRadioButton::clicked, this, [this, r] { Safely([=, this] { OutlineClick(r); }); });
  for (TColorButton* b : {btnFillColor, btnFillColor2, btnOutlineColor, btnTextColor})
    b->OnColorClick = [this](TColorButton* s) { Safely([=, this] { ColorButtonClick(s); }); };
  btnFillGradientDirection->OnChoice = [this](TGridOwnerButton* s, int) { Safely([=, this] { DoAnimationEdited(s); }); };

  // Measured while the gradient rows still count as shown. UpdateControls hides them later, and
  // pnlFill keeps the room for them. Restack relies on these fixed heights.
  for (QWidget* w : {pnlAnimationSettings, pnlMove, pnlScale, pnlRotate, pnlOpacity, pnlFill, pnlOutline, pnlText, pnlNoInfo})
    w->setFixedHeight(w->layout()->sizeHint().height());
}

bool TfrmFormatAni::eventFilter(QObject* watched, QEvent* event) {
  // The scroll area does not resize the content, so a new viewport width has to be passed on here.
  if (watched == pnlAniDetails->viewport() && event->type() == QEvent::Resize) Restack();
  if (watched == lbAnimations && event->type() == QEvent::Resize) Safely([this] { sbFormatResize(); });
  // Delete acts on the release, and the press is swallowed further down so that the list does not
  // handle it as well. With no row selected the release goes on to the base class.
  if (watched == lbAnimations && event->type() == QEvent::KeyRelease) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Delete && !SelectedRows().isEmpty()) {
      Safely([this] { popAniClick(-1); });
      return true;
    }
  }
  if (watched == lbAnimations && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete)
    return true;
  if (watched == lbAnimations->viewport() && event->type() == QEvent::MouseButtonDblClick &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    // The handler is queued so that the list finishes the double click first. Called at once, it
    // would set a focus that the list's own mouse handling could still take back.
    const bool handled = QWidget::eventFilter(watched, event);
    QMetaObject::invokeMethod(this, [this] { Safely([this] { lbAnimationItemDoubleClick(); }); }, Qt::QueuedConnection);
    return handled;
  }
  return QWidget::eventFilter(watched, event);
}

void TfrmFormatAni::Restack() {
  // bottom() is top plus height minus 1, so y is the first free pixel row. With a settings block
  // of 120 and a page of 80, y is 120, the page starts at 121, y becomes 201 and the content ends
  // up 203 high.
  const int width = pnlAniDetails->viewport()->width();
  pnlAnimationSettings->setGeometry(0, 0, width, pnlAnimationSettings->height());
  int y = pnlAnimationSettings->geometry().bottom() + 1;
  for (QWidget* p : FPages) {
    // isHidden looks at the page's own flag. isVisible would be false for every page until the
    // panel itself is on screen, and the pages would stay unplaced.
    if (p->isHidden()) continue;
    p->setGeometry(0, y + 1, width, p->height());
    y = p->geometry().bottom() + 1;
  }
  FDetailsContent->resize(width, y + 2);
}

void TfrmFormatAni::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Done at the first show, because the splitter has no real height in the constructor. A height
  // that SetDetailsHeight or a drag has already left in FDetailsHeight wins.
  if (FDetailsPlaced) return;
  FDetailsPlaced = true;
  // With no stored height the splitter would leave the details at their minimum, one row of the settings:
  // they start with the settings block whole.
  if (FDetailsHeight <= 0) {
    // With a settings block of 130 and no frame, whole is 132, and a splitter of 600 is divided
    // into 468 and 132. The added 100 leaves the list a share when the splitter is lower than
    // that.
    const int whole = pnlAnimationSettings->height() + 2 * pnlAniDetails->frameWidth() + 2;
    const int total = std::max(splitAni->height(), whole + 100);
    splitAni->setSizes({total - whole, whole});
  }
}

// Gives the height that was asked for, even when a low panel currently squeezes the details, so
// the wanted height is not lost.
double TfrmFormatAni::DetailsHeight() const { return FDetailsHeight > 0 ? FDetailsHeight : pnlAniDetails->height(); }

// 50 is also the minimum height of pnlAniDetails, so 30 is raised to 50. The total is then taken
// as at least 150, which keeps the list's share at 100 or more; the splitter fits the pair to its
// real height.
void TfrmFormatAni::SetDetailsHeight(double Height) {
  FDetailsHeight = std::max(50.0, Height);
  const int total = std::max(splitAni->height(), int(FDetailsHeight) + 100);
  splitAni->setSizes({total - int(FDetailsHeight), int(FDetailsHeight)});
}

void TfrmFormatAni::sbFormatResize() {
  // The list never shrinks to nothing: below 40 pixels the details area gives way.
  if (lbAnimations->height() >= 40) return;
  // The height left for the details once the list has 40 pixels. For a panel of 300, a list part
  // at 0 that is 120 high with a list of 20, and a handle of 5, this is 300 - 0 - (120 - 20 + 40)
  // - 5 = 155. Under 50, the details' minimum, the split is left alone.
  const int details = height() - pnlAnilist->y() - (pnlAnilist->height() - lbAnimations->height() + 40) -
                      splitAni->handleWidth();
  if (details >= 50) splitAni->setSizes({height() - details - splitAni->handleWidth(), details});
}

// ---- Derived values ----------------------------------------------------------------------------------

QString TfrmFormatAni::GetTriggerText(const TVEKAnimationItem* AAni) {
  // Gives the trigger's name for display and sorting. An empty trigger means the animated object
  // itself, so its target's name is returned. "*" stands for the SVG image and gives an empty
  // text, which DisplaySelectedAnimations replaces by the image's label.
  if (!AAni) return QString();
  if (AAni->Trigger == QLatin1String("*")) return QString();
  const QString t = AAni->Trigger.trimmed();
  if (!t.isEmpty()) return t;
  return AAni->Target ? AAni->Target->Name() : QString();
}

// Null can mean that the trigger is the image, that there is no canvas to search, or that the name
// was not found. AddGroupLine looks at Trigger again to tell the image from a missing element.
TVEKObject* TfrmFormatAni::GetTriggerObject(const TVEKAnimationItem* AAni) const {
  if (!AAni || AAni->Trigger == QLatin1String("*")) return nullptr;
  if (AAni->Trigger.isEmpty()) return AAni->Target;
  if (!AView || !AView->CNV) return nullptr;
  // The canvas's lookup ignores letter case.
  return dynamic_cast<TVEKObject*>(AView->CNV->FindComponent(AAni->Trigger));
}

// A group line answers with the animation directly below it, which can stand for the group where
// scope and trigger are concerned. A row outside FLines, or a group line with no animation under
// it, gives null.
TVEKAnimationItem* TfrmFormatAni::GetLineAnimation(int Row) const {
  if (Row < 0 || Row >= FLines.size()) return nullptr;
  if (!FLines[Row].Group) return FLines[Row].Item;
  if (Row + 1 < FLines.size() && !FLines[Row + 1].Group) return FLines[Row + 1].Item;
  return nullptr;
}

void TfrmFormatAni::GetAnimationName(const TVEKAnimationItem* AAni, QString& AText, int& AImageIndex) const {
  AText = AAni ? AnimationKindName(AAni->Kind) : QString();
  AImageIndex = AAni ? AnimationKindIcon(AAni->Kind) : -1;
}

// Looks on the same target for the same scope, kind and trigger; times and values do not count.
// The first match in stack order is returned, and that can be AAni itself when it is already in
// the stack.
TVEKAnimationItem* TfrmFormatAni::FindEqualAni(const TVEKAnimationItem* AAni) {
  if (!AAni || !AAni->Target) return nullptr;
  for (TVEKAnimationItem* i : AAni->Target->AnimationStack())
    if (i->Scope == AAni->Scope && i->Kind == AAni->Kind && i->Trigger == AAni->Trigger) return i;
  return nullptr;
}

// The address serves as a number and is not followed, so a key taken before a rebuild can be
// compared later even if its object is gone. Group lines pass their trigger object, animation
// lines their item.
QString TfrmFormatAni::KeyOf(TAnimationScope Scope, const void* Identity) {
  return QString::number(int(Scope)) + QString::number(quintptr(Identity), 16);
}

// Sorts by scope, trigger, delay, target name and kind. Scope and trigger have to lead, because
// InitKeys opens groups by comparing neighbours; another key ahead of them would break one group
// into several.
bool TfrmFormatAni::CompareAnimations(const TVEKAnimationItem* A, const TVEKAnimationItem* B) {
  if (A->Scope != B->Scope) return A->Scope < B->Scope;
  const int t = GetTriggerText(A).compare(GetTriggerText(B), Qt::CaseInsensitive);
  if (t != 0) return t < 0;
  // Compared as whole tenths, so 0.1 and 0.1000001 tie and the target name decides. Rounding each
  // side first keeps the order transitive, as stable_sort needs; a tolerance on the difference
  // would not.
  const Int64 da = Round(double(A->Delay) * 10), db = Round(double(B->Delay) * 10);
  if (da != db) return da < db;
  const QString na = A->Target ? A->Target->Name() : QString();
  const QString nb = B->Target ? B->Target->Name() : QString();
  const int n = na.compare(nb, Qt::CaseInsensitive);
  if (n != 0) return n < 0;
  return KindSortRank(A->Kind) < KindSortRank(B->Kind);
}

// ---- Building the list ---------------------------------------------------------------------------------

void TfrmFormatAni::Init(TfrmVIEW* Source, bool SelectionChanged, TStringList* ANewSelection) {
  // A null list and an empty one differ: the empty list selects nothing, while null lets InitKeys
  // work out the selection itself.
  if (ANewSelection) {
    const QStringList keys = ANewSelection->ToStringList();
    InitKeys(Source, SelectionChanged, &keys);
  } else {
    InitKeys(Source, SelectionChanged, nullptr);
  }
}

// Must be called directly before the group's first animation line is appended, since
// GetLineAnimation expects that line in the next row. FLines and the list widget grow together
// here, which keeps their row numbers equal.
void TfrmFormatAni::AddGroupLine(const TVEKAnimationItem* First, bool Selected) {
  TLine line;
  line.Group = true;
  line.Scope = First->Scope;
  line.Icon = First->Scope == TAnimationScope::Hover ? 9 : 10;
  line.TriggerObject = GetTriggerObject(First);
  const QString name = GetTriggerText(First);
  if (First->Scope == TAnimationScope::Hover && First->Trigger == QLatin1String("*"))
    line.Text = SGroupHoverImage();
  else
    line.Text = (First->Scope == TAnimationScope::Hover ? SGroupHover() : SGroupClick()).arg(name);
  // A trigger name without an object keeps its group line and gets a note, so the broken reference
  // stays visible. An empty trigger and "*" name no other element and are left out of the test.
  if (!First->Trigger.isEmpty() && First->Trigger != QLatin1String("*") && !line.TriggerObject)
    line.Text += QLatin1Char(' ') + SElementNotFound();
  line.Key = KeyOf(line.Scope, line.TriggerObject);
  FLines.append(line);

  auto* item = new QListWidgetItem(line.Text, lbAnimations);
  item->setSizeHint(QSize(0, kLineHeight));
  if (!FImages.value(line.Icon).isNull()) item->setIcon(QIcon(QPixmap::fromImage(FImages[line.Icon])));
  item->setSelected(Selected);
  // The play button at the line's right end; the rest of the line lets the mouse through to the list.
  auto* holder = new QWidget;
  holder->setObjectName(QStringLiteral("pnlGroupLine%1").arg(FLines.size() - 1));
  auto* row = new QHBoxLayout(holder);
  row->setContentsMargins(0, 0, 0, 0);
  row->addStretch(1);
  auto* play = new QToolButton(holder);
  play->setObjectName(QStringLiteral("btnPlay%1").arg(FLines.size() - 1));
  play->setAutoRaise(true);
  play->setFixedSize(kLineHeight, kLineHeight);
  play->setToolTip(ZB_RESSTR("FormatAni", "Play animation"));
  if (!FImages.value(13).isNull()) play->setIcon(QIcon(QPixmap::fromImage(FImages[13])));
  SetWidgetTag(play, 1);
  const int lineRow = int(FLines.size()) - 1;
  // Queued: what the preview reports may rebuild the list, and with it this button.
  connect(play, &QToolButton::clicked, this, [this, lineRow] { Safely([=, this] { popAniClick(1, lineRow); }); },
          Qt::QueuedConnection);
  row->addWidget(play);
  lbAnimations->setItemWidget(item, holder);
}

// Rebuilds the list. The lines to select come from ANewSelection; without it from the canvas
// selection if SelectionChanged is set, otherwise from the rows selected before, unless the view
// is a new one. A call that arrives while UpdatingControls is set is dropped, so one rebuild
// cannot start inside another.
void TfrmFormatAni::InitKeys(TfrmVIEW* Source, bool SelectionChanged, const QStringList* ANewSelection) {
  if (UpdatingControls) return;
  // Runs on every way out, after an exception too. DisplaySelectedAnimations gets false, so a
  // rebuild leaves the canvas selection alone.
  TFinally finish([this] {
    UpdatingControls = false;
    UpdateControls();
    DisplaySelectedAnimations(false);
  });
  UpdatingControls = true;
  const bool newView = Source && Source != AView;
  AView = Source;

  QSet<QString> keys;
  if (ANewSelection) {
    for (const QString& k : *ANewSelection) keys.insert(k);
  } else if (SelectionChanged) {
    if (Source && Source->Selector)
      for (TVEKObject* o : Source->Selector->Objects())
        for (TVEKAnimationItem* i : o->AnimationStack())
          if (i->Scope == TAnimationScope::Hover || i->Scope == TAnimationScope::Click) keys.insert(KeyOf(i->Scope, i));
  } else if (!newView) {
    // Has to be read here, before the list and FLines are cleared below.
    for (int r : SelectedRows()) keys.insert(FLines[r].Key);
  }

  QList<TVEKAnimationItem*> items;
  if (Source && Source->CNV) {
    // A control that is not a TVEKObject is skipped together with everything below it. Parents
    // come before their children, and the stable sort keeps this tree order for lines that compare
    // equal.
    std::function<void(const TControl*)> walk = [&](const TControl* parent) {
      for (TControl* c : parent->Controls()) {
        auto* o = dynamic_cast<TVEKObject*>(c);
        if (!o) continue;
        for (TVEKAnimationItem* i : o->AnimationStack())
          if (i->Scope == TAnimationScope::Hover || i->Scope == TAnimationScope::Click) {
            // Writes the owner into the animation. Sorting, grouping and the display all read
            // Target, so this has to happen before the sort.
            i->Target = o;
            items.append(i);
          }
        walk(o);
      }
    };
    walk(Source->CNV);
  }
  std::stable_sort(items.begin(), items.end(), &TfrmFormatAni::CompareAnimations);

  lbAnimations->clear();
  FLines.clear();
  int current = -1;
  const TVEKAnimationItem* prev = nullptr;
  for (TVEKAnimationItem* i : items) {
    // A group opens at a new scope, between self-triggered animations of different objects, or
    // when the triggers name different elements. An animation of A with an empty trigger and a
    // following one of B with trigger "A" stay together, because B's trigger is the name of the
    // previous target.
    bool opens = !prev || prev->Scope != i->Scope;
    if (!opens && prev->Trigger.isEmpty() && i->Trigger.isEmpty() && prev->Target != i->Target) opens = true;
    if (!opens && prev->Trigger != i->Trigger && prev->Trigger != (i->Target ? i->Target->Name() : QString()) &&
        i->Trigger != (prev->Target ? prev->Target->Name() : QString()))
      opens = true;
    if (opens) {
      // The key is built from the trigger object and not from the first animation, so a group
      // stays selected even if another animation now leads it.
      const bool selected = keys.contains(KeyOf(i->Scope, GetTriggerObject(i)));
      AddGroupLine(i, selected);
      if (selected) current = int(FLines.size()) - 1;
    }
    TLine line;
    line.Scope = i->Scope;
    line.Item = i;
    line.Key = KeyOf(i->Scope, i);
    FLines.append(line);
    auto* item = new QListWidgetItem(QString(), lbAnimations);
    item->setSizeHint(QSize(0, kLineHeight));
    if (keys.contains(line.Key)) {
      item->setSelected(true);
      current = int(FLines.size()) - 1;
    }
    prev = i;
  }
  // NoUpdate moves the keyboard position to the last selected row without replacing the selection
  // just restored. With nothing selected current is still -1 and the call is skipped.
  if (current >= 0) lbAnimations->setCurrentRow(current, QItemSelectionModel::NoUpdate);
}

// Rows come in ascending order. Both lengths bound the loop, so callers may index FLines with the
// result without another check.
QList<int> TfrmFormatAni::SelectedRows() const {
  QList<int> rows;
  for (int r = 0; r < lbAnimations->count() && r < FLines.size(); ++r)
    if (lbAnimations->item(r)->isSelected()) rows.append(r);
  return rows;
}

// Clearing first means that a row out of range, such as -1, leaves nothing selected. Unless
// UpdatingControls is set, the change goes on through lbAnimationsChange to the canvas selection.
void TfrmFormatAni::SelectRow(int Row) {
  lbAnimations->clearSelection();
  if (Row >= 0 && Row < lbAnimations->count()) {
    lbAnimations->setCurrentRow(Row, QItemSelectionModel::ClearAndSelect);
    lbAnimations->scrollToItem(lbAnimations->item(Row));
  }
}

// ---- Showing the selection -------------------------------------------------------------------------------

void TfrmFormatAni::lbAnimationsChange() {
  if (!UpdatingControls) DisplaySelectedAnimations(true);
}

// UpdateSelection true replaces the canvas selection by the objects behind the selected lines;
// false leaves it as it is. The values are shown either way, under UpdatingControls, so that
// setting a control does not write back to the animations.
void TfrmFormatAni::DisplaySelectedAnimations(bool UpdateSelection) {
  // UpdateControls has to come after the radio buttons are set, as it works out the enabled and
  // visible rows from them.
  TFinally finish([this] {
    UpdatingControls = false;
    UpdateControls();
  });
  UpdatingControls = true;
  TVEKSelection* S = AView ? AView->Selector : nullptr;
  if (UpdateSelection && S) S->ClearSelection(true);

  TCommon<int> kind, scope, easing, v3;
  TCommon<QString> trigger, v4;
  TCommon<float> duration, delay, v1, v2;
  int animationLines = 0;
  // Collected without duplicates and applied after the loop, so an object behind several lines is
  // passed to the selection once.
  QList<TVEKObject*> toSelect;
  const QList<int> rows = SelectedRows();
  for (int r : rows) {
    const TLine& line = FLines[r];
    if (line.Group) {
      // A group adds its scope and trigger but no values, so selecting it along with its
      // animations does not disturb their common kind. The object it selects is the trigger, not
      // the animated one.
      const TVEKAnimationItem* below = GetLineAnimation(r);
      if (below) {
        scope.Add(int(below->Scope));
        trigger.Add(GetTriggerText(below));
      }
      if (line.TriggerObject && !toSelect.contains(line.TriggerObject)) toSelect.append(line.TriggerObject);
      continue;
    }
    const TVEKAnimationItem* i = line.Item;
    ++animationLines;
    kind.Add(int(i->Kind));
    scope.Add(int(i->Scope));
    trigger.Add(GetTriggerText(i));
    duration.Add(i->Duration);
    delay.Add(i->Delay);
    easing.Add(int(i->Interpolation));
    v1.Add(i->Value1);
    v2.Add(i->Value2);
    v3.Add(i->Value3);
    v4.Add(i->Value4);
    if (i->Target && !toSelect.contains(i->Target)) toSelect.append(i->Target);
  }
  if (UpdateSelection && S)
    for (TVEKObject* o : toSelect) S->AddOrRemoveObject(o, false);

  // Trigger button.
  btnAniTrigger->setEnabled(rows.size() == 1 && FLines[rows.first()].Group);
  // The text also appears for animation lines that share a trigger, although the button is enabled
  // just for a single group line. An empty name here is the SVG image's.
  if (trigger.Single()) {
    const int icon = scope.Single() && scope.Value == int(TAnimationScope::Click) ? 10 : 9;
    btnAniTrigger->setIcon(FImages.value(icon).isNull() ? QIcon() : QIcon(QPixmap::fromImage(FImages[icon])));
    btnAniTrigger->setText(trigger.Value.isEmpty() ? SSvgImage() : trigger.Value);
  } else {
    btnAniTrigger->setIcon(QIcon());
    btnAniTrigger->setText(QString());
  }

  // Timing.
  const bool timing = animationLines > 0;
  // Group lines have no times of their own, so a selection made up of groups disables all three
  // controls.
  for (QWidget* w : {static_cast<QWidget*>(edAniDuration), static_cast<QWidget*>(edAniDelay),
                     static_cast<QWidget*>(cbAniEasing)})
    w->setEnabled(timing);
  // Differing values show as 0. That 0 is not stored, because the box is set while
  // UpdatingControls is on.
  edAniDuration->SetValue(duration.Single() ? duration.Value : 0);
  edAniDelay->SetValue(delay.Single() ? delay.Value : 0);
  // Differing easings show as no entry. Every type above Linear shows as the second entry.
  cbAniEasing->setCurrentIndex(!easing.Single() ? -1 : easing.Value > int(TInterpolationType::Linear) ? 1 : 0);

  // Values of the common kind.
  QWidget* page = nullptr;
  // With different kinds, or groups alone, page stays null and the loop at the end hides all
  // pages.
  if (kind.Single()) {
    const auto k = TAnimationKind(kind.Value);
    const TAlphaColor color = v3.Single() ? TAlphaColor(Cardinal(v3.Value)) : 0xFFFFFFFF;
    switch (k) {
      case TAnimationKind::ScaleBy: {
        // A factor of 1.5 shows as 150; a differing factor, or one of 0 or less, shows as 100. The
        // lock starts pressed when both axes have the same factor.
        const double x = v1.Single() && v1.Value > 0 ? v1.Value * 100.0 : 100;
        const double y = v2.Single() && v2.Value > 0 ? v2.Value * 100.0 : 100;
        edScaleX->SetValue(x);
        edScaleY->SetValue(y);
        btnLockRatio->setChecked(v1.Single() && v2.Single() && v1.Value == v2.Value);
        page = pnlScale;
        break;
      }
      case TAnimationKind::RotateBy:
        edRotate->SetValue(v1.Single() ? v1.Value : 0);
        page = pnlRotate;
        break;
      case TAnimationKind::MoveBy:
        edMoveX->SetValue(v1.Single() ? v1.Value : 0);
        edMoveY->SetValue(v2.Single() ? v2.Value : 0);
        page = pnlMove;
        break;
      case TAnimationKind::StrokeColor: {
        // -1 matches no button, so differing types leave all five unchecked. The position in the
        // array is the stored type, from 0 for none to 4 for scribble, and ApplyAnimationProperty
        // writes it in the same order.
        const int type = v1.Single() ? int(Round(v1.Value)) : -1;
        QRadioButton* radios[] = {rbOutlineNone, rbOutlineSolid, rbOutlineDashed, rbOutlineDotted, rbOutlineScribble};
        for (int n = 0; n < 5; ++n) radios[n]->setChecked(n == type);
        edOutlineWidth->SetValue(v2.Single() ? double(Round(v2.Value)) : 0);
        btnOutlineColor->SetColor(color);
        page = pnlOutline;
        break;
      }
      case TAnimationKind::FillColor: {
        const int type = v1.Single() ? int(Round(v1.Value)) : -1;
        rbFillNone->setChecked(type == 0);
        rbFillColor->setChecked(type == 1);
        // Stored types 2 and 3 share this button; the tag of the direction button tells them
        // apart.
        rbFillGradient->setChecked(type >= 2);
        btnFillColor->SetColor(color);
        TAlphaColor end = color;
        if (v4.Single() && type >= 2) {
          bool ok = false;
          // The end color is kept as decimal text. Reading 64 bits accepts 4294967295 as well as
          // -1, and the cast turns both into 0xFFFFFFFF. Text that is not a number leaves the
          // start color in place.
          const qlonglong n = v4.Value.trimmed().toLongLong(&ok);
          if (ok) end = TAlphaColor(Cardinal(quint32(n)));
        }
        btnFillColor2->SetColor(end);
        // Stays -1 when the angles differ. % keeps the sign, so 8 is added before the second
        // remainder: -45 gives -1 and then 7, while 405 gives 9 and then 1.
        int tag = -1;
        if (type == 3) {
          tag = 8;
        } else if (v2.Single()) {
          // A full turn and more come back into the eight directions (360 shows 0°).
          tag = int(((Round(v2.Value / 45.0) % 8) + 8) % 8);
        }
        btnFillGradientDirection->SetTag(tag);
        page = pnlFill;
        break;
      }
      case TAnimationKind::TextColor:
        btnTextColor->SetColor(color);
        page = pnlText;
        break;
      case TAnimationKind::Opacity: {
        const float o = v1.Single() ? v1.Value * 100.0f : 100.0f;
        tbOpacity->SetValue(o);
        // Taken from the bar after SetValue, so text and bar show the same value.
        edOpacity->setText(QStringLiteral("%1%").arg(Round(tbOpacity->Value())));
        page = pnlOpacity;
        break;
      }
      case TAnimationKind::Show:
      case TAnimationKind::Hide: page = pnlNoInfo; break;
      default: break;
    }
  }
  // Restack has to follow, because it places the pages that are shown at that moment.
  for (QWidget* p : FPages) p->setVisible(p == page);
  Restack();
}

// Works from the radio buttons and changes no animation. When the outline types differ no button
// is checked, and width and color are disabled just as for No Outline.
void TfrmFormatAni::UpdateControls() {
  pnlOutlineWidth->setEnabled(rbOutlineSolid->isChecked() || rbOutlineDashed->isChecked() ||
                              rbOutlineDotted->isChecked() || rbOutlineScribble->isChecked());
  const bool color = rbFillColor->isChecked() || rbFillGradient->isChecked();
  btnFillColor->setEnabled(color);
  lblFillColor->setEnabled(color);
  const bool gradient = rbFillGradient->isChecked();
  // These rows are hidden, not disabled. The fixed height of pnlFill already includes them, so no
  // restacking is needed.
  for (QWidget* w : {static_cast<QWidget*>(lblFillColor2), static_cast<QWidget*>(btnFillColor2),
                     static_cast<QWidget*>(lblFillDirection), static_cast<QWidget*>(btnFillGradientDirection)})
    w->setVisible(gradient);
}

// ---- Applying a change -----------------------------------------------------------------------------------

void TfrmFormatAni::ApplyAnimationProperty(QObject* PropertyMod) {
  // PropertyMod is the control just used and picks the branch that writes. Without a view, a
  // selector or a selected animation line the method returns before it opens an undo step or marks
  // the view as changed.
  if (UpdatingControls || !AView || !AView->Selector) return;
  TVEKSelection* S = AView->Selector;
  TfrmVIEW* view = AView;
  const bool timing = PropertyMod == edAniDuration || PropertyMod == edAniDelay || PropertyMod == cbAniEasing;
  // The lines that change: the selected ones, and for the timing every line of a selected animation's target,
  // trigger and scope (these share one timing).
  QList<TVEKAnimationItem*> changed;
  const QList<int> rows = SelectedRows();
  QList<const TVEKAnimationItem*> selected;
  for (int r : rows)
    if (!FLines[r].Group) selected.append(FLines[r].Item);
  // All lines are walked, because a time also goes to unselected ones: a new delay for a Move
  // reaches the Fill of the same target, trigger and scope. Triggers are compared by
  // GetTriggerText, so an empty one equals the target's own name.
  for (const TLine& line : FLines) {
    if (line.Group) continue;
    bool change = selected.contains(line.Item);
    if (!change && timing)
      for (const TVEKAnimationItem* s : selected)
        if (s->Target == line.Item->Target && s->Scope == line.Item->Scope &&
            GetTriggerText(s) == GetTriggerText(line.Item))
          change = true;
    if (change) changed.append(line.Item);
  }
  if (changed.isEmpty()) return;
  // The undo step covers the objects whose animations change.
  QList<TVEKObject*> objects;
  for (const TVEKAnimationItem* i : changed)
    if (i->Target && !objects.contains(i->Target)) objects.append(i->Target);
  // True when the same control edits twice in a row, as when the opacity bar is dragged; the undo
  // step is told so.
  const bool repeat = PropertyMod && PropertyMod == LastPropertyMod;
  UpdatingControls = true;
  // Declared ahead of the undo step and therefore destroyed after it: the step closes first, then
  // the view is marked as changed. UpdatingControls is also cleared if a write throws.
  TFinally finish([=, this] {
    view->SetAnyChanges(true);
    LastPropertyMod = PropertyMod;
    UpdatingControls = false;
  });
  TUndoStep step(S, TUndoStepType::uMetaChanged, objects, repeat);

  // A box that holds no value falls back to its Tag.
  const auto number = [](const TValueBox* b) { return b->Value().value_or(b->Tag()); };
  const bool fill = PropertyMod == rbFillNone || PropertyMod == rbFillColor || PropertyMod == rbFillGradient ||
                    PropertyMod == btnFillColor || PropertyMod == btnFillColor2 || PropertyMod == btnFillGradientDirection;
  const bool outline = PropertyMod == rbOutlineNone || PropertyMod == rbOutlineSolid || PropertyMod == rbOutlineDashed ||
                       PropertyMod == rbOutlineDotted || PropertyMod == rbOutlineScribble ||
                       PropertyMod == edOutlineWidth || PropertyMod == btnOutlineColor;
  const bool locked = btnLockRatio->isChecked();
  for (TVEKAnimationItem* i : changed) {
    if (PropertyMod == edAniDuration) {
      i->Duration = Single(std::max(0.0, number(edAniDuration)));
    } else if (PropertyMod == edAniDelay) {
      i->Delay = Single(std::max(0.0, number(edAniDelay)));
    } else if (PropertyMod == cbAniEasing) {
      // Index -1, shown for differing easings, changes nothing. Otherwise the index is cast
      // straight to the type, so the entries must keep the enum's order.
      if (cbAniEasing->currentIndex() >= 0) i->Interpolation = TInterpolationType(cbAniEasing->currentIndex());
    } else if (PropertyMod == edMoveX) {
      i->Value1 = Single(number(edMoveX));
    } else if (PropertyMod == edMoveY) {
      i->Value2 = Single(number(edMoveY));
    } else if (PropertyMod == edScaleX || PropertyMod == edScaleY) {
      // With the lock both factors follow the box, in this one step.
      if (PropertyMod == edScaleX || locked) i->Value1 = Single(number(edScaleX) / 100.0);
      // ScaleChanged has already copied the number into the other box, so under the lock each axis
      // reads its own box and 150 becomes 1.5 twice.
      if (PropertyMod == edScaleY || locked) i->Value2 = Single(number(edScaleY) / 100.0);
    } else if (PropertyMod == edRotate) {
      i->Value1 = Single(number(edRotate));
    } else if (PropertyMod == tbOpacity) {
      i->Value1 = tbOpacity->Value() / 100.0f;
    } else if (fill) {
      const int dir = btnFillGradientDirection->Tag();
      // Tag 8 gives type 3. Other tags give type 2 with the angle in Value2: tag 3 is stored as
      // 135, and -1, no common direction, as 0.
      const int type = rbFillGradient->isChecked() ? (dir > 7 ? 3 : 2) : rbFillColor->isChecked() ? 1 : 0;
      i->Value1 = Single(type);
      i->Value2 = type == 2 ? Single(std::max(0, dir) * 45) : 0;
      i->Value3 = Integer(btnFillColor->Color());
      // Unsigned decimal text, opaque white being 4294967295; the display and the painter parse it
      // again. Fills without a gradient clear it.
      i->Value4 = type >= 2 ? QString::number(quint32(btnFillColor2->Color())) : QString();
    } else if (outline) {
      QRadioButton* radios[] = {rbOutlineNone, rbOutlineSolid, rbOutlineDashed, rbOutlineDotted, rbOutlineScribble};
      // The button's position is the stored type. If none is checked, each animation keeps the
      // type it had.
      for (int n = 0; n < 5; ++n)
        if (radios[n]->isChecked()) i->Value1 = Single(n);
      i->Value2 = Single(number(edOutlineWidth));
      i->Value3 = Integer(btnOutlineColor->Color());
    } else if (PropertyMod == btnTextColor) {
      i->Value3 = Integer(btnTextColor->Color());
    }
  }
  // Lines are painted straight from the animations, so a repaint is enough; the rows and the
  // selection stay as they are.
  lbAnimations->viewport()->update();
}

void TfrmFormatAni::DoAnimationEdited(QObject* Sender) {
  if (!UpdatingControls) ApplyAnimationProperty(Sender);
}

// Under the lock the other box is set inside the guard, so its OnChange returns at once instead of
// making a second edit. The guard's scope ends before ApplyAnimationProperty, which refuses to run
// while the flag is set.
void TfrmFormatAni::ScaleChanged(TValueBox* Sender) {
  if (UpdatingControls) return;
  if (btnLockRatio->isChecked()) {
    TUpdatingGuard guard(UpdatingControls);
    (Sender == edScaleX ? edScaleY : edScaleX)->SetValue(Sender->Value().value_or(Sender->Tag()));
  }
  ApplyAnimationProperty(Sender);
}

// The text follows the bar for values set by code too; writing to the animations is left to real
// edits.
void TfrmFormatAni::tbOpacityChange() {
  edOpacity->setText(QStringLiteral("%1%").arg(Round(tbOpacity->Value())));
  if (!UpdatingControls) ApplyAnimationProperty(tbOpacity);
}

// With auto-exclusion off, a click on the button already chosen unchecks it. The loop checks it
// again and clears the others. This must come before ApplyAnimationProperty, which reads the
// buttons to find the type.
void TfrmFormatAni::FillClick(QRadioButton* Sender) {
  if (UpdatingControls) return;
  {
    TUpdatingGuard guard(UpdatingControls);
    for (QRadioButton* r : {rbFillNone, rbFillColor, rbFillGradient}) r->setChecked(r == Sender);
  }
  UpdateControls();
  ApplyAnimationProperty(Sender);
}

// Takes the same steps as FillClick. UpdateControls in between makes width and color available
// again when the choice moves away from No Outline.
void TfrmFormatAni::OutlineClick(QRadioButton* Sender) {
  if (UpdatingControls) return;
  {
    TUpdatingGuard guard(UpdatingControls);
    for (QRadioButton* r : {rbOutlineNone, rbOutlineSolid, rbOutlineDashed, rbOutlineDotted, rbOutlineScribble})
      r->setChecked(r == Sender);
  }
  UpdateControls();
  ApplyAnimationProperty(Sender);
}

void TfrmFormatAni::ColorButtonClick(TColorButton* Sender) {
  if (!FColorSelection || !Sender) return;
  // The callback can come after the button is gone, so it holds a QPointer and then does nothing.
  // The button gets the color first, because ApplyAnimationProperty reads it from there.
  QPointer<TColorButton> button = Sender;
  FColorSelection->ColorDropdown(Sender, Sender->Color(), Sender != btnTextColor, [this, button](TAlphaColor color) {
    if (!button) return;
    button->SetColor(color);
    Safely([=, this] { ApplyAnimationProperty(button); });
  });
}

// ---- Painting a line ----------------------------------------------------------------------------------------

QString TfrmFormatAni::LineText(int Row) const {
  // With English texts, a scale of 2 on both axes over 1.5 seconds reads "Scale 1.5s 200%";
  // factors 2 and 1 read "Scale 1.5s 200% 100%". Group lines give an empty string, as their text
  // is in the list item.
  if (Row < 0 || Row >= FLines.size() || FLines[Row].Group || !FLines[Row].Item) return QString();
  const TVEKAnimationItem* i = FLines[Row].Item;
  QString T = AnimationKindName(i->Kind) + QLatin1Char(' ') + AniNumberText(i->Duration) + QLatin1Char('s');
  switch (i->Kind) {
    case TAnimationKind::ScaleBy:
      if (i->Value1 == i->Value2)
        T += QLatin1Char(' ') + AniNumberText(i->Value1 * 100.0) + QLatin1Char('%');
      else
        T += QLatin1Char(' ') + AniNumberText(i->Value1 * 100.0) + QStringLiteral("% ") + AniNumberText(i->Value2 * 100.0) +
             QLatin1Char('%');
      break;
    case TAnimationKind::RotateBy: T += QLatin1Char(' ') + AniNumberText(i->Value1) + QStringLiteral("°"); break;
    case TAnimationKind::MoveBy:
      T += QLatin1Char(' ') + AniNumberText(i->Value1) + QLatin1Char(' ') + AniNumberText(i->Value2);
      break;
    case TAnimationKind::Opacity: T += QLatin1Char(' ') + AniNumberText(i->Value1 * 100.0) + QLatin1Char('%'); break;
    case TAnimationKind::StrokeColor:
      // Color kinds show a painted sample after the text. An outline of type 0 has nothing to
      // paint, so a word takes its place.
      if (Round(i->Value1) == 0) T += QLatin1Char(' ') + SNone();
      break;
    default: break;
  }
  return T;
}

// Names the target once for a run of lines. A group line ends the run, so the first animation
// under it names its target again even if the line before the group had the same one.
QString TfrmFormatAni::LineLabel(int Row) const {
  if (Row < 0 || Row >= FLines.size() || FLines[Row].Group || !FLines[Row].Item) return QString();
  const TVEKAnimationItem* i = FLines[Row].Item;
  // Left out under a line of the same target.
  const bool sameAbove = Row > 0 && !FLines[Row - 1].Group && FLines[Row - 1].Item &&
                         FLines[Row - 1].Item->Target == i->Target;
  if (sameAbove || !i->Target) return QString();
  QString label = i->Target->Name();
  if (i->Trigger.isEmpty()) label += QLatin1Char(' ') + SSelf();
  return label;
}

// The delegate calls this after it has drawn the background. The columns hang on the right edge:
// for a width of 300 and a row of 24, h is 18, the text starts at 180, the icon at 158, and the
// label runs from 28 to 154.
void TfrmFormatAni::lbAnimationItemPaint(QPainter& Painter, const QStyleOptionViewItem& Option, int Row) const {
  if (Row < 0 || Row >= FLines.size() || FLines[Row].Group || !FLines[Row].Item) return;
  const TVEKAnimationItem* i = FLines[Row].Item;
  const QRect R = Option.rect.adjusted(3, 3, -3, -3);
  const int h = R.height();
  const int W = lbAnimations->viewport()->width();
  const bool selected = Option.state & QStyle::State_Selected;
  // Without settings (a tool drawing the panel) the list's own palette tells the theme.
  const bool dark = Userdata ? DarkTheme() : lbAnimations->palette().color(QPalette::Base).lightness() < 128;
  const QColor textColor = dark || selected ? Qt::white : Qt::black;

  QString name;
  int icon = -1;
  GetAnimationName(i, name, icon);
  const QString T = LineText(Row);
  Painter.save();
  Painter.setRenderHint(QPainter::Antialiasing);
  const QFontMetrics fm(Option.font);
  const int textX = W - 120;
  // The color sample follows the text, so its place shifts with the text's width.
  const int sampleX = textX + fm.horizontalAdvance(T + QLatin1Char(' '));
  const QRectF square(sampleX, R.top(), h, h);
  const auto colorOf = [](Integer v) { return QColor::fromRgba(QRgb(Cardinal(v))); };
  if (i->Kind == TAnimationKind::FillColor) {
    const int type = int(Round(i->Value1));
    if (type == 1 || type == 2 || type == 3) {
      Painter.fillRect(square, colorOf(i->Value3));
      // A gradient is shown as two halves: the start color fills the square and the end color
      // covers its right half. An end color that cannot be parsed is painted black.
      if (type >= 2) {
        bool ok = false;
        const qlonglong n = i->Value4.trimmed().toLongLong(&ok);
        const QColor end = ok ? QColor::fromRgba(QRgb(quint32(n))) : QColor(Qt::black);
        Painter.fillRect(QRectF(sampleX + h / 2.0, R.top(), h / 2.0, h), end);
      }
    } else {
      Painter.setPen(QPen(textColor, 1, Qt::DotLine));
      Painter.drawRect(square.adjusted(0.5, 0.5, -0.5, -0.5));
    }
  } else if (i->Kind == TAnimationKind::StrokeColor) {
    const int type = int(Round(i->Value1));
    if (type >= 1 && type <= 4) {
      // At least 0.5 wide, so an outline with a stored width of 0 still shows. Type 4 is drawn as
      // a solid line; type 0 does not get here.
      QPen pen(colorOf(i->Value3), std::max<double>(0.5, i->Value2));
      pen.setStyle(type == 2 ? Qt::DashLine : type == 3 ? Qt::DotLine : Qt::SolidLine);
      Painter.setPen(pen);
      const double y = R.top() + h / 2.0;
      Painter.drawLine(QPointF(sampleX, y), QPointF(sampleX + 2.0 * h, y));
    }
  } else if (i->Kind == TAnimationKind::TextColor) {
    Painter.fillRect(square, colorOf(i->Value3));
    Painter.setPen(QPen(Qt::black, 0.5));
    Painter.drawRect(square);
  }

  const QString label = LineLabel(Row);
  Painter.setPen(textColor);
  Painter.setFont(Option.font);
  // Held at 0 on a narrow list, where the columns to the right would make the width negative.
  const QRect labelRect(h + 10, R.top(), std::max(0, W - 120 - h - 8 - (h + 10)), h);
  Painter.drawText(labelRect, Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(label, Qt::ElideRight, labelRect.width()));
  if (icon >= 0 && !FImages.value(icon).isNull()) {
    const QRectF iconRect(W - 120 - h - 4, R.top() + (h - 19) / 2.0, 19, 19);
    Painter.setOpacity(windowOpacity());
    Painter.drawImage(iconRect, FImages[icon]);
    Painter.setOpacity(1);
  }
  Painter.drawText(QRect(textX, R.top(), std::max(0, R.right() - textX), h), Qt::AlignLeft | Qt::AlignVCenter, T);
  Painter.restore();
}

// ---- The double click's glow -----------------------------------------------------------------------------

void TfrmFormatAni::lbAnimationItemDoubleClick() {
  AniOptionsGlow->setEnabled(true);
  // Switching the timer off and on restarts it, so a second double click keeps the glow for
  // another full interval.
  AniOptionsGlowTimer->SetEnabled(false);
  AniOptionsGlowTimer->SetEnabled(true);
  // The button is enabled for a single group line. For animation lines the duration takes the
  // focus with its text selected, so typing replaces it. With nothing selected the focus stays
  // where it is.
  if (btnAniTrigger->isEnabled()) {
    btnAniTrigger->setFocus(Qt::OtherFocusReason);
  } else if (edAniDuration->isEnabled()) {
    edAniDuration->Edit()->setFocus(Qt::OtherFocusReason);
    edAniDuration->Edit()->selectAll();
  }
}

// Switching itself off makes the timer fire once for each double click instead of again at every
// interval.
void TfrmFormatAni::AniOptionsGlowTimerTimer() {
  AniOptionsGlow->setEnabled(false);
  AniOptionsGlowTimer->SetEnabled(false);
}

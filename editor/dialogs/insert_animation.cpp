/*
 * Builds a three-step dialog that collects what triggers an animation, which elements it animates
 * and which of their properties change. Init fills the element lists from a view and restores an
 * existing animation or starts from the selection. After that, user changes to the radio buttons,
 * combos and lists lead to UpdateControls, which opens each step once the one before it is
 * complete. FObjects ties list rows and combo indexes to elements, and FIsUpdating keeps
 * programmatic changes from re-entering UpdateControls. SetImages has to run before Init for the
 * trigger pictures to appear; ChosenScope, ChosenTrigger and the two Selected methods read the
 * answers back.
 */
#include "editor/dialogs/insert_animation.h"

#include "editor/dialogs/kit_guards.h"
#include "editor/editing/document_view.h"
#include "editor/editing/selection.h"
#include "editor/shell/shell_routines.h"
#include "engine/model/canvas.h"
#include "engine/model/custom_shape.h"
#include "engine/model/group.h"
#include "engine/model/image.h"
#include "engine/model/line.h"
#include "engine/model/spotlight.h"
#include "engine/model/svg_image.h"
#include "engine/model/table.h"
#include "engine/model/text_shape.h"
#include "platform/guarded.h"
#include "platform/resource_strings.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kHelpContext = 920;

// Hands the same pointer back, so a widget can be created, named and stored in its member in one
// expression.
template <typename T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// Folds one dynamic_cast per listed class with "or", so descendants of a listed class count too
// and a null object matches nothing.
template <typename... T>
bool IsOneOf(const TVEKObject* o) {
  return ((dynamic_cast<const T*>(o) != nullptr) || ...);
}

// A step's row: the circle and the step's instruction.
QWidget* StepHeading(TStepCircle*& circle, const QString& number, const QString& text, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 6, 0, 2);
  // The circle goes back to the caller through the reference, while the row stays its Qt parent
  // and deletes it.
  circle = new TStepCircle(number, row);
  circle->setObjectName(QStringLiteral("circStep") + number);
  layout->addWidget(circle);
  auto* label = new QLabel(text, row);
  QFont f = label->font();
  f.setBold(true);
  label->setFont(f);
  layout->addWidget(label, 1);
  return row;
}

}  // namespace

TStepCircle::TStepCircle(const QString& number, QWidget* parent) : QWidget(parent), FNumber(number) {
  setFixedSize(24, 24);
}

void TStepCircle::SetFillColor(TAlphaColor color) {
  // UpdateControls sets all three circles on every change; equal colours stop here, so only a real
  // change costs a repaint.
  if (FFill == color) return;
  FFill = color;
  update();
}

void TStepCircle::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
  p.setBrush(QColor::fromRgba(FFill));
  // One pixel is left free on each side, giving a 22 by 22 circle in the 24 by 24 widget, so that
  // the antialiased outline is not cut off at the edge.
  p.drawEllipse(QRectF(1, 1, width() - 2, height() - 2));
  p.setPen(Qt::black);
  p.drawText(rect(), Qt::AlignCenter, FNumber);
}

TFrmInsertAnimation::TFrmInsertAnimation(QWidget* parent) : TKitDialog(parent, kHelpContext) {
  setObjectName(QStringLiteral("FrmInsertAnimation"));
  setWindowTitle(ZB_RESSTR("InsertAnimation", "Add Animation"));
  auto* body = new QVBoxLayout(Body());
  body->setContentsMargins(4, 0, 4, 0);

  body->addWidget(StepHeading(circStep1, QStringLiteral("1"),
                              ZB_RESSTR("InsertAnimation", "Choose what triggers this animation."), Body()));
  gbTrigger = Named(new QGroupBox(ZB_RESSTR("InsertAnimation", "Animation Trigger"), Body()), "gbTrigger");
  {
    auto* grid = new QGridLayout(gbTrigger);
    imgHover = Named(new QLabel(gbTrigger), "imgHover");
    imgClick = Named(new QLabel(gbTrigger), "imgClick");
    for (QLabel* l : {imgHover, imgClick}) l->setFixedSize(32, 32);
    rbHoverRoot = Named(new QRadioButton(ZB_RESSTR("InsertAnimation", "Anywhere in SVG image"), gbTrigger), "rbHoverRoot");
    rbHoverObject = Named(new QRadioButton(ZB_RESSTR("InsertAnimation", "Element:"), gbTrigger), "rbHoverObject");
    rbClickObject = Named(new QRadioButton(ZB_RESSTR("InsertAnimation", "Element:"), gbTrigger), "rbClickObject");
    cbHoverTarget = Named(new QComboBox(gbTrigger), "cbHoverTarget");
    cbClickTarget = Named(new QComboBox(gbTrigger), "cbClickTarget");
    // This start state matches the two disabled combos below: a trigger on the whole image needs
    // no element.
    rbHoverRoot->setChecked(true);
    cbHoverTarget->setEnabled(false);
    cbClickTarget->setEnabled(false);
    grid->addWidget(imgHover, 0, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(new QLabel(ZB_RESSTR("InsertAnimation", "When mouse is over..."), gbTrigger), 0, 1, 1, 2);
    grid->addWidget(rbHoverRoot, 1, 1, 1, 2);
    grid->addWidget(rbHoverObject, 2, 1);
    grid->addWidget(cbHoverTarget, 2, 2);
    grid->addWidget(imgClick, 3, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(new QLabel(ZB_RESSTR("InsertAnimation", "When user clicks on..."), gbTrigger), 3, 1, 1, 2);
    grid->addWidget(rbClickObject, 4, 1);
    grid->addWidget(cbClickTarget, 4, 2);
    grid->setColumnStretch(2, 1);
  }
  body->addWidget(gbTrigger);

  body->addWidget(StepHeading(circStep2, QStringLiteral("2"),
                              ZB_RESSTR("InsertAnimation", "Select the element(s) you want to animate"), Body()));
  gbAnimatedObjects =
      Named(new QGroupBox(ZB_RESSTR("InsertAnimation", "Animated Elements"), Body()), "gbAnimatedObjects");
  {
    auto* l = new QVBoxLayout(gbAnimatedObjects);
    lbAnimatedObjects = Named(new QListWidget(gbAnimatedObjects), "lbAnimatedObjects");
    lbAnimatedObjects->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lbAnimatedObjects->setMinimumHeight(90);
    l->addWidget(lbAnimatedObjects);
  }
  // Steps 2 and 3 and the OK button start closed; UpdateControls opens them, so Init has to run
  // before the dialog is usable.
  gbAnimatedObjects->setEnabled(false);
  body->addWidget(gbAnimatedObjects, 1);

  body->addWidget(StepHeading(circStep3, QStringLiteral("3"),
                              ZB_RESSTR("InsertAnimation", "Select the properties of the animated elements."), Body()));
  gbProperties = Named(new QGroupBox(ZB_RESSTR("InsertAnimation", "Animated Properties"), Body()), "gbProperties");
  {
    auto* l = new QVBoxLayout(gbProperties);
    lbAnimationTypes = Named(new QListWidget(gbProperties), "lbAnimationTypes");
    // Each click toggles one property without a modifier key, whereas the element list above
    // follows the usual Ctrl and Shift selection.
    lbAnimationTypes->setSelectionMode(QAbstractItemView::MultiSelection);
    lbAnimationTypes->setIconSize(QSize(24, 24));
    // Tag is the value SelectedPropertyTags reports and UpdateControls tests; Icon is the index
    // into the images given to SetImages. The two can differ: Rotation stands second with tag 2
    // and image 1, Scale third with tag 1 and image 2. Rows may be reordered, but a tag has to
    // stay with its property.
    struct TItem {
      const char* Name;
      QString Text;
      int Tag, Icon;
    };
    const TItem items[] = {
        {"lbItemMove", ZB_RESSTR("InsertAnimation", "Position"), 0, 0},
        {"lbItemRotate", ZB_RESSTR("InsertAnimation", "Rotation"), 2, 1},
        {"lbItemScale", ZB_RESSTR("InsertAnimation", "Scale"), 1, 2},
        {"lbItemOpacity", ZB_RESSTR("InsertAnimation", "Opacity"), 3, 3},
        {"lbItemFill", ZB_RESSTR("InsertAnimation", "Fill Color"), 4, 4},
        {"lbItemStroke", ZB_RESSTR("InsertAnimation", "Outline Color and Style"), 5, 5},
        {"lbItemText", ZB_RESSTR("InsertAnimation", "Text Color"), 6, 6},
        {"lbItemShow", ZB_RESSTR("InsertAnimation", "Show Element"), 7, 7},
        {"lbItemHide", ZB_RESSTR("InsertAnimation", "Hide Element"), 8, 8},
    };
    for (const TItem& i : items) {
      auto* item = new QListWidgetItem(i.Text, lbAnimationTypes);
      item->setData(Qt::UserRole, i.Tag);
      item->setData(Qt::UserRole + 1, i.Icon);
      item->setData(Qt::UserRole + 2, QString::fromLatin1(i.Name));
    }
    lbAnimationTypes->setMinimumHeight(9 * 24);
    // Gives the list a current row for the keyboard without selecting it, so no property counts as
    // chosen.
    lbAnimationTypes->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    l->addWidget(lbAnimationTypes);
  }
  gbProperties->setEnabled(false);
  body->addWidget(gbProperties);

  btnOK = AddButton(ZB_RESSTR("InsertAnimation", "Add Animation"), 1, QStringLiteral("btnOK"), true);
  btnCancel = AddButton(ZB_RESSTR("InsertAnimation", "Cancel"), 2, QStringLiteral("btnCancel"));
  btnOK->setEnabled(false);
  ArrangeDialogButtons({btnOK, btnCancel});

  // The signals are connected last because their handlers reach UpdateControls, which uses the
  // circles, lists and buttons of all three steps. Switching a radio button toggles two of them,
  // the old one off and the new one on; only the one going on is handled.
  for (QRadioButton* r : {rbHoverRoot, rbHoverObject, rbClickObject})
    ConnectGuarded(r, &QRadioButton::toggled, this, [this, r](bool on) {
      if (on) rbTriggerClick(r);
    });
  for (QComboBox* c : {cbHoverTarget, cbClickTarget})
    ConnectGuarded(c, &QComboBox::currentIndexChanged, this, [this, c](int) { cbTriggerChange(c); });
  ConnectGuarded(lbAnimatedObjects, &QListWidget::itemSelectionChanged, this, [this] { UpdateControls(); });
  ConnectGuarded(lbAnimationTypes, &QListWidget::itemSelectionChanged, this, [this] { UpdateControls(); });
  SetMinimumClientSize(420, 600);
}

void TFrmInsertAnimation::SetImages(const QVector<QImage>& images) {
  FImages = images;
  for (int i = 0; i < lbAnimationTypes->count(); ++i) {
    QListWidgetItem* item = lbAnimationTypes->item(i);
    const int icon = item->data(Qt::UserRole + 1).toInt();
    // A missing or null image gives an empty icon, which also removes an icon left by an earlier
    // call.
    item->setIcon(icon < images.size() && !images[icon].isNull() ? QIcon(QPixmap::fromImage(images[icon])) : QIcon());
  }
}

void TFrmInsertAnimation::FillElementLists(TfrmVIEW* Source) {
  // The pointers are borrowed from the view's controls and are usable only while those elements
  // exist.
  FObjects.clear();
  QStringList texts;
  // Frames are passed through without an entry and without a level of their own.
  std::function<void(const TControl*, int)> walk = [&](const TControl* parent, int level) {
    for (TControl* c : parent->Controls()) {
      auto* o = dynamic_cast<TVEKObject*>(c);
      if (!o) continue;
      // The frame's children are walked at the frame's own level. An element in a group on the
      // canvas gets level 1 and three blanks; with a frame between the group and the element it is
      // still level 1.
      if (o->IsFrame()) {
        walk(o, level);
        continue;
      }
      // Both lists grow together, so entry i of each combo, row i of the element list and
      // FObjects[i] mean the same element. SelectOnly and SelectedElements rely on this.
      FObjects.append(o);
      texts.append(QString(level * 3, QLatin1Char(' ')) + o->Name());
      walk(o, level + 1);
    }
  };
  if (Source && Source->CNV) walk(Source->CNV, 0);
  cbHoverTarget->clear();
  cbClickTarget->clear();
  // The old rows must go before the combos are filled: a combo change can reach SelectOnly, which
  // indexes the new FObjects by list row and would run past its end if more old rows were left.
  lbAnimatedObjects->clear();
  cbHoverTarget->addItems(texts);
  cbClickTarget->addItems(texts);
  lbAnimatedObjects->addItems(texts);
  // A current row from the start, so that the list shows its focus mark when Tab reaches it.
  if (lbAnimatedObjects->count() > 0) lbAnimatedObjects->setCurrentRow(0, QItemSelectionModel::NoUpdate);
  // Qt makes the first entry current when items are added to an empty combo; -1 takes that back,
  // so no trigger element counts as chosen yet.
  cbHoverTarget->setCurrentIndex(-1);
  cbClickTarget->setCurrentIndex(-1);
}

void TFrmInsertAnimation::Init(TfrmVIEW* Source, const TVEKAnimationItem* AAni) {
  // Images 9 and 10 are the hover and click pictures, so at least eleven are needed; with fewer,
  // both labels are left as they are.
  if (FImages.size() > 10) {
    imgHover->setPixmap(QPixmap::fromImage(FImages[9].scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    imgClick->setPixmap(QPixmap::fromImage(FImages[10].scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  }
  int T = -1;
  const TVEKObject* preselect = nullptr;
  {
    // While this guard is held UpdateControls returns at once, so the half-restored state is never
    // evaluated; the call at the end of Init does it once.
    TUpdatingGuard updating(FIsUpdating);
    FFirstObject = nullptr;
    if (Source && Source->Selector && !Source->Selector->Objects().isEmpty())
      FFirstObject = Source->Selector->Objects().first();
    TAnimationScope scope = TAnimationScope::Hover;
    QString trigger = QStringLiteral("*");
    if (AAni) {
      scope = AAni->Scope;
      trigger = AAni->Trigger;
      // An animation without a trigger name is treated as triggered by its own target.
      if (trigger.isEmpty() && AAni->Target) trigger = AAni->Target->Name();
      preselect = AAni->Target;
    } else {
      preselect = FFirstObject;
    }
    FillElementLists(Source);
    // Names are compared without regard to case, and the last match wins when several elements
    // share a name. Without a match T stays -1, which leaves the combos empty.
    for (int i = 0; i < FObjects.size(); ++i)
      if (FObjects[i]->Name().compare(trigger, Qt::CaseInsensitive) == 0) T = i;
    if (scope == TAnimationScope::Click) {
      rbClickObject->setChecked(true);
      cbClickTarget->setCurrentIndex(T);
      // Called directly because toggled is not emitted when the button was already checked; the
      // combos' enabled state is then still set.
      rbTriggerClick(rbClickObject);
      cbHoverTarget->setCurrentIndex(T);
    } else if (trigger == QLatin1String("*")) {
      rbHoverRoot->setChecked(true);
    } else {
      rbHoverObject->setChecked(true);
      rbTriggerClick(rbHoverObject);
      cbHoverTarget->setCurrentIndex(T);
      cbClickTarget->setCurrentIndex(T);
    }
    if (T >= 0) {
      // Moves only the current row to the trigger element; what is selected for animation is
      // decided by SelectOnly below.
      lbAnimatedObjects->setCurrentRow(T, QItemSelectionModel::NoUpdate);
      lbAnimatedObjects->scrollToItem(lbAnimatedObjects->item(T), QAbstractItemView::PositionAtTop);
    }
  }
  // Comes after the combos are set, since their change can select the trigger element through
  // cbTriggerChange; the animated target has to replace that selection.
  if (preselect) SelectOnly(preselect);
  UpdateControls();
}

// Selects the row of one element and clears the others; an element without a row, such as a frame,
// leaves nothing selected. UpdateControls is muted meanwhile, so callers have to run it
// afterwards.
void TFrmInsertAnimation::SelectOnly(const TVEKObject* AObject) {
  QListWidgetItem* shown = nullptr;
  {
    TUpdatingGuard updating(FIsUpdating);
    for (int i = 0; i < lbAnimatedObjects->count(); ++i) {
      const bool on = FObjects[i] == AObject;
      lbAnimatedObjects->item(i)->setSelected(on);
      if (on && !shown) shown = lbAnimatedObjects->item(i);
    }
  }
  if (shown) lbAnimatedObjects->scrollToItem(shown);
}

void TFrmInsertAnimation::cbTriggerChange(QComboBox* Sender) {
  if (!Sender) return;
  const int i = Sender->currentIndex();
  // The chosen trigger element also becomes the only animated one, replacing the earlier
  // selection; the user can still change it in step 2.
  if (i >= 0 && i < FObjects.size()) SelectOnly(FObjects[i]);
  UpdateControls();
}

void TFrmInsertAnimation::rbTriggerClick(QRadioButton* Sender) {
  cbHoverTarget->setEnabled(Sender == rbHoverObject);
  cbClickTarget->setEnabled(Sender == rbClickObject);
  UpdateControls();
}

void TFrmInsertAnimation::UpdateControls() {
  if (FIsUpdating) return;
  {
    TUpdatingGuard updating(FIsUpdating);
    const QList<TVEKObject*> elements = SelectedElements();
    bool fill = true, stroke = true, text = true;
    // One element outside a list is enough to rule that property out for the whole selection. An
    // SVG image is in all three lists and alone keeps every property available; adding a table
    // takes the outline away, whatever other listed class the table belongs to.
    for (const TVEKObject* o : elements) {
      if (!IsOneOf<TVEKShape, TVEKSvgImage, TVEKSpotlight, TVEKGroup>(o)) fill = false;
      if (!IsOneOf<TVEKLine, TVEKCustomShape, TVEKCustomImage, TVEKSvgImage, TVEKGroup>(o) ||
          dynamic_cast<const TVEKTable*>(o))
        stroke = false;
      if (!IsOneOf<TVEKCustomShape, TVEKSvgImage>(o)) text = false;
    }
    for (int i = 0; i < lbAnimationTypes->count(); ++i) {
      QListWidgetItem* item = lbAnimationTypes->item(i);
      const int tag = item->data(Qt::UserRole).toInt();
      const bool available = tag == 4 ? fill : tag == 5 ? stroke : tag == 6 ? text : true;
      item->setFlags(available ? item->flags() | Qt::ItemIsEnabled : item->flags() & ~Qt::ItemIsEnabled);
      // Qt keeps a disabled item selected, so it is cleared here; the signal this raises ends at
      // the FIsUpdating test.
      if (!available) item->setSelected(false);
    }
  }
  const bool trigger = rbHoverRoot->isChecked() || (rbHoverObject->isChecked() && cbHoverTarget->currentIndex() >= 0) ||
                       (rbClickObject->isChecked() && cbClickTarget->currentIndex() >= 0);
  // Each step includes the one before. With "Element:" checked and no element picked, trigger is
  // false, so steps 2 and 3 and the OK button close even if rows are still selected.
  const bool step2 = trigger && !SelectedElements().isEmpty();
  // Read after the loop above, so that properties just ruled out no longer complete the step.
  const bool step3 = step2 && !SelectedPropertyTags().isEmpty();
  circStep1->SetFillColor(trigger ? kCompleteColor : 0xFFFFFFFF);
  circStep2->SetFillColor(step2 ? kCompleteColor : 0xFFFFFFFF);
  circStep3->SetFillColor(step3 ? kCompleteColor : 0xFFFFFFFF);
  gbAnimatedObjects->setEnabled(trigger);
  gbProperties->setEnabled(step2);
  btnOK->setEnabled(step3);
}

// Returns the elements in list order, not in the order they were clicked.
QList<TVEKObject*> TFrmInsertAnimation::SelectedElements() const {
  QList<TVEKObject*> out;
  for (int i = 0; i < lbAnimatedObjects->count() && i < FObjects.size(); ++i)
    if (lbAnimatedObjects->item(i)->isSelected()) out.append(FObjects[i]);
  return out;
}

QList<int> TFrmInsertAnimation::SelectedPropertyTags() const {
  QList<int> out;
  for (int i = 0; i < lbAnimationTypes->count(); ++i) {
    const QListWidgetItem* item = lbAnimationTypes->item(i);
    if (item->isSelected() && (item->flags() & Qt::ItemIsEnabled)) out.append(item->data(Qt::UserRole).toInt());
  }
  return out;
}

// Both hover choices give Hover; ChosenTrigger tells the whole image from a single element.
TAnimationScope TFrmInsertAnimation::ChosenScope() const {
  return rbClickObject->isChecked() ? TAnimationScope::Click : TAnimationScope::Hover;
}

QString TFrmInsertAnimation::ChosenTrigger() const {
  // The combo text carries three blanks per level in front of the name, hence the trimming. The
  // result is "*" for the whole image and empty when an element button is checked but no element
  // is picked; Init reads "*" back the same way.
  if (rbClickObject->isChecked())
    return cbClickTarget->currentIndex() >= 0 ? cbClickTarget->currentText().trimmed() : QString();
  if (rbHoverObject->isChecked() && cbHoverTarget->currentIndex() >= 0) return cbHoverTarget->currentText().trimmed();
  if (rbHoverRoot->isChecked()) return QStringLiteral("*");
  return QString();
}

/*
 * Keeps a list of rows and the document view's selection in step. Init walks the object tree and
 * fills FLines and the list widget together, so a row number means the same line in both. Mouse
 * presses and moves of the current line change the list's selection first, and UpdateSelection
 * then rebuilds the view's selection from it. FUpdatingControls is set while code changes the
 * list, so that its signals do not start that path again. A rename lays a line edit over one row,
 * and EndEdit is the way out of it.
 */
#include "editor/dialogs/find_window.h"

#include "editor/dialogs/button_grid_popup.h"
#include "editor/dialogs/find_window_texts.h"
#include "editor/dialogs/kit_guards.h"
#include "editor/dialogs/kit_services.h"
#include "editor/editing/document_view.h"
#include "editor/editing/selection.h"
#include "editor/editing/undo_stack.h"
#include "editor/shell/userdata.h"
#include "engine/model/callout.h"
#include "engine/model/canvas.h"
#include "engine/model/curved_text.h"
#include "engine/model/image.h"
#include "engine/model/line.h"
#include "engine/model/media.h"
#include "engine/model/svg_image.h"
#include "engine/model/text_shape.h"
#include "platform/error_sink.h"
#include "platform/guarded.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <array>

namespace {

constexpr int kIconInset = 4;
// Counted from the line's indent: the icon square is 24 wide, so the text starts 2 pixels after
// it.
constexpr int kTextOffset = 26;

bool DarkTheme() { return Userdata && Userdata->CurrentThemeDarkmode(); }

// Loaded on the first call and kept. The array index is the TElementIcon value, so the enum and
// the picture numbers must stay in the same order.
const std::array<QImage, 7>& ElementIcons() {
  static const std::array<QImage, 7> icons = [] {
    std::array<QImage, 7> a;
    for (int i = 0; i < 7; ++i) a[size_t(i)] = ResourceImage(QStringLiteral("IMGELEMENT_%1@2X").arg(i));
    // The plain picture stands in where the @2X one is not found; if both are absent the image
    // stays null and paint leaves the square empty.
    for (int i = 0; i < 7; ++i)
      if (a[size_t(i)].isNull()) a[size_t(i)] = ResourceImage(QStringLiteral("IMGELEMENT_%1").arg(i));
    return a;
  }();
  return icons;
}

}  // namespace

// Paints a line: the icon in the square at the depth's indent, the text after it.
class TFindLineDelegate : public QStyledItemDelegate {
 public:
  TFindLineDelegate(TFrmFind* form, QObject* parent) : QStyledItemDelegate(parent), FForm(form) {}

  // Draws the whole line without the base class. A row whose object is null gets the selection
  // background at most.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int row = index.row();
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    if (selected) painter->fillRect(option.rect, option.palette.brush(QPalette::Highlight));
    const QRect r = option.rect;
    // Each level indents by one line height, so depth 2 starts 48 pixels in.
    const int x = r.left() + FForm->LineDepth(row) * TFrmFind::kLineHeight;
    const TVEKObject* object = FForm->LineObject(row);
    if (object) {
      const QImage& icon = ElementIcons()[size_t(TFrmFind::IconFor(object))];
      const QRect square(x, r.top(), r.height(), r.height());
      painter->setRenderHint(QPainter::SmoothPixmapTransform);
      if (!icon.isNull()) painter->drawImage(square.adjusted(kIconInset, kIconInset, -kIconInset, -kIconInset), icon);
      // The row being renamed keeps its icon but not its text, which would show behind the line
      // edit.
      if (!FForm->IsEditedRow(row)) {
        painter->setPen(DarkTheme() || selected ? Qt::white : Qt::black);
        painter->setFont(option.font);
        // Deep nesting in a narrow list can push the text start past the right edge; the width
        // then stops at 0 instead of going negative.
        const QRect textRect(x + kTextOffset, r.top(), std::max(0, r.right() - x - kTextOffset), r.height());
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          option.fontMetrics.elidedText(FForm->LineText(row), Qt::ElideRight, textRect.width()));
      }
    }
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    s.setHeight(TFrmFind::kLineHeight);
    return s;
  }

 private:
  TFrmFind* FForm;
};

// ---- The list -------------------------------------------------------------------------------------------

TFindList::TFindList(QWidget* parent) : QListWidget(parent) {
  setObjectName(QStringLiteral("lbObjects"));
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setUniformItemSizes(true);
  setContextMenuPolicy(Qt::DefaultContextMenu);
}

void TFindList::mousePressEvent(QMouseEvent* event) {
  // The window's rules decide the selection, not the list's own style.
  const int row = indexAt(event->position().toPoint()).row();
  if (event->button() == Qt::LeftButton && row >= 0 && OnLinePressed) {
    setFocus(Qt::MouseFocusReason);
    OnLinePressed(row, event->modifiers());
  }
  event->accept();
}

// Qt sends a double click in place of the second press, so without this two quick Ctrl clicks
// would toggle a line only once.
void TFindList::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void TFindList::mouseMoveEvent(QMouseEvent* event) {
  // No rubber-band selection by dragging.
  event->accept();
}

void TFindList::contextMenuEvent(QContextMenuEvent* event) {
  const int row = indexAt(event->pos()).row();
  // Over the empty space below the lines the row is -1 and no menu opens.
  if (row >= 0 && OnLineMenu) OnLineMenu(row, event->globalPos());
  event->accept();
}

// ---- The window -----------------------------------------------------------------------------------------

TFrmFind::TFrmFind(QWidget* owner) : QWidget(owner, Qt::Tool) {
  setObjectName(QStringLiteral("frmFind"));
  setWindowTitle(SFindCaption());
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  lbObjects = new TFindList(this);
  lbObjects->setItemDelegate(new TFindLineDelegate(this, lbObjects));
  layout->addWidget(lbObjects);
  // The filter shows F2, Enter and Esc to FormKeyDown before the list handles them itself.
  lbObjects->installEventFilter(this);
  lbObjects->OnLinePressed = [this](int row, Qt::KeyboardModifiers m) {
    // This runs inside a Qt event handler, through which no exception may travel, so it ends here
    // as a report.
    try {
      LinePressed(row, m);
    } catch (...) {
      ReportCurrentException();
    }
  };
  // Mouse presses move the current row with FUpdatingControls set and are ignored here, so this
  // serves moves such as those by the arrow keys.
  ConnectGuarded(lbObjects, &QListWidget::currentRowChanged, this, [this] {
    try {
      CurrentChanged();
    } catch (...) {
      ReportCurrentException();
    }
  });

  popObjects = new QMenu(this);
  popObjects->setObjectName(QStringLiteral("popObjects"));
  QAction* rename = popObjects->addAction(SFindRename());
  rename->setObjectName(QStringLiteral("mnuRename"));
  ConnectGuarded(rename, &QAction::triggered, this, [this] {
    try {
      StartEdit();
    } catch (...) {
      ReportCurrentException();
    }
  });
  QAction* remove = popObjects->addAction(SFindDelete());
  remove->setObjectName(QStringLiteral("mnuDelete"));
  ConnectGuarded(remove, &QAction::triggered, this, [this] {
    try {
      DeleteSelected();
    } catch (...) {
      ReportCurrentException();
    }
  });
  lbObjects->OnLineMenu = [this](int, const QPoint& at) { popObjects->popup(at); };

  resize(260, 420);
  if (owner) {
    const QRect o = owner->frameGeometry();
    // Lines up the right edges: an owner at x 100 and 1200 wide puts a window 260 wide at 1040.
    move(o.left() + o.width() - frameGeometry().width(), o.top());
  }
  // A stored placement wins over the default one.
  if (Userdata) Userdata->RestoreWindow(this);
}

TFrmFind::~TFrmFind() = default;

TfrmVIEW* TFrmFind::View() const { return FView.data(); }

QLineEdit* TFrmFind::InplaceEdit() const { return FInplaceEdit.data(); }

void TFrmFind::Init(TfrmVIEW* AView) {
  FView = AView;
  // An open rename is dropped while the old rows still exist, because EndEdit looks FEditRow up in
  // them.
  EndEdit(false);
  {
    // Clearing the list can change the current row; without the flag CurrentChanged would
    // overwrite the view's selection with that of a half-filled list.
    TUpdatingGuard updating(FUpdatingControls);
    lbObjects->clear();
    FLines.clear();
    if (AView && AView->CNV) {
      TVEKCanvas* canvas = AView->CNV;
      // The root gets no line of its own; its children start at depth 0.
      TFmxObject* root = canvas->Frames().isEmpty() ? static_cast<TFmxObject*>(canvas) : canvas->Frames().front();
      // Asked of every line: the selection's list is searched once, not once a line.
      QSet<const TVEKObject*> selected;
      if (const TVEKSelection* selection = AView->Selector)
        for (const TVEKObject* o : selection->Objects()) selected.insert(o);
      AddLines(root, 0, selected);
    }
    // The first selected row becomes the current one, which gives F2 a target and Shift an anchor.
    // NoUpdate keeps the other rows selected.
    for (int row = 0; row < LineCount(); ++row)
      if (lbObjects->item(row)->isSelected()) {
        lbObjects->selectionModel()->setCurrentIndex(lbObjects->model()->index(row, 0), QItemSelectionModel::NoUpdate);
        break;
      }
  }
  FEditing = false;
  FEditRow = -1;
}

// Adds each object before its children: A holding B and C, followed by D, gives A 0, B 1, C 1, D
// 0. A child of another class is left out together with all below it.
void TFrmFind::AddLines(TFmxObject* parent, int depth, const QSet<const TVEKObject*>& selected) {
  for (TFmxObject* child : parent->ChildrenList()) {
    auto* object = dynamic_cast<TVEKObject*>(child);
    if (!object) continue;
    FLines.push_back({object, depth});
    auto* item = new QListWidgetItem(lbObjects);
    item->setSizeHint(QSize(0, kLineHeight));
    // This works because the item already belongs to the list through its constructor.
    item->setSelected(selected.contains(object));
    AddLines(object, depth + 1, selected);
  }
}

// Gives null for a row out of range, including the -1 of a list without a current row. The pointer
// is a guarded one, so callers check the result even for a valid row.
TVEKObject* TFrmFind::LineObject(int row) const {
  return row >= 0 && row < LineCount() ? FLines[size_t(row)].Object.Get() : nullptr;
}

int TFrmFind::LineDepth(int row) const { return row >= 0 && row < LineCount() ? FLines[size_t(row)].Depth : 0; }

// A visible text shape named Text1 holding " Hi " reads Text1 "Hi". A text of blanks only adds no
// quotes.
QString TFrmFind::LineText(int row) const {
  const TVEKObject* object = LineObject(row);
  if (!object) return QString();
  QString text = object->Name();
  if (const auto* shape = dynamic_cast<const TVEKTextShape*>(object)) {
    const QString plain = shape->PlainText().trimmed();
    if (!plain.isEmpty()) text += QStringLiteral(" \"%1\"").arg(plain);
  }
  if (!object->Visible()) text += SFindInvisible();
  return text;
}

// The first match wins, so a class has to be tested before any class it derives from. Whatever
// matches nothing, null included, gets eiShape.
TFrmFind::TElementIcon TFrmFind::IconFor(const TVEKObject* AObject) {
  if (dynamic_cast<const TVEKStepCallout*>(AObject)) return eiStep;
  if (dynamic_cast<const TVEKCalloutShape*>(AObject)) return eiCallout;
  if (dynamic_cast<const TVEKLine*>(AObject)) return eiLine;
  if (dynamic_cast<const TVEKWebFrame*>(AObject)) return eiWebFrame;
  if (dynamic_cast<const TVEKCustomImage*>(AObject) || dynamic_cast<const TVEKSvgImage*>(AObject)) return eiPicture;
  if (dynamic_cast<const TVEKCurvedText*>(AObject) || dynamic_cast<const TVEKText*>(AObject)) return eiText;
  return eiShape;
}

bool TFrmFind::IsEditedRow(int row) const { return FEditing && row == FEditRow; }

// ---- Selection ------------------------------------------------------------------------------------------

void TFrmFind::LinePressed(int row, Qt::KeyboardModifiers modifiers) {
  // This comes before the selection changes because EndEdit selects the edited row again; done
  // later, it would add that row to the new selection. The typed name is discarded.
  if (FEditing && row != FEditRow) EndEdit(false);
  {
    TUpdatingGuard updating(FUpdatingControls);
    QItemSelectionModel* model = lbObjects->selectionModel();
    const QModelIndex index = lbObjects->model()->index(row, 0);
    // Ctrl flips this one line and leaves the others; the line becomes current even when it was
    // just deselected.
    if (modifiers & Qt::ControlModifier) {
      model->select(index, QItemSelectionModel::Toggle);
      model->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    } else if (modifiers & Qt::ShiftModifier) {
      const int current = lbObjects->currentRow();
      if (current < 0) {
        model->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
      } else {
        // The current line stays the anchor of further ranges.
        const QItemSelection range(lbObjects->model()->index(std::min(row, current), 0),
                                   lbObjects->model()->index(std::max(row, current), 0));
        model->select(range, QItemSelectionModel::ClearAndSelect);
      }
    } else {
      model->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    }
  }
  // Called after the block has ended, because UpdateSelection returns at once while the flag is
  // set.
  UpdateSelection();
}

// Moving to another line abandons an open rename and its typed text.
void TFrmFind::CurrentChanged() {
  if (FUpdatingControls) return;
  EndEdit(false);
  UpdateSelection();
}

void TFrmFind::UpdateSelection() {
  if (FUpdatingControls || !FView || !FView->Selector) return;
  // Changes to the view's selection can come back to the list as signals; the flag keeps them from
  // entering this method a second time.
  TUpdatingGuard updating(FUpdatingControls);
  TVEKSelection* selection = FView->Selector;
  // The object waiting to be placed goes before the rows are read: its going renews the list.
  if (selection->IsInserting()) selection->EndInsert(false);
  if (selection->IsEditing()) selection->EndEdit(true);
  selection->BeginUpdate();
  // The destructor pairs EndUpdate with BeginUpdate even when a call below throws.
  struct TEndUpdate {
    TVEKSelection* s;
    ~TEndUpdate() { s->EndUpdate(); }
  } endUpdate{selection};
  selection->ClearSelection(true);
  // Objects are added from top to bottom, so the view receives them in row order and not in the
  // order of clicks.
  for (int row = 0; row < LineCount(); ++row)
    if (lbObjects->item(row)->isSelected())
      if (TVEKObject* object = LineObject(row)) selection->AddOrRemoveObject(object, false);
}

// Works on the view's selection and not on the list's rows. With nothing selected it returns
// without asking.
void TFrmFind::DeleteSelected() {
  EndEdit(false);
  if (!FView || !FView->Selector || FView->Selector->Objects().isEmpty()) return;
  if (!AskYesNo(SFindAskDelete())) return;
  FView->Selector->DeleteSelection();
  // The rows still stand for the deleted objects, so the list is built anew.
  Init(FView.data());
}

// ---- Rename ---------------------------------------------------------------------------------------------

bool TFrmFind::StartEdit() {
  // Starting a new rename first accepts the open one; if that name is refused, the old edit stays
  // open.
  if (FEditing && !EndEdit(true)) return false;
  const int row = lbObjects->currentRow();
  TVEKObject* object = LineObject(row);
  // Having no current line is not a refusal, so the answer is still true.
  if (!object) return true;
  {
    TUpdatingGuard updating(FUpdatingControls);
    // Several lines may be selected; a rename narrows them to the current one.
    lbObjects->selectionModel()->setCurrentIndex(lbObjects->model()->index(row, 0),
                                                 QItemSelectionModel::ClearAndSelect);
  }
  // The renamed element is the view's selection, so that the name step records it.
  UpdateSelection();

  auto* holder = new QWidget;
  holder->setObjectName(QStringLiteral("pnlInplaceEdit"));
  holder->setAutoFillBackground(false);
  auto* row_layout = new QHBoxLayout(holder);
  // The margin leaves the indent and the icon visible: depth 2 gives 2 * 24 + 24 = 72 pixels.
  row_layout->setContentsMargins(LineDepth(row) * kLineHeight + 24, 0, 0, 0);
  auto* edit = new QLineEdit(holder);
  edit->setObjectName(QStringLiteral("edInplace"));
  edit->setText(object->Name());
  // The placeholder also keeps the old name for EndEdit, which puts it back after a refusal.
  edit->setPlaceholderText(object->Name());
  // The pattern admits an empty text, so the field can be cleared while typing; EndEdit treats an
  // empty name as no change.
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9_A-Za-z]*")), edit));
  edit->installEventFilter(this);
  row_layout->addWidget(edit);
  // The holder has no parent until here, where the list takes ownership of it.
  lbObjects->setIndexWidget(lbObjects->model()->index(row, 0), holder);
  FInplaceEdit = edit;
  FEditRow = row;
  FEditing = true;
  edit->setFocus(Qt::OtherFocusReason);
  edit->selectAll();
  // Repaints the row so that the delegate drops the text under the edit.
  lbObjects->viewport()->update();
  return true;
}

// The name must not be empty, since its first character is read; EndEdit makes sure of that. The
// first rule that fails picks the message: "1abc" starts with a digit, "MVLine" with the reserved
// prefix.
bool TFrmFind::NameRefused(const QString& name, TVEKObject* object) {
  QString message;
  // For the last rule a name counts as taken when FindUniqueName answers with a different one.
  // Changing only the case, "box" to "Box", skips that question, because the object itself holds
  // the name.
  if (name.at(0).isDigit())
    message = SFindIdNoLetter();
  else if (name.left(3).compare(QStringLiteral("mvl"), Qt::CaseInsensitive) == 0)
    message = SFindIdReserved();
  else if (name.compare(object->Name(), Qt::CaseInsensitive) != 0 && FView &&
           FView->CNV->FindUniqueName(name).compare(name, Qt::CaseInsensitive) != 0)
    message = SFindIdTaken(name);
  if (message.isEmpty()) return false;
  ShowErrorMessage(message);
  return true;
}

bool TFrmFind::EndEdit(bool AcceptValue) {
  // Without an open rename there is nothing to refuse, so callers may call this at any time.
  if (!FEditing) return true;
  TVEKObject* object = LineObject(FEditRow);
  QLineEdit* edit = FInplaceEdit.data();
  const QString name = edit ? edit->text().trimmed() : QString();
  // An empty or unchanged name skips the block and closes the edit like a cancel, with no undo
  // step.
  if (AcceptValue && object && FView && !name.isEmpty() && name != object->Name()) {
    if (NameRefused(name, object)) {
      if (edit) edit->setText(edit->placeholderText());
      return false;
    }
    // Kept before the rename, after which Name() no longer gives the old name the undo step needs.
    object->SetOldName(object->Name());
    try {
      FView->CNV->RenameObject(object, name, true);
    } catch (...) {
      // Nothing has changed; the rename stays open so that another name can be tried.
      ReportCurrentException();
      if (edit) edit->setText(edit->placeholderText());
      return false;
    }
    // A name step records old and new name together once the new one is set. It names only the renamed
    // object: the old names other selected objects carry may be stale and must not come back on undo.
    FView->Selector->WriteUndo(TUndoStepType::uNameChanged, {object}, true, false);
    object->Changed(object);
  }
  // FreeEdit still needs FEditRow to find the holder, so the row is copied and the fields are
  // reset only afterwards.
  const int row = FEditRow;
  FreeEdit();
  FEditing = false;
  FEditRow = -1;
  if (row >= 0 && row < LineCount()) {
    TUpdatingGuard updating(FUpdatingControls);
    lbObjects->item(row)->setSelected(true);
  }
  // The focus returns to the list so that the arrow keys and F2 work on at once.
  lbObjects->setFocus(Qt::OtherFocusReason);
  lbObjects->viewport()->update();
  return true;
}

void TFrmFind::FreeEdit() {
  // The holder lives on for a while after it is taken off the row; without the filter its late key
  // events no longer reach this window.
  if (FInplaceEdit) FInplaceEdit->removeEventFilter(this);
  FInplaceEdit = nullptr;
  // The edit may be the one whose key closed it: the list frees the holder later.
  if (FEditRow >= 0 && FEditRow < lbObjects->count())
    lbObjects->setIndexWidget(lbObjects->model()->index(FEditRow, 0), nullptr);
}

// ---- Keys and closing -----------------------------------------------------------------------------------

bool TFrmFind::FormKeyDown(int key) {
  switch (key) {
    case Qt::Key_F2:
      // Not taken during a rename, so the key goes on to the line edit.
      if (FEditing) return false;
      StartEdit();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (!FEditing) return false;
      // The key counts as taken even when the name is refused, so the line edit does not handle
      // the same Enter too.
      EndEdit(true);
      return true;
    case Qt::Key_Escape:
      // Without an open rename Esc closes the tool window, as it closes a dialog.
      if (!FEditing) close();
      else EndEdit(false);
      return true;
    default:
      return false;
  }
}

// Sees the keys of the list and of the line edit before they do; returning true stops a key there.
// After an exception the key also counts as used, so it is not handled a second time.
bool TFrmFind::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && (watched == lbObjects || watched == FInplaceEdit.data())) {
    try {
      if (FormKeyDown(static_cast<QKeyEvent*>(event)->key())) return true;
    } catch (...) {
      ReportCurrentException();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Receives keys sent to the window itself and those its children left unhandled.
void TFrmFind::keyPressEvent(QKeyEvent* event) {
  try {
    if (FormKeyDown(event->key())) return;
  } catch (...) {
    ReportCurrentException();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TFrmFind::closeEvent(QCloseEvent* event) {
  // Closing discards an open rename, and does so first, while the list and its rows are still
  // whole.
  EndEdit(false);
  if (Userdata) Userdata->StoreWindow(this);
  event->accept();
  // Comes last, as the owner lets go of its pointer here and the placement must be stored by then.
  if (OnClosed) OnClosed();
}

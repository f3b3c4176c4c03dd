/*
 * Collects rows, columns and cell padding for a table. Init condenses the selected tables into one
 * text and one tag per field, the fields then take typing and spinning, and the getters read the
 * texts back as limited numbers. An empty text stands for differing values all the way through, so
 * it must not be turned into a number on the way.
 */
#include "editor/dialogs/insert_table.h"

#include "editor/dialogs/dialogs_messages.h"
#include "editor/dialogs/kit_guards.h"
#include "editor/dialogs/value_box.h"
#include "editor/editing/document_view.h"
#include "editor/editing/selection.h"
#include "engine/model/table.h"
#include "platform/guarded.h"
#include "platform/resource_strings.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace {

// The help topic of "?" and F1.
constexpr int kHelpContext = 180;

// Limits a number instead of refusing it: for rows "250" gives 200 and "0" gives 1. Text that is
// empty, no integer or too large for an int gives nullopt.
std::optional<int> Read(const TTableNumberField* field, int lower, int upper) {
  bool ok = false;
  const int v = field->Edit()->text().trimmed().toInt(&ok);
  if (!ok) return std::nullopt;
  return std::clamp(v, lower, upper);
}

}  // namespace

TTableNumberField::TTableNumberField(QWidget* parent, const QString& objectName, int lowerLimit, const QString& unit)
    : QWidget(parent), FLower(lowerLimit) {
  setObjectName(objectName);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  FEdit = new QLineEdit(this);
  FEdit->setObjectName(objectName + QStringLiteral("Edit"));
  FEdit->setPlaceholderText(SMixed());
  // The filter lets the field see its edit lose the focus, which is when Commit runs.
  FEdit->installEventFilter(this);
  row->addWidget(FEdit, 1);
  if (!unit.isEmpty()) row->addWidget(new QLabel(unit, this));
  FUp = new QToolButton(this);
  FUp->setObjectName(objectName + QStringLiteral("Up"));
  FUp->setArrowType(Qt::UpArrow);
  FDown = new QToolButton(this);
  FDown->setObjectName(objectName + QStringLiteral("Down"));
  FDown->setArrowType(Qt::DownArrow);
  row->addWidget(FUp);
  row->addWidget(FDown);
  MakeSpinField(this, FEdit, FUp, FDown);
  ConnectGuarded(FUp, &QToolButton::clicked, this, [this] { Spin(1); });
  ConnectGuarded(FDown, &QToolButton::clicked, this, [this] { Spin(-1); });
}

// -1 counts as no number, so it falls back to the tag just like unreadable text.
int TTableNumberField::ValueOrTag() const {
  bool ok = false;
  const int v = FEdit->text().trimmed().toInt(&ok);
  return ok && v != -1 ? v : FTag;
}

// An empty text stays empty, otherwise leaving a mixed field would give the tables one common
// value. The limits are applied later, by Read.
void TTableNumberField::Commit() {
  if (FEdit->text().isEmpty()) return;
  FTag = ValueOrTag();
  FEdit->setText(QString::number(FTag));
}

// An empty field starts from its tag: with tables of 2 and 5 rows the tag is 5, so Up writes 6.
void TTableNumberField::Spin(int delta) {
  int v = ValueOrTag();
  v = delta > 0 ? std::min(v + 1, TFrmInsertTable::kSpinMax) : std::max(v - 1, FLower);
  FTag = v;
  FEdit->setText(QString::number(v));
}

bool TTableNumberField::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FEdit && event->type() == QEvent::FocusOut) Commit();
  return QWidget::eventFilter(watched, event);
}

TFrmInsertTable::TFrmInsertTable(QWidget* parent) : TKitDialog(parent, kHelpContext) {
  setObjectName(QStringLiteral("FrmInsertTable"));
  setWindowTitle(ZB_RESSTR("InsertTable", "Edit Table"));
  auto* form = new QFormLayout(Body());
  edRows = new TTableNumberField(Body(), QStringLiteral("edRows"), 1);
  edCols = new TTableNumberField(Body(), QStringLiteral("edCols"), 1);
  edCellPadding = new TTableNumberField(Body(), QStringLiteral("edCellPadding"), 0, QStringLiteral("px"));
  form->addRow(ZB_RESSTR("InsertTable", "Table Rows"), edRows);
  form->addRow(ZB_RESSTR("InsertTable", "Table Columns"), edCols);
  form->addRow(ZB_RESSTR("InsertTable", "Cell Padding"), edCellPadding);
  AddOkCancel();
  SetMinimumClientSize(358, 192);
}

void TFrmInsertTable::Init(TfrmVIEW* Source) {
  TUpdatingGuard updating(FIsUpdating);
  // Values for a new table; the first selected table replaces them, as "any" is still false then.
  int lo[3] = {3, 3, 1};
  int hi[3] = {3, 3, 1};
  bool any = false;
  if (Source && Source->Selector) {
    for (TVEKObject* o : Source->Selector->Objects()) {
      const auto* table = dynamic_cast<const TVEKTable*>(o);
      if (!table) continue;
      const int v[3] = {int(table->RowCount()), int(table->ColCount()), int(table->CellPadding())};
      for (int i = 0; i < 3; ++i) {
        lo[i] = any ? std::min(lo[i], v[i]) : v[i];
        hi[i] = any ? std::max(hi[i], v[i]) : v[i];
      }
      any = true;
    }
  } else {
    setWindowTitle(ZB_RESSTR("InsertTable", "Insert New Table"));
  }
  TTableNumberField* fields[3] = {edRows, edCols, edCellPadding};
  for (int i = 0; i < 3; ++i) {
    // Equal extremes mean that the tables agree. Rows of 2 and 5 give lo 2 and hi 5, so the text
    // is empty and the tag becomes 5.
    fields[i]->Edit()->setText(lo[i] == hi[i] ? QString::number(lo[i]) : QString());
    fields[i]->SetTag(hi[i]);
  }
  FitLayout();
}

std::optional<int> TFrmInsertTable::Rows() const { return Read(edRows, 1, kMaxRowsCols); }
std::optional<int> TFrmInsertTable::Cols() const { return Read(edCols, 1, kMaxRowsCols); }
std::optional<int> TFrmInsertTable::CellPadding() const { return Read(edCellPadding, 0, kMaxCellPadding); }

void TFrmInsertTable::showEvent(QShowEvent* event) {
  TKitDialog::showEvent(event);
  edRows->Edit()->setFocus(Qt::OtherFocusReason);
}

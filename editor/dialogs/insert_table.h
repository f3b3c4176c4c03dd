#pragma once

// The table dialog: rows, columns and cell padding of a new table or of the selected tables. It only
// collects the numbers; the caller reads them after OK. A field left empty shows "(Mixed)": the tables
// differ there and the caller keeps each table's own value.

#include "editor/dialogs/kit_dialog.h"

#include <QLineEdit>

#include <optional>

class QToolButton;
class TfrmVIEW;

// A number field with spin buttons inside; it keeps its last valid number as its tag.
class TTableNumberField : public QWidget {
 public:
  TTableNumberField(QWidget* parent, const QString& objectName, int lowerLimit, const QString& unit = QString());
  QLineEdit* Edit() const { return FEdit; }
  QToolButton* SpinUp() const { return FUp; }
  QToolButton* SpinDown() const { return FDown; }
  int Tag() const { return FTag; }
  void SetTag(int value) { FTag = value; }
  // Leaving the field: a text that is no number (or -1) gives back the tag.
  void Commit();
  void Spin(int delta);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int ValueOrTag() const;
  QLineEdit* FEdit;
  QToolButton* FUp;
  QToolButton* FDown;
  int FTag = 0;
  int FLower;
};

class TFrmInsertTable : public TKitDialog {
 public:
  static constexpr int kSpinMax = 40;
  // What a table can take: the shell's table inserter and the format panel keep to these.
  static constexpr int kMaxRowsCols = 200;
  static constexpr int kMaxCellPadding = 100;

  explicit TFrmInsertTable(QWidget* parent = nullptr);
  // Source: the view whose selected tables are edited, nullptr for a new table.
  void Init(TfrmVIEW* Source);

  // The numbers after OK, kept to what a table takes; nothing for an empty or unreadable field.
  std::optional<int> Rows() const;
  std::optional<int> Cols() const;
  std::optional<int> CellPadding() const;

  TTableNumberField* edRows;
  TTableNumberField* edCols;
  TTableNumberField* edCellPadding;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool FIsUpdating = false;
};

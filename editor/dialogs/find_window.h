#pragma once

// The find window: a tool window beside the main window that lists the elements of the document's first
// frame (or of the canvas without frames) as an indented tree. Selecting lines selects the objects in the
// document view; an element is renamed in place (F2, Enter, Esc) or deleted from the line's menu.
//
// The main window makes it on first use with itself as owner, calls Init with the current view (and again
// whenever the view or its objects change) and shows it; closing frees the window after storing its
// placement, and OnClosed then tells the owner to forget its pointer.

#include "platform/component.h"

#include <QListWidget>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <vector>

class QLineEdit;
class QMenu;
class TFmxObject;
class TfrmVIEW;
class TVEKObject;

// The list of the find window: it paints its lines itself and applies the window's mouse rules.
class TFindList : public QListWidget {
 public:
  explicit TFindList(QWidget* parent);
  // The line under the press, with the keyboard modifiers of the press.
  std::function<void(int row, Qt::KeyboardModifiers modifiers)> OnLinePressed;
  std::function<void(int row, const QPoint& globalPos)> OnLineMenu;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
};

class TFrmFind : public QWidget {
 public:
  // Icons by the object's class (indexes of the "IMGELEMENT_n" pictures).
  enum TElementIcon { eiShape = 0, eiCallout = 1, eiStep = 2, eiLine = 3, eiPicture = 4, eiText = 5, eiWebFrame = 6 };
  static constexpr int kLineHeight = 24;

  // Placed at the owner's right edge unless the settings hold a placement for "frmFind".
  explicit TFrmFind(QWidget* owner);
  ~TFrmFind() override;

  // Lists the objects of AView (nullptr: an empty list) and marks those it has selected.
  void Init(TfrmVIEW* AView);
  TfrmVIEW* View() const;

  // Opens the rename on the current line; false when an open rename refused its name.
  bool StartEdit();
  // Closes the rename; false (and the rename stays open with the old name) when the name was refused.
  bool EndEdit(bool AcceptValue);
  bool Editing() const { return FEditing; }
  QLineEdit* InplaceEdit() const;

  // The view's selection becomes the objects of the selected lines.
  void UpdateSelection();
  // Asks, and deletes the view's selection in one undo step when the answer is Yes.
  void DeleteSelected();

  // ---- The lines, as they are painted ----
  QListWidget* List() const { return lbObjects; }
  int LineCount() const { return int(FLines.size()); }
  TVEKObject* LineObject(int row) const;
  int LineDepth(int row) const;
  // The text the line shows: the name, a text shape's text in double quotes, " (invisible)".
  QString LineText(int row) const;
  static TElementIcon IconFor(const TVEKObject* AObject);
  QMenu* PopupMenu() const { return popObjects; }

  // Called once the window is closed, before it is freed: the owner clears its pointer here.
  std::function<void()> OnClosed;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct TLine {
    TGuardedPtr<TVEKObject> Object;
    int Depth = 0;
  };
  // The lines of parent's objects and theirs below them; those in selected are shown selected.
  void AddLines(TFmxObject* parent, int depth, const QSet<const TVEKObject*>& selected);
  void LinePressed(int row, Qt::KeyboardModifiers modifiers);
  void CurrentChanged();
  // The window's keys; whether the key was taken.
  bool FormKeyDown(int key);
  void PlaceEdit();
  void FreeEdit();
  bool NameRefused(const QString& name, TVEKObject* object);

  friend class TFindLineDelegate;
  bool IsEditedRow(int row) const;

  QPointer<TfrmVIEW> FView;
  bool FUpdatingControls = false;
  bool FEditing = false;
  int FEditRow = -1;
  QPointer<QLineEdit> FInplaceEdit;
  std::vector<TLine> FLines;
  TFindList* lbObjects;
  QMenu* popObjects;
};

#pragma once

// The animations panel in a window beside a document view with an undo stack. Objects and their animation
// items are made on the view's canvas; the panel is driven with complete events and what reaches the
// document is read back from the objects' animation stacks.

#include "editor/dialogs/color_selection.h"
#include "editor/dialogs/format_ani.h"
#include "editor/dialogs/insert_animation.h"
#include "editor/editing/document_view.h"
#include "editor/editing/selection.h"
#include "editor/editing/undo_stack.h"
#include "editor/shell/dialog_seams.h"
#include "engine/model/canvas.h"
#include "engine/model/text_shape.h"
#include "platform/shapes.h"
#include "support/host/widget_driver.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTemporaryDir>

#include <initializer_list>
#include <memory>

namespace zbtest {

struct TAniFixture {
  QTemporaryDir Dir;
  std::unique_ptr<TfrmVIEW> View;
  QWidget Window;
  TfrmFormatAni* Panel;
  TFMXColorSelection* Picker;
  TWidgetDriver Driver;

  explicit TAniFixture(int height = 900) {
    View.reset(TfrmVIEW::CreateSize(nullptr, 400, 300, 96, Dir.filePath(QStringLiteral("undo.bin"))));
    auto* row = new QHBoxLayout(&Window);
    row->setContentsMargins(0, 0, 0, 0);
    Panel = new TfrmFormatAni(&Window);
    row->addWidget(Panel);
    Picker = new TFMXColorSelection(&Window);
    Panel->FColorSelection = Picker;
    Window.resize(340, height);
    TWidgetDriver::ShowActive(&Window);
    Panel->SetDetailsHeight(height / 2);
  }
  ~TAniFixture() {
    Panel->Init(nullptr);
    View.reset();
  }

  TVEKCanvas& Canvas() { return *View->CNV; }
  TVEKSelection& Selection() { return *View->Selector; }
  TVEKUndoStack& Stack() { return *View->Selector->UndoStack(); }

  template <typename T = TVEKShape>
  T* Make(const QString& name, const TRectF& r = TRectF(20, 20, 120, 80), TControl* parent = nullptr) {
    auto* o = new T(View->CNV);
    if (parent) o->SetParent(parent);
    o->SetName(name);
    o->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    return o;
  }
  TVEKShape* Box(const QString& name) {
    TVEKShape* s = Make<TVEKShape>(name);
    s->SetShape(new TRectangle());
    return s;
  }
  // An item on the object's stack, as a stored document holds it.
  static TVEKAnimationItem* Ani(TVEKObject* o, TAnimationKind kind, TAnimationScope scope, const QString& trigger,
                                float duration = 0.3f, float delay = 0, float v1 = 0, float v2 = 0) {
    auto* i = new TVEKAnimationItem;
    i->Kind = kind;
    i->Scope = scope;
    i->Trigger = trigger;
    i->Duration = duration;
    i->Delay = delay;
    i->Value1 = v1;
    i->Value2 = v2;
    o->AddAnimationItem(i);
    return i;
  }
  TVEKObject* Find(const QString& name) const { return dynamic_cast<TVEKObject*>(View->CNV->FindComponent(name)); }

  void Select(std::initializer_list<TVEKObject*> objects) {
    Selection().ClearSelection(true);
    for (TVEKObject* o : objects) Selection().AddOrRemoveObject(o, false);
  }
  // Shows the panel for the view, as the main window does in animation mode.
  void Show() { Panel->Init(View.get(), true, nullptr); }

  QListWidget* List() { return Panel->lbAnimations; }
  QPoint RowPoint(int row) { return List()->visualItemRect(List()->item(row)).center() - QPoint(60, 0); }
  // A click on the line (with Ctrl: one more line).
  void ClickRow(int row, Qt::KeyboardModifiers modifiers = {}) {
    ASSERT_LT(row, List()->count());
    List()->scrollToItem(List()->item(row));
    Driver.Click(List()->viewport(), RowPoint(row), Qt::LeftButton, modifiers);
  }
  QList<int> SelectedRows() {
    QList<int> rows;
    for (int r = 0; r < List()->count(); ++r)
      if (List()->item(r)->isSelected()) rows.append(r);
    return rows;
  }
  // The texts of the group lines, top to bottom.
  QStringList GroupTexts() {
    QStringList out;
    for (const auto& l : Panel->Lines())
      if (l.Group) out << l.Text;
    return out;
  }
  int GroupCount() { return int(GroupTexts().size()); }
  // Through the keyboard, as a user picks an entry of a closed list.
  void Choose(QComboBox* box, int index) {
    TWidgetDriver::Focus(box);
    if (box->currentIndex() < 0 || box->currentIndex() > index) Driver.Key(Qt::Key_Home, {}, QString(), box);
    while (box->currentIndex() < index) Driver.Key(Qt::Key_Down, {}, QString(), box);
  }
  void Click(QRadioButton* b) {
    ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->objectName().toStdString();
    Driver.Click(b, QPoint(7, b->height() / 2));
  }
  // Replaces the box's text by typing and commits it with Enter.
  void TypeInto(QWidget* box, const QString& text) {
    auto* edit = box->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    Driver.Click(edit);
    Driver.Key(Qt::Key_A, Qt::ControlModifier);
    Driver.Type(text);
    Driver.Key(Qt::Key_Return);
  }
  int UndoDepth() {
    int n = 0;
    while (Stack().CanUndo()) {
      Stack().Undo();
      ++n;
    }
    for (int i = 0; i < n; ++i) Stack().Redo();
    // The replay made the items anew: the panel is refreshed, as the main window does after an undo.
    Show();
    return n;
  }
};

// Clicks on list entries of the dialog: the element list takes Ctrl for more than one, the property list
// toggles with each click.
inline void ClickEntry(TWidgetDriver& driver, QListWidget* list, int row, Qt::KeyboardModifiers modifiers = {}) {
  list->scrollToItem(list->item(row));
  driver.Click(list->viewport(), list->visualItemRect(list->item(row)).center(), Qt::LeftButton, modifiers);
}

// The entry of the list whose text, blanks removed, is name.
inline int EntryOf(QListWidget* list, const QString& name) {
  for (int r = 0; r < list->count(); ++r)
    if (list->item(r)->text().trimmed() == name) return r;
  return -1;
}
inline int TypeRow(TFrmInsertAnimation* d, int tag) {
  for (int r = 0; r < d->lbAnimationTypes->count(); ++r)
    if (d->lbAnimationTypes->item(r)->data(Qt::UserRole).toInt() == tag) return r;
  return -1;
}

}  // namespace zbtest

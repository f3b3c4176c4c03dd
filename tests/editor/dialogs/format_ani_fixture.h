#pragma once

// The animations panel in a window beside a document view with an undo stack. Objects and their animation
// items are made on the view's canvas; the panel is driven with complete events and what reaches the
// document is read back from the objects' animation stacks.

#include "editor/dialogs/format_ani.h"
#include "editor/dialogs/insert_animation.h"
#include "editor/shell/dialog_seams.h"
#include "platform/shapes.h"
#include "view_panel_fixture.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>

#include <initializer_list>

namespace zbtest {

struct TAniFixture : TViewPanelFixture<TfrmFormatAni> {
  explicit TAniFixture(int height = 900) : TViewPanelFixture(QSize(400, 300), QSize(340, height)) {
    Panel->SetDetailsHeight(height / 2);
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
  void Select(std::initializer_list<TVEKObject*> objects) { SelectObjects(objects); }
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
    const int n = TViewPanelFixture::UndoDepth();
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

#pragma once

// What the panel fixtures share: a panel of the editor's side bar in a window of its own, beside a document
// view with an undo stack in a private folder, the panel's colour picker, and a driver for complete events.

#include "editor/dialogs/color_selection.h"
#include "editor/editing/document_view.h"
#include "editor/editing/selection.h"
#include "editor/editing/undo_stack.h"
#include "engine/model/canvas.h"
#include "engine/model/text_shape.h"
#include "support/host/widget_driver.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSize>
#include <QTemporaryDir>
#include <QWidget>

#include <initializer_list>
#include <memory>
#include <utility>

namespace zbtest {

// How many steps the stack can undo, counted by undoing them all and redoing them again.
inline int UndoDepth(TVEKUndoStack& stack) {
  int n = 0;
  while (stack.CanUndo()) {
    stack.Undo();
    ++n;
  }
  for (int i = 0; i < n; ++i) stack.Redo();
  return n;
}

// TPanel is made with the window as its parent and panelArgs after it, fills the window, and is shown
// active; the view (view pixels) stays out of the window. The panel lets go of the view before it goes.
template <typename TPanel>
struct TViewPanelFixture {
  QTemporaryDir Dir;
  std::unique_ptr<TfrmVIEW> View;
  QWidget Window;
  TPanel* Panel = nullptr;
  TFMXColorSelection* Picker = nullptr;
  TWidgetDriver Driver;

  template <typename... TArgs>
  TViewPanelFixture(QSize view, QSize window, TArgs&&... panelArgs) {
    View.reset(TfrmVIEW::CreateSize(nullptr, view.width(), view.height(), 96, Dir.filePath(QStringLiteral("undo.bin"))));
    auto* row = new QHBoxLayout(&Window);
    row->setContentsMargins(0, 0, 0, 0);
    Panel = new TPanel(&Window, std::forward<TArgs>(panelArgs)...);
    row->addWidget(Panel);
    Picker = new TFMXColorSelection(&Window);
    Panel->FColorSelection = Picker;
    Window.resize(window);
    TWidgetDriver::ShowActive(&Window);
  }
  ~TViewPanelFixture() {
    Panel->Init(nullptr);
    View.reset();
  }
  TViewPanelFixture(const TViewPanelFixture&) = delete;
  TViewPanelFixture& operator=(const TViewPanelFixture&) = delete;

  TVEKCanvas& Canvas() { return *View->CNV; }
  TVEKSelection& Selection() { return *View->Selector; }
  TVEKUndoStack& Stack() { return *View->Selector->UndoStack(); }
  int UndoDepth() { return zbtest::UndoDepth(Stack()); }

  // An object on the view's canvas (under parent where given).
  template <typename T = TVEKShape>
  T* Make(const QString& name, const TRectF& r = TRectF(20, 20, 120, 80), TControl* parent = nullptr) {
    auto* o = new T(View->CNV);
    if (parent) o->SetParent(parent);
    o->SetName(name);
    o->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    return o;
  }
  TVEKObject* Find(const QString& name) const { return dynamic_cast<TVEKObject*>(View->CNV->FindComponent(name)); }
  // The view's selection becomes these objects, the first one first.
  void SelectObjects(std::initializer_list<TVEKObject*> objects) {
    Selection().ClearSelection(true);
    for (TVEKObject* o : objects) Selection().AddOrRemoveObject(o, false);
  }

  // On the button's mark, where a click counts.
  void Click(QRadioButton* b) {
    ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->objectName().toStdString();
    Driver.Click(b, QPoint(7, b->height() / 2));
  }
  // Through the keyboard, as a user picks an entry of a closed list (each step reports a choice).
  void Choose(QComboBox* box, int index) {
    TWidgetDriver::Focus(box);
    if (box->currentIndex() < 0 || box->currentIndex() > index) Driver.Key(Qt::Key_Home, {}, QString(), box);
    while (box->currentIndex() < index) Driver.Key(Qt::Key_Down, {}, QString(), box);
  }
};

}  // namespace zbtest

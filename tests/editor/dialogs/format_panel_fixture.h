#pragma once

// The object format panel in a window beside a document view with an undo stack: objects are made on the
// view's canvas, selected through the view's selection, and every change is made by driving the panel's
// widgets with complete events; what reaches the document is read back through the objects' properties.

#include "editor/dialogs/color_selection.h"
#include "editor/dialogs/format_object.h"
#include "editor/dialogs/sections.h"
#include "editor/editing/document_view.h"
#include "editor/editing/selection.h"
#include "editor/editing/undo_stack.h"
#include "engine/format/object_state.h"
#include "engine/model/canvas.h"
#include "engine/model/line.h"
#include "engine/model/text_shape.h"
#include "platform/shapes.h"
#include "platform/stream.h"
#include "support/host/widget_driver.h"
#include "support/object_state_probe.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <initializer_list>
#include <memory>

namespace zbtest {

struct TPanelFixture {
  QTemporaryDir Dir;
  std::unique_ptr<TfrmVIEW> View;
  QWidget Window;
  TfrmFormatObject* Panel;
  TFMXColorSelection* Picker;
  TWidgetDriver Driver;

  explicit TPanelFixture(int height = 1000) {
    View.reset(TfrmVIEW::CreateSize(nullptr, 400, 300, 96, Dir.filePath(QStringLiteral("undo.bin"))));
    auto* row = new QHBoxLayout(&Window);
    row->setContentsMargins(0, 0, 0, 0);
    Panel = new TfrmFormatObject(&Window);
    row->addWidget(Panel);
    Picker = new TFMXColorSelection(&Window);
    Panel->FColorSelection = Picker;
    Window.resize(300, height);
    TWidgetDriver::ShowActive(&Window);
  }
  ~TPanelFixture() {
    Panel->Init(nullptr);
    View.reset();
  }

  TVEKCanvas& Canvas() { return *View->CNV; }
  TVEKSelection& Selection() { return *View->Selector; }
  TVEKUndoStack& Stack() { return *View->Selector->UndoStack(); }

  template <typename T = TVEKShape>
  T* Make(const QString& name, const TRectF& r = TRectF(20, 20, 120, 80)) {
    auto* o = new T(View->CNV);
    o->SetName(name);
    o->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    return o;
  }
  TVEKShape* Box(const QString& name, const TRectF& r = TRectF(20, 20, 120, 80)) {
    TVEKShape* s = Make<TVEKShape>(name, r);
    s->SetShape(new TRectangle());
    s->SetFillType(TVEKCustomShape::TFillType::Color);
    s->SetFillColor(0xFFD8E4F0);
    s->Stroke()->SetKind(TBrushKind::Solid);
    s->Stroke()->SetThickness(2);
    return s;
  }
  TVEKLine* Line(const QString& name, float width = 200) { return Make<TVEKLine>(name, TRectF(20, 100, 20 + width, 102)); }
  TVEKObject* Find(const QString& name) const { return dynamic_cast<TVEKObject*>(View->CNV->FindComponent(name)); }

  // Selects the objects and shows the panel for the view, as the main window does.
  void Select(std::initializer_list<TVEKObject*> objects) {
    Selection().ClearSelection(true);
    for (TVEKObject* o : objects) Selection().AddOrRemoveObject(o, false);
    Panel->Init(View.get());
  }
  void Expand(TSectionHeading* heading) {
    if (!heading->Expanded()) Driver.Click(heading, QPoint(10, heading->height() / 2));
    ASSERT_TRUE(heading->Expanded());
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
  // Replaces the edit's text by typing.
  void TypeInto(QLineEdit* edit, const QString& text) {
    Driver.Click(edit);
    Driver.Key(Qt::Key_A, Qt::ControlModifier);
    Driver.Type(text);
  }
  // How many steps undo can go back.
  int UndoDepth() {
    int n = 0;
    while (Stack().CanUndo()) {
      Stack().Undo();
      ++n;
    }
    for (int i = 0; i < n; ++i) Stack().Redo();
    return n;
  }
};

}  // namespace zbtest

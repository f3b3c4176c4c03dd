#pragma once

// The object format panel in a window beside a document view with an undo stack: objects are made on the
// view's canvas, selected through the view's selection, and every change is made by driving the panel's
// widgets with complete events; what reaches the document is read back through the objects' properties.

#include "editor/dialogs/format_object.h"
#include "editor/dialogs/sections.h"
#include "engine/format/object_state.h"
#include "engine/model/line.h"
#include "platform/shapes.h"
#include "platform/stream.h"
#include "support/object_state_probe.h"
#include "view_panel_fixture.h"

#include <gtest/gtest.h>

#include <QLineEdit>

#include <initializer_list>

namespace zbtest {

struct TPanelFixture : TViewPanelFixture<TfrmFormatObject> {
  explicit TPanelFixture(int height = 1000) : TViewPanelFixture(QSize(400, 300), QSize(300, height)) {}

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

  // Selects the objects and shows the panel for the view, as the main window does.
  void Select(std::initializer_list<TVEKObject*> objects) {
    SelectObjects(objects);
    Panel->Init(View.get());
  }
  void Expand(TSectionHeading* heading) {
    if (!heading->Expanded()) Driver.Click(heading, QPoint(10, heading->height() / 2));
    ASSERT_TRUE(heading->Expanded());
  }
  // Replaces the edit's text by typing.
  void TypeInto(QLineEdit* edit, const QString& text) {
    Driver.Click(edit);
    Driver.Key(Qt::Key_A, Qt::ControlModifier);
    Driver.Type(text);
  }
};

}  // namespace zbtest

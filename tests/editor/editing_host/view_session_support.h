/*
 * Opens a document view with an 800 by 600 canvas as the active window and sends it mouse and key
 * events through a driver, so a test takes the same way in as a user's input. What the view
 * reports through its two events is kept as strings that a test can compare. Box and Frame put
 * named objects straight on the canvas, while At turns canvas points into the widget pixels that
 * the mouse helpers take. The animation ticker is one shared instance, switched to stepped mode
 * while a session lives and moved on with Advance.
 */
#pragma once

// A document view shown in a window of its own and driven with complete Qt events, with what its events
// reported, and helpers to make drawing objects and to find where a canvas point shows.

#include "editor/editing/document_view.h"
#include "editor/editing_host/canvas_session.h"
#include "editor/editing/selection.h"
#include "editor/editing/undo_file.h"
#include "editor/editing/undo_stack.h"
#include "engine/format/object_state.h"
#include "engine/model/canvas.h"
#include "engine/model/text_shape.h"
#include "engine/model/frame.h"
#include "engine/model/object.h"
#include "platform/animation.h"
#include "platform/shapes.h"
#include "platform/stream.h"
#include "support/host/widget_driver.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QStringList>

#include <cmath>
#include <memory>

namespace zbtest {

struct TViewSession {
  TWidgetDriver Driver;
  std::unique_ptr<TfrmVIEW> View;
  QStringList Actions;     // "<action> <x> <y>"
  QStringList Selections;  // "<view|other> <scope>"

  explicit TViewSession(int dpi = 96, int w = 1000, int h = 800) {
    TAnimationTicker::Instance().SetStepped(true);
    View.reset(TfrmVIEW::CreateSize(nullptr, 800, 600, dpi,
                                    NewPrivateTempFileName(QStringLiteral("view-session-"), {})));
    View->CNV->SetPixelPerfect(false);
    View->SetSlippyCanvas(false);
    View->SetBounds(0, 0, w, h);
    // Both handlers hold this. The session can be neither copied nor moved, because of the
    // unique_ptr and the declared destructor, so that pointer stays good.
    View->OnSelectionAction = [this](TComponent*, Word action, const TPoint& data) {
      Actions.append(QStringLiteral("%1 %2 %3").arg(action).arg(data.X).arg(data.Y));
    };
    View->OnSelectionChanged = [this](TComponent* sender, Word scope) {
      Selections.append(QStringLiteral("%1 %2").arg(sender == View.get() ? "view" : "other").arg(scope));
    };
    TWidgetDriver::ShowActive(View.get());
    Place(1, 0);
  }
  ~TViewSession() {
    // The view must go first: its handlers append to Actions and Selections, which are declared
    // after View and would otherwise be destroyed before it.
    View.reset();
    TAnimationTicker::Instance().SetStepped(false);
  }

  TVEKCanvas& Canvas() { return *View->CNV; }
  TVEKSelection& Selection() { return *View->Selector; }
  TVEKUndoStack& Stack() { return *View->Selector->UndoStack(); }

  // The canvas's centre at the view's centre, at that zoom and turn, at once.
  void Place(float zoom, float rotation) { View->SetCanvas(zoom, rotation, TPointF(400, 300), 0); }
  void Advance(float seconds) { TAnimationTicker::Instance().AdvanceBy(seconds, 0.01f); }

  // The canvas is the owner even when another parent is given, so Find, which asks the canvas by
  // name, reaches nested boxes too.
  TVEKShape* Box(const QString& name, const TRectF& r, TFmxObject* parent = nullptr) {
    auto* s = new TVEKShape(View->CNV);
    s->SetName(name);
    s->SetParent(parent ? parent : View->CNV);
    s->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    s->SetShape(new TRectangle());
    s->SetFillType(TVEKCustomShape::TFillType::Color);
    s->SetFillColor(0xFFD8E4F0);
    return s;
  }
  TVEKFrame* Frame(const QString& name, const TRectF& r) {
    auto* f = new TVEKFrame(View->CNV);
    f->SetName(name);
    f->SetParent(View->CNV);
    f->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    f->SetIsFrame(true);
    return f;
  }
  TVEKObject* Find(const QString& name) const { return dynamic_cast<TVEKObject*>(View->CNV->FindComponent(name)); }
  // Clearing first makes the given objects the whole selection, whatever was selected before.
  void Select(std::initializer_list<TVEKObject*> objects) {
    Selection().ClearSelection(true);
    for (TVEKObject* o : objects) Selection().AddOrRemoveObject(o, false);
  }
  // The names come in the selection's own order, so a comparison with a list checks the order too.
  QStringList SelectedNames() const {
    QStringList names;
    for (const TVEKObject* o : View->Selector->Objects()) names.append(o->Name());
    return names;
  }

  // Where a canvas point shows, in the view's widget coordinates, rounded to a pixel.
  QPoint At(const TPointF& canvasPoint) const {
    // Rounds to the nearest pixel: 149.6 gives 150, where the cast alone would give 149.
    const TPointF a = View->CNV->LocalToAbsolute(canvasPoint);
    return QPoint(int(std::lround(a.X)), int(std::lround(a.Y)));
  }
  QPoint At(float x, float y) const { return At(TPointF(x, y)); }
  // The canvas point under a widget point.
  TPointF CanvasAt(const QPoint& p) const { return View->CNV->AbsoluteToLocal(TPointF(float(p.x()), float(p.y()))); }

  void Click(const QPoint& p, Qt::KeyboardModifiers m = {}) { Driver.Click(View.get(), p, Qt::LeftButton, m); }
  void DoubleClick(const QPoint& p, Qt::KeyboardModifiers m = {}) {
    Driver.DoubleClick(View.get(), p, Qt::LeftButton, m);
  }
  // Press, moves in steps and release, all with the same modifiers.
  void Drag(const QPoint& from, const QPoint& to, Qt::KeyboardModifiers m = {}, int steps = 4) {
    Driver.Press(View.get(), from, Qt::LeftButton, m);
    // Multiplies before dividing, so the last move lands exactly on the target: from 0 to 10 in 4
    // steps goes 3, 5, 8, 10, as QPoint rounds the quotient.
    for (int i = 1; i <= steps; ++i) Driver.Move(View.get(), from + (to - from) * i / steps, m);
    Driver.Release(View.get(), to, Qt::LeftButton, m);
  }
  bool Key(int qtKey, Qt::KeyboardModifiers m = {}) { return Driver.Key(qtKey, m, QString(), View.get()); }

  void Save(const QString& name) { TWidgetDriver::Render(View.get()).save(QDir::tempPath() + QLatin1Char('/') + name); }
};

// The assertion keeps a null object from being dereferenced below, but it leaves this helper
// alone; the calling test goes on.
inline void ExpectBounds(const TVEKObject* o, const TRectF& r, double tol = 1e-3) {
  ASSERT_NE(o, nullptr);
  EXPECT_NEAR(o->Position().X, r.Left, tol) << o->Name().toStdString();
  EXPECT_NEAR(o->Position().Y, r.Top, tol) << o->Name().toStdString();
  EXPECT_NEAR(o->Width(), r.Width(), tol) << o->Name().toStdString();
  EXPECT_NEAR(o->Height(), r.Height(), tol) << o->Name().toStdString();
}

}  // namespace zbtest

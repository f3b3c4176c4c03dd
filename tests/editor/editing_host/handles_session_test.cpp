// A user's session with the selection's handles on a scene host: complete Qt mouse events reach the
// grips through the host's own input routing; every step is checked, and undo brings the drawing back
// byte for byte.
#include "editor/editing/selection_point.h"

#include "editor/editing/undo_file.h"
#include "editor/editing/undo_stack.h"
#include "engine/format/object_state.h"
#include "engine/model/callout.h"
#include "engine/model/canvas.h"
#include "engine/model/group.h"
#include "engine/model/line.h"
#include "engine/model/text_shape.h"
#include "platform/shapes.h"
#include "platform/stream.h"
#include "editor/editing_host/canvas_session.h"
#include "support/host/host_driver.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cmath>
#include <memory>

namespace {

using zbtest::Q;
using zbtest::StateOf;

using P = TVEKSelection::THandlePos;

struct TSession : zbtest::TCanvasSession {
  TSession() : TCanvasSession(QStringLiteral("handles-")) {}

  TVEKShape* Box(const QString& name, const TRectF& r) {
    auto* s = new TVEKShape(Canvas.get());
    s->SetName(name);
    s->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    s->SetShape(new TRectangle());
    s->SetFillType(TVEKCustomShape::TFillType::Color);
    s->SetFillColor(0xFFD8E4F0);
    return s;
  }
  TVEKObject* Find(const QString& name) const { return dynamic_cast<TVEKObject*>(Canvas->FindComponent(name)); }
  void Select(std::initializer_list<TVEKObject*> objects) {
    Selection->ClearSelection(true);
    for (TVEKObject* o : objects) Selection->AddOrRemoveObject(o, false);
  }
  // Where a handle is, in the host's coordinates.
  QPointF HandleAt(P pos) const {
    TSelectionPoint* h = Selection->FindHandle(pos);
    EXPECT_NE(h, nullptr) << int(pos);
    return h ? Q(h->LocalToAbsolute(TPointF(0, 0))) : QPointF();
  }
  void Save(const QString& name) { Driver.Render().save(QDir::tempPath() + QLatin1Char('/') + name); }
};

void ExpectRect(const TVEKObject* o, const TRectF& r) {
  EXPECT_NEAR(o->Position().X, r.Left, 1e-3) << o->Name().toStdString();
  EXPECT_NEAR(o->Position().Y, r.Top, 1e-3) << o->Name().toStdString();
  EXPECT_NEAR(o->Width(), r.Width(), 1e-3) << o->Name().toStdString();
  EXPECT_NEAR(o->Height(), r.Height(), 1e-3) << o->Name().toStdString();
}

TEST(HandlesSession, ResizeSnapTurnGroupAndUndo) {
  TSession s;
  s.Canvas->SetSnapOptions(7);
  s.Canvas->SetSnapGridSize(10);
  auto* a = s.Box("A", TRectF(100, 100, 200, 160));
  auto* b = s.Box("B", TRectF(250, 100, 350, 160));
  auto* c = s.Box("C", TRectF(500, 300, 600, 400));
  const QByteArray first[3] = {StateOf(a), StateOf(b), StateOf(c)};
  s.Select({a, b});
  ASSERT_EQ(s.Selection->BoundsRect(), TRectF(100, 100, 350, 160));
  int frameActions = 0;
  s.Selection->OnSelectionAction = [&](TVEKSelection*, Word action, const TPoint&) {
    if (action == TSelectionAction::FramesChanged) ++frameActions;
  };

  // 1. The bottom-right corner with Shift: onto the grid, the ratio of the two kept (250 x 60 to 300 x 72).
  s.Driver.Drag(s.HandleAt(P::hpBottomRight), QPointF(403, 250), 1, Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(s.Selection->BoundsRect(), TRectF(100, 100, 400, 172));
  ExpectRect(a, TRectF(100, 100, 220, 172));
  ExpectRect(b, TRectF(280, 100, 400, 172));
  EXPECT_EQ(frameActions, 1);

  // 2. The right edge with Shift next to C's left edge: it snaps and the guide shows while dragging.
  s.Select({a, b});
  const QPointF right = s.HandleAt(P::hpRight);
  s.Driver.Press(right);
  s.Driver.Move(QPointF(450, right.y()), Qt::ShiftModifier);
  s.Driver.Move(QPointF(498, right.y()), Qt::ShiftModifier);
  EXPECT_NEAR(s.Selection->BoundsRect().Right, 500, 1e-3);
  ASSERT_TRUE(s.Selection->HelperLineV()->Visible());
  EXPECT_NEAR(s.Selection->HelperLineV()->Position().X, 400, 1e-3);
  s.Save(QStringLiteral("handles-snap-guide.png"));
  s.Driver.Release(QPointF(498, right.y()), Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_FALSE(s.Selection->HelperLineV()->Visible());
  ExpectRect(a, TRectF(100, 100, 260, 172));
  ExpectRect(b, TRectF(340, 100, 500, 172));
  EXPECT_EQ(frameActions, 2);

  // 3. The rotation handle with Shift to 45 degrees (pointer at 47): both turn about the common centre.
  s.Select({a, b});
  const TPointF pivot(300, 136);
  const double t = (47 + 90) * M_PI / 180;
  const QPointF to(pivot.X + 120 * std::cos(t), pivot.Y + 120 * std::sin(t));
  s.Driver.Drag(s.HandleAt(P::hpRotate), to, 5, Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_FLOAT_EQ(a->RotationAngle(), 45);
  EXPECT_FLOAT_EQ(b->RotationAngle(), 45);
  EXPECT_FLOAT_EQ(s.Selection->RotationAngle(), 45);
  const TPointF ca = a->LocalToAbsolute(a->LocalRect().CenterPoint());
  const double r = 120 * M_SQRT1_2;  // A's centre (180, 136) lay 120 left of the pivot
  EXPECT_NEAR(ca.X, 300 - r, 1e-2);
  EXPECT_NEAR(ca.Y, 136 - r, 1e-2);
  s.Save(QStringLiteral("handles-turned.png"));
  EXPECT_EQ(frameActions, 3);

  // 4. Grouped by command.
  s.Selection->GroupSelection();
  ASSERT_EQ(s.Selection->Objects().size(), 1);
  EXPECT_NE(dynamic_cast<TVEKGroup*>(s.Selection->Objects().first()), nullptr);

  // Undo: the group, the turn, the right edge, the corner.
  TVEKUndoStack& stack = *s.Selection->UndoStack();
  stack.Undo();
  ASSERT_NE(s.Find("A"), nullptr);
  EXPECT_FLOAT_EQ(s.Find("A")->RotationAngle(), 45);
  stack.Undo();
  EXPECT_FLOAT_EQ(s.Find("A")->RotationAngle(), 0);
  ExpectRect(s.Find("B"), TRectF(340, 100, 500, 172));
  stack.Undo();
  ExpectRect(s.Find("B"), TRectF(280, 100, 400, 172));
  stack.Undo();
  EXPECT_FALSE(stack.CanUndo());
  EXPECT_EQ(StateOf(s.Find("A")), first[0]);
  EXPECT_EQ(StateOf(s.Find("B")), first[1]);
  EXPECT_EQ(StateOf(s.Find("C")), first[2]);
}

TEST(HandlesSession, TheGripUnderThePointerTurnsRed) {
  TSession s;
  auto* a = s.Box("A", TRectF(100, 100, 200, 160));
  s.Select({a});
  QImage before = s.Driver.Render();
  EXPECT_EQ(QColor(before.pixel(200, 130)).rgb() & 0xFFFFFF, 0xFFFFFFu);
  s.Driver.Move(QPointF(200, 130));
  QImage over = s.Driver.Render();
  EXPECT_EQ(QColor(over.pixel(200, 130)).rgb() & 0xFFFFFF, 0xFF0000u);
}

// Pictures of the handles, on the offscreen platform and, in the X11 run, on a real display.
void RenderPictures(const QString& suffix) {
  TSession s;
  auto* a = s.Box("A", TRectF(150, 150, 350, 250));
  a->SetRotationAngle(30);
  s.Select({a});
  s.Save(QStringLiteral("handles-rotated%1.png").arg(suffix));

  auto* line = new TVEKLine(s.Canvas.get());
  line->SetBounds(100, 400, 300, 2);
  line->SetMiddleOffset(40);
  line->SetRotationAngle(-15);
  line->UpdatePath();
  s.Select({line});
  s.Save(QStringLiteral("handles-line%1.png").arg(suffix));

  auto* callout = new TVEKCalloutShape(s.Canvas.get());
  callout->SetBounds(450, 100, 200, 100);
  callout->SetShape(new TRectangle());
  callout->SetFillType(TVEKCustomShape::TFillType::Color);
  callout->SetFillColor(0xFFFFF0C0);
  callout->SetPointerPoint(0, TPointF(-60, 160));
  callout->SetPointerPoint(1, TPointF(260, 180));
  s.Select({callout});
  s.Save(QStringLiteral("handles-callout%1.png").arg(suffix));
  const QImage image = s.Driver.Render();
  // The pointer handles are yellow on their tips.
  EXPECT_EQ(QColor(image.pixel(450 - 60, 100 + 160)).rgb() & 0xFFFFFF, 0xFFFF00u);
}

TEST(HandlesSession, Pictures) { RenderPictures(QString()); }

TEST(HandlesX11, Pictures) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X11 display";
  RenderPictures(QStringLiteral("-x11"));
}

}  // namespace

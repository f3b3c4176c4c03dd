// A user's session on the document view: picking, a snapped move, a corner and the rotation handle with
// Shift, grouping and a rubber band; then every step is undone and redone, and the drawing comes back
// byte for byte. Also pictures of the band, an insertion and a move with its guide line.
#include "view_session_support.h"

#include "editor/editing/selection_point.h"
#include "engine/model/callout.h"
#include "engine/model/group.h"
#include "platform/shapes.h"

#include <QGuiApplication>

using zbtest::ExpectBounds;
using zbtest::StateOf;
using zbtest::TViewSession;

namespace {

using P = TVEKSelection::THandlePos;

QPoint HandleAt(TViewSession& s, P pos) {
  TSelectionPoint* h = s.Selection().FindHandle(pos);
  EXPECT_NE(h, nullptr) << int(pos);
  if (!h) return QPoint();
  const TPointF a = h->LocalToAbsolute(TPointF(0, 0));
  return QPoint(int(std::lround(a.X)), int(std::lround(a.Y)));
}

struct TRecords {
  QByteArray A, B, C;
};
TRecords Take(TViewSession& s) { return {StateOf(s.Find("A")), StateOf(s.Find("B")), StateOf(s.Find("C"))}; }
void ExpectSame(const TRecords& got, const TRecords& want) {
  EXPECT_EQ(got.A, want.A);
  EXPECT_EQ(got.B, want.B);
  EXPECT_EQ(got.C, want.C);
}

TEST(ViewSession, PickMoveResizeTurnGroupBand_ThenUndoAndRedoEverything) {
  TViewSession s;
  s.Canvas().SetSnapOptions(2);
  auto* a = s.Box("A", TRectF(100, 100, 200, 160));
  auto* b = s.Box("B", TRectF(250, 100, 350, 160));
  s.Box("C", TRectF(500, 300, 600, 400));
  const TRecords first = Take(s);

  // 1. A click, then Shift+click: both selected.
  s.Click(s.At(150, 130));
  s.Click(s.At(300, 130), Qt::ShiftModifier);
  ASSERT_EQ(s.SelectedNames(), (QStringList{"A", "B"}));

  // 2. Moved with Shift so that B's bottom-right corner comes 2 pixels short of C's top-left: it snaps.
  s.Drag(s.At(150, 130), s.At(150 + 148, 130 + 138), Qt::ShiftModifier);
  ExpectBounds(a, TRectF(250, 240, 350, 300));
  ExpectBounds(b, TRectF(400, 240, 500, 300));
  const TRecords afterMove = Take(s);

  // 3. The bottom-right corner with Shift: the proportions stay, the top-left stays.
  s.Select({a, b});
  s.Drag(HandleAt(s, P::hpBottomRight), s.At(550, 312), Qt::ShiftModifier, 3);
  const TRectF box = s.Selection().BoundsRect();
  const float z = s.View->GetZoom();
  EXPECT_NEAR(box.Width() / box.Height(), 250.0f / 60.0f, 0.02);
  EXPECT_GT(box.Width() / z, 250);
  EXPECT_NEAR(a->Position().X, 250, 1e-3);
  EXPECT_NEAR(a->Position().Y, 240, 1e-3);
  const TRecords afterResize = Take(s);
  EXPECT_NE(afterResize.B, afterMove.B);

  // 4. The rotation handle with Shift, the pointer at 31 degrees: both turn by 30.
  s.Select({a, b});
  const TPointF pivotAbs = s.Selection().LocalToAbsolute(s.Selection().LocalRect().CenterPoint());
  const double t = (31 + 90) * M_PI / 180;
  const QPoint to(int(std::lround(pivotAbs.X + 150 * std::cos(t))), int(std::lround(pivotAbs.Y + 150 * std::sin(t))));
  s.Drag(HandleAt(s, P::hpRotate), to, Qt::ShiftModifier, 5);
  EXPECT_FLOAT_EQ(a->RotationAngle(), 30);
  EXPECT_FLOAT_EQ(b->RotationAngle(), 30);
  const TRecords afterTurn = Take(s);

  // 5. Grouped by command.
  s.Selection().GroupSelection();
  ASSERT_EQ(s.Selection().Objects().size(), 1);
  auto* group = dynamic_cast<TVEKGroup*>(s.Selection().Objects().first());
  ASSERT_NE(group, nullptr);

  // 6. A rubber band round everything but C takes the group.
  s.Click(s.At(700, 550));
  EXPECT_TRUE(s.Selection().Objects().isEmpty());
  const TRectF shown = group->LocalToAbsolute(group->LocalRect());
  s.Drag(QPoint(int(shown.Left) - 3, int(shown.Top) - 3), QPoint(int(shown.Right) + 3, int(shown.Bottom) + 3));
  EXPECT_EQ(s.Selection().Objects(), QList<TVEKObject*>{group});
  const TRecords beforeUndo = Take(s);

  // Undo: the group, the turn, the corner, the move.
  TVEKUndoStack& stack = s.Stack();
  stack.Undo();
  ASSERT_NE(s.Find("A"), nullptr);
  EXPECT_EQ(dynamic_cast<TVEKGroup*>(s.Find("A")->Parent()), nullptr);
  ExpectSame(Take(s), afterTurn);
  stack.Undo();
  EXPECT_FLOAT_EQ(s.Find("A")->RotationAngle(), 0);
  ExpectSame(Take(s), afterResize);
  stack.Undo();
  ExpectBounds(s.Find("B"), TRectF(400, 240, 500, 300));
  ExpectSame(Take(s), afterMove);
  stack.Undo();
  ExpectBounds(s.Find("A"), TRectF(100, 100, 200, 160));
  EXPECT_FALSE(stack.CanUndo());
  ExpectSame(Take(s), first);

  // Redo all: the records before the undos come back.
  for (int i = 0; i < 4; ++i) stack.Redo();
  EXPECT_FALSE(stack.CanRedo());
  ExpectSame(Take(s), beforeUndo);
}

// Pictures: a rubber band on a turned view, a callout being drawn, a move with its guide line.
void RenderPictures(const QString& suffix) {
  {
    TViewSession s;
    s.Place(1, 20);
    s.Box("A", TRectF(200, 150, 350, 250));
    s.Box("B", TRectF(450, 300, 600, 380));
    s.Driver.Press(s.View.get(), QPoint(250, 180));
    s.Driver.Move(s.View.get(), QPoint(420, 330));
    s.Driver.Move(s.View.get(), QPoint(560, 420));
    s.Save(QStringLiteral("view-band-turned%1.png").arg(suffix));
    const QImage image = zbtest::TWidgetDriver::Render(s.View.get());
    s.Driver.Release(s.View.get(), QPoint(560, 420));
    EXPECT_FALSE(image.isNull());
  }
  {
    TViewSession s;
    auto* callout = new TVEKCalloutShape(s.View->CNV);
    callout->SetParent(s.View->CNV);
    callout->SetShape(new TRectangle());
    callout->SetFillType(TVEKCustomShape::TFillType::Color);
    callout->SetFillColor(0xFFFFE080);
    s.Selection().StartInsert(callout);
    s.Driver.Press(s.View.get(), s.At(200, 150));
    s.Driver.Move(s.View.get(), s.At(260, 190));
    s.Driver.Move(s.View.get(), s.At(380, 240));
    s.Save(QStringLiteral("view-callout-inserting%1.png").arg(suffix));
    s.Driver.Release(s.View.get(), s.At(380, 240));
  }
  {
    TViewSession s;
    s.Canvas().SetSnapOptions(2);
    auto* a = s.Box("A", TRectF(100, 100, 200, 160));
    s.Box("C", TRectF(400, 300, 500, 400));
    s.Select({a});
    s.Driver.Press(s.View.get(), s.At(150, 130));
    s.Driver.Move(s.View.get(), s.At(250, 200), Qt::ShiftModifier);
    s.Driver.Move(s.View.get(), s.At(349, 331), Qt::ShiftModifier);
    EXPECT_TRUE(s.Selection().HelperLineV()->Visible());
    EXPECT_TRUE(s.Selection().HelperLineH()->Visible());
    s.Save(QStringLiteral("view-move-guides%1.png").arg(suffix));
    s.Driver.Release(s.View.get(), s.At(349, 331), Qt::LeftButton, Qt::ShiftModifier);
    ExpectBounds(a, TRectF(300, 300, 400, 360));
  }
}

TEST(ViewSession, Pictures) { RenderPictures(QString()); }

TEST(ViewSessionX11, Pictures) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X11 display";
  RenderPictures(QStringLiteral("-x11"));
}

}  // namespace

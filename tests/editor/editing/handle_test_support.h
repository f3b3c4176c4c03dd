#pragma once

// A canvas and its selection side by side in one host layout, as the view places them, with drags of the
// handles made of the grips' own mouse events.

#include "editing_test_support.h"
#include "editor/editing/selection_point.h"
#include "platform/bitmap.h"
#include "platform/layout.h"

#include <gtest/gtest.h>

namespace zbtest {

using THandlePos = TVEKSelection::THandlePos;

struct THandles : TEditing {
  TLayout Host;
  explicit THandles(float Width = 800, float Height = 600) {
    Host.SetSize(Width, Height);
    Canvas->SetParent(&Host);
    Canvas->SetSize(Width, Height);
    Selection->SetParent(&Host);
  }
  ~THandles() {
    Selection->SetParent(nullptr);
    Canvas->SetParent(nullptr);
  }

  TVEKSelectionPoint* Handle(THandlePos Pos) const {
    return dynamic_cast<TVEKSelectionPoint*>(Selection->FindHandle(Pos));
  }

  // The kinds of the handles, in the selection's order.
  std::vector<THandlePos> Kinds() const {
    std::vector<THandlePos> kinds;
    for (TControl* c : Selection->Handles())
      if (auto* h = dynamic_cast<TVEKSelectionPoint*>(c)) kinds.push_back(h->Pos());
    return kinds;
  }

  // A point of the canvas in the selection's coordinates and back.
  TPointF CanvasToSelection(const TPointF& p) const { return Selection->AbsoluteToLocal(Canvas->LocalToAbsolute(p)); }
  TPointF SelectionToCanvas(const TPointF& p) const { return Canvas->AbsoluteToLocal(Selection->LocalToAbsolute(p)); }

  // Presses the handle at its centre, moves it in steps to the absolute points, releases it there.
  void DragTo(THandlePos Pos, const std::vector<TPointF>& AbsolutePoints, TShiftState Keys = TShiftState()) {
    TVEKSelectionPoint* h = Handle(Pos);
    ASSERT_NE(h, nullptr) << "no handle " << int(Pos);
    h->MouseDown(TMouseButton::mbLeft, Keys | TShiftState::ssLeft, 0, 0);
    TPointF local;
    for (const TPointF& p : AbsolutePoints) {
      local = h->AbsoluteToLocal(p);
      h->MouseMove(Keys | TShiftState::ssLeft, local.X, local.Y);
    }
    h->MouseUp(TMouseButton::mbLeft, Keys, local.X, local.Y);
  }
  // One drag to a point given in the selection's coordinates as they are at the press.
  void Drag(THandlePos Pos, const TPointF& To, TShiftState Keys = TShiftState(), int Steps = 1) {
    TVEKSelectionPoint* h = Handle(Pos);
    ASSERT_NE(h, nullptr) << "no handle " << int(Pos);
    const TPointF from = h->Position();
    std::vector<TPointF> points;
    for (int i = 1; i <= Steps; ++i)
      points.push_back(Selection->LocalToAbsolute(from + (To - from) * (float(i) / float(Steps))));
    DragTo(Pos, points, Keys);
  }
  // The same to a point of the canvas.
  void DragToCanvas(THandlePos Pos, const TPointF& To, TShiftState Keys = TShiftState()) {
    DragTo(Pos, {Canvas->LocalToAbsolute(To)}, Keys);
  }

  std::unique_ptr<TBitmap> Paint(int W = 400, int H = 300) {
    auto b = std::make_unique<TBitmap>(W, H);
    b->Clear(0xFFFFFFFF);
    Host.PaintTo(&b->Canvas(), TRectF(0, 0, Host.Width(), Host.Height()));
    return b;
  }
};

}  // namespace zbtest

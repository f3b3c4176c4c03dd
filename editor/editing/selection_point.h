#pragma once

// The handles of the selection: round grips on the frame and on special points of the selected object.
// Each handle's kind is kept in its tag; its events go to the selection, which places it, picks its
// cursor and turns its drags into changes of the drawing.

#include "editor/editing/selection.h"
#include "platform/selection.h"

// The program's rotation cursor, shown by the editor's cursor service.
inline constexpr TCursor crVEKRotate = 1001;

// The sizing cursor of a handle whose direction is Angle degrees: the angle is brought into 0 ... 360,
// divided by 45 and rounded (halves to even); 0 is the north-west/south-east diagonal, 1 north/south,
// 2 north-east/south-west, 3 west/east, and so on round.
TCursor SizingCursorForAngle(Single Angle);

// U rounded to a multiple of Step degrees, halves to the even multiple.
Single SnapAngleToStep(Single U, Single Step);

class TVEKSelectionPoint : public TSelectionPoint {
 public:
  using THandlePos = TVEKSelection::THandlePos;

  // A grip of the selection (owner and parent), wired to its handlers.
  TVEKSelectionPoint(TVEKSelection* ASelection, THandlePos Pos);
  QString ClassName() const override { return QStringLiteral("TVEKSelectionPoint"); }

  THandlePos Pos() const { return THandlePos(Tag()); }
  void SetPos(THandlePos Value) { SetTag(intptr_t(Value)); }
  // The fill while the pointer is elsewhere.
  TAlphaColor KindColor() const;

  // The modifier keys reach the selection before the drag step that they govern.
  void MouseMove(TShiftState Shift, float X, float Y) override;

 protected:
  void Paint(const TPaintContext& Context) override;
  TRectF CalcUpdateRect() const override;

 private:
  TVEKSelection* fSelection;
};

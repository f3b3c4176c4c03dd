#pragma once

// Lines and arrows: a connector from a start to an end point, straight or bent in one of five styles,
// with a cap at either end. The line is built in local coordinates as a horizontal segment from (0, 1) to
// (Width, 1): its length is the width, its direction the rotation, and the middle offset bends it sideways.

#include "engine/model/object.h"
#include "engine/model/shadow.h"
#include "platform/path_data.h"

class TVEKLine : public TVEKGraphicObject, public TVEKShadowArea {
 public:
  enum class TLineStyle : uint8_t { lsCurved, lsBent, lsSmoothCurved, lsSCurved, lsZigzag };
  enum class TLineCap : uint8_t { lcNone, lcCircle, lcSquare, lcDiamond, lcArrow };
  // The cap size is the stroke thickness plus 5, 10, 15 or 20.
  enum class TLineCapSize : uint8_t { lcsSmall, lcsDefault, lcsLarge, lcsExtraLarge };

  explicit TVEKLine(TComponent* AOwner) : TVEKLine(AOwner, u"TVEKLine") {}
  ~TVEKLine() override;

  QString ClassName() const override { return QStringLiteral("TVEKLine"); }

  // Rebuilds the line, cap and hit paths from the size, the middle offset, style, caps and stroke
  // thickness, then refreshes the effects. Nothing while the object is being destroyed.
  virtual void UpdatePath();

  // ---- Object overrides. ----
  Single GetBorderWidth() const override { return 0; }
  // The base's minimum plus one stroke thickness per cap-size step of each end that has a cap.
  Single GetMinWidth() const override;
  // The animation badge sits centred on the line's middle.
  bool CentredAnimationBadge(Single& dy) const override {
    dy = FMiddleOffset;
    return true;
  }
  bool GetCanResize() const override { return false; }
  TStylesetKind StylesetKind() const override { return TStylesetKind::Line; }
  bool CanCopyFrom() const override { return true; }
  void PaintObject(const TPaintContext& Context) override;
  TRectF PaintRect(Single ARotationAngle, bool IncludeEffects) const override;
  TRectF InnerTextRect() const override { return TRectF(0, 0, 0, 0); }
  // With CopyShape from another line: its style and caps (not the cap sizes nor the middle offset).
  void CopyFrom(TVEKObject* Source, TCopyAttributes Attributes) override;
  void Changed(TComponent* Sender) override;
  // Horizontally the caps and their sizes trade places, vertically the middle offset changes sign; the
  // rotation stays.
  void Flip(bool Horz, bool Vert, bool ChangeRotation) override;
  // The length of the line path, caps not included.
  double CalculatePathLength() const override;

  // The height is always 2. While CalculatingRect is set, sizes are refused.
  bool ApplyNewSize(bool NewPlatformDefault, Single& ANewWidth, Single& ANewHeight, Single& ALastWidth,
                    Single& ALastHeight) override;
  // Hit on the band along the line or on a cap; never without a painting canvas.
  bool PointInObjectLocal(Single X, Single Y) const override;

  // ---- Shadow area: the caps and a bent line reach outside the object's rectangle. ----
  TRectF WidenShadowRect(const TRectF& ARect) const override;
  TPointF AdjustShadowOffset(const TPointF& APlatformOffset) const override;

  // ---- Properties (plain fields: they take effect at the next Changed, end of update or size change). ----
  bool CalculatingRect() const { return FCalculatingRect; }
  void SetCalculatingRect(bool Value) { FCalculatingRect = Value; }
  // Sideways bend along local y; within 0.0001 of 0 the line is straight.
  Single MiddleOffset() const { return FMiddleOffset; }
  void SetMiddleOffset(Single Value) {
    FMiddleOffset = Value;
    PaintChanged();
  }
  TLineStyle LineStyle() const { return FLineStyle; }
  void SetLineStyle(TLineStyle Value) {
    FLineStyle = Value;
    PaintChanged();
  }
  TLineCap StartCap() const { return FLineCaps[0]; }
  void SetStartCap(TLineCap Value) { FLineCaps[0] = Value; }
  TLineCap EndCap() const { return FLineCaps[1]; }
  void SetEndCap(TLineCap Value) { FLineCaps[1] = Value; }
  TLineCapSize StartCapSize() const { return FLineCapSize[0]; }
  void SetStartCapSize(TLineCapSize Value) { FLineCapSize[0] = Value; }
  TLineCapSize EndCapSize() const { return FLineCapSize[1]; }
  void SetEndCapSize(TLineCapSize Value) { FLineCapSize[1] = Value; }

  // The line (stroked) and the two caps (filled with the stroke's brush).
  const TPathData& PathLine() const { return FPathLine; }
  const TPathData& PathCaps0() const { return FPathCaps0; }
  const TPathData& PathCaps1() const { return FPathCaps1; }

 protected:
  TVEKLine(TComponent* AOwner, QStringView AClassName);

  TRectF CalcUpdateRect() const override;
  void FinishUpdate() override;

 private:
  Single StrokeThickness() const;
  Single CapSize(int end) const;
  void AddCap(TPathData& path, int end, const TPointF& P, double angleDeg) const;
  // Moves the end point of an arrowhead end back to the arrowhead's base.
  void ShortenForArrow(int end, TPointF& P, double angleRad) const;
  // The paths are a cache of the line's values: built by UpdatePath, or by a query that finds them empty.
  void BuildPaths() const;
  void EnsurePaths() const;
  void BuildStraight(TPointF S, TPointF E) const;
  void BuildCurved(const TPointF& S, const TPointF& E) const;
  // Copies the line path as a band of the stroke thickness on either side along it.
  void BuildBandHitPath() const;

  bool FCalculatingRect = false;
  Single FMiddleOffset = 0;
  TLineStyle FLineStyle = TLineStyle::lsCurved;
  TLineCap FLineCaps[2] = {TLineCap::lcNone, TLineCap::lcNone};
  TLineCapSize FLineCapSize[2] = {TLineCapSize::lcsDefault, TLineCapSize::lcsDefault};
  mutable TPathData FPathLine;
  mutable TPathData FPathCaps0;
  mutable TPathData FPathCaps1;
  mutable TPathData FPathHittest;
};

#pragma once

// Callouts (speech bubbles: a shape with up to ten pointers running from its body to points around it)
// and numbered step callouts (a small square marker in one of five forms that shows one number or letter).
// Every change rebuilds the outline Current, which the callout fills, strokes, measures and hit-tests.

#include "engine/model/shadow.h"
#include "engine/model/text_shape.h"
#include "platform/path_data.h"

#include <vector>

class TVEKCalloutShape : public TVEKShape, public TVEKShadowArea {
 public:
  explicit TVEKCalloutShape(TComponent* AOwner) : TVEKCalloutShape(AOwner, u"TVEKCalloutShape") {}
  ~TVEKCalloutShape() override;

  QString ClassName() const override { return QStringLiteral("TVEKCalloutShape"); }
  TStylesetKind StylesetKind() const override { return TStylesetKind::Callout; }

  // ---- Virtual interface introduced here, in slot order. ----
  // (0, 0) outside the stored points.
  virtual TPointF GetPointerPoint(Integer Index) const;
  // Stores the point as valid (validity is settled by the next Changed, which follows); indexes below 0
  // or at the maximum and above are ignored.
  virtual void SetPointerPoint(Integer Index, const TPointF& Value);
  virtual Integer GetPointerPointsMax() const { return 10; }
  // The first index below the maximum that holds no valid point; -1 when all do.
  virtual Integer GetNewPointerPointIndex() const;
  // Where a new pointer starts out; a point stored there is not drawn.
  virtual TPointF GetNewPointerPointPos() const;

  // ---- Pointer points. ----
  Integer PointerPointsCount() const { return Integer(fPointerPoints.size()); }
  // New entries are (0, 0) and not valid. Bounded (kMaxStoredPointerPoints) against damaged states.
  void SetPointerPointsCount(Integer Value);
  Integer PointerPointsMax() const { return GetPointerPointsMax(); }
  Integer NewPointerPointIndex() const { return GetNewPointerPointIndex(); }
  TPointF NewPointerPointPos() const { return GetNewPointerPointPos(); }
  // Whether pointer Index is drawn; false outside the stored points.
  bool ValidPointerPoint(Integer Index) const;
  // The valid points sorted by pointer angle (equal angles keep their index order).
  std::vector<TPointF> GetValidPointerPoints() const;
  // APoint turned about the centre onto the nearest multiple of AngleSteps degrees, at its distance.
  TPointF CalcPointerPoint(const TPointF& APoint, Single AngleSteps) const;
  // The angle of P about the centre on the body stretched to a square, in [-45, 315): right around 0,
  // bottom 90, left 180, top 270.
  Single PointerAngle(const TPointF& P) const;

  // The outline in local coordinates.
  const TPathData& Current() const { return fCurrent; }
  // The local rectangle grown to cover the valid pointer tips (repainted with the object).
  const TRectF& UpdateArea() const { return fUpdateArea; }

  static constexpr Integer kMaxStoredPointerPoints = 1024;

  // ---- Overrides. ----
  // The size change scales every pointer point with the body.
  bool ApplyNewSize(bool NewPlatformDefault, Single& ANewWidth, Single& ANewHeight, Single& ALastWidth,
                    Single& ALastHeight) override;
  // On the outline; without a body also anywhere in the box.
  bool PointInObjectLocal(Single X, Single Y) const override;
  void PaintObject(const TPaintContext& Context) override;
  // The outline's bounds (pointers included), grown by the stroke and the shadow, with the children.
  TRectF PaintRect(Single ARotationAngle, bool IncludeEffects) const override;
  // The text may use the whole box.
  TRectF InnerTextRect() const override { return LocalRect(); }
  // With CopyShape from a callout without body, this one loses its body too and gets a visible stroke
  // and fill.
  void CopyFrom(TVEKObject* Source, TCopyAttributes Attributes) override;
  // The text shape's change, then validity, update area and outline.
  void Changed(TComponent* Sender) override;
  // The pointer points are mirrored with the body.
  void Flip(bool Horz, bool Vert, bool ChangeRotation) override;
  void SetShape(TShape* Value) override;
  // A copy of Current (after two corner moves when asked); AShape plays no part.
  std::unique_ptr<TPathData> PathDataFromShape(const TShape* AShape, bool AddCornerPoints) const override;
  std::unique_ptr<TPathData> PathDataCombined() const override;

  // ---- Shadow area: the pointers reach outside the object's rectangle. ----
  TRectF WidenShadowRect(const TRectF& ARect) const override;
  TPointF AdjustShadowOffset(const TPointF& APlatformOffset) const override;

 protected:
  TVEKCalloutShape(TComponent* AOwner, QStringView AClassName);

  TRectF CalcUpdateRect() const override;
  // Validity, update area and outline from the stored points; the step callout builds its own.
  virtual void RebuildOutline();
  // Where a stored point really goes: the step callout's drops snap their tips.
  virtual TPointF SnapPointerPoint(const TPointF& P) const { return P; }
  // Grows the point arrays to Count entries (new ones (0, 0), not valid), within the bound.
  void GrowPointerPoints(Integer Count);
  // Every point below the maximum stored again (snapped, valid until Changed settles it), then Changed.
  void RestorePointerPoints();
  // Whether P is where a new pointer starts out (within the platform tolerance).
  bool IsAtNewPointerPos(const TPointF& P) const;
  // The stroke's inset of the outline: half its thickness when it is drawn.
  Single StrokeInset() const;
  // A point in the local rectangle (left and top edges inside).
  bool InLocalRect(const TPointF& P) const;
  // A grown by five stroke widths beyond P where P lies outside the local rectangle.
  void GrowAreaByTip(TRectF& A, const TPointF& P) const;

  std::vector<TPointF> fPointerPoints;
  std::vector<bool> fValidPointerPoints;
  TPathData fCurrent;
  TRectF fUpdateArea;

 private:
  void BuildNoShape(const std::vector<TPointF>& L);
  void BuildRectangle(const std::vector<TPointF>& L, const Integer n[4]);
  void BuildEllipse(const std::vector<TPointF>& L);
  void BuildPathBody(const std::vector<TPointF>& L);
};

class TVEKStepCallout : public TVEKCalloutShape {
 public:
  // The marker form; stored by ordinal.
  enum class TStepType : uint8_t { StepDrop, StepDropEye, StepCircle, StepRect, StepCustom };
  // How the value is written: "1", "A" or "a".
  enum class TStepNumbering : uint8_t { StepArabic, StepUpperAlpha, StepLowerAlpha };

  explicit TVEKStepCallout(TComponent* AOwner) : TVEKStepCallout(AOwner, u"TVEKStepCallout") {}

  QString ClassName() const override { return QStringLiteral("TVEKStepCallout"); }
  // A step callout follows the shape styleset, not the callouts'.
  TStylesetKind StylesetKind() const override { return TStylesetKind::Shape; }

  // ---- Form, numbering and value (the last two live in the plain text). ----
  TStepType StepType() const { return fStepType; }
  void SetStepType(TStepType Value);
  // Read from the text's first character: a capital letter, a small letter, else arabic.
  TStepNumbering NumberingType() const;
  // Rewrites the current value in the new numbering.
  void SetNumberingType(TStepNumbering Value);
  // A first letter gives its place in the alphabet, else the text as a decimal number (0 when none).
  Integer Value() const;
  // An alphabetic marker shows only 1 to 26: another value shows as "A" (or "a").
  void SetValue(Integer Value);
  // The value of the last earlier-or-later marker in the same frame with the same form and numbering
  // (the latest one inserted is the last in child order); 0 when there is none or outside any frame.
  Integer GetHightestSiblingValue() const;

  // ---- Overrides. ----
  Integer GetPointerPointsMax() const override;
  TPointF GetNewPointerPointPos() const override;
  // The arrays grow for any index (one at the maximum and above stays an unused (0, 0) entry).
  void SetPointerPoint(Integer Index, const TPointF& Value) override;
  // Never on: the marker's size sets its number's size, so a marker that grew with its number would
  // scale the number again without end.
  void SetAutoSize(bool Value) override;
  // Square: a width change sets the height, else a height change the width; the font scales with it.
  bool ApplyNewSize(bool NewPlatformDefault, Single& ANewWidth, Single& ANewHeight, Single& ALastWidth,
                    Single& ALastHeight) override;
  bool PointInObjectLocal(Single X, Single Y) const override;
  void PaintObject(const TPaintContext& Context) override;
  bool CanEditShape() const override { return false; }
  TRectF InnerTextRect() const override;
  void CopyFrom(TVEKObject* Source, TCopyAttributes Attributes) override;

 protected:
  TVEKStepCallout(TComponent* AOwner, QStringView AClassName);

  void RebuildOutline() override;
  // A drop's tip beyond the body snaps onto one of 8 directions at 3 distances.
  TPointF SnapPointerPoint(const TPointF& P) const override;

 private:
  bool IsDrop() const { return fStepType == TStepType::StepDrop || fStepType == TStepType::StepDropEye; }
  bool IsRound() const { return IsDrop() || fStepType == TStepType::StepCircle; }
  // The eye of a drop with an eye: the local rectangle W/6 and H/6 inside.
  TRectF EyeRect() const;
  // Moves and scales the outline so that its stroke stays inside the box.
  void ApplyStrokeInset();
  // The plain text with a new text, its cache refreshed and the change reported.
  void WriteText(const QString& Text);

  TStepType fStepType = TStepType::StepCustom;
};

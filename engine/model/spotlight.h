#pragma once

// Spotlights, which darken their whole rectangle except for a movable see-through hole, and markers,
// path shapes drawn with their stroke only (the marker line is the translucent highlighter).

#include "engine/model/custom_shape.h"
#include "platform/path_data.h"

#include <memory>

class TVEKSpotlight : public TVEKCustomShape {
 public:
  explicit TVEKSpotlight(TComponent* AOwner) : TVEKSpotlight(AOwner, u"TVEKSpotlight") {}
  ~TVEKSpotlight() override;

  QString ClassName() const override { return QStringLiteral("TVEKSpotlight"); }

  // The overlay: the hole and a large outer rectangle, in local coordinates; filled by the even-odd rule it
  // covers everything but the hole. Rebuilt on every change.
  const TPathData& Current() const { return *fCurrent; }

  // Centre of the hole, local coordinates.
  TPointF SpotlightCenter() const { return fSpotlightCenter; }
  void SetSpotlightCenter(const TPointF& Value);
  // Half-width and half-height of the hole. A rounded rectangle geometry takes a quarter of the smaller
  // half as its corner radii.
  TPointF SpotlightSize() const { return fSpotlightSize; }
  void SetSpotlightSize(const TPointF& Value);
  // The size handle relative to the centre: on the diagonal of an elliptic hole; for other holes the size.
  // Setting it on an elliptic hole makes the hole the circle through the handle.
  TPointF GetSpotlightSizePoint() const;
  TPointF SpotlightSizePoint() const { return GetSpotlightSizePoint(); }
  void SetSpotlightSizePoint(const TPointF& Value);

  // ---- Overrides. ----
  // With CopyShape the own size is set again, fitting a copied rectangle's radii; centre and size stay.
  void CopyFrom(TVEKObject* Source, TCopyAttributes Attributes) override;
  // Rebuilds the overlay, then the path shape's change notification.
  void Changed(TComponent* Sender) override;
  // Also mirrors the centre in the object's rectangle.
  void Flip(bool Horz, bool Vert, bool ChangeRotation) override;
  // The local rectangle (and shadow), with the children; the rotation and the stroke play no part.
  TRectF PaintRect(Single ARotationAngle, bool IncludeEffects) const override;
  // The hole alone, about a far-away centre (PathDataCombined moves it into place).
  std::unique_ptr<TPathData> PathDataFromShape(const TShape* AShape, bool AddCornerPoints) const override;
  // The overlay, owned by the caller.
  std::unique_ptr<TPathData> PathDataCombined() const override;
  // Inside the rectangle but not in the hole.
  bool PointInObjectLocal(Single X, Single Y) const override;
  void PaintObject(const TPaintContext& Context) override;
  TStylesetKind StylesetKind() const override { return TStylesetKind::Spotlight; }

 protected:
  TVEKSpotlight(TComponent* AOwner, QStringView AClassName);

 private:
  void RepaintParent();

  std::unique_ptr<TPathData> fCurrent;
  TPointF fSpotlightCenter{100, 100};
  TPointF fSpotlightSize{100, 100};
};

// A path shape without fill, which offers none for editing.
class TVEKMarker : public TVEKCustomShape {
 public:
  explicit TVEKMarker(TComponent* AOwner) : TVEKMarker(AOwner, u"TVEKMarker") {}
  QString ClassName() const override { return QStringLiteral("TVEKMarker"); }

  bool CanEditFill(bool) const override { return false; }

 protected:
  TVEKMarker(TComponent* AOwner, QStringView AClassName);
};

// A marker at 40 % opacity.
class TVEKMarkerLine : public TVEKMarker {
 public:
  explicit TVEKMarkerLine(TComponent* AOwner) : TVEKMarkerLine(AOwner, u"TVEKMarkerLine") {}
  QString ClassName() const override { return QStringLiteral("TVEKMarkerLine"); }

 protected:
  TVEKMarkerLine(TComponent* AOwner, QStringView AClassName);
};

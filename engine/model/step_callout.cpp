/*
 * Draws step markers, shapes that carry a number or letter and may point at things with tips. The
 * marker's value exists only as its plain text: its numbering style and number are read back from
 * the characters, and setting either one rewrites the text. The outline is rebuilt in a fixed
 * order: first the tips are tested and the update area grows around the accepted ones, then the
 * step type selects how body and pointers are added. Resizing keeps the marker square and scales
 * its font with it, while copying sets the step type before anything that depends on it.
 */
#include "engine/model/callout.h"

#include "platform/canvas.h"
#include "platform/numeric.h"
#include "platform/shapes.h"

#include <QList>

#include <algorithm>
#include <cmath>

namespace {

Single Distance(const TPointF& a, const TPointF& b) { return Single(std::hypot(a.X - b.X, a.Y - b.Y)); }

// The angle of P about C in degrees, on the real body (-180 to 180).
double AngleAbout(const TPointF& P, const TPointF& C) {
  // A point to the right of the centre gives 0, one with a larger Y gives 90, one to the left 180
  // and one with a smaller Y gives -90.
  return std::atan2(double(P.Y - C.Y), double(P.X - C.X)) * kRadToDeg;
}

}  // namespace

TVEKStepCallout::TVEKStepCallout(TComponent* AOwner, QStringView AClassName) : TVEKCalloutShape(AOwner, AClassName) {
  // RebuildOutline adds no figures for this type, so the outline stays empty until SetStepType
  // chooses another one.
  fStepType = TStepType::StepCustom;
  fMargins = TRectF(0, 0, 0, 0);
  SetIsHTML(false);
}

void TVEKStepCallout::SetStepType(TStepType Value) {
  if (Value == fStepType) return;
  fStepType = Value;
  Changed(this);
}

// ---- Numbering and value ----

TVEKStepCallout::TStepNumbering TVEKStepCallout::NumberingType() const {
  // The first character alone decides: B7 counts as upper-case lettering, while empty text or any
  // other first character counts as Arabic.
  const QString text = GetPlainText(0);
  if (text.isEmpty()) return TStepNumbering::StepArabic;
  const QChar c = text[0];
  if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) return TStepNumbering::StepUpperAlpha;
  if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) return TStepNumbering::StepLowerAlpha;
  return TStepNumbering::StepArabic;
}

Integer TVEKStepCallout::Value() const {
  const QString text = GetPlainText(0);
  if (text.isEmpty()) return 0;
  const QChar c = text[0];
  // The code of A is 65, so A gives 1 and Z gives 26; for small letters the offset is 96.
  // Characters after the first letter are ignored.
  if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) return c.unicode() - 64;
  if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) return c.unicode() - 96;
  bool ok = false;
  const Integer v = text.toInt(&ok, 10);
  // Text that does not convert as a whole, such as 3x, gives 0, just as empty text does.
  return ok ? v : 0;
}

void TVEKStepCallout::SetValue(Integer Value) {
  // The style has to be read before WriteText replaces the text it is derived from. With C as the
  // old text, a value of 4 writes D and a value of 27 writes A; with an Arabic number any value is
  // written as it is, zero and negative ones included.
  const TStepNumbering numbering = NumberingType();
  // Letters run from A to Z: anything else starts again at A.
  if (numbering != TStepNumbering::StepArabic && (Value > 26 || Value <= 0)) Value = 1;
  switch (numbering) {
    case TStepNumbering::StepArabic: WriteText(QString::number(Value)); break;
    case TStepNumbering::StepUpperAlpha: WriteText(QString(QChar(char16_t(64 + Value)))); break;
    case TStepNumbering::StepLowerAlpha: WriteText(QString(QChar(char16_t(96 + Value)))); break;
  }
  PaintChanged();
}

void TVEKStepCallout::SetNumberingType(TStepNumbering Value) {
  // The value is taken first because the seed text written below overwrites it. The seed only
  // tells SetValue which style to use: C changed to Arabic reads 3, writes 1 as the seed and ends
  // as 3. A number above 26 changed to letters ends as A.
  const Integer v = this->Value();
  switch (Value) {
    case TStepNumbering::StepArabic: WriteText(QStringLiteral("1")); break;
    case TStepNumbering::StepUpperAlpha: WriteText(QStringLiteral("A")); break;
    case TStepNumbering::StepLowerAlpha: WriteText(QStringLiteral("a")); break;
  }
  SetValue(v);
}

void TVEKStepCallout::WriteText(const QString& Text) {
  SetPlainText(Text);
  PlainTextChanged();
}

Integer TVEKStepCallout::GetHightestSiblingValue() const {
  const TVEKObject* frame = GetParentFrame();
  if (!frame) return 0;
  QList<TVEKStepCallout*> markers;
  const_cast<TVEKObject*>(frame)->GetChildObjectsByClass(markers);
  // The latest marker of the same kind decides, not the largest value.
  for (auto it = markers.crbegin(); it != markers.crend(); ++it) {
    const TVEKStepCallout* m = *it;
    // With markers of the same kind valued 1, 7 and 3 in child order, the result is 3. This marker
    // itself is passed over, so its own value never counts.
    if (m == this || m->StepType() != fStepType || m->NumberingType() != NumberingType()) continue;
    return std::max(0, m->Value());
  }
  return 0;
}

// ---- Pointers ----

Integer TVEKStepCallout::GetPointerPointsMax() const {
  return fStepType == TStepType::StepCircle || fStepType == TStepType::StepRect ? 10 : 1;
}

TPointF TVEKStepCallout::GetNewPointerPointPos() const {
  // On a round body this is the point of the circle at 45 degrees: 0.5 + 0.5 * cos 45 = 0.85355 of
  // the size. Other bodies use a point on the edge at full height, three quarters along.
  if (IsRound()) return TPointF(0.85355f * Width(), 0.85355f * Height());
  return TPointF(0.75f * Width(), Height());
}

void TVEKStepCallout::SetPointerPoint(Integer Index, const TPointF& Value) {
  // A negative index is ignored; one beyond the end lengthens the list first, so that the
  // inherited setter finds an entry to write to.
  if (Index < 0) return;
  GrowPointerPoints(Index + 1);
  TVEKCalloutShape::SetPointerPoint(Index, Value);
}

TPointF TVEKStepCallout::SnapPointerPoint(const TPointF& P) const {
  if (!IsDrop()) return P;
  const Single half = Width() / 2;
  const TPointF c(Width() / 2, Height() / 2);
  const Single d = Distance(P, c);
  // A point on the body is passed on as it is (and is then not drawn).
  if (!(d > half)) return P;
  // Snaps to the nearest multiple of 45 degrees: 100 / 45 is 2.2, rounded to 2, which gives 90.
  const double angle = DegToRad(double(Round(AngleAbout(P, c) / 45)) * 45);
  // A tip may lie 1.44, 1.88 or 2.32 half-widths from the centre, and the choice changes midway
  // between them, at 1.66 and 2.1. With a half-width of 50, a tip 90 away lies between 83 and 105
  // and is moved to 94.
  const double k = d > half * (2.32 + 1.88) / 2 ? 2.32 : d > half * (1.88 + 1.44) / 2 ? 1.88 : 1.44;
  const double r = half * k;
  return TPointF(Single(std::cos(angle) * r + Width() / 2), Single(std::sin(angle) * r + Height() / 2));
}

// ---- Outline ----

TRectF TVEKStepCallout::EyeRect() const { return LocalRect().Inflated(-Width() / 6, -Height() / 6); }

void TVEKStepCallout::ApplyStrokeInset() {
  const TVEKOutlineBrush* s = Stroke();
  const Single t = s->Thickness();
  // Besides skipping an absent stroke, this keeps the divisions by width and height below away
  // from zero.
  if (s->Kind() == TBrushKind::None || !(t > 0) || !(Width() > 0) || !(Height() > 0)) return;
  // Scaled about the origin, then moved by half the stroke: the outline stays centred in the box.
  fCurrent.Scale(1 - t / Width(), 1 - t / Height());
  // With width 100 and a stroke of 4 the scale is 0.96 and the shift 2, so the body runs from 2 to
  // 98. Tips in the path move as well: one at 150 ends at 146.
  fCurrent.Translate(t / 2, t / 2);
}

void TVEKStepCallout::RebuildOutline() {
  const Single w = Width(), h = Height();
  const TPointF c(w / 2, h / 2);
  // The update area starts as the box and is widened for each accepted tip, so rejected tips do
  // not enlarge it.
  TRectF A = LocalRect();
  for (size_t k = 0; k < fPointerPoints.size(); ++k) {
    const TPointF p = fPointerPoints[k];
    bool valid = !IsAtNewPointerPos(p);
    if (valid && IsRound() && Distance(p, c) <= w / 2) valid = false;
    if (valid && InLocalRect(p)) valid = false;
    if (valid) GrowAreaByTip(A, p);
    // Written with the index of the pointer point, so this list needs an entry for every point.
    fValidPointerPoints[k] = valid;
  }
  fUpdateArea = A;
  fCurrent.Clear();
  const std::vector<TPointF> L = GetValidPointerPoints();
  const Single i = StrokeInset();

  switch (fStepType) {
    case TStepType::StepDrop:
    case TStepType::StepDropEye:
    case TStepType::StepCircle: {
      // Installing the body rebuilds the outline through Changed: it is built once, there.
      if (!Shape()) {
        SetShape(new TEllipse());
        return;
      }
      if (fStepType == TStepType::StepDropEye) fCurrent.AddEllipse(EyeRect());
      if (L.empty()) {
        fCurrent.AddEllipse(LocalRect());
        ApplyStrokeInset();
        return;
      }
      if (fStepType == TStepType::StepCircle) {
        for (const TPointF& p : L) {
          const double e = DegToRad(AngleAbout(p, c));
          // The line starts where the body's ellipse is met in the tip's direction; for a 100 by
          // 100 marker and a tip straight to the right that is (100, 50).
          fCurrent.MoveTo(TPointF(Single(c.X + std::cos(e) * w / 2), Single(c.Y + std::sin(e) * h / 2)));
          fCurrent.LineTo(p);
        }
        // The inset is applied to the body only. ApplyStrokeInset would also shift the pointer
        // lines and pull their tips off the chosen points.
        fCurrent.AddEllipse(LocalRect().Inflated(-i, -i));
        return;
      }
      for (const TPointF& p : L) {
        const double e = AngleAbout(p, c);
        // Where the sides from the tip meet the circle, a degrees either side of the tip's direction: close
        // to the tangent points (within 4 degrees at the nearest snap distance, which shows no kink).
        const double a = 90 - std::tan((w / 2 - i) / std::max<double>(Distance(p, c), 1e-6)) * kRadToDeg;
        fCurrent.MoveTo(p);
        // The path runs from the tip to the circle, the long way round it and back to the tip.
        // With width 100, no inset and a tip 94 from the centre, a is about 56 degrees and the arc
        // sweeps about 247.
        fCurrent.AddArcJoined(c, TPointF(w / 2, h / 2), Single(e + a), Single(360 - 2 * a));
        fCurrent.ClosePath();
      }
      ApplyStrokeInset();
      return;
    }
    case TStepType::StepRect: {
      if (!Shape()) {
        SetShape(new TRectangle());
        return;
      }
      for (const TPointF& p : L) {
        const double e = AngleAbout(p, c);
        TPointF o(Single(std::cos(DegToRad(e)) * w / 2), Single(std::sin(DegToRad(e)) * h / 2));
        // The nearest quarter turn picks the side: -100 / 90 rounds to -1, which becomes 3, the
        // edge with the smallest Y. Both 180 and -180 end up as side 2.
        int side = int(Round(e / 90));
        if (side < 0) side += 4;
        switch (side) {
          // One coordinate is moved to the chosen edge and the other keeps its place on the
          // circle. With width and height 100, an inset of 1 and a tip at 30 degrees, the offset
          // (43.3, 25) becomes (49, 25), so the line starts at (99, 75).
          case 0: o.X = w / 2 - i; break;
          case 1: o.Y = h / 2 - i; break;
          case 2: o.X = -w / 2 + i; break;
          default: o.Y = -h / 2 + i; break;
        }
        // The pointer lines start just inside the square's edge.
        fCurrent.MoveTo(TPointF(c.X + o.X, c.Y + o.Y));
        fCurrent.LineTo(p);
      }
      fCurrent.AddRectangle(LocalRect().Inflated(-i, -i), 0, 0, TCorners::All(), TCornerType::Round);
      return;
    }
    case TStepType::StepCustom: return;
  }
}

// ---- Size, hit testing, painting, copying ----

void TVEKStepCallout::SetAutoSize(bool) { TVEKCalloutShape::SetAutoSize(false); }

bool TVEKStepCallout::ApplyNewSize(bool NewPlatformDefault, Single& ANewWidth, Single& ANewHeight,
                                   Single& ALastWidth, Single& ALastHeight) {
  const Single lastW = Width(), lastH = Height();
  // The changed dimension sets the other, and the width wins when both change: a 100 by 100 marker
  // asked for 150 by 120 becomes 150 by 150.
  if (!SameValue(ANewWidth, lastW)) ANewHeight = ANewWidth;
  else if (!SameValue(ANewHeight, lastH)) ANewWidth = ANewHeight;
  if (!SameValue(lastH, ANewHeight) && lastH > 0 && ANewHeight > 0) {
    // The number grows and shrinks with the marker, and so do text boxes inside it.
    TVEKTextFormat f;
    GetPlainTextFormat(f);
    const Integer s0 = f.FontSize;
    if (s0 > 0) {
      // A font of 24 in a marker 48 high becomes 48 when the height goes to 96. The cap there is
      // 96 / 1.2 = 80, and the minimum of 2 is applied last, so it wins in tiny markers.
      Integer s = Integer(Round(double(s0) / lastH * ANewHeight));
      s = std::min(s, Integer(Round(ANewHeight / 1.2)));
      s = std::max(s, 2);
      f.FontSize = s;
      SetPlainTextFormat(f);
      for (TVEKText* child : ChildObjects<TVEKText>(*this)) {
        if (child->IsHTML()) continue;
        TVEKTextFormat own;
        child->GetPlainTextFormat(own);
        TVEKTextFormat scaled;
        ClearTextFormat(scaled);
        // Children follow the font size actually given to the marker, after its limits: with 24
        // becoming 48, a child's 12 becomes 24.
        scaled.FontSize = std::max(2, Integer(Round(double(own.FontSize) / s0 * s)));
        child->SetPlainTextFormat(scaled);
      }
    }
  }
  return TVEKCalloutShape::ApplyNewSize(NewPlatformDefault, ANewWidth, ANewHeight, ALastWidth, ALastHeight);
}

bool TVEKStepCallout::PointInObjectLocal(Single X, Single Y) const {
  if (TVEKCalloutShape::PointInObjectLocal(X, Y)) return true;
  if (fStepType == TStepType::StepRect || fStepType == TStepType::StepCustom) return InLocalRect(TPointF(X, Y));
  // The body counts as hit even where nothing is filled. Offsets are divided by the half sizes, so
  // the edge is at 1: in a 100 by 100 marker (85, 85) gives 0.98 and hits, (90, 90) gives 1.28 and
  // misses.
  const double ex = (double(X) - Width() / 2.0) / (Width() / 2.0);
  const double ey = (double(Y) - Height() / 2.0) / (Height() / 2.0);
  return ex * ex + ey * ey <= 1;
}

TRectF TVEKStepCallout::InnerTextRect() const {
  // The eye leaves out a sixth on every side, so the text gets two thirds of the width and height.
  if (IsDrop()) return EyeRect();
  return LocalRect();
}

void TVEKStepCallout::PaintObject(const TPaintContext& Context) {
  if (Context.Canvas && fStepType == TStepType::StepDropEye) {
    // The eye is a hole in the outline; the white disc beneath it shows through.
    TSceneScope scene(*Context.Canvas);
    if (scene) {
      TBrush white(TBrushKind::Solid, 0xFFFFFFFF);
      TPathData eye;
      // This disc is not inset for the stroke as the hole is. With width 100 and a stroke of 4 it
      // spans 16.7 to 83.3 against 18 to 82 for the hole, so the body painted afterwards overlaps
      // its rim. It has to be drawn before the inherited painting.
      eye.AddEllipse(EyeRect());
      DrawFillPath(Context, &white, eye);
    }
  }
  TVEKCalloutShape::PaintObject(Context);
}

void TVEKStepCallout::CopyFrom(TVEKObject* Source, TCopyAttributes Attributes) {
  if (!Source || Source == this) return;
  TVEKCalloutShape::CopyFrom(Source, Attributes);
  auto* src = dynamic_cast<TVEKStepCallout*>(Source);
  if (!Attributes.Contains(TCopyAttribute::CopyShape) || !src) return;
  // The type comes first, because the switch below and the pointer limit both depend on it.
  SetStepType(src->StepType());
  switch (fStepType) {
    case TStepType::StepDropEye: {
      // White text would vanish in the white eye.
      TVEKTextFormat f;
      GetPlainTextFormat(f);
      if (TAlphaColor(f.Color) == 0xFFFFFFFF) {
        TVEKTextFormat black;
        ClearTextFormat(black);
        black.Color = Int64(0xFF000000u);
        SetPlainTextFormat(black);
      }
      break;
    }
    case TStepType::StepCircle:
    case TStepType::StepRect:
    case TStepType::StepCustom:
      // Circle and rectangle pointers are bare lines without area, so they would not show without
      // a stroke.
      if (Stroke()->Kind() == TBrushKind::None) {
        Stroke()->SetKind(TBrushKind::Solid);
        Stroke()->SetThickness(2);
      }
      break;
    case TStepType::StepDrop: break;
  }
  // Rewrites the value this marker holds now in the source's numbering style.
  SetNumberingType(src->NumberingType());
  if (PointerPointsCount() > GetPointerPointsMax()) SetPointerPointsCount(GetPointerPointsMax());
  RestorePointerPoints();
}

#include "engine/format/object_state.h"

#include "engine/format/object_state_classes.h"
#include "engine/format/packed_stream.h"
#include "engine/model/animation_item.h"
#include "engine/model/canvas.h"
#include "engine/model/object.h"
#include "engine/model/shadow.h"
#include "platform/brush.h"
#include "platform/string_list.h"

#include <cmath>
#include <memory>

using TObjectStateFlags::Has;

namespace {

// From a control's local coordinates into the canvas's: its own and its ancestors' local matrices up to,
// not including, the canvas (whose matrix is the view's). Identity for the canvas itself.
TMatrix MatrixToCanvas(const TControl* c) {
  TMatrix m;
  for (; c && !dynamic_cast<const TVEKCanvas*>(c); c = c->ParentControl()) m = m * c->LocalMatrix();
  return m;
}

TPointF PositionInCanvas(const TVEKObject& o) {
  const TMatrix m = MatrixToCanvas(o.ParentControl());
  return m.IsIdentity() ? o.Position() : m.Map(o.Position());
}

TPointF PositionFromCanvas(const TVEKObject& o, const TPointF& p) {
  const TMatrix m = MatrixToCanvas(o.ParentControl());
  if (m.IsIdentity()) return p;
  // A parent scaled to (almost) nothing has no usable inverse; the point is then taken as it is.
  const TPointF local = m.Determinant() != 0 ? m.Inverse().Map(p) : p;
  return std::isfinite(local.X) && std::isfinite(local.Y) ? local : p;
}

Integer FrameIndex(const TVEKObject& o) {
  const TVEKCanvas* canvas = o.Base();
  return canvas && o.IsFrame() ? Integer(canvas->Frames().indexOf(const_cast<TVEKObject*>(&o))) : -1;
}

// ---- Section 0x01: geometry ----

void WriteGeometry(TPackedWriter& out, const TVEKObject& o, Byte flags) {
  const auto* parent = dynamic_cast<const TVEKObject*>(o.Parent());
  out.WriteString(parent ? parent->Name() : QString());
  const TPointF p = PositionInCanvas(o);
  out.WriteDouble(p.X);
  out.WriteDouble(p.Y);
  out.WriteDouble(o.Width());
  out.WriteDouble(o.Height());
  out.WriteDouble(o.Scale().X);
  out.WriteDouble(o.RotationAngle());
  out.WriteInt(o.Index());
  out.WriteInt(FrameIndex(o));
  out.WriteBool(o.Locked());
  out.WriteBool(o.ClipChildren());
  out.WriteBool(o.Visible());
  out.WriteBool(o.Magnetic());
  out.WriteBool(o.Display());
  for (const TObjectStateBlock& b : ObjectStateGeometryBlocks())
    if (b.Applies(o)) b.Write(out, o, flags);
}

// Returns the recorded frame index, which the caller applies once the object is a frame.
Integer ReadGeometry(TPackedReader& in, TVEKObject& o, Byte flags) {
  TVEKCanvas* canvas = o.Base();
  const QString parentName = in.ReadString();
  if (!parentName.isEmpty() && canvas) {
    auto* parent = dynamic_cast<TVEKObject*>(canvas->FindComponent(parentName));
    // Neither the object itself nor one of its descendants can take it in.
    if (parent && parent != o.Parent() && parent != &o && !o.IsAncestorOf(parent)) o.SetParent(parent);
  }
  TPointF p;
  p.X = in.ReadSingle();
  p.Y = in.ReadSingle();
  o.SetWidth(in.ReadSingle());
  o.SetHeight(in.ReadSingle());
  const Single scale = in.ReadSingle();
  o.SetScale(TPointF(scale, scale));
  o.SetRotationAngle(in.ReadSingle());
  o.SetPosition(PositionFromCanvas(o, p));
  o.SetIndex(in.ReadInt());
  const Integer frameIndex = in.ReadInt();
  o.SetLocked(in.ReadBool());
  o.SetClipChildren(in.ReadBool());
  o.SetVisible(in.ReadBool());
  o.SetMagnetic(in.ReadBool());
  o.SetDisplay(in.ReadBool());
  for (const TObjectStateBlock& b : ObjectStateGeometryBlocks())
    if (b.Applies(o)) b.Read(in, o, flags);
  return frameIndex;
}

// Only frames enter the frames list: the list does not own its entries, and an object that is no frame
// would not leave it when freed.
void PlaceFrame(TVEKObject& o, Integer frameIndex) {
  if (frameIndex < 0 || !o.IsFrame()) return;
  if (TVEKCanvas* canvas = o.Base()) canvas->PlaceFrame(frameIndex, &o);
}

// ---- Section 0x08: opacity and shadow ----

void WriteShadow(TPackedWriter& out, const TVEKObject& o) {
  out.WriteDouble(o.Opacity());
  const TVEKShadowEffect* shadow = o.GetShadowEffect();
  out.WriteBool(shadow != nullptr);
  if (!shadow) return;
  out.WriteInt(Integer(shadow->ShadowColor()));
  out.WriteDouble(shadow->Distance());
  out.WriteDouble(shadow->Softness());
  out.WriteDouble(shadow->Direction());
  out.WriteDouble(shadow->Opacity());
}

void ReadShadow(TPackedReader& in, TVEKObject& o) {
  o.SetOpacity(in.ReadSingle());
  const bool hasShadow = in.ReadBool();
  o.SetShadow(hasShadow);
  if (!hasShadow) return;
  const auto color = TAlphaColor(in.ReadInt());
  const Single distance = in.ReadSingle();
  const Single softness = in.ReadSingle();
  const Single direction = in.ReadSingle();
  const Single opacity = in.ReadSingle();
  if (TVEKShadowEffect* shadow = o.GetShadowEffect()) {
    shadow->SetShadowColor(color);
    shadow->SetDistance(distance);
    shadow->SetSoftness(softness);
    shadow->SetDirection(direction);
    shadow->SetOpacity(opacity);
  }
}

// ---- Section 0x02: stroke ----

void WriteStroke(TPackedWriter& out, const TVEKObject& o) {
  out.WriteBool(o.StrokeDefault());
  const TVEKOutlineBrush* stroke = o.Stroke();
  const TBrushKind kind = stroke ? stroke->Kind() : TBrushKind::None;
  out.WriteEnum(kind);
  if (kind == TBrushKind::None) return;
  out.WriteEnum(stroke->Dash());
  out.WriteInt(Integer(stroke->Color()));
  out.WriteDouble(stroke->Thickness());
}

void ReadStroke(TPackedReader& in, TVEKObject& o) {
  o.SetStrokeDefault(in.ReadBool());
  // The fields that follow depend on the recorded kind (any but 0 is followed by them).
  const Integer recordedKind = in.ReadInt();
  const TBrushKind kind = recordedKind > 0 && recordedKind <= Integer(TBrushKind::Resource) ? TBrushKind(recordedKind)
                                                                                            : TBrushKind::None;
  TVEKOutlineBrush* stroke = o.Stroke();
  if (stroke) stroke->SetKind(kind);
  if (recordedKind == 0) return;
  const TStrokeDash dash = in.ReadEnum(TStrokeDash::Custom);
  const auto color = TAlphaColor(in.ReadInt());
  const Single thickness = in.ReadSingle();
  if (!stroke) return;
  stroke->SetDash(dash);
  stroke->SetColor(color);
  stroke->SetThickness(thickness);
}

// ---- Section 0x20: role, frame, link and animations ----

void WriteAnimationItem(TPackedWriter& out, const TVEKAnimationItem& a) {
  out.WriteInt(a.Index);
  out.WriteEnum(a.Scope);
  out.WriteEnum(a.Kind);
  out.WriteString(a.Trigger);
  out.WriteDouble(a.Value1);
  out.WriteDouble(a.Value2);
  out.WriteInt(a.Value3);
  out.WriteString(a.Value4);
  out.WriteDouble(a.Duration);
  out.WriteDouble(a.Delay);
  out.WriteDouble(a.Pause);
  out.WriteEnum(a.Interpolation);
  // Not the declaration order.
  out.WriteBool(a.RepeatAni);
  out.WriteBool(a.ReverseAni);
  out.WriteBool(a.ExtraFrame);
  out.WriteBool(a.StartWithPrev);
}

std::unique_ptr<TVEKAnimationItem> ReadAnimationItem(TPackedReader& in) {
  auto a = std::make_unique<TVEKAnimationItem>();
  a->Index = in.ReadInt();
  a->Scope = in.ReadEnum(TAnimationScope::Click);
  a->Kind = in.ReadEnum(TAnimationKind::SvgDraw);
  a->Trigger = in.ReadString();
  a->Value1 = in.ReadSingle();
  a->Value2 = in.ReadSingle();
  a->Value3 = in.ReadInt();
  a->Value4 = in.ReadString();
  a->Duration = in.ReadSingle();
  a->Delay = in.ReadSingle();
  a->Pause = in.ReadSingle();
  a->Interpolation = in.ReadEnum(TInterpolationType::Bounce);
  a->RepeatAni = in.ReadBool();
  a->ReverseAni = in.ReadBool();
  a->ExtraFrame = in.ReadBool();
  a->StartWithPrev = in.ReadBool();
  return a;
}

void WriteMeta(TPackedWriter& out, const TVEKObject& o) {
  out.WriteString(o.ObjectType());
  out.WriteString(o.HtmlClasses());
  out.WriteString(o.DataAttributes()->Text());
  out.WriteBool(o.IsFrame());
  if (o.IsFrame()) {
    out.WriteEnum(o.FrameTransition());
    out.WriteDouble(o.FrameAnimationMultiplier());
    out.WriteDouble(o.FrameShowMultiplier());
    out.WriteEnum(o.FramePosition());
    out.WriteString(o.FrameNext());
    out.WriteString(o.FrameTitleRaw());
    out.WriteString(o.FrameNotes());
  }
  out.WriteString(o.Href());
  if (!o.Href().isEmpty()) {
    out.WriteString(o.HrefTarget());
    out.WriteBool(o.HrefResumeAutoplay());
  }
  out.WriteString(o.HrefTitle());
  out.WriteInt(o.HrefCursor());
  out.WriteInt(Integer(o.AnimationStack().size()));
  for (const TVEKAnimationItem* a : o.AnimationStack()) WriteAnimationItem(out, *a);
}

void ReadMeta(TPackedReader& in, TVEKObject& o) {
  using TTransitionType = TVEKObject::TTransitionType;
  using TVEKFramePosition = TVEKObject::TVEKFramePosition;
  o.SetObjectType(in.ReadString());
  o.SetHtmlClasses(in.ReadString());
  o.DataAttributes()->SetText(in.ReadString());
  // The frame fields follow when the record says so, so the reader stays in step whatever the object
  // makes of the flag.
  const bool isFrame = in.ReadBool();
  o.SetIsFrame(isFrame);
  if (isFrame) {
    o.SetFrameTransition(in.ReadEnum(TTransitionType::ttStrongZoomOut));
    o.SetFrameAnimationMultiplier(in.ReadSingle());
    o.SetFrameShowMultiplier(in.ReadSingle());
    o.SetFramePosition(in.ReadEnum(TVEKFramePosition::FillWindow));
    o.SetFrameNext(in.ReadString());
    o.SetFrameTitleRaw(in.ReadString());
    o.SetFrameNotes(in.ReadString());
  }
  o.SetHref(in.ReadString());
  if (!o.Href().isEmpty()) {
    o.SetHrefTarget(in.ReadString());
    o.SetHrefResumeAutoplay(in.ReadBool());
  }
  o.SetHrefTitle(in.ReadString());
  o.SetHrefCursor(TCursor(in.ReadInt()));
  o.ClearAnimationStack();
  // No room is made from the count: each item is read whole before it joins the stack, and the end of
  // the bytes ends the loop with a read error.
  const Integer count = in.ReadInt();
  for (Integer i = 0; i < count; ++i) o.AddAnimationItem(ReadAnimationItem(in).release());
}

}  // namespace

void WriteObjectState(TStream& AStream, const TComponent* AObject, Byte AFlags) {
  const auto* o = dynamic_cast<const TVEKObject*>(AObject);
  if (!o) return;
  TPackedWriter out(AStream);
  out.WriteByte(AFlags);
  if (Has(AFlags, TObjectStateFlags::Geometry)) WriteGeometry(out, *o, AFlags);
  if (Has(AFlags, TObjectStateFlags::Shadow)) WriteShadow(out, *o);
  if (Has(AFlags, TObjectStateFlags::Stroke)) WriteStroke(out, *o);
  if (Has(AFlags, TObjectStateFlags::Meta)) WriteMeta(out, *o);
  if (Has(AFlags, TObjectStateFlags::ClassData)) {
    for (const TObjectStateBlock& b : ObjectStateClassDataBlocks())
      if (b.Applies(*o)) b.Write(out, *o, AFlags);
  }
}

void ReadObjectState(TStream& AStream, TComponent* AObject) {
  auto* o = dynamic_cast<TVEKObject*>(AObject);
  if (!o) return;
  TPackedReader in(AStream);
  const Byte flags = in.ReadByte();
  Integer frameIndex = -1;
  if (Has(flags, TObjectStateFlags::Geometry)) {
    frameIndex = ReadGeometry(in, *o, flags);
    PlaceFrame(*o, frameIndex);
  }
  if (Has(flags, TObjectStateFlags::Shadow)) ReadShadow(in, *o);
  if (Has(flags, TObjectStateFlags::Stroke)) ReadStroke(in, *o);
  if (Has(flags, TObjectStateFlags::Meta)) {
    ReadMeta(in, *o);
    // An object that became a frame just now takes the place the geometry recorded for it.
    PlaceFrame(*o, frameIndex);
  }
  if (Has(flags, TObjectStateFlags::ClassData)) {
    for (const TObjectStateBlock& b : ObjectStateClassDataBlocks())
      if (b.Applies(*o)) b.Read(in, *o, flags);
  }
}

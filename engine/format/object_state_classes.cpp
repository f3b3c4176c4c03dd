#include "engine/format/object_state_classes.h"

#include "engine/format/image_effect_list.h"
#include "engine/format/object_state.h"
#include "engine/format/packed_stream.h"
#include "engine/model/callout.h"
#include "engine/model/custom_shape.h"
#include "engine/model/geometry_routines.h"
#include "engine/model/image.h"
#include "engine/model/image_effects.h"
#include "engine/model/line.h"
#include "engine/model/media.h"
#include "engine/model/spotlight.h"
#include "engine/model/svg_image.h"
#include "engine/model/table.h"
#include "engine/model/text_shape.h"
#include "platform/exception.h"
#include "platform/path_data.h"
#include "platform/shapes.h"
#include "platform/stream.h"

#include <memory>
#include <vector>

namespace {

using TObjectStateFlags::Has;
using TObjectStateFlags::PictureData;

void WritePoint(TPackedWriter& out, const TPointF& p) {
  out.WriteDouble(p.X);
  out.WriteDouble(p.Y);
}

TPointF ReadPoint(TPackedReader& in) {
  const Single x = in.ReadSingle();
  return TPointF(x, in.ReadSingle());
}

void WriteRect(TPackedWriter& out, const TRectF& r) {
  out.WriteDouble(r.Left);
  out.WriteDouble(r.Top);
  out.WriteDouble(r.Right);
  out.WriteDouble(r.Bottom);
}

TRectF ReadRect(TPackedReader& in) {
  TRectF r;
  r.Left = in.ReadSingle();
  r.Top = in.ReadSingle();
  r.Right = in.ReadSingle();
  r.Bottom = in.ReadSingle();
  return r;
}

// Path text as the record holds it into path; false (and the path unchanged) for text that is no path.
bool ParsePath(const QString& text, TPathData& path) {
  try {
    path.SetData(text);
    return true;
  } catch (const EConvertError&) {
    return false;
  }
}

// ---- Text shapes ----

void WriteTextShapeGeometry(TPackedWriter& out, const TVEKTextShape& o, Byte) { WriteRect(out, o.Margins()); }

void ReadTextShapeGeometry(TPackedReader& in, TVEKTextShape& o, Byte) { o.SetMargins(ReadRect(in)); }

void WriteTextShapeData(TPackedWriter& out, const TVEKTextShape& o, Byte) {
  out.WriteBool(o.IsHTML());
  out.WriteString(o.GetHTML());
  out.WriteEnum(o.GetVAlign());
  out.WriteBool(o.AutoSize());
}

void ReadTextShapeData(TPackedReader& in, TVEKTextShape& o, Byte) {
  using TVerticalAlign = TVEKTextShape::TVerticalAlign;
  o.SetIsHTML(in.ReadBool());
  o.SetHTML(in.ReadString());
  const TVerticalAlign valign = in.ReadEnum(TVerticalAlign::vaBottom);
  // A table's alignment is that of its cells, which the HTML already carries; set again it would give
  // every cell the same one (cells of mixed alignments record the top).
  if (!dynamic_cast<const TVEKTable*>(&o)) o.SetVAlign(valign);
  o.SetAutoSize(in.ReadBool());
}

// ---- Step callouts and callouts ----

void WriteStepCalloutGeometry(TPackedWriter& out, const TVEKStepCallout& o, Byte) { out.WriteEnum(o.StepType()); }

// The form first: it decides how many pointers the step callout takes and where their tips snap.
void ReadStepCalloutGeometry(TPackedReader& in, TVEKStepCallout& o, Byte) {
  o.SetStepType(in.ReadEnum(TVEKStepCallout::TStepType::StepCustom));
}

// Every stored point, drawn or not: validity is settled again from the points when they are read.
void WriteCalloutGeometry(TPackedWriter& out, const TVEKCalloutShape& o, Byte) {
  out.WriteInt(o.PointerPointsCount());
  for (Integer i = 0; i < o.PointerPointsCount(); ++i) WritePoint(out, o.GetPointerPoint(i));
}

void ReadCalloutGeometry(TPackedReader& in, TVEKCalloutShape& o, Byte) {
  // Two doubles a point: a count the record cannot hold allocates nothing.
  const Integer count = in.ReadCount(16);
  o.SetPointerPointsCount(count);
  for (Integer i = 0; i < count; ++i) {
    const TPointF p = ReadPoint(in);
    o.SetPointerPoint(i, p);
  }
  o.Changed(&o);
}

// ---- Spotlights ----

void WriteSpotlightGeometry(TPackedWriter& out, const TVEKSpotlight& o, Byte) {
  WritePoint(out, o.SpotlightCenter());
  WritePoint(out, o.SpotlightSize());
}

void ReadSpotlightGeometry(TPackedReader& in, TVEKSpotlight& o, Byte) {
  o.SetSpotlightCenter(ReadPoint(in));
  o.SetSpotlightSize(ReadPoint(in));
}

// ---- Lines ----

void WriteLineGeometry(TPackedWriter& out, const TVEKLine& o, Byte) { out.WriteDouble(o.MiddleOffset()); }

void ReadLineGeometry(TPackedReader& in, TVEKLine& o, Byte) {
  o.SetMiddleOffset(in.ReadSingle());
  o.Changed(&o);
}

void WriteLineData(TPackedWriter& out, const TVEKLine& o, Byte) {
  out.WriteEnum(o.LineStyle());
  out.WriteEnum(o.StartCap());
  out.WriteEnum(o.StartCapSize());
  out.WriteEnum(o.EndCap());
  out.WriteEnum(o.EndCapSize());
}

void ReadLineData(TPackedReader& in, TVEKLine& o, Byte) {
  using TLineCap = TVEKLine::TLineCap;
  using TLineCapSize = TVEKLine::TLineCapSize;
  o.SetLineStyle(in.ReadEnum(TVEKLine::TLineStyle::lsZigzag));
  o.SetStartCap(in.ReadEnum(TLineCap::lcArrow));
  o.SetStartCapSize(in.ReadEnum(TLineCapSize::lcsExtraLarge));
  o.SetEndCap(in.ReadEnum(TLineCap::lcArrow));
  o.SetEndCapSize(in.ReadEnum(TLineCapSize::lcsExtraLarge));
  o.Changed(&o);
  o.Repaint();
}

// ---- Path shapes: geometry object and fill ----

// The geometry kinds of the record. A geometry of another class is written as kOtherGeometry, so that
// the reader, which always reads a kind after has-geometry, stays in step and installs none.
enum : Integer { kRectangleGeometry = 0, kEllipseGeometry = 1, kPathGeometry = 2, kOtherGeometry = 3 };

void WriteCustomShapeData(TPackedWriter& out, const TVEKCustomShape& o, Byte flags) {
  using TFillType = TVEKCustomShape::TFillType;
  const TShape* shape = o.Shape();
  out.WriteInt(shape ? 1 : 0);
  if (shape) {
    if (auto* r = dynamic_cast<const TRectangle*>(shape)) {
      out.WriteInt(kRectangleGeometry);
      out.WriteDouble(r->XRadius());
      out.WriteDouble(r->YRadius());
    } else if (dynamic_cast<const TEllipse*>(shape)) {
      out.WriteInt(kEllipseGeometry);
    } else if (auto* p = dynamic_cast<const TPath*>(shape)) {
      out.WriteInt(kPathGeometry);
      out.WriteString(PathDataToSvgPath(p->Data()));
    } else {
      out.WriteInt(kOtherGeometry);
    }
  }
  const TVEKFillBrush* fill = o.Fill();
  if (!fill || !fill->IsStored()) return;
  out.WriteBool(o.FillDefault());
  out.WriteEnum(o.FillType());
  out.WriteInt(Integer(o.FillColor()));
  switch (o.FillType()) {
    case TFillType::GradientLinear:
      out.WriteInt(Integer(o.FillColor2()));
      out.WriteInt(o.FillGradientDirection());
      break;
    case TFillType::GradientRadial: out.WriteInt(Integer(o.FillColor2())); break;
    case TFillType::Bitmap:
      if (Has(flags, PictureData)) out.WriteNamedBlob(o.FillImageName(), o.FillImageData());
      break;
    default: out.WriteDouble(o.FillEffectSize()); break;
  }
}

void ReadCustomShapeData(TPackedReader& in, TVEKCustomShape& o, Byte flags) {
  using TFillType = TVEKCustomShape::TFillType;
  if (in.ReadInt() > 0) {
    switch (in.ReadInt()) {
      case kRectangleGeometry: {
        auto r = std::make_unique<TRectangle>();
        r->SetXRadius(in.ReadSingle());
        r->SetYRadius(in.ReadSingle());
        o.AddShape(r.release(), true);
        break;
      }
      case kEllipseGeometry: o.AddShape(new TEllipse(), true); break;
      case kPathGeometry: {
        auto p = std::make_unique<TPath>();
        // Text that is no path installs nothing: the current geometry stays.
        if (ParsePath(in.ReadString(), p->Data())) o.AddShape(p.release(), true);
        break;
      }
      default: break;
    }
  }
  const TVEKFillBrush* fill = o.Fill();
  if (!fill || !fill->IsStored()) return;
  o.SetFillDefault(in.ReadBool());
  // The fields that follow depend on the recorded type, whatever the shape makes of it.
  const TFillType type = in.ReadEnum(TFillType::EffectMagnify);
  o.SetFillType(type);
  o.SetFillColor(TAlphaColor(in.ReadInt()));
  switch (type) {
    case TFillType::GradientLinear: {
      o.SetFillColor2(TAlphaColor(in.ReadInt()));
      o.SetFillGradientDirection(in.ReadInt());
      break;
    }
    case TFillType::GradientRadial: o.SetFillColor2(TAlphaColor(in.ReadInt())); break;
    case TFillType::Bitmap:
      if (Has(flags, PictureData)) {
        const QString name = in.ReadString();
        TMemoryStream data;
        in.ReadBlob(data);
        try {
          o.LoadFillBitmapFromStream(data, name);
        } catch (const Exception&) {
          // Bytes that are no picture keep the fill that was there.
        }
      }
      break;
    default:
      o.SetFillEffectSize(in.ReadSingle());
      if (o.FillEffect()) o.FillEffectNeedsUpdate = true;
      break;
  }
}

// ---- Pictures, cursors, SVG pictures and audio ----

void WriteCustomImageData(TPackedWriter& out, const TVEKCustomImage& o, Byte flags) {
  if (Has(flags, PictureData)) out.WriteNamedBlob(o.ImageName(), o.ImageData());
  WriteRect(out, o.ImageCliprect());
  out.WriteInt(o.ImageBorderRadius());
  out.WriteString(o.ImageClipShape().Data());
  for (int i = 0; i < 4; ++i) WritePoint(out, o.GetSkewPoint(i));
  // Inside a record the list's tag is 0.
  WriteImageEffects(out.Stream(), o.ImageEffects(), 0);
}

void ReadCustomImageData(TPackedReader& in, TVEKCustomImage& o, Byte flags) {
  if (Has(flags, PictureData)) {
    const QString name = in.ReadString();
    TMemoryStream data;
    in.ReadBlob(data);
    o.LoadFromStream(data, name);
  }
  o.SetImageCliprect(ReadRect(in));
  o.SetImageBorderRadius(in.ReadInt());
  TPathData clip;
  if (!ParsePath(in.ReadString(), clip)) clip.Clear();
  o.SetImageClipShape(&clip);
  for (int i = 0; i < 4; ++i) o.SetSkewPoint(i, ReadPoint(in));

  QList<TVEKImageEffect*> effects;
  Integer tag = 0;
  try {
    ReadImageEffects(in.Stream(), effects, tag);
  } catch (...) {
    qDeleteAll(effects);
    throw;
  }
  o.ClearImageEffects();
  for (TVEKImageEffect* e : effects) o.AddImageEffect(e);
  // The whole pipeline from the picture's bytes, in its one order: effects, then crop and clip, then skew.
  // The bitmap never carries the effects of the state before.
  o.RebuildBitmap();
  if (o.GetShadow()) o.UpdateEffects();
  o.Repaint();
}

void WriteCursorData(TPackedWriter& out, const TVEKCursor& o, Byte) { WritePoint(out, o.Hotspot()); }

void ReadCursorData(TPackedReader& in, TVEKCursor& o, Byte) { o.SetHotspot(ReadPoint(in)); }

// SVG pictures and audio always carry their bytes: they have no other copy to fall back on.
void WriteSvgImageData(TPackedWriter& out, const TVEKSvgImage& o, Byte) {
  out.WriteNamedBlob(o.ImageName(), o.Source());
}

void ReadSvgImageData(TPackedReader& in, TVEKSvgImage& o, Byte) {
  const QString name = in.ReadString();
  TMemoryStream data;
  in.ReadBlob(data);
  // The load registers the document under the name. The bytes are the picture's own: a document that
  // does not parse stays as its bytes, drawn as the placeholder, as a project load keeps it.
  o.LoadStoredFromStream(data, name);
}

void WriteAudioData(TPackedWriter& out, const TVEKAudio& o, Byte) {
  out.WriteNamedBlob(o.SourceName(), o.Source());
  out.WriteDouble(o.Duration());
  out.WriteInt(o.ShowControls() ? 1 : 0);
  out.WriteInt(o.PauseSounds() ? 1 : 0);
  out.WriteInt(o.Ducking());
}

void ReadAudioData(TPackedReader& in, TVEKAudio& o, Byte) {
  const QString name = in.ReadString();
  TMemoryStream data;
  in.ReadBlob(data);
  o.LoadFromStream(data, name);
  o.SetDuration(in.ReadSingle());
  o.SetShowControls(in.ReadInt() == 1);
  o.SetPauseSounds(in.ReadInt() == 1);
  o.SetDucking(in.ReadInt());
}

// ---- The tables ----

template <typename T, void (*Write)(TPackedWriter&, const T&, Byte), void (*Read)(TPackedReader&, T&, Byte)>
constexpr TObjectStateBlock Block(const char* AClassName) {
  return {AClassName,
          [](const TVEKObject& o) { return dynamic_cast<const T*>(&o) != nullptr; },
          [](TPackedWriter& out, const TVEKObject& o, Byte flags) { Write(out, static_cast<const T&>(o), flags); },
          [](TPackedReader& in, TVEKObject& o, Byte flags) { Read(in, static_cast<T&>(o), flags); }};
}

const TObjectStateBlock kGeometryBlocks[] = {
    Block<TVEKTextShape, WriteTextShapeGeometry, ReadTextShapeGeometry>("TVEKTextShape"),
    Block<TVEKStepCallout, WriteStepCalloutGeometry, ReadStepCalloutGeometry>("TVEKStepCallout"),
    Block<TVEKCalloutShape, WriteCalloutGeometry, ReadCalloutGeometry>("TVEKCalloutShape"),
    Block<TVEKSpotlight, WriteSpotlightGeometry, ReadSpotlightGeometry>("TVEKSpotlight"),
    Block<TVEKLine, WriteLineGeometry, ReadLineGeometry>("TVEKLine"),
};

const TObjectStateBlock kClassDataBlocks[] = {
    Block<TVEKLine, WriteLineData, ReadLineData>("TVEKLine"),
    Block<TVEKCustomShape, WriteCustomShapeData, ReadCustomShapeData>("TVEKCustomShape"),
    Block<TVEKTextShape, WriteTextShapeData, ReadTextShapeData>("TVEKTextShape"),
    Block<TVEKCustomImage, WriteCustomImageData, ReadCustomImageData>("TVEKCustomImage"),
    Block<TVEKCursor, WriteCursorData, ReadCursorData>("TVEKCursor"),
    Block<TVEKSvgImage, WriteSvgImageData, ReadSvgImageData>("TVEKSvgImage"),
    Block<TVEKAudio, WriteAudioData, ReadAudioData>("TVEKAudio"),
};

}  // namespace

std::span<const TObjectStateBlock> ObjectStateGeometryBlocks() { return kGeometryBlocks; }

std::span<const TObjectStateBlock> ObjectStateClassDataBlocks() { return kClassDataBlocks; }

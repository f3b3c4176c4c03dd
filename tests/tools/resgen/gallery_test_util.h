#pragma once

// What the gallery tests share: the gallery as the programs load it (the resource by name, through the
// project reader) and the painting of one object with room around it.

#include "engine/format/project_reader.h"
#include "engine/format/project_writer.h"
#include "engine/model/callout.h"
#include "engine/model/bitmap_routines.h"
#include "engine/model/canvas.h"
#include "engine/model/object.h"
#include "platform/bitmap.h"
#include "platform/control.h"
#include "platform/stream.h"

#include <QImage>
#include <QList>

#include <cmath>

#include <memory>

namespace gallery_test {

inline std::unique_ptr<TVEKCanvas> LoadBuiltInGallery() {
  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  std::unique_ptr<TStream> stream = CreateResourceStream(QStringLiteral("Zorbix_Resources"));
  TVEKReader reader(canvas.get());
  if (!reader.LoadFromStream(*stream)) return nullptr;
  return canvas;
}

inline QList<TVEKObject*> GalleryObjects(const TVEKCanvas& Canvas) {
  QList<TVEKObject*> list;
  if (Canvas.Frames().isEmpty()) return list;
  for (TVEKObject* o : ChildObjects(*Canvas.Frames().front())) list << o;
  return list;
}

// The object's painted rectangle fitted into the middle Size x Size square of a picture 2 x Size wide and
// high, painted as a picture: whatever lands outside that square lies outside the rectangle the object
// says it paints. Scale gets the units-to-pixels factor.
inline QImage PaintWithRoom(TVEKObject& Obj, int Size, float* Scale = nullptr) {
  TRectF painted = Obj.PaintRect(0, true);
  painted.Offset(-Obj.Position().X, -Obj.Position().Y);
  TBitmap bitmap(2 * Size, 2 * Size);
  bitmap.Clear(0);
  const float f = std::min(Size / painted.Width(), Size / painted.Height());
  if (Scale) *Scale = f;
  const float ox = Size / 2.0f + (Size - painted.Width() * f) / 2 - painted.Left * f;
  const float oy = Size / 2.0f + (Size - painted.Height() * f) / 2 - painted.Top * f;
  TPaintContext flags;
  flags.Preview = true;
  Obj.PaintTo(&bitmap.Canvas(), TRectF(ox, oy, ox + Obj.Width() * f, oy + Obj.Height() * f), flags);
  return bitmap.Image().convertToFormat(QImage::Format_ARGB32);
}

// How many clearly painted pixels lie inside and outside the middle square when the object paints as
// PaintWithRoom does. The square takes one pixel for antialiasing, and the reach of mitred corners: the
// painted rectangle covers half the stroke around the outline, the painter mitres sharp corners out to
// twice the stroke width.
struct TPaintedPixels {
  int Inside = 0, Outside = 0;
};
inline TPaintedPixels CountPainted(TVEKObject& Obj, int Size) {
  float f = 1;
  const QImage image = PaintWithRoom(Obj, Size, &f);
  const TVEKOutlineBrush* stroke = Obj.Stroke();
  const bool mitred = stroke && stroke->Kind() != TBrushKind::None && stroke->Join() == TStrokeJoin::Miter;
  const int reach = 1 + (mitred ? int(std::ceil(2 * stroke->Thickness() * f)) : 0);
  const QRect square(Size / 2 - reach, Size / 2 - reach, Size + 2 * reach, Size + 2 * reach);
  TPaintedPixels n;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) > 16) ++(square.contains(x, y) ? n.Inside : n.Outside);
  return n;
}

// Whether the project format carries a step callout's form yet (until it does, the archive's steps read
// back in the custom form).
inline bool FormatKeepsStepForms() {
  using T = TVEKStepCallout::TStepType;
  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  auto* step = new TVEKStepCallout(canvas.get());
  step->SetParent(canvas.get());
  step->SetStepType(T::StepCircle);
  TMemoryStream stream;
  {
    TVEKWriter writer(canvas.get());
    if (!writer.SaveToStream(stream, nullptr)) return false;
  }
  stream.SetPosition(0);
  auto again = std::make_unique<TVEKCanvas>(nullptr);
  TVEKReader reader(again.get());
  if (!reader.LoadFromStream(stream)) return false;
  for (int i = 0; i < again->ControlsCount(); ++i)
    if (auto* s = dynamic_cast<TVEKStepCallout*>(again->Controls(i))) return s->StepType() == T::StepCircle;
  return false;
}

}  // namespace gallery_test

#pragma once

// Any bytes as an object-state record: the first byte picks the class (kStateClasses, by index modulo
// their count), the rest is read into a new object of that class inside a frame of a small canvas, whose
// frames, group and member lend the record names to use as parents. A record may end early (a read
// error) but must raise nothing else. Afterwards the frames list holds only frames, the object's own
// record of every section reads back into a fresh object of its class taking exactly the bytes written,
// and canvas, object and copy paint (when of ordinary size) and free cleanly. Shared by the fuzz target and the test that replays
// its seeds.

#include "engine/format/object_state.h"
#include "engine/model/canvas.h"
#include "engine/model/object.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/effect.h"
#include "platform/exception.h"
#include "platform/stream.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

inline constexpr std::array<const char*, 18> kStateClasses = {
    "TVEKFrame",      "TVEKGroup", "TVEKLink",       "TVEKShape", "TVEKCalloutShape", "TVEKStepCallout",
    "TVEKSpotlight",  "TVEKMarker", "TVEKMarkerLine", "TVEKLine",  "TVEKText",         "TVEKCurvedText",
    "TVEKTable",      "TVEKImage", "TVEKCursor",     "TVEKSvgImage", "TVEKAudio",      "TVEKWebFrame",
};

namespace object_state_check {

inline TVEKObject* Make(TVEKCanvas* canvas, const char* className, const char* name, TFmxObject* parent) {
  TVEKObject* o = TVEKObject::CreateObjectFromClassname(QLatin1String(className), canvas);
  o->SetName(QLatin1String(name));
  if (parent) o->SetParent(parent);
  return o;
}

inline void PaintCanvas(TVEKCanvas& canvas) {
  TBitmap shot(64, 48);
  canvas.SetTempCanvas(&shot.Canvas());
  if (shot.Canvas().BeginScene()) {
    canvas.PaintInternal();
    shot.Canvas().EndScene();
  }
  canvas.SetTempCanvas(nullptr);
}

// Whether painting the canvas costs what an ordinary one does. The platform renders each effect (a
// shadow) into a bitmap over the effect's whole area at the control's scale, up to 64 megapixels, which
// takes seconds under the fuzzer's instrumentation; the record's reader is checked by the paint of
// objects whose effects are of ordinary size.
inline bool OrdinarySizes(const TVEKCanvas& canvas) {
  for (int i = 0; i < canvas.ComponentCount(); ++i) {
    const auto* c = dynamic_cast<const TControl*>(canvas.Components(i));
    if (!c) continue;
    const TPointF scale = c->AbsoluteScale();
    double k = std::max(std::fabs(scale.X), std::fabs(scale.Y));
    if (!(k > 0.0001) || !std::isfinite(k)) k = 1;
    for (const TEffect* e : c->Effects()) {
      const TRectF r = e->GetRect(c->LocalRect());
      const double pixels = double(r.Width()) * r.Height() * k * k;
      if (!std::isfinite(pixels) || pixels > 4e6) return false;
    }
  }
  return true;
}

inline bool FramesAreFrames(const TVEKCanvas& canvas) {
  const QList<TVEKObject*>& frames = canvas.Frames();
  for (int i = 0; i < frames.size(); ++i) {
    if (!frames[i]->IsFrame() || frames[i]->Owner() != &canvas) return false;
    if (frames.indexOf(frames[i]) != i) return false;
  }
  return true;
}

}  // namespace object_state_check

// Empty when the bytes pass, else what went wrong.
inline const char* CheckObjectState(const QByteArray& bytes) {
  using namespace object_state_check;
  if (bytes.isEmpty()) return "";
  const char* className = kStateClasses[Byte(bytes[0]) % kStateClasses.size()];

  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  canvas->SetSize(64, 48);
  TVEKObject* frame1 = Make(canvas.get(), "TVEKFrame", "Frame1", nullptr);
  frame1->SetBounds(0, 0, 64, 48);
  frame1->SetIsFrame(true);
  TVEKObject* frame2 = Make(canvas.get(), "TVEKFrame", "Frame2", nullptr);
  frame2->SetBounds(70, 0, 64, 48);
  frame2->SetIsFrame(true);
  TVEKObject* group = Make(canvas.get(), "TVEKGroup", "Group1", frame1);
  Make(canvas.get(), "TVEKShape", "Member1", group)->SetBounds(2, 2, 20, 10);
  TVEKObject* subject = Make(canvas.get(), className, "Subject", frame1);
  subject->SetBounds(4, 4, 30, 20);

  TMemoryStream record(bytes.mid(1));
  try {
    ReadObjectState(record, subject);
  } catch (const EReadError&) {
    // A record that ends early.
  } catch (const std::exception&) {
    return "reading raised another error than a read error";
  }
  if (!FramesAreFrames(*canvas)) return "the frames list holds an object that is no frame";

  TMemoryStream written;
  WriteObjectState(written, subject, TObjectStateFlags::All);
  TVEKObject* copy = Make(canvas.get(), className, "Copy", nullptr);
  written.SetPosition(0);
  try {
    ReadObjectState(written, copy);
  } catch (const std::exception&) {
    return "the object's own record did not read back";
  }
  if (written.Position() != written.Size()) return "the object's own record read out of step";
  if (!FramesAreFrames(*canvas)) return "the frames list holds an object that is no frame";

  if (OrdinarySizes(*canvas)) PaintCanvas(*canvas);
  delete subject;
  if (OrdinarySizes(*canvas)) PaintCanvas(*canvas);
  return "";
}

// Any bytes as a legacy image file. Loading either succeeds or raises one of the system's errors; what
// loads has its objects linked to the image, identifiers given, unique display names and pictures
// inside the bounds; mapped onto drawing objects it gives one frame of finite, uniquely named objects;
// written back by the test writer, it loads again without a single reader error and with the same
// objects. The seed replay test includes this file, so it defines no main.
#include "fuzz_app.h"
#include "tools/converter/ansi_strings.h"
#include "tools/converter/converter_program.h"
#include "tools/converter/legacy_image.h"
#include "tools/converter/legacy_writer.h"

#include "engine/model/canvas.h"
#include "engine/model/object.h"
#include "platform/exception.h"
#include "platform/stream.h"

#include <QSet>
#include <QStringList>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace legacy_fuzz {

[[noreturn]] inline void Fault(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

// Every picture an object holds, through its published nested objects.
inline void CheckPictures(const TKXPersistent& o, int depth = 0) {
  if (depth > 4) Fault("nested objects deeper than the model has");
  if (auto* dib = dynamic_cast<const TDIBData*>(&o)) {
    const Int64 pixels = Int64(dib->Width()) * dib->Height();
    if (pixels > TDIBData::kMaxPixels || dib->Bits().size() != pixels * 4) Fault("a picture outside its bounds");
    return;
  }
  for (const TKXClassInfo* c = &o.ClassInfo(); c; c = c->Parent)
    for (const TKXPropInfo& p : c->Props)
      if (p.Type == TKXPropType::Object)
        if (const TKXPersistent* nested = p.GetObj(o)) CheckPictures(*nested, depth + 1);
}

inline QStringList Classes(const TKXImage& image) {
  QStringList out;
  for (Integer i = 0; i < image.HotspotCount(); ++i) out << QStringLiteral("h ") + image.HotspotAt(i)->ClassName();
  for (Integer i = 0; i < image.ObjectCount(); ++i) out << image.ObjectAt(i)->ClassName();
  return out;
}

inline void Check(const TKXImage& image) {
  QSet<QString> names;
  for (Integer i = 0; i < image.ObjectCount(); ++i) {
    const TKXBase* o = image.ObjectAt(i);
    if (o->Picture() != &image) Fault("an object not linked to its image");
    if (o->ObjectID() == 0) Fault("an object without identifier");
    if (image.Objects()[i] != o->DisplayName()) Fault("the object list and the display name differ");
    const QString key = AnsiCompareKey(o->DisplayName());
    if (names.contains(key)) Fault("two objects of one display name");
    names.insert(key);
    CheckPictures(*o);
  }
  for (Integer i = 0; i < image.HotspotCount(); ++i) {
    if (image.HotspotAt(i)->Picture() != &image || image.HotspotAt(i)->ObjectID() == 0) Fault("a broken hotspot");
    CheckPictures(*image.HotspotAt(i));
  }
  CheckPictures(image);
}

// The mapped canvas: one frame holding one object per visible mapped object (the background picture
// besides), every one with a finite place and a name of its own.
inline void CheckMapped(const TKXImage& image) {
  const std::unique_ptr<TVEKCanvas> canvas = CanvasFromLegacyImage(image);
  if (canvas->Frames().size() != 1) Fault("the mapping made other than one frame");
  const TVEKObject* frame = canvas->Frames().first();
  Integer visible = 0;
  for (Integer i = 0; i < image.ObjectCount(); ++i)
    if (image.ObjectAt(i)->Visible() && !dynamic_cast<const TKXHotspot*>(image.ObjectAt(i)) &&
        image.ObjectAt(i)->ClassInfo().Name != QByteArrayView("TKXBase"))
      ++visible;
  if (frame->ChildrenCount() != visible + (image.BackgroundDIB()->Empty() ? 0 : 1))
    Fault("the frame holds other objects than the visible ones");
  QSet<QString> names{frame->Name().toLower()};
  for (const TFmxObject* child : frame->ChildrenList()) {
    auto* o = dynamic_cast<const TVEKObject*>(child);
    if (!o) Fault("a mapped child that is no drawing object");
    for (float v : {o->Position().X, o->Position().Y, o->Width(), o->Height(), o->RotationAngle(), o->Opacity()})
      if (!std::isfinite(v)) Fault("a mapped object with no finite place");
    if (o->Name().isEmpty() || names.contains(o->Name().toLower())) Fault("a mapped object without a name of its own");
    names.insert(o->Name().toLower());
  }
}

}  // namespace legacy_fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  StartFuzzApplication(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TMemoryStream stream(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  TKXImage image(1, 1);
  image.OnReaderError = [](const QString&) { return true; };
  try {
    image.LoadFromStream(stream, true, true);
  } catch (const Exception&) {
    return 0;
  }
  legacy_fuzz::Check(image);
  legacy_fuzz::CheckMapped(image);

  TMemoryStream again(WriteLegacyImage(image, size % 2 == 1));
  TKXImage reread(1, 1);
  int errors = 0;
  reread.OnReaderError = [&errors](const QString&) {
    ++errors;
    return true;
  };
  try {
    reread.LoadFromStream(again, true, true);
  } catch (const Exception&) {
    legacy_fuzz::Fault("a written image does not load");
  }
  if (errors != 0) legacy_fuzz::Fault("a written image reads with errors");
  if (legacy_fuzz::Classes(reread) != legacy_fuzz::Classes(image)) legacy_fuzz::Fault("a written image reads other objects");
  legacy_fuzz::Check(reread);
  return 0;
}

// Any bytes as a project archive. A whole-project read either succeeds or leaves the canvas as it was;
// a read that succeeded can be copied: the copy of its top-level objects is written and reads back as a
// paste with as many objects.

#include "engine/format/project_reader.h"
#include "engine/format/project_writer.h"
#include "engine/model/canvas.h"
#include "engine/model/object.h"
#include "engine/model/spotlight.h"
#include "fuzz_app.h"
#include "platform/error_sink.h"
#include "platform/exception.h"
#include "platform/stream.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

// Each input goes into a canvas that already holds one marker object, whose survival shows whether
// a failed read left the document alone. After a successful read, the list of top-level objects
// selects what the writer saves and gives the count the paste into a second, empty canvas must
// match. A broken expectation aborts the process, which the fuzzer records as a crash.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  StartFuzzApplication(argc, argv);
  SetErrorSink([](const QString&) {});
  return 0;
}

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

QList<TVEKObject*> TopLevel(const TVEKCanvas& canvas) {
  QList<TVEKObject*> out;
  for (TVEKObject* o : ChildObjects(canvas)) out << o;
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  auto* old = new TVEKSpotlight(canvas.get());
  old->SetName(QStringLiteral("OldDocument"));
  TMemoryStream input(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  bool read = false;
  {
    TVEKReader reader(canvas.get());
    read = reader.LoadFromStream(input);
  }
  // Comparing the pointer as well as the name rejects a loaded object that happens to be called
  // OldDocument. The count of one catches objects left beside the marker by a read that gave up
  // midway.
  const bool oldKept = canvas->FindComponent(QStringLiteral("OldDocument")) == old && TopLevel(*canvas).size() == 1;
  if (!read) {
    if (!oldKept) Fault("a failed read changed the document");
    return 0;
  }
  const QList<TVEKObject*> objects = TopLevel(*canvas);
  if (objects.isEmpty()) return 0;

  TMemoryStream copy;
  {
    TVEKWriter writer(canvas.get());
    try {
      // Fault aborts instead of throwing, so the handler below cannot swallow it.
      if (!writer.SaveToStream(copy, &objects)) Fault("a copy of what was read was not written");
    } catch (const Exception&) {
      Fault("writing a copy of what was read raised");
    }
  }
  auto target = std::make_unique<TVEKCanvas>(nullptr);
  QList<TVEKObject*> pasted;
  bool sameView = false;
  Int64 parentID = 0, objectID = 0;
  Single scale = 1, rotation = 0;
  TPointF offset;
  // Rewinds the stream, since writing left its position behind the data.
  copy.SetPosition(0);
  TVEKReader reader(target.get());
  if (!reader.LoadFromStream(copy, sameView, parentID, objectID, scale, rotation, offset, &pasted))
    Fault("a written copy does not read back");
  // Only the counts are compared; altered names or properties would pass.
  if (pasted.size() != objects.size()) Fault("a copy reads back with another number of objects");
  return 0;
}

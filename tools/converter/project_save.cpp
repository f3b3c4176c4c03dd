#include "tools/converter/project_save.h"

#include "engine/format/project_writer.h"
#include "engine/model/canvas.h"
#include "platform/stream.h"

namespace {

// The project archive of the whole canvas; whether it was written.
bool WriteProjectArchive(TVEKCanvas& canvas, TStream& stream) {
  TVEKWriter writer(&canvas);
  return writer.SaveToStream(stream, nullptr);
}
}  // namespace

bool SaveProjectFile(TVEKCanvas& canvas, const QString& path) {
  TMemoryStream archive;
  if (!WriteProjectArchive(canvas, archive)) return false;
  SaveBytesToFile(path, archive.Bytes());
  return true;
}

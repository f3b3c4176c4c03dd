// Any bytes as a JPEG: the orientation reader never raises and gives 0 to 255.
#include "engine/format/jpeg_orientation.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TMemoryStream stream(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  Integer orientation = ReadJpegOrientation(stream);
  if (orientation < 0 || orientation > 255) std::abort();
  if (size >= 2 && !(data[0] == 0xFF && data[1] == 0xD8) && orientation != 0) std::abort();
  return 0;
}

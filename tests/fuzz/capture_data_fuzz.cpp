// Any bytes as the capture tool's data map and as its frame file.
#include "editor/shell/capture_bridge.h"
#include "fuzz_app.h"
#include "platform/bitmap.h"
#include "platform/os/capture_channel.h"
#include "platform/stream.h"

#include <cstdint>

// Reads each input twice, first as a data map header and then as a list of frames. A refusal by
// either reader is no fault, but whatever they yield must fit the input's size.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  StartFuzzApplication(argc, argv);
  LimitFuzzPictures();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  {
    TMemoryStream stream(bytes);
    TCaptureDataHeader header;
    // A path of 10 characters needs 29 + 10 * 2 = 49 bytes, so accepting it from 48 aborts.
    if (ReadCaptureDataHeader(stream, header) && 29 + qsizetype(header.FramePath.size()) * 2 > bytes.size())
      AbortOnFault("the data map's path is longer than the map");
  }
  // A fresh stream, so the frames are read from the first byte, wherever the header read stopped.
  TMemoryStream stream(bytes);
  TCaptureList list;
  ReadCaptureFrames(stream, 1 << 30, list);
  if (qsizetype(list.size()) * capture::MinFrameBytes > bytes.size()) AbortOnFault("more frames than the file holds");
  for (const auto& rec : list) {
    if (!rec->Bitmap1 || rec->DPI <= 0) AbortOnFault("a frame without its picture or with a DPI of 0 or less");
  }
  return 0;
}

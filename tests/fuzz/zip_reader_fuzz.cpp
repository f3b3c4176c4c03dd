// Any bytes as an archive: opening and extracting every entry either works or raises EZipException.
#include "engine/format/zip_file.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TMemoryStream archive(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  try {
    TWXZipFile zip;
    // Small enough for the fuzzer's memory limit, large enough for every entry a small input can hold
    // honestly: anything bigger is refused before it is inflated.
    zip.SetMaxEntrySize(Int64(64) << 20);
    zip.SetMaxTotalSize(Int64(256) << 20);
    zip.Open(archive, TZipMode::zmRead);
    for (int i = 0; i < zip.FileCount(); ++i) {
      (void)zip.IndexOf(zip.FileName(i));
      TMemoryStream out;
      try {
        zip.ExtractToStream(i, out);
      } catch (const EZipException&) {
        // What the damaged entry still gives, within the same bounds.
        TMemoryStream salvage;
        if (zip.ExtractSalvage(i, salvage) != salvage.Size()) std::abort();
      }
    }
  } catch (const EZipException&) {
  }
  return 0;
}

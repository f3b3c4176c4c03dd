// Any bytes as an image-effect list, as the image-effects clipboard format holds one (see
// image_effect_list_check.h).
#include "image_effect_list_check.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* fault = CheckImageEffectList(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  if (*fault) {
    std::fprintf(stderr, "%s\n", fault);
    std::abort();
  }
  return 0;
}

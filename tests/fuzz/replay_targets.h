#pragma once

// The fuzz targets the replay program holds, by name; the list ends with an entry without a name.

#include <cstddef>
#include <cstdint>

struct TReplayTarget {
  const char* Name;
  int (*TestOneInput)(const uint8_t* data, size_t size);
  int (*Initialize)(int* argc, char*** argv);  // null where the target sets up nothing first
};

extern const TReplayTarget kReplayTargets[];

#pragma once

// The fuzz targets linked into the replay program, each under names of its own.

#include <cstddef>
#include <cstdint>
#include <vector>

struct TReplayTarget {
  const char* Name;
  int (*TestOneInput)(const uint8_t* data, size_t size);
  int (*Initialize)(int* argc, char*** argv);  // null where the target needs no set-up
};

const std::vector<TReplayTarget>& ReplayTargets();

// The plain-test form of the fuzz targets: `replay TARGET inputs...` hands every file of the folders (and
// files) named after the target to its LLVMFuzzerTestOneInput, in name order, as a libFuzzer run on that
// corpus would. A fault aborts the run, which fails the test; a folder that does not exist fails it too, so a
// seed folder cannot go missing unnoticed.

#include "replay_targets.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  const TReplayTarget* target = nullptr;
  for (const TReplayTarget& t : ReplayTargets())
    if (argc > 1 && std::strcmp(argv[1], t.Name) == 0) target = &t;
  if (!target) {
    std::fprintf(stderr, "usage: replay TARGET inputs...; the targets:");
    for (const TReplayTarget& t : ReplayTargets()) std::fprintf(stderr, " %s", t.Name);
    std::fprintf(stderr, "\n");
    return 2;
  }
  // The target sees its inputs as its own command line, as its libFuzzer program would.
  argv[1] = argv[0];
  --argc;
  ++argv;
  // Only some targets set up a program first (a GUI application for the font database, limits).
  if (target->Initialize) target->Initialize(&argc, &argv);
  std::vector<fs::path> inputs;
  for (int i = 1; i < argc; ++i) {
    const fs::path p(argv[i]);
    std::error_code ec;
    if (fs::is_regular_file(p, ec)) {
      inputs.push_back(p);
    } else if (fs::is_directory(p, ec)) {
      for (const fs::directory_entry& e : fs::recursive_directory_iterator(p, ec))
        if (e.is_regular_file(ec)) inputs.push_back(e.path());
    } else {
      std::fprintf(stderr, "replay: %s does not exist\n", argv[i]);
      return 1;
    }
  }
  std::sort(inputs.begin(), inputs.end());
  for (const fs::path& p : inputs) {
    std::ifstream in(p, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::fprintf(stderr, "replay: %s (%zu bytes)\n", p.c_str(), bytes.size());
    target->TestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
  std::printf("replayed %zu inputs\n", inputs.size());
  return 0;
}

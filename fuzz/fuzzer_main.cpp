// One libFuzzer program per harness; QUILLANE_FUZZ_HARNESS names it.
#include <cstdio>
#include <cstdlib>

#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (const char* fault = QUILLANE_FUZZ_HARNESS(data, size)) {
    std::fprintf(stderr, "fuzz check failed: %s\n", fault);
    std::abort();
  }
  return 0;
}

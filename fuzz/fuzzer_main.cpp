// One libFuzzer program per harness; QUILLANE_FUZZ_HARNESS names it.
#include <cstdio>
#include <cstdlib>

#include "harness.h"
#ifdef QUILLANE_FUZZ_CAP_ALLOCATIONS
#include "bounded_new.h"
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
#ifdef QUILLANE_FUZZ_CAP_ALLOCATIONS
  // On only for the harness call, so the report and libFuzzer's work between inputs run without
  // the cap.
  CapAllocations(true);
  const char* fault = QUILLANE_FUZZ_HARNESS(data, size);
  CapAllocations(false);
#else
  const char* fault = QUILLANE_FUZZ_HARNESS(data, size);
#endif
  // Aborting makes libFuzzer keep the input as a crash.
  if (fault != nullptr) {
    std::fprintf(stderr, "fuzz check failed: %s\n", fault);
    std::abort();
  }
  return 0;
}

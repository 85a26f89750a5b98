// The browser build's rand() must draw what the desktop's does for the same
// seed, or the two would lay different courses.
#include "platform/web/desktop_random.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(DesktopRandom, DrawsTheDesktopSequenceForEverySeed) {
  // 0 and 1 seed alike; the capture tool's default seeds and large ones too.
  for (uint32_t seed : {0u, 1u, 2u, 5u, 7u, 12345u, 2147483647u, 4294967295u}) {
    SCOPED_TRACE(seed);
    DesktopRandom ours;
    ours.Seed(seed);
    std::srand(seed);
    for (int i = 0; i < 5000; ++i) ASSERT_EQ(ours.Next(), std::rand()) << "draw " << i;
  }
}

TEST(DesktopRandom, StartsAsIfSeededWithOne) {
  DesktopRandom fresh, seeded;
  seeded.Seed(1);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(fresh.Next(), seeded.Next());
}

}  // namespace

// The C library's rand() as the Linux desktop build has it (GNU libc's
// default additive generator), so that the browser build, whose own C
// library draws another sequence, lays the same course and clouds for the
// same seed. The browser build routes rand() and srand() here.
#pragma once

#include <cstdint>

class DesktopRandom {
 public:
  DesktopRandom() { Seed(1); }
  void Seed(uint32_t seed);
  // 0 to 2^31 - 1.
  int Next();

 private:
  static constexpr int kLongLag = 31;
  static constexpr int kShortLag = 3;
  static constexpr int kKept = kLongLag + kShortLag;
  // The last kKept values of the additive sequence; value n sits at n % kKept.
  uint32_t ring_[kKept] = {};
  uint64_t n_ = 0;  // the number of the next value
};

#include "platform/web/desktop_random.h"

namespace {

constexpr int64_t kModulus = 2147483647;  // 2^31 - 1
constexpr int64_t kMultiplier = 16807;
// The first output is value number 344 of the sequence.
constexpr uint64_t kFirstOutput = 344;

}  // namespace

// Values 0 to 30 come from a Lehmer generator on the seed (0 counts as 1),
// 31 to 33 repeat 0 to 2, and from 34 on each is the sum of the values 31
// and 3 before it, modulo 2^32.
void DesktopRandom::Seed(uint32_t seed) {
  int64_t value = seed == 0 ? 1 : static_cast<int32_t>(seed);
  ring_[0] = static_cast<uint32_t>(value);
  for (int i = 1; i < kLongLag; ++i) {
    value = (kMultiplier * value) % kModulus;
    if (value < 0) value += kModulus;
    ring_[i] = static_cast<uint32_t>(value);
  }
  for (int i = kLongLag; i < kKept; ++i) ring_[i] = ring_[i - kLongLag];
  n_ = kKept;
  while (n_ < kFirstOutput) Next();
}

int DesktopRandom::Next() {
  const uint32_t value = ring_[(n_ - kLongLag) % kKept] + ring_[(n_ - kShortLag) % kKept];
  ring_[n_ % kKept] = value;
  ++n_;
  return static_cast<int>(value >> 1);
}

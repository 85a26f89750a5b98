// Counts heap allocations made through operator new while `counting` is on.
// A test binary that links allocation_counter.cpp replaces the global
// allocator, so such a test gets a binary of its own.
#pragma once

#include <atomic>

namespace allocation_counter {
// Atomic: the audio thread allocates (or must not) while the test counts.
extern std::atomic<bool> counting;
extern std::atomic<long> allocations;
}  // namespace allocation_counter

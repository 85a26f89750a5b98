// Counts heap allocations made through operator new while `counting` is on.
// A test binary that links allocation_counter.cpp replaces the global
// allocator, so such a test gets a binary of its own.
#pragma once

#include <atomic>

namespace allocation_counter {
// Atomic: the audio thread allocates (or must not) while the test counts.
extern std::atomic<bool> counting;
extern std::atomic<long> allocations;
// When set, asked for every allocation made while counting whether it is
// one of ours. It may allocate itself: those allocations are not counted.
extern bool (*isOurs)();
}  // namespace allocation_counter

// Counts heap allocations while `counting` is set. Linking its .cpp replaces
// the global allocator for the whole test binary.
#pragma once

namespace allocation_counter {
extern bool counting;
extern int allocations;
}  // namespace allocation_counter

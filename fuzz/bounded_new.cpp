// Linked into the model fuzzer only. assimp's .x parser sizes its arrays
// from the counts a file declares before it reads the elements, so a
// damaged count asks for up to tens of gigabytes. In the game such a request
// fails with std::bad_alloc, which assimp turns into a refused file; under
// AddressSanitizer a failed operator new ends the process instead. Here any
// single allocation above the cap fails the way the game's would, so that
// the fuzzer goes on to the next input rather than stopping at assimp's
// known behaviour. The cap is far above what any model of the game needs
// (its largest arrays are tens of kilobytes) and low enough that
// inputs asking for it do not slow the run down. The blocks still come from
// the sanitizer's malloc and are checked as before.
#include "bounded_new.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t kLargestAllocation = std::size_t{1} << 20;
std::atomic<bool> capped{false};

void* Allocate(std::size_t size) {
  if (size > kLargestAllocation && capped.load(std::memory_order_relaxed)) return nullptr;
  return std::malloc(size == 0 ? 1 : size);
}

void* AllocateOrThrow(std::size_t size) {
  void* block = Allocate(size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

}  // namespace

void CapAllocations(bool on) { capped.store(on, std::memory_order_relaxed); }

void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }

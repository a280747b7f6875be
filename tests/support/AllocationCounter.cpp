/*
 * Replaces the global operator new and delete so that a test can count heap allocations. Each
 * replaced new adds one to a per-thread total, and a counter subtracts the total it saw at its
 * start. Direct malloc calls and other threads' allocations are not counted.
 */
#include "support/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
thread_local size_t tAllocations = 0;
}

void* operator new(std::size_t size) {
  ++tAllocations;
  // malloc(0) may return null, which would look like a failure, so at least one byte is asked for.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  ++tAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++tAllocations;
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  ++tAllocations;
  return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t align) {
  ++tAllocations;
  std::size_t a = static_cast<std::size_t>(align);
  // aligned_alloc wants a multiple of the alignment: 100 bytes at 64 become 128.
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace shift::testing {
AllocationCounter::AllocationCounter() : start_(tAllocations) {}
AllocationCounter::~AllocationCounter() = default;
size_t AllocationCounter::count() const { return tAllocations - start_; }
void AllocationCounter::reset() { start_ = tAllocations; }
}  // namespace shift::testing

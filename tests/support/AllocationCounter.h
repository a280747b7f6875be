#pragma once
// Counts heap allocations made by this thread while a counter is alive, through the
// test binary's replacement of operator new. Used to show a hot path allocates nothing.
#include <cstddef>

namespace shift::testing {

class AllocationCounter {
 public:
  AllocationCounter();
  ~AllocationCounter();
  // Allocations since construction (or the last reset), on this thread.
  size_t count() const;
  void reset();

 private:
  size_t start_;
};

}  // namespace shift::testing

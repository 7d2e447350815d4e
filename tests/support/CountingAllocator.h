#pragma once
// Counts heap allocations made on the current thread while a scope is open.
// Every test executable links the replacement operator new, so any test can write:
//   tibbo::test::AllocationCounter counter;
//   ... steady-state work ...
//   EXPECT_EQ(counter.count(), 0u);
// LargestAllocation is the size of the largest single allocation asked for (granted or not) on the
// current thread since it was made.
#include <cstddef>
#include <cstdint>

namespace tibbo::test {

std::uint64_t threadAllocationCount();
// The largest size asked of operator new on this thread since the last reset.
std::size_t threadLargestAllocation();
void resetThreadLargestAllocation();

class AllocationCounter {
public:
    AllocationCounter() : start_(threadAllocationCount()) {}
    std::uint64_t count() const { return threadAllocationCount() - start_; }
    void reset() { start_ = threadAllocationCount(); }

private:
    std::uint64_t start_;
};

class LargestAllocation {
public:
    LargestAllocation() { resetThreadLargestAllocation(); }
    std::size_t bytes() const { return threadLargestAllocation(); }
};

}  // namespace tibbo::test

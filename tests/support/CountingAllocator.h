#pragma once
// Counts heap allocations made on the current thread while a scope is open.
// Every test executable links the replacement operator new, so any test can write:
//   tibbo::test::AllocationCounter counter;
//   ... steady-state work ...
//   EXPECT_EQ(counter.count(), 0u);
#include <cstddef>
#include <cstdint>

namespace tibbo::test {

std::uint64_t threadAllocationCount();

class AllocationCounter {
public:
    AllocationCounter() : start_(threadAllocationCount()) {}
    std::uint64_t count() const { return threadAllocationCount() - start_; }
    void reset() { start_ = threadAllocationCount(); }

private:
    std::uint64_t start_;
};

}  // namespace tibbo::test

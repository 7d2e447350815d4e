/*
 * Replaces the global operator new and delete so that tests can measure heap use. The replaced
 * forms of new go through one helper, which updates two per-thread figures and then takes memory
 * from the C heap. Deleting never lowers the count, so it tells how many requests were made, not
 * how many blocks are live. Direct malloc calls are not counted.
 */
#include "support/CountingAllocator.h"

#include <cstdlib>
#include <new>

namespace {
// Per thread, so work on other threads does not disturb a test's figures and no locking is needed.
thread_local std::uint64_t g_allocations = 0;
thread_local std::size_t g_largest = 0;

void* countedAlloc(std::size_t size, std::size_t align) {
    ++g_allocations;
    if (size > g_largest) g_largest = size;
    // malloc(0) may return null, which would look like a failure below. The recorded size stays 0.
    if (size == 0) size = 1;
    void* p = nullptr;
    if (align <= alignof(std::max_align_t)) {
        p = std::malloc(size);
    } else {
        // aligned_alloc wants a multiple of the alignment: 70 bytes at 32 become 101 / 32 * 32 =
        // 96.
        std::size_t rounded = (size + align - 1) / align * align;
        p = std::aligned_alloc(align, rounded);
    }
    if (!p) throw std::bad_alloc();
    return p;
}
}  // namespace

namespace tibbo::test {
std::uint64_t threadAllocationCount() { return g_allocations; }
std::size_t threadLargestAllocation() { return g_largest; }
void resetThreadLargestAllocation() { g_largest = 0; }
}  // namespace tibbo::test

void* operator new(std::size_t size) { return countedAlloc(size, alignof(std::max_align_t)); }
void* operator new[](std::size_t size) { return countedAlloc(size, alignof(std::max_align_t)); }
void* operator new(std::size_t size, std::align_val_t a) { return countedAlloc(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return countedAlloc(size, static_cast<std::size_t>(a)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try { return countedAlloc(size, alignof(std::max_align_t)); } catch (...) { return nullptr; }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try { return countedAlloc(size, alignof(std::max_align_t)); } catch (...) { return nullptr; }
}
// free accepts blocks from both malloc and aligned_alloc, so every delete form can share it.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

/*
 * Replaces the global new and delete so that tests can count heap allocations: new goes through
 * allocate(), which counts while a CountingAllocations object has switched counting on for its
 * thread.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
thread_local bool gCounting = false;
thread_local size_t gCount = 0;

void* allocate(std::size_t n) {
    if (gCounting) ++gCount;
    // malloc(0) may return null, which would pass for running out of memory.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

// The replaceable global forms; aligned forms are left to the library.
void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace engine::test {
// Counters do not nest: an inner one restarts the count, and its end stops the outer one's
// counting.
CountingAllocations::CountingAllocations() { gCount = 0; gCounting = true; }
CountingAllocations::~CountingAllocations() { gCounting = false; }
size_t CountingAllocations::count() const { return gCount; }
}  // namespace engine::test

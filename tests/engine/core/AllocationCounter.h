#pragma once
// Counts heap allocations made on this thread while a Counting scope is alive.
#include <cstddef>

namespace engine::test {

class CountingAllocations {
public:
    CountingAllocations();
    ~CountingAllocations();
    size_t count() const;
};

}  // namespace engine::test

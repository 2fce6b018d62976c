#pragma once
// Counts heap allocations made on this thread while a Counting scope is alive.
#include <cstddef>

namespace mf::test {

class CountingAllocations {
public:
    CountingAllocations();
    ~CountingAllocations();
    size_t count() const;
};

}  // namespace mf::test

#pragma once
// Memory for objects and components: a freed block is kept with the others of its size and given
// to the next thing of that size, so that a scene built again, or an effect made again, takes
// no memory from the system and leaves none scattered behind. Main thread only.
#include <cstddef>

namespace engine::pool {

void* allocate(std::size_t bytes);
void release(void* block, std::size_t bytes);

// Blocks handed out and kept for reuse (for the statistics).
std::size_t blocksInUse();
std::size_t blocksKept();

}  // namespace engine::pool

namespace engine {

// For the small lists every object carries (its components, its children): from the pool too.
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U> PoolAllocator(const PoolAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(pool::allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) { pool::release(p, n * sizeof(T)); }
    template <class U> bool operator==(const PoolAllocator<U>&) const { return true; }
};

}  // namespace engine

#pragma once
// Prepared values of one content file, one after another in a few large blocks and freed together:
// a build reads them in the order they were made, so they stream through the cache instead of
// each sitting in a heap block of its own.
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

struct FieldValue;

class ValueArena {
public:
    ValueArena() = default;
    ~ValueArena();
    ValueArena(const ValueArena&) = delete;
    ValueArena& operator=(const ValueArena&) = delete;

    // A T (derived from FieldValue) made in the arena; it lives as long as the arena.
    template <class T, class... A>
    T* make(A&&... args) {
        static_assert(alignof(T) <= alignof(std::max_align_t));
        T* made = new (room(sizeof(T))) T(std::forward<A>(args)...);
        made_.push_back(made);
        return made;
    }

    // A copy of n plain values (points of an outline), next to the values made before it.
    template <class E>
    const E* copyOf(const E* data, std::size_t n) {
        static_assert(std::is_trivially_copyable_v<E> && alignof(E) <= alignof(std::max_align_t));
        if (n == 0) return nullptr;
        void* p = room(n * sizeof(E));
        std::memcpy(p, data, n * sizeof(E));
        return static_cast<const E*>(p);
    }

private:
    void* room(std::size_t bytes);

    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    std::size_t used_ = 0, size_ = 0;  // of the last block
    std::vector<FieldValue*> made_;    // destroyed last made first
};

}  // namespace engine

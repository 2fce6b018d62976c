#pragma once
// Prepared values of one content file, one after another in a few large blocks and freed together:
// a build reads them in the order they were made, so they stream through the cache instead of
// each sitting in a heap block of its own.
#include <cstddef>
#include <memory>
#include <new>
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

private:
    void* room(std::size_t bytes);

    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    std::size_t used_ = 0, size_ = 0;  // of the last block
    std::vector<FieldValue*> made_;    // destroyed last made first
};

}  // namespace engine

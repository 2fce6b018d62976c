#pragma once
// The room of plain lists that went away (a shape's points, with its effect or its level), kept
// by size for the next list of that kind, so that an effect or a level built again fills its
// lists without asking the system for memory. Main thread only, as the pool.
#include <bit>
#include <cstddef>
#include <vector>

namespace engine {

template <class T>
class SpareBuffers {
public:
    // The one the engine's lists share; a list of its own for tests.
    static SpareBuffers& local() {
        static SpareBuffers* kept = new SpareBuffers;  // never freed: lists may go during static destruction
        return *kept;
    }

    // Takes the list's room when make() made it (a short list's, of its class's size), leaving
    // the list empty: what is given back is what the next lists made of the same take, so no
    // more is kept than was once in use (a level's shapes and the effects of a ride).
    void giveBack(std::vector<T>& list) {
        const size_t room = list.capacity();
        if (room == 0 || room > kLongest || !std::has_single_bit(room)) return;
        std::vector<std::vector<T>>& spares = byClass_[classOf(room)];
        if (spares.size() == spares.capacity()) spares.reserve(spares.size() < 64 ? 64 : spares.size() * 2);
        list.clear();
        spares.push_back(std::move(list));
        list = {};
    }

    // Room in an empty list for a short list of `size`: a kept buffer of its size class when
    // there is one, else new room of the class's size (so that it comes back to the same class).
    void make(std::vector<T>& list, size_t size) {
        if (size == 0 || size > kLongest || list.capacity() >= size) return;
        const size_t room = std::bit_ceil(size);
        std::vector<std::vector<T>>& spares = byClass_[classOf(room)];
        if (spares.empty()) {
            list.reserve(room);
            return;
        }
        list = std::move(spares.back());
        spares.pop_back();
    }

private:
    static constexpr size_t kLongest = 64;  // longer lists are a level's own: made once
    static constexpr size_t kClasses = 7;   // rooms 1 .. 64
    // Class k: room 2^k.
    static size_t classOf(size_t room) { return static_cast<size_t>(std::bit_width(room)) - 1; }

    std::vector<std::vector<T>> byClass_[kClasses];
};

}  // namespace engine

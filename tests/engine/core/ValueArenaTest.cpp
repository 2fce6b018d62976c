// A prepared file's values share a few blocks: each keeps its value for as long as the arena
// lives, however many there are and however large, and each is destroyed with it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/core/ValueArena.h"

namespace engine::test {
namespace {

// Counts living values through a reference, so the counter must outlive the arena. The vector has
// memory of its own, which is released only if the arena runs the destructor.
struct Counted : FieldValue {
    Counted(int& alive, std::vector<float> v) : alive(alive), values(std::move(v)) { ++alive; }
    ~Counted() override { --alive; }
    int& alive;
    std::vector<float> values;
};

struct Large : FieldValue {
    char bytes[40000];
};

TEST(ValueArena, ValuesOfEverySizeKeepTheirContentUntilTheArenaGoes) {
    int alive = 0;
    {
        // The inner scope ends the arena before the last check, while the counter outside it can
        // still be written by the destructors.
        ValueArena arena;
        std::vector<const Counted*> counted;
        std::vector<const reflect::Prepared<std::string>*> texts;
        std::vector<Large*> large;
        for (int i = 0; i < 3000; ++i) {
            counted.push_back(arena.make<Counted>(alive, std::vector<float>(static_cast<size_t>(i % 7), float(i))));
            // Lengths run from 0 to 39 and letters from a to z, so neighbours differ: i = 83 gives
            // "fff".
            texts.push_back(arena.make<reflect::Prepared<std::string>>(std::string(static_cast<size_t>(i % 40), 'a' + i % 26)));
            if (i % 500 == 0) {
                large.push_back(arena.make<Large>());
                large.back()->bytes[0] = large.back()->bytes[39999] = static_cast<char>(i % 100);
            }
        }
        EXPECT_EQ(alive, 3000);
        for (int i = 0; i < 3000; ++i) {
            ASSERT_EQ(counted[i]->values, std::vector<float>(static_cast<size_t>(i % 7), float(i))) << i;
            ASSERT_EQ(texts[i]->value, std::string(static_cast<size_t>(i % 40), 'a' + i % 26)) << i;
            // Values of different sizes lie side by side, yet each address must suit the strictest
            // standard alignment.
            EXPECT_EQ(reinterpret_cast<uintptr_t>(counted[i]) % alignof(std::max_align_t), 0u);
        }
        for (size_t k = 0; k < large.size(); ++k) {
            EXPECT_EQ(large[k]->bytes[0], static_cast<char>(k * 500 % 100));
            EXPECT_EQ(large[k]->bytes[39999], static_cast<char>(k * 500 % 100));
        }
    }
    EXPECT_EQ(alive, 0) << "every value is destroyed with its arena";
}

TEST(ValueArena, CopiesOfListsOfEveryLengthStayAsTheyWere) {
    // Declared before the arena and so destroyed after it, because the arena's values count
    // themselves down at its end.
    int alive = 0;
    ValueArena arena;
    std::vector<std::pair<const Vec2*, std::vector<Vec2>>> copies;
    // The order matters as well as the sizes: a list of two follows one of 5000.
    for (size_t n : {size_t{0}, size_t{1}, size_t{3}, size_t{700}, size_t{5000}, size_t{2}}) {
        std::vector<Vec2> points;
        // Each point holds its index and its list's length, so a point from another list or place
        // would show.
        for (size_t i = 0; i < n; ++i) points.push_back({float(i), float(n)});
        // The source vector goes away with each pass, so the arena needs a copy of its own; the
        // second half of the pair is what to compare it with.
        copies.emplace_back(arena.copyOf(points.data(), points.size()), points);
        arena.make<Counted>(alive, std::vector<float>{1, 2});  // other values in between
    }
    // An empty list has no storage and is given as null.
    EXPECT_EQ(copies[0].first, nullptr);
    for (const auto& [copy, points] : copies)
        for (size_t i = 0; i < points.size(); ++i) ASSERT_EQ(copy[i], points[i]) << points.size() << " at " << i;
}

}  // namespace
}  // namespace engine::test

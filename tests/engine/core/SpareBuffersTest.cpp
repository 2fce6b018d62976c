// The room of short lists that went away is given to the next list of its size class, so that
// effects built again and again fill their lists without asking the system for memory.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/SpareBuffers.h"
#include "tests/engine/core/AllocationCounter.h"

namespace engine::test {
namespace {

struct Point {
    float x, y;
};

TEST(SpareBuffers, AShortListTakesTheRoomOfOneOfItsClassThatWentAway) {
    struct Case {
        size_t room, asked;
        bool taken;
    };
    const Case cases[] = {
        {4, 4, true},       // a spark's points, made again
        {4, 3, true},       // a shorter list of the class
        {8, 5, true},       // class 8 holds anything from 5 to 8
        {5, 5, false},      // room that make() did not make: not kept
        {4, 5, false},      // too small
        {64, 64, true},     // the longest kept
        {128, 100, false},  // long lists are a level's own: not kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "room " << c.room << ", asked " << c.asked);
        SpareBuffers<Point> spares;
        std::vector<Point> gone;
        gone.reserve(c.room);
        const Point* room = gone.data();
        spares.giveBack(gone);
        EXPECT_TRUE(gone.empty());
        std::vector<Point> made;
        size_t allocations = 0;
        {
            CountingAllocations counting;
            spares.make(made, c.asked);
            allocations = counting.count();
        }
        EXPECT_EQ(made.data() == room, c.taken);
        if (c.taken) {
            EXPECT_EQ(allocations, 0u);
        }
        if (c.asked <= 64) {
            EXPECT_GE(made.capacity(), c.asked) << "room made either way";
        }
    }
}

// A short list made when none is kept gets the room of its class, so that when it goes its room
// serves the next list of the same size.
TEST(SpareBuffers, RoomMadeAnewComesBackToItsClass) {
    SpareBuffers<Point> spares;
    for (size_t asked : {1u, 3u, 5u, 7u, 33u}) {
        SCOPED_TRACE(asked);
        std::vector<Point> first;
        spares.make(first, asked);
        first.assign(asked, Point{1, 2});
        const Point* room = first.data();
        spares.giveBack(first);
        std::vector<Point> second;
        CountingAllocations counting;
        spares.make(second, asked);
        second.assign(asked, Point{3, 4});
        EXPECT_EQ(second.data(), room);
        EXPECT_EQ(counting.count(), 0u);
    }
}

}  // namespace
}  // namespace engine::test

// Where the ghost is at a clock time, and how a gap reads.
#include <gtest/gtest.h>

#include <vector>

#include "game/replay/GhostRider.h"

namespace game {
namespace {

TEST(Ghost, AtARecordedClockTimeItIsWhereTheBikeWasThen) {
    const std::vector<GhostSample> track = {{0, 3, 1, 0}, {0.5f, 5, 1.5f, 10}, {1.0f, 9, 1, -20}, {1.25f, 10, 0, -30}};
    for (const GhostSample& s : track) EXPECT_EQ(GhostRider::poseAt(track, s.clock), s) << s.clock;
    // Between two samples, on the straight line between them.
    EXPECT_EQ(GhostRider::poseAt(track, 0.75f), (GhostSample{0.75f, 7, 1.25f, -5}));
    // Before the clock starts it waits at the start; after the best run's end it stays there.
    EXPECT_EQ(GhostRider::poseAt(track, -1), track.front());
    EXPECT_EQ(GhostRider::poseAt(track, 99), track.back());
    EXPECT_EQ(GhostRider::poseAt({}, 1), GhostSample{});
}

TEST(Ghost, AGapReadsAsSignedSecondsWithTwoDecimals) {
    struct Case {
        float seconds;
        const char* text;
    };
    const Case cases[] = {
        {0.42f, "+0.42"}, {-1.1f, "\u22121.10"}, {0, "+0.00"}, {-0.001f, "+0.00"}, {0.006f, "+0.01"}, {-65.5f, "\u221265.50"},
    };
    for (const Case& c : cases) EXPECT_EQ(GhostRider::gapLabel(c.seconds), c.text) << c.seconds;
}

}  // namespace
}  // namespace game

// The rows a frame's later opaque triangles cover whole: the window leaves them out of what is
// drawn before, so a row counted that the rasteriser would not fill shows a hole on screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/CoveredRows.h"

namespace engine {
namespace {

constexpr int kW = 320, kH = 180;

struct Tri {
    Vec2 a, b, c;
};

std::vector<Tri> rect(float x0, float y0, float x1, float y1) {
    return {{{x0, y0}, {x1, y0}, {x1, y1}}, {{x0, y0}, {x1, y1}, {x0, y1}}};
}

// Slivers from a point far below the screen up to a straight edge at y = top, as a fan that
// triangulates a tall polygon makes them: only their shared edges join them.
std::vector<Tri> fan(float top) {
    std::vector<Tri> out;
    const Vec2 apex{kW * 0.3f, 5000};
    for (float x = -40; x < kW + 40; x += 7.3f) out.push_back({apex, {x + 7.3f, top}, {x, top}});
    return out;
}

std::vector<Tri> join(std::vector<Tri> a, const std::vector<Tri>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(CoveredRowsTest, CountsOnlyRowsTheRasteriserFillsAcrossTheWholeWidth) {
    struct Case {
        std::string name;
        std::vector<Tri> triangles;
        int from;
    };
    const Case cases[] = {
        {"nothing drawn", {}, kH},
        {"a rect over the bottom", rect(-5, 100, kW + 5, kH + 5), 100},
        {"a top edge through the row's centres fills the row", rect(0, 100.5f, kW, kH), 100},
        {"a top edge just below the centres leaves the row", rect(0, 100.6f, kW, kH), 101},
        {"the last column missing", rect(0, 100, kW - 1, kH), kH},
        {"a right edge through the last centres leaves that column", rect(0, 100, kW - 0.5f, kH), kH},
        {"a fan of slivers joined by shared edges", fan(60), 60},
        {"a gap of one row between two rects", join(rect(0, 40, kW, 99), rect(0, 100, kW, kH)), 100},
        {"two rects that meet", join(rect(0, 40, kW, 100), rect(0, 100, kW, kH)), 40},
        {"a bottom edge through the centres is the neighbour's", join(rect(0, 40, kW, 99.5f), rect(0, 100, kW, kH)), 100},
        {"left and right halves meeting at a slant", join(std::vector<Tri>{{{-1, 50}, {200, 50}, {120, kH + 1}}, {{-1, 50}, {120, kH + 1}, {-1, kH + 1}}},
                                                         std::vector<Tri>{{{200, 50}, {kW + 1, 50}, {kW + 1, kH + 1}}, {{200, 50}, {kW + 1, kH + 1}, {120, kH + 1}}}), 50},
        {"off the screen", rect(0, kH + 10, kW, kH + 50), kH},
        {"triangles whose middle corners sit on a row's centres", std::vector<Tri>{{{-1, 20}, {kW + 1, 20}, {kW + 1, 100.5f}},
                                                                                   {{-1, 20}, {kW + 1, 100.5f}, {-1, 140.5f}},
                                                                                   {{kW + 1, 100.5f}, {kW + 1, kH + 1}, {-1, 140.5f}},
                                                                                   {{-1, 140.5f}, {kW + 1, kH + 1}, {-1, kH + 1}}}, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CoveredRows rows;
        rows.reset(kW, kH);
        for (const Tri& t : c.triangles) rows.add(t.a, t.b, t.c);
        EXPECT_EQ(rows.from(), c.from);
    }
}

TEST(CoveredRowsTest, GrowsUpwardAsTrianglesArriveInAnyOrderAndStartsAfreshOnReset) {
    CoveredRows rows;
    rows.reset(kW, kH);
    for (const Tri& t : rect(0, 20, kW, 60)) rows.add(t.a, t.b, t.c);  // above what is covered yet
    EXPECT_EQ(rows.from(), kH);
    for (const Tri& t : rect(0, 120, kW, kH)) rows.add(t.a, t.b, t.c);
    EXPECT_EQ(rows.from(), 120);
    for (const Tri& t : rect(0, 60, kW, 120)) rows.add(t.a, t.b, t.c);  // closes the gap: joins the first
    EXPECT_EQ(rows.from(), 20);
    rows.add({0, 0}, {NAN, 0}, {0, NAN});  // nothing is learnt from bad numbers
    EXPECT_EQ(rows.from(), 20);

    rows.reset(100, 50);
    EXPECT_EQ(rows.from(), 50);
    for (const Tri& t : rect(0, 0, 100, 50)) rows.add(t.a, t.b, t.c);
    EXPECT_EQ(rows.from(), 0);
    rows.reset(0, 50);  // a window with no width covers nothing
    EXPECT_EQ(rows.from(), 0);
}

TEST(CoveredRowsTest, EachBandOfColumnsKnowsItsOwnCoveredRows) {
    // 320 columns: bands of 64, the last of them 64 wide too; then a width of 300, whose last
    // band has 44 columns.
    struct Case {
        std::string name;
        int width;
        std::vector<Tri> triangles;
        std::vector<int> from;  // per band
        int whole;
    };
    const Case cases[] = {
        {"steps at the band edges", kW,
         join(join(rect(0, 100, 64, kH), rect(64, 50, 192, kH)), rect(192, 150, kW, kH)), {100, 50, 50, 150, 150}, 150},
        {"a step inside a band counts its lower side", kW, join(rect(0, 100, 100, kH), rect(100, 60, kW, kH)),
         {100, 100, 60, 60, 60}, 100},
        {"a slope over one band", kW, join(std::vector<Tri>{{{0, 40}, {64, 104}, {0, kH}}, {{0, kH}, {64, 104}, {64, kH}}}, rect(64, 20, kW, kH)),
         {104, 20, 20, 20, 20}, 104},
        {"a column short in the narrow last band", 300, rect(0, 90, 299, kH), {90, 90, 90, 90, kH}, kH},
        {"the narrow last band full", 300, rect(0, 90, 300, kH), {90, 90, 90, 90, 90}, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CoveredRows rows;
        rows.reset(c.width, kH);
        for (const Tri& t : c.triangles) rows.add(t.a, t.b, t.c);
        ASSERT_EQ(rows.bands(), static_cast<int>(c.from.size()));
        for (int band = 0; band < rows.bands(); ++band) EXPECT_EQ(rows.from(band), c.from[static_cast<size_t>(band)]) << band;
        EXPECT_EQ(rows.from(), c.whole);
    }
}

}  // namespace
}  // namespace engine

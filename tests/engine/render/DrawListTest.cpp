// The draw list's geometry and ordering: what the window draws and what tests of other areas
// inspect, so the exact vertices, colours, indices and order matter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/render/DrawList.h"
#include "engine/render/Tessellate.h"

namespace engine {
namespace {

constexpr DrawSpace W = DrawSpace::World;
constexpr DrawSpace S = DrawSpace::Screen;
const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};

// Sum of the triangles' areas of a command, with their winding ignored.
float coveredArea(const DrawList& list, const DrawCommand& cmd) {
    float area = 0;
    for (uint32_t i = 0; i < cmd.indexCount; i += 3) {
        const Vec2 a = list.vertices()[cmd.firstVertex + list.indices()[cmd.firstIndex + i]].position;
        const Vec2 b = list.vertices()[cmd.firstVertex + list.indices()[cmd.firstIndex + i + 1]].position;
        const Vec2 c = list.vertices()[cmd.firstVertex + list.indices()[cmd.firstIndex + i + 2]].position;
        area += std::fabs((b - a).x * (c - a).y - (b - a).y * (c - a).x) * 0.5f;
    }
    return area;
}

TEST(DrawListTest, RectIsFourCornersAndTwoTriangles) {
    DrawList list;
    list.rect(W, 3, {1, 2}, {4, 6}, kRed);
    ASSERT_EQ(list.commands().size(), 1u);
    const DrawCommand& cmd = list.commands()[0];
    EXPECT_EQ(cmd.kind, DrawCommand::Kind::Triangles);
    EXPECT_EQ(cmd.sortingOrder, 3);
    ASSERT_EQ(cmd.vertexCount, 4u);
    ASSERT_EQ(cmd.indexCount, 6u);
    const Vec2 corners[4] = {{1, 2}, {4, 2}, {4, 6}, {1, 6}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(list.vertices()[static_cast<size_t>(i)].position, corners[i]) << i;
        EXPECT_EQ(list.vertices()[static_cast<size_t>(i)].color, kRed) << i;
    }
    EXPECT_EQ(list.indices(), (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_FLOAT_EQ(coveredArea(list, cmd), 12.0f);
}

TEST(DrawListTest, GradientPutsBottomColourAtTheLowerEdgeAsSeen) {
    // World y is up (min.y is the bottom); screen y is down (max.y is the bottom).
    for (DrawSpace space : {W, S}) {
        DrawList list;
        list.verticalGradient(space, 0, {0, 0}, {2, 10}, kRed, kBlue);
        ASSERT_EQ(list.vertices().size(), 4u);
        for (const DrawVertex& v : list.vertices()) {
            const bool atMinY = v.position.y == 0;
            const bool lower = space == W ? atMinY : !atMinY;
            EXPECT_EQ(v.color, lower ? kRed : kBlue) << (space == W ? "world" : "screen") << " y=" << v.position.y;
        }
    }
}

TEST(DrawListTest, CircleSegments) {
    DrawList list;
    list.circle(S, 0, {10, 10}, 5, kRed, 12);
    const DrawCommand& cmd = list.commands()[0];
    EXPECT_EQ(cmd.vertexCount, 12u);  // the rim
    EXPECT_EQ(cmd.indexCount, 30u);
    for (uint32_t i = 0; i < cmd.vertexCount; ++i)
        EXPECT_NEAR((list.vertices()[i].position - Vec2{10, 10}).length(), 5.0f, 1e-4f);
    // A 12-gon inscribed in r=5 covers 3 r^2.
    EXPECT_NEAR(coveredArea(list, cmd), 75.0f, 1e-3f);
    // Any count: the rim covered once, nothing outside it (an n-gon in r covers n/2 r^2 sin(2 pi/n)).
    for (int n = 3; n <= 130; ++n) {
        DrawList ring;
        ring.circle(S, 0, {0, 0}, 5, kRed, n);
        const float expected = 0.5f * static_cast<float>(n) * 25.0f * std::sin(2 * kPi / static_cast<float>(n));
        EXPECT_EQ(ring.commands()[0].indexCount, static_cast<uint32_t>(n - 2) * 3) << n;
        EXPECT_NEAR(coveredArea(ring, ring.commands()[0]), expected, 1e-3f) << n;
    }

    // Automatic counts grow with the on-screen radius and stay bounded.
    int previous = 0;
    for (float r : {0.1f, 2.0f, 10.0f, 40.0f, 200.0f, 5000.0f}) {
        int n = DrawList::circleSegments(r);
        EXPECT_GE(n, previous) << r;
        EXPECT_GE(n, 8);
        EXPECT_LE(n, 128);
        previous = n;
    }
    EXPECT_GE(DrawList::circleSegments(40), 24);  // a wheel on a phone looks round

    // World circles are counted at their size in pixels (pixels per unit), scaled by the transform.
    DrawList small, big;
    small.setPixelsPerUnit(10);
    big.setPixelsPerUnit(10);
    big.setTransform(Affine2::make({}, 0, {8, 8}));
    small.circle(W, 0, {}, 1, kRed);
    big.circle(W, 0, {}, 1, kRed);
    EXPECT_EQ(small.commands()[0].vertexCount, static_cast<uint32_t>(DrawList::circleSegments(10)));
    EXPECT_EQ(big.commands()[0].vertexCount, static_cast<uint32_t>(DrawList::circleSegments(80)));
}

// The count a circle gets is the rim tolerance's own formula, for every radius: the steps where
// it goes up by one (found by walking radii), a float either side of each, and radii between.
TEST(DrawListTest, CircleSegmentsFollowTheRimToleranceAtEveryStep) {
    auto formula = [](float r) {
        if (!(r > 0.6f)) return 8;
        const float perSegment = 2.0f * std::acos(1.0f - 0.3f / r);
        return std::clamp(static_cast<int>(std::ceil(2.0f * kPi / perSegment)), 8, 128);
    };
    int steps = 0;
    float previous = 0.5f;
    for (float r = 0.5f; r < 6000; r *= 1.0005f) {
        EXPECT_EQ(DrawList::circleSegments(r), formula(r)) << r;
        if (formula(r) != formula(previous)) {
            ++steps;
            // Closed in on the step to the float: both sides of it.
            float low = previous, high = r;
            while (std::nextafter(low, high) < high) {
                const float mid = low + (high - low) / 2;
                (formula(mid) == formula(high) ? high : low) = mid;
                if (mid == low || mid == high) break;
            }
            for (float x : {std::nextafter(low, 0.0f), low, high, std::nextafter(high, 1e9f)})
                EXPECT_EQ(DrawList::circleSegments(x), formula(x)) << x;
        }
        previous = r;
    }
    EXPECT_EQ(steps, 120);  // 8 to 128
    for (float r : {-1.0f, 0.0f, NAN, INFINITY, 1e7f})
        EXPECT_EQ(DrawList::circleSegments(r), formula(r)) << r;
}

// A range handed out with a count is one the count holds over: its ends and radii between give
// the same count as the radius asked about, which lies in it.
TEST(DrawListTest, CircleSegmentsRangesHoldTheirCount) {
    int ranges = 0;
    for (float r = 0.5f; r < 6000; r *= 1.003f) {
        float from = -1, to = -1;
        const int n = DrawList::circleSegments(r, from, to);
        EXPECT_EQ(n, DrawList::circleSegments(r)) << r;
        if (!(from < to)) continue;
        ++ranges;
        EXPECT_LE(from, r);
        EXPECT_LT(r, to);
        const float last = std::nextafter(to, 0.0f);
        for (float x : {from, last, from + (last - from) * 0.25f, from + (last - from) * 0.5f, from + (last - from) * 0.75f})
            EXPECT_EQ(DrawList::circleSegments(x), n) << r << " " << x;
    }
    EXPECT_GT(ranges, 1000);  // nearly every radius below the worked-out ones has a range
    for (float r : {-1.0f, 0.0f, 0.6f, NAN, INFINITY, 3000.0f, 1e7f}) {
        float from = -1, to = -1;
        EXPECT_EQ(DrawList::circleSegments(r, from, to), DrawList::circleSegments(r)) << r;
        EXPECT_FALSE(from < to) << r;
    }
}

TEST(DrawListTest, LineStripHasItsWidthAndMitredCorners) {
    DrawList list;
    list.lineStrip(W, 0, {{0, 0}, {2, 0}, {4, 0}}, 0.2f, kRed);
    const DrawCommand& straight = list.commands()[0];
    EXPECT_EQ(straight.vertexCount, 6u);
    EXPECT_EQ(straight.indexCount, 12u);
    for (uint32_t i = 0; i < straight.vertexCount; ++i) EXPECT_NEAR(std::fabs(list.vertices()[i].position.y), 0.1f, 1e-6f);
    EXPECT_NEAR(coveredArea(list, straight), 4 * 0.2f, 1e-5f);

    // A right-angle turn: the outer corner sits on the diagonal, half a width out on both axes.
    DrawList corner;
    corner.lineStrip(W, 0, {{0, 0}, {2, 0}, {2, 2}}, 0.2f, kRed);
    EXPECT_NEAR(corner.vertices()[2].position.x, 1.9f, 1e-5f);  // left of travel: inside the turn
    EXPECT_NEAR(corner.vertices()[2].position.y, 0.1f, 1e-5f);
    EXPECT_NEAR(corner.vertices()[3].position.x, 2.1f, 1e-5f);
    EXPECT_NEAR(corner.vertices()[3].position.y, -0.1f, 1e-5f);

    // Closed outlines join the end to the start; repeated points do not make spikes.
    DrawList outline;
    outline.outline(W, 0, {{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, 0.1f, kRed);
    EXPECT_EQ(outline.commands()[0].vertexCount, 8u);
    EXPECT_EQ(outline.commands()[0].indexCount, 24u);
    for (const DrawVertex& v : outline.vertices()) EXPECT_LE((v.position - Vec2{0.5f, 0.5f}).length(), 0.56f * std::sqrt(2.0f));

    // Nothing for degenerate input.
    DrawList none;
    none.lineStrip(W, 0, {{1, 1}}, 0.2f, kRed);
    none.lineStrip(W, 0, {{0, 0}, {1, 0}}, 0, kRed);
    EXPECT_TRUE(none.commands().empty());
}

TEST(DrawListTest, ConcavePolygonsAreCoveredExactlyInEitherWinding) {
    // An L shape (area 3) and a comb with deep notches (area 11), both windings.
    const std::vector<std::vector<Vec2>> shapes = {
        {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}},
        {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}},
    };
    const float areas[] = {3, 11};
    for (size_t s = 0; s < shapes.size(); ++s)
        for (bool reversed : {false, true}) {
            std::vector<Vec2> pts = shapes[s];
            if (reversed) std::reverse(pts.begin(), pts.end());
            DrawList list;
            list.polygon(W, 0, pts, kRed);
            ASSERT_EQ(list.commands().size(), 1u);
            EXPECT_EQ(list.commands()[0].indexCount, (pts.size() - 2) * 3) << s;
            EXPECT_NEAR(coveredArea(list, list.commands()[0]), areas[s], 1e-4f) << s << " reversed " << reversed;
        }
    // Fewer than three points, or no area: nothing. A self-crossing outline still ends.
    std::vector<uint32_t> out;
    tess::triangulate({{0, 0}, {1, 1}}, out);
    EXPECT_TRUE(out.empty());
    tess::triangulate({{0, 0}, {1, 1}, {2, 2}}, out);
    EXPECT_TRUE(out.empty());
    tess::triangulate({{0, 0}, {2, 2}, {2, 0}, {0, 2}, {1, -1}}, out);
    EXPECT_EQ(out.size(), 9u);
}

TEST(DrawListTest, SortsWorldThenScreenByOrderKeepingSubmissionOrder) {
    DrawList list;
    list.rect(S, 0, {0, 0}, {1, 1}, kRed);   // 0
    list.rect(W, 5, {0, 0}, {1, 1}, kRed);   // 1
    list.text(W, 0, "a", {}, 1, kRed);       // 2
    list.rect(W, -2, {0, 0}, {1, 1}, kRed);  // 3
    list.text(W, 0, "b", {}, 1, kRed);       // 4
    list.rect(S, -9, {0, 0}, {1, 1}, kRed);  // 5
    list.text(W, 0, "c", {}, 1, kRed);       // 6
    std::vector<uint32_t> order;
    for (const DrawCommand& c : list.sorted()) order.push_back(c.sequence);
    EXPECT_EQ(order, (std::vector<uint32_t>{3, 2, 4, 6, 1, 5, 0}));
}

TEST(DrawListTest, BatchesConsecutiveShapesThatCanShareADrawCall) {
    DrawList list;
    list.rect(W, 1, {0, 0}, {1, 1}, kRed);
    list.circle(W, 1, {0, 0}, 1, kBlue, 8);  // same space and order: joins the rect
    list.rect(W, 2, {0, 0}, {1, 1}, kRed);   // other order
    list.rect(S, 2, {0, 0}, {1, 1}, kRed);   // other space
    list.setClip(0, 0, 10, 10);
    list.rect(S, 2, {0, 0}, {1, 1}, kRed);   // other clip
    list.rect(S, 2, {0, 0}, {1, 1}, kRed);   // same clip: joins
    list.clearClip();
    list.image(S, 2, "Sprites/a", {0, 0}, {1, 1});
    list.image(S, 2, "Sprites/a", {2, 0}, {3, 1});  // same image: joins
    list.image(S, 2, "Sprites/b", {0, 0}, {1, 1});
    list.text(S, 2, "x", {}, 10, kRed);
    list.rect(S, 2, {0, 0}, {1, 1}, kRed);

    const auto& cmds = list.commands();
    ASSERT_EQ(cmds.size(), 8u);
    EXPECT_EQ(cmds[0].vertexCount, 4u + 8u);
    EXPECT_EQ(cmds[0].indexCount, 6u + 18u);
    // Indices count from the command's first vertex: the circle's start after the rect's four.
    EXPECT_EQ(list.indices()[cmds[0].firstIndex + 6], 4u);
    EXPECT_EQ(cmds[3].vertexCount, 8u);
    EXPECT_EQ(cmds[3].clip[2], 10.0f);
    EXPECT_EQ(cmds[4].kind, DrawCommand::Kind::Image);
    EXPECT_EQ(cmds[4].vertexCount, 8u);
    EXPECT_EQ(cmds[5].image, "Sprites/b");
    EXPECT_EQ(cmds[6].kind, DrawCommand::Kind::Text);
    // Every index of every command stays within its own vertices.
    for (const DrawCommand& c : cmds)
        for (uint32_t i = 0; i < c.indexCount; ++i) EXPECT_LT(list.indices()[c.firstIndex + i], c.vertexCount);
}

// A kept mesh (an interface image) followed by list triangles of the same space and order (a
// view's shapes): the triangles get a command of their own, and the mesh's stays whole.
TEST(DrawListTest, ShapesAfterAKeptMeshDoNotJoinIt) {
    auto mesh = std::make_shared<DrawMesh>();
    mesh->vertices = {{{0, 0}, kRed, {}}, {{1, 0}, kRed, {}}, {{1, 1}, kRed, {}}};
    mesh->indices = {0, 1, 2};
    DrawList list;
    list.mesh(S, 3, mesh, 0, 3, 0, 3, Affine2{});
    list.rect(S, 3, {0, 0}, {1, 1}, kBlue);
    list.mesh(S, 3, mesh, 0, 3, 0, 3, Affine2{});
    list.rect(S, 3, {0, 0}, {1, 1}, kBlue);

    const auto& cmds = list.commands();
    ASSERT_EQ(cmds.size(), 4u);
    for (int i : {0, 2}) {
        EXPECT_EQ(cmds[i].mesh, mesh.get());
        EXPECT_EQ(cmds[i].vertexCount, 3u);
        EXPECT_EQ(cmds[i].indexCount, 3u);
    }
    for (int i : {1, 3}) {
        EXPECT_EQ(cmds[i].mesh, nullptr);
        EXPECT_EQ(cmds[i].vertexCount, 4u);
        EXPECT_EQ(cmds[i].indexCount, 6u);
    }
}

// Commands are kept from frame to frame and written over: whatever a command held last frame (a
// text, an image, a clip, a mesh), the one written in its place holds only what this frame gave.
TEST(DrawListTest, ACommandWrittenOverAKeptOneIsAsNew) {
    auto mesh = std::make_shared<DrawMesh>();
    mesh->vertices = {{{0, 0}, kRed, {}}, {{1, 0}, kRed, {}}, {{1, 1}, kRed, {}}};
    mesh->indices = {0, 1, 2};
    auto drawThisFrame = [&](DrawList& list) {
        list.rect(W, 1, {0, 0}, {1, 1}, kRed);
        list.mesh(W, 2, mesh, 0, 3, 0, 3, Affine2::make({1, 2}, 30, {2, 2}));
        list.circle(S, 3, {5, 5}, 2, kBlue);
        list.text(S, 4, "b", {1, 1}, 12, kBlue);
        list.image(S, 5, "Sprites/coin", {0, 0}, {4, 4});
    };
    DrawList kept;
    // Last frame: each slot held something else, with every field set.
    kept.setClip(1, 2, 3, 4);
    kept.text(S, 9, "a long text that needed room", {3, 4}, 20, kRed, 2, {50, 60}, true);
    kept.image(W, 8, "Sprites/lamp", {0, 0}, {1, 1}, kBlue, 45);
    kept.setTransform(Affine2::make({7, 7}, 10, {3, 3}));
    kept.mesh(S, 7, mesh, 0, 3, 0, 3, Affine2::make({4, 4}, 90, {1, 1}));
    kept.text(W, 6, "c", {}, 1, kRed, 1, {2, 2}, true);
    kept.rect(S, 5, {0, 0}, {2, 2}, kBlue);
    kept.clear();
    drawThisFrame(kept);
    DrawList fresh;
    drawThisFrame(fresh);

    ASSERT_EQ(kept.commands().size(), fresh.commands().size());
    for (size_t i = 0; i < fresh.commands().size(); ++i) {
        const DrawCommand& a = kept.commands()[i];
        const DrawCommand& b = fresh.commands()[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.space, b.space);
        EXPECT_EQ(a.sortingOrder, b.sortingOrder);
        EXPECT_EQ(a.sequence, b.sequence);
        EXPECT_EQ(a.firstVertex, b.firstVertex);
        EXPECT_EQ(a.vertexCount, b.vertexCount);
        EXPECT_EQ(a.firstIndex, b.firstIndex);
        EXPECT_EQ(a.indexCount, b.indexCount);
        EXPECT_EQ(a.mesh, b.mesh);
        EXPECT_EQ(a.transform.translation, b.transform.translation);
        EXPECT_EQ(a.transform.cosA, b.transform.cosA);
        EXPECT_EQ(a.transform.sinA, b.transform.sinA);
        EXPECT_EQ(a.transform.scale, b.transform.scale);
        EXPECT_EQ(a.image, b.image);
        EXPECT_EQ(a.text, b.text);
        EXPECT_EQ(a.fontSize, b.fontSize);
        EXPECT_EQ(a.color, b.color);
        EXPECT_EQ(a.origin, b.origin);
        EXPECT_EQ(a.boxSize, b.boxSize);
        EXPECT_EQ(a.align, b.align);
        EXPECT_EQ(a.bold, b.bold);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(a.clip[k], b.clip[k]);
    }
}

TEST(DrawListTest, TransformMovesShapesButNotText) {
    DrawList list;
    list.setTransform(Affine2::make({10, 0}, 90, {2, 1}));
    list.rect(W, 0, {0, 0}, {1, 1}, kRed);
    list.text(W, 0, "t", {1, 1}, 1, kRed);
    list.image(W, 0, "Sprites/x", {0, 0}, {1, 1});
    // (1, 0) scaled to (2, 0) then turned a quarter: (0, 2), then moved by 10.
    EXPECT_NEAR(list.vertices()[1].position.x, 10.0f, 1e-5f);
    EXPECT_NEAR(list.vertices()[1].position.y, 2.0f, 1e-5f);
    EXPECT_EQ(list.commands()[1].origin, (Vec2{1, 1}));
    // Image texture rows run down the screen: world quads have v = 1 at their bottom edge.
    EXPECT_EQ(list.vertices()[4].uv, (Vec2{0, 1}));
    list.clear();
    EXPECT_TRUE(list.commands().empty());
    list.rect(W, 0, {0, 0}, {1, 1}, kRed);  // clear() dropped the transform
    EXPECT_EQ(list.vertices()[1].position, (Vec2{1, 0}));
}

}  // namespace
}  // namespace engine

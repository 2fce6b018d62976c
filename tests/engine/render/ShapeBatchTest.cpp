// Scenery drawn from prepared triangles: the same picture as the shapes drawn one by one, culled
// by the camera, parts that move followed, and shapes handed back when they stop being batched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/ShapeBatch.h"
#include "engine/render/ShapeRenderer.h"
#include "tests/engine/render/ViewSweep.h"

namespace engine {
namespace {

using Kind = ShapeRenderer::Kind;

// Triangles as sorted corner lists, so that two lists can be compared whatever their order.
struct Triangle {
    Vec2 p[3];
    Color color;
};
std::vector<Triangle> triangles(const DrawList& list) {
    std::vector<Triangle> out;
    std::vector<DrawVertex> vertices;
    std::vector<uint32_t> indices;
    for (const DrawCommand& c : list.commands()) {
        if (c.kind != DrawCommand::Kind::Triangles) continue;
        list.resolve(c, vertices, indices);
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            Triangle t;
            for (int k = 0; k < 3; ++k) t.p[k] = vertices[indices[i + static_cast<size_t>(k)]].position;
            t.color = vertices[indices[i]].color;
            std::sort(std::begin(t.p), std::end(t.p), [](Vec2 a, Vec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
            out.push_back(t);
        }
    }
    std::sort(out.begin(), out.end(), [](const Triangle& a, const Triangle& b) {
        for (int k = 0; k < 3; ++k) {
            if (a.p[k].x != b.p[k].x) return a.p[k].x < b.p[k].x;
            if (a.p[k].y != b.p[k].y) return a.p[k].y < b.p[k].y;
        }
        return false;
    });
    return out;
}

void expectSamePicture(const std::vector<Triangle>& a, const std::vector<Triangle>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        for (int k = 0; k < 3; ++k) EXPECT_NEAR((a[i].p[k] - b[i].p[k]).length(), 0, 1e-4f) << "triangle " << i;
        EXPECT_EQ(a[i].color, b[i].color) << "triangle " << i;
    }
}

class ShapeBatchTest : public ::testing::Test {
protected:
    ShapeBatchTest() {
        log::setQuiet(true);
        world.createObject("camera")->addComponent<Camera>();
    }
    ~ShapeBatchTest() override { log::setQuiet(false); }

    // A little scene: a hill, trees on a child, a turned sign with an outline; at `x`.
    Object* scenery(float x) {
        Object* root = world.createObject("scenery");
        root->transform().setLocalPosition({x, 0, 0});
        auto* hill = root->addComponent<ShapeRenderer>();
        hill->kind = Kind::Polygon;
        hill->points = {{-4, -3}, {4, -3}, {0, 1}};
        hill->color = Color::hex(0x336633);
        hill->sortingOrder = -10;
        Object* trees = world.createObject("trees", root);
        trees->transform().setLocalPosition({1, -1, 0});
        trees->transform().setLocalScale({1.5f, 1.5f});
        for (int i = 0; i < 3; ++i) {
            auto* t = trees->addComponent<ShapeRenderer>();
            t->kind = Kind::Circle;
            t->radius = 0.4f;
            t->offset = {static_cast<float>(i) - 1, 0.5f};
            t->color = Color::hex(0x22aa22);
        }
        Object* sign = world.createObject("sign", root);
        sign->transform().setLocalRotation(20);
        auto* board = sign->addComponent<ShapeRenderer>();
        board->kind = Kind::RoundedRect;
        board->size = {1, 0.5f};
        board->radius = 0.1f;
        board->outlineWidth = 0.05f;
        board->color = Color::hex(0xaa8844);
        board->sortingOrder = 5;
        return root;
    }
    std::vector<Triangle> drawn() {
        render.build(1280, 720);
        return triangles(render.drawList());
    }

    World world;
    RenderModule& render = world.module<RenderModule>();
};

TEST_F(ShapeBatchTest, DrawsWhatTheShapesDrawOnTheirOwnInAFewCommands) {
    Object* root = scenery(0);
    world.frame(1.0f / 60);
    const std::vector<Triangle> alone = drawn();
    const size_t aloneCommands = render.drawList().commands().size();
    ASSERT_FALSE(alone.empty());

    auto* batch = root->addComponent<ShapeBatch>();
    world.frame(1.0f / 60);
    expectSamePicture(drawn(), alone);
    EXPECT_EQ(batch->shapeCount(), 5u);
    EXPECT_LE(render.drawList().commands().size(), 3u) << "one command per sorting order";
    EXPECT_LT(render.drawList().commands().size(), aloneCommands + 1);
    EXPECT_EQ(render.rendererCount(), 1u) << "the batched shapes are not submitted on their own";

    // The batch's object moves: everything moves with it, nothing is baked again.
    root->transform().setLocalPosition({1.5f, 0.5f, 0});
    const std::vector<Triangle> moved = drawn();
    EXPECT_EQ(batch->movingPartCount(), 0u);
    ASSERT_EQ(moved.size(), alone.size());
    EXPECT_NEAR(moved[0].p[0].x, alone[0].p[0].x + 1.5f, 1e-4f);
}

TEST_F(ShapeBatchTest, APartThatMovesIsDrawnWhereItIsNow) {
    Object* root = scenery(0);
    auto* batch = root->addComponent<ShapeBatch>();
    world.frame(1.0f / 60);
    drawn();
    Object* sign = root->find("sign");
    const float angles[] = {35, 50, 65};
    std::vector<std::vector<Triangle>> batched;
    for (float angle : angles) {
        sign->transform().setLocalRotation(angle);
        batched.push_back(drawn());
    }
    EXPECT_EQ(batch->movingPartCount(), 1u) << "only the sign moves on its own";
    // The same scene drawn shape by shape, the sign turned the same ways.
    world.destroy(batch);
    world.frame(1.0f / 60);
    for (size_t i = 0; i < std::size(angles); ++i) {
        sign->transform().setLocalRotation(angles[i]);
        expectSamePicture(batched[i], drawn());
    }
}

// A batch that moves as a whole is tested against the view before its placement is worked out:
// wherever it goes, turned and scaled, every triangle of it that reaches into the view is drawn
// (the triangles it has there are those a camera centred on it and zoomed out draws).
TEST_F(ShapeBatchTest, ABatchMovingAsAWholeIsDrawnWhereverItReachesTheView) {
    Object* root = scenery(0);
    auto* batch = root->addComponent<ShapeBatch>();
    world.frame(1.0f / 60);
    drawn();
    const size_t reaching =
        test::expectDrawnWhereverItReachesTheView(render, *root, *world.find("camera"), {{21, 14}, {2.3f, 2.1f}, {2, 0.5f}, 40}, "batch");
    EXPECT_EQ(batch->movingPartCount(), 0u);
    EXPECT_GT(reaching, 0u);
}

// A restart builds the level's scenery anew: the same scenery takes the triangles made before,
// and scenery that differs in any way that shows gets its own.
TEST_F(ShapeBatchTest, TheSameSceneryBuiltAgainDrawsTheSameAndADifferentOneItsOwn) {
    Object* first = scenery(0);
    first->addComponent<ShapeBatch>();
    world.frame(1.0f / 60);
    const std::vector<Triangle> before = drawn();
    world.destroy(first);
    world.frame(1.0f / 60);

    struct Case {
        const char* what;
        std::function<void(Object&)> change;
    };
    const Case cases[] = {
        {"the same", [](Object&) {}},
        {"a colour", [](Object& o) { o.getComponent<ShapeRenderer>()->color = Color::hex(0x884422); }},
        {"a point", [](Object& o) { o.getComponent<ShapeRenderer>()->points[2] = {0, 2}; }},
        {"a child's place", [](Object& o) { o.find("trees")->transform().setLocalPosition({2, -1, 0}); }},
        {"an order", [](Object& o) { o.find("sign")->getComponent<ShapeRenderer>()->sortingOrder = -20; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object* again = scenery(0);
        c.change(*again);
        world.frame(1.0f / 60);
        const std::vector<Triangle> alone = drawn();
        again->addComponent<ShapeBatch>();
        world.frame(1.0f / 60);
        expectSamePicture(drawn(), alone);
        if (std::string(c.what) == "the same") expectSamePicture(drawn(), before);
        world.destroy(again);
        world.frame(1.0f / 60);
    }
}

// Parts that start moving are baked again; the same moving parts built again take the triangles
// made before, and moving parts that differ in any way that shows get their own.
TEST_F(ShapeBatchTest, MovingPartsBuiltAgainDrawWhatTheirShapesDraw) {
    struct Case {
        const char* what;
        std::function<void(Object&)> change;
    };
    const Case cases[] = {
        {"the first", [](Object&) {}},
        {"the same", [](Object&) {}},
        {"its colour", [](Object& o) { o.find("sign")->getComponent<ShapeRenderer>()->color = Color::hex(0x4488aa); }},
        {"its size", [](Object& o) { o.find("sign")->getComponent<ShapeRenderer>()->size = {2, 0.5f}; }},
        {"its scale", [](Object& o) { o.find("sign")->transform().setLocalScale({1.5f, 1}); }},
        {"a still colour", [](Object& o) { o.getComponent<ShapeRenderer>()->color = Color::hex(0x884422); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object* root = scenery(0);
        c.change(*root);
        auto* batch = root->addComponent<ShapeBatch>();
        world.frame(1.0f / 60);
        drawn();
        Object* sign = root->find("sign");
        sign->transform().setLocalRotation(35);
        const std::vector<Triangle> batched = drawn();
        EXPECT_EQ(batch->movingPartCount(), 1u);
        world.destroy(batch);
        world.frame(1.0f / 60);
        expectSamePicture(batched, drawn());
        world.destroy(root);
        world.frame(1.0f / 60);
    }
}

TEST_F(ShapeBatchTest, CellsOutOfViewAreNotDrawn) {
    Object* root = world.createObject("row");
    for (int i = 0; i < 40; ++i) {
        auto* s = root->addComponent<ShapeRenderer>();
        s->kind = Kind::Rect;
        s->size = {1, 1};
        s->offset = {static_cast<float>(i) * 5.0f, 0};
    }
    root->addComponent<ShapeBatch>();
    world.frame(1.0f / 60);
    // The default camera sees about 17.8 x 10 units about the origin: rects at 0, 5 and 10 (and
    // what shares their cells), not the ones 100 units away.
    const std::vector<Triangle> seen = drawn();
    EXPECT_GE(seen.size(), 2u * 3);
    EXPECT_LT(seen.size(), 2u * 10);
    for (const Triangle& t : seen) EXPECT_LT(t.p[0].x, 40.0f);
}

TEST_F(ShapeBatchTest, ShapesGoBackToBeingDrawnOnTheirOwnWhenTheBatchGoes) {
    Object* root = scenery(0);
    world.frame(1.0f / 60);
    const std::vector<Triangle> alone = drawn();
    auto* batch = root->addComponent<ShapeBatch>();
    world.frame(1.0f / 60);
    drawn();

    // A batched shape disabled is no longer drawn; enabled again, it is.
    auto* hill = root->getComponent<ShapeRenderer>();
    hill->setEnabled(false);
    EXPECT_LT(drawn().size(), alone.size());
    hill->setEnabled(true);
    expectSamePicture(drawn(), alone);

    // Changed fields show after a rebuild.
    hill->color = Color::hex(0xff0000);
    batch->rebuild();
    bool red = false;
    for (const Triangle& t : drawn()) red = red || t.color == Color::hex(0xff0000);
    EXPECT_TRUE(red);
    hill->color = Color::hex(0x336633);
    batch->rebuild();

    world.destroy(batch);
    world.frame(1.0f / 60);
    expectSamePicture(drawn(), alone);
    EXPECT_EQ(render.rendererCount(), 5u);
}

}  // namespace
}  // namespace engine

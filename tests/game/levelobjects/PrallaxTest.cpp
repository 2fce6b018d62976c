// The background layers: the tile width, the wrap by whole tiles, the height follow and its
// ceiling.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ShapeRenderer.h"
#include "game/levelobjects/DrawnWidth.h"
#include "game/levelobjects/Prallax.h"
#include "game/session/CameraFolow.h"

namespace game::test {
namespace {

constexpr float kStep = 1.0f / 50.0f;  // one frame, one physics step

class Layers : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::setQuiet(true);
        camera = world.createObject("Camera");
        camera->addComponent<engine::Camera>()->main = true;
        world.createObject("Follow")->addComponent<CameraFolow>()->cam = camera;
    }
    void TearDown() override { engine::log::setQuiet(false); }

    // A layer drawn 20 wide (a tile of x -10..10) at (x, y), with copies beside it.
    Prallax* layer(float x, float y, float effect, float effectY = 0) {
        engine::Object* o = world.createObject("Layer");
        o->setActive(false);
        o->transform().setPosition(engine::Vec2{x, y});
        auto* tile = o->addComponent<engine::ShapeRenderer>();
        tile->kind = engine::ShapeRenderer::Kind::Polygon;
        tile->points = {{-10, -5}, {10, -5}, {10, 2}, {-10, 3}};
        for (float side : {-20.0f, 20.0f}) {
            engine::Object* copy = world.createObject("Copy", o);
            copy->transform().setLocalPosition({side, 0, 0});
            copy->addComponent<engine::ShapeRenderer>()->points = tile->points;
        }
        auto* p = o->addComponent<Prallax>();
        p->parallaxEffect = effect;
        p->parallaxEffect1 = effectY;
        p->Speed1 = 50;
        p->Speed2 = 5;
        o->setActive(true);
        return p;
    }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) world.frame(kStep);
    }
    void cameraAt(float x, float y = 0) { camera->transform().setPosition(engine::Vec2{x, y}); }
    static float x(const Prallax& p) { return p.transform().position().x; }
    static float y(const Prallax& p) { return p.transform().position().y; }

    engine::World world;
    engine::Object* camera = nullptr;
};

TEST_F(Layers, TheTileWidthIsWhatTheLayerItselfDraws) {
    Prallax* p = layer(0, 0, 0.5f);
    frames();
    EXPECT_FLOAT_EQ(p->length, 20);  // the copies beside it do not count
    EXPECT_EQ(p->cam.get(), camera);
    EXPECT_FLOAT_EQ(p->startPosY, 1.5f);

    engine::Object* o = world.createObject("Shapes");
    o->transform().setPosition(engine::Vec2{5, 0});
    o->transform().setLocalScale({2, 1});
    auto* disc = o->addComponent<engine::ShapeRenderer>();
    disc->kind = engine::ShapeRenderer::Kind::Circle;
    disc->radius = 1;
    disc->offset = {3, 0};
    auto* box = o->addComponent<engine::ShapeRenderer>();
    box->kind = engine::ShapeRenderer::Kind::Rect;
    box->size = {2, 2};
    box->pivot = {0, 0};
    box->offset = {-4, 0};
    EXPECT_FLOAT_EQ(drawnWidth(*o), 16);  // local -4 .. 4, twice as wide
    auto* sky = o->addComponent<engine::ShapeRenderer>();
    sky->kind = engine::ShapeRenderer::Kind::Gradient;
    sky->fillView = true;
    sky->size = {100, 100};
    EXPECT_FLOAT_EQ(drawnWidth(*o), 16);  // a sky that fills the view has no width
}

TEST_F(Layers, HalfTheCameraTravelAndAWholeTileForwardFiveUnitsEarly) {
    Prallax* p = layer(0, 0, 0.5f);
    frames();
    struct Step { float camera; float anchor; };
    // Half the camera's x, plus 5, passes anchor + 20 when the camera passes 30.
    const Step steps[] = {{10, 0}, {29.9f, 0}, {30.1f, 20}, {60, 20}, {70.1f, 40}, {0, 20}, {-0.1f, 0}};
    for (const Step& s : steps) {
        cameraAt(s.camera);
        frames();
        EXPECT_FLOAT_EQ(p->startPosX, s.anchor) << "camera " << s.camera;
        EXPECT_NEAR(x(*p), s.anchor + s.camera * 0.5f, 1e-4f) << "camera " << s.camera;
        // The camera always sees a tile: it is within one tile of the layer's centre.
        EXPECT_LE(std::fabs(x(*p) - s.camera), 20 + 1e-3f);
    }
}

TEST_F(Layers, ALayerFixedInTheWorldJumpsOnceTheCameraIsATileMinusFiveAhead) {
    Prallax* p = layer(3, 0, 0);
    frames();
    cameraAt(3 + 14.9f);
    frames();
    EXPECT_FLOAT_EQ(x(*p), 3);
    cameraAt(3 + 15.1f);
    frames();
    EXPECT_FLOAT_EQ(x(*p), 23);
    cameraAt(3.1f);  // back needs the camera a whole tile behind the new anchor
    frames();
    EXPECT_FLOAT_EQ(x(*p), 23);
    cameraAt(2.9f);
    frames();
    EXPECT_FLOAT_EQ(x(*p), 3);
}

TEST_F(Layers, TheHeightEasesTowardsItsShareOfTheCameraBelowTheCeiling) {
    Prallax* p = layer(0, 2, 0.5f, 0.5f);
    frames(100);
    EXPECT_NEAR(y(*p), 3.5f, 0.01f);  // the starting height plus 1.5
    cameraAt(0, 10);
    frames();
    const float firstStep = y(*p) - 3.5f;
    EXPECT_GT(firstStep, 0);
    EXPECT_LT(firstStep, 5 * 0.5f);  // eased, not jumped (Speed2: no body moves it up)
    frames(100);
    EXPECT_NEAR(y(*p), 3.5f + 5, 0.05f);

    cameraAt(0, 22);  // at the ceiling it keeps its height
    frames(50);
    EXPECT_NEAR(y(*p), 8.5f, 0.05f);
    cameraAt(0, 40);
    frames(50);
    EXPECT_NEAR(y(*p), 8.5f, 0.05f);
    cameraAt(0, 21.9f);  // below it, it eases again
    frames(100);
    EXPECT_NEAR(y(*p), 3.5f + 21.9f * 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(p->Speed, 5);
}

TEST_F(Layers, TheEaseTurnsAboutTheOriginAndChangesTheLengthLinearly) {
    const engine::Vec3 a{10, 0, 0}, b{0, 20, 0};
    const engine::Vec3 half = Prallax::slerp(a, b, 0.5f);
    EXPECT_NEAR(half.length(), 15, 1e-4f);
    EXPECT_NEAR(std::atan2(half.y, half.x), std::atan2(1.0f, 1.0f), 1e-4f);
    EXPECT_EQ(Prallax::slerp(a, b, 2), b);
    EXPECT_EQ(Prallax::slerp(a, b, -1), a);
    const engine::Vec3 near = Prallax::slerp({100, 1, 0}, {100, 3, 0}, 0.5f);
    EXPECT_NEAR(near.y, 2, 1e-3f);
    EXPECT_NEAR(near.x, 100, 1e-2f);
}

TEST_F(Layers, ALayerFollowsTheCameraEveryFrameNotOnlyInPhysicsSteps) {
    Prallax* p = layer(0, 0, 0.5f);
    frames();
    for (int i = 1; i <= 12; ++i) {
        cameraAt(0.25f * static_cast<float>(i));
        world.frame(1.0f / 60.0f);  // some frames have no physics step
        EXPECT_NEAR(x(*p), 0.125f * static_cast<float>(i), 1e-4f) << i;
    }
}

}  // namespace
}  // namespace game::test

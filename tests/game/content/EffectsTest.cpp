// The effect components behind the puffs, smoke, explosion, debris and parallax scenery, and
// the shipped effects themselves: each fades and leaves on its own, nothing piles up.
#include <gtest/gtest.h>

#include "ContentFiles.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/ShapeRenderer.h"
#include "game/fx/BackdropLayer.h"
#include "game/fx/FxEmitter.h"
#include "game/fx/FxLife.h"

namespace game::test {
namespace {

class Effects : public ::testing::Test {
protected:
    void SetUp() override { engine::AudioModule::useSilent(); }
    // Steps whole frames of 1/60 s. The added half rounds to the nearest frame, since a float
    // product just under a whole number would otherwise lose one: 0.25 s gives 15.5, cut to 15
    // frames.
    void seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) world.frame(1.0f / 60.0f);
    }
    // Counts top-level objects only. A child that leaves does not change this number, so tests
    // about children look at children() instead.
    size_t liveRoots() const { return world.roots().size(); }
    engine::World world;
};

// With a life of 1 s and a fade of 0.5 s, the fade begins at 0.5 s. At 0.75 s half the alpha is
// left (0.4), the drift is 2 * 0.75 = 1.5, and an even growth from 0.5 to 2 would have reached
// 1.625. The last step ends at 1.15 s, past the life.
TEST_F(Effects, FxLifeFadesGrowsDriftsAndLeaves) {
    engine::Object* puff = world.createObject("puff");
    auto* shape = puff->addComponent<engine::ShapeRenderer>();
    shape->color = engine::Color{1, 1, 1, 0.8f};
    auto* life = puff->addComponent<FxLife>();
    life->life = 1;
    life->fadeOut = 0.5f;
    life->scaleFrom = 0.5f;
    life->scaleTo = 2;
    life->velocity = {2, 0};
    seconds(0.25f);
    EXPECT_FLOAT_EQ(shape->color.a, 0.8f) << "not fading before the last half second";
    seconds(0.5f);
    EXPECT_NEAR(shape->color.a, 0.8f * 0.5f, 0.08f) << "half way through the fade";
    EXPECT_GT(puff->transform().localScale().x, 1.5f);
    EXPECT_NEAR(puff->transform().position().x, 1.5f, 0.1f);
    seconds(0.4f);
    EXPECT_EQ(liveRoots(), 0u) << "gone after its life";
}

TEST_F(Effects, AChildWithItsOwnClockIsNotFadedByItsParent) {
    engine::Object* burst = world.createObject("burst");
    burst->addComponent<FxLife>()->life = 2;  // no fade of its own before 1.5 s
    engine::Object* flash = world.createObject("flash", burst);
    auto* shape = flash->addComponent<engine::ShapeRenderer>();
    auto* flashLife = flash->addComponent<FxLife>();
    // Fade and life are equal, so the flash fades from its first frame: at 0.3 s two fifths of its
    // alpha is left. At 0.8 s it is gone, while the burst has 1.2 s to go.
    flashLife->life = 0.5f;
    flashLife->fadeOut = 0.5f;
    seconds(0.3f);
    EXPECT_LT(shape->color.a, 0.6f) << "the flash fades on its own clock";
    seconds(0.5f);
    EXPECT_EQ(burst->children().size(), 0u) << "the flash has left";
    EXPECT_EQ(liveRoots(), 1u) << "the burst is still there";
}

TEST_F(Effects, EmitterSpawnsAtItsIntervalAndStopsOnABrokenPrefab) {
    engine::Object* exhaust = world.createObject("exhaust");
    auto* emitter = exhaust->addComponent<FxEmitter>();
    emitter->prefab = engine::PrefabRef{"Fx/SmokePuff"};
    emitter->interval = 0.1f;
    // The exhaust is itself a root, hence the "1 +" in the bounds below. The puffs are counted as
    // roots as well, so they outlive the hiding of the emitter and have to leave by their own
    // clocks.
    seconds(1.0f);
    // About ten puffs a second, each leaving after under a second: a handful alive at once.
    EXPECT_GE(liveRoots(), 1u + 5u);
    EXPECT_LE(liveRoots(), 1u + 12u);
    exhaust->setActive(false);
    seconds(2.0f);
    EXPECT_EQ(liveRoots(), 1u) << "no puffs while hidden, and the old ones have left";

    // Opened only now, so that the count below covers the broken emitter alone.
    engine::log::Capture capture;
    engine::Object* broken = world.createObject("broken");
    auto* bad = broken->addComponent<FxEmitter>();
    bad->prefab = engine::PrefabRef{"Fx/NoSuchPuff"};
    seconds(1.0f);
    EXPECT_EQ(errors(capture).size(), 1u) << "one error, not one a frame:\n" << joined(errors(capture));
}

TEST_F(Effects, BackdropLayerFollowsTheCameraByItsFraction) {
    engine::Object* cam = world.createObject("cam");
    cam->addComponent<engine::Camera>()->main = true;
    engine::Object* hills = world.createObject("hills");
    hills->transform().setPosition(engine::Vec2{10, -2});
    hills->addComponent<BackdropLayer>()->follow = {0.75f, 0.5f};
    // The camera's position times the fraction is added to the layer's own place: 10 + 100 * 0.75
    // = 85 across and -2 + 8 * 0.5 = 2 up. One frame must be enough to get there.
    cam->transform().setPosition(engine::Vec2{100, 8});
    world.frame(1.0f / 60.0f);
    EXPECT_NEAR(hills->transform().position().x, 10 + 75, 1e-3);
    EXPECT_NEAR(hills->transform().position().y, -2 + 4, 1e-3);
}

// The shipped one-shot effects and every bike's debris leave by themselves within a few seconds.
TEST_F(Effects, ShippedEffectsAndDebrisLeaveOnTheirOwn) {
    std::vector<std::string> shots = {"Fx/Seed", "Fx/SmokePuff", "Fx/SmokePuffDark", "Fx/Boom", "Fx/Flower"};
    for (const auto& d : resourcesIn("Bike/Debris")) shots.push_back(d);
    // This world has no ground, so the pieces cannot depend on landing to leave. The assert
    // matters because a path that failed to build would leave no root and look like an effect that
    // had already gone.
    for (const auto& path : shots) ASSERT_TRUE(world.instantiate(path, engine::Vec3{0, 50, 0})) << path;
    seconds(4.5f);
    EXPECT_EQ(liveRoots(), 0u);
}

}  // namespace
}  // namespace game::test

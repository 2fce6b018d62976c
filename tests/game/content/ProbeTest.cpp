/*
 * Two runs that print numbers instead of judging them: one sets a bike prefab on a flat box in a
 * bare world, the other installs the whole game and loads scene 0. Both step 120 frames of 1/60 s,
 * two seconds of play, and print the bike's pose over the first frames so the outputs can be
 * compared. Environment variables pick the variants, and the one assertion is that the prefab
 * could be created.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "engine/core/World.h"
#include "engine/core/Content.h"
#include "engine/core/Object.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/ShapeColliders.h"
#include "engine/audio/AudioModule.h"
#include "game/bike/newBikeController.h"

TEST(Probe, BikeOnBox) {
    mf::AudioModule::useSilent();
    mf::World world;
    mf::Object* g = world.createObject("Ground");
    g->setLayer(8);
    // With a height of 1, a centre at -0.5 puts the top face at y = 0; the width of 400 reaches
    // from x = -100 to 300, well under the bike at x = 3.
    g->transform().setPosition(mf::Vec2{100, -0.5f});
    g->addComponent<mf::BoxCollider>()->setSize({400, 1});
    // Only the presence of the variable counts, so WARM=0 turns this on too. The box then goes
    // through five frames before the bike exists.
    if (getenv("WARM")) for (int i = 0; i < 5; ++i) world.frame(1.0f / 60);
    mf::Object* b = world.instantiate(std::string_view(getenv("PREFAB") ? getenv("PREFAB") : "Bike/Bike0"), mf::Vec3{3, 0.95f, 0}, 0, nullptr);
    ASSERT_TRUE(b);
    // Reparents the bike before its first frame: one level down, or two with DEEP, which is read
    // only when PARENT is set.
    if (getenv("PARENT")) { mf::Object* root = world.createObject("Root"); mf::Object* lc = world.createObject("Level", root); if (getenv("DEEP")) b->setParent(lc, true); else b->setParent(root, true); }
    for (int i = 0; i < 120; ++i) {
        world.frame(1.0f / 60);
        if (i < 14) { auto* bk = b->getComponent<moto::newBikeController>(); std::printf("%d y=%.3f fw=%.3f joint=%d\n", i, b->transform().position().y, bk->FontWheel->transform().position().y, 0); }
    }
}

#include "engine/storage/Preferences.h"
#include "game/GameSetup.h"
#include "game/bike/newBikeController.h"
#include <filesystem>
#include <functional>
#include "engine/physics/PhysicsWorld.h"
TEST(Probe, Game) {
    mf::AudioModule::useSilent();
    // Emptied before the store is opened, so nothing saved by an earlier run carries over into
    // this one.
    std::filesystem::remove_all("/tmp/probe-data");
    std::filesystem::create_directories("/tmp/probe-data");
    auto store = mf::Preferences::open("/tmp/probe-data");
    if (getenv("ASSETS")) mf::Content::setAssetRoot(getenv("ASSETS"));
    mf::World world;
    moto::LaunchOptions o; o.levelFile = getenv("LEVELFILE") ? getenv("LEVELFILE") : "";
    moto::installGame(world, store.get(), o);
    world.loadSceneNow(0);
    for (int i = 0; i < 120; ++i) {
        world.frame(1.0f / 60);
        if (i < 30 && moto::newBikeController::instance) {
            auto* bk = moto::newBikeController::instance.get();
            auto* fw = bk->FontWheel.get(); auto* bw = bk->BackWheel.get();
            std::printf("%d y=%.3f vy=%.3f fw=(%.3f,%.3f) bw=(%.3f,%.3f) parent=%s\n", i, bk->transform().position().y, bk->moto->velocity().y,
              fw->transform().position().x, fw->transform().position().y, bw->transform().position().x, bw->transform().position().y,
              bk->object().transform().parent() ? bk->object().transform().parent()->object().name.c_str() : "-");
            // Counts the bikes in the whole object tree, once. A std::function is used because the
            // lambda has to call itself by name.
            if (i == 1) { int n = 0; std::function<void(mf::Object*)> walk = [&](mf::Object* o) { if (o->getComponent<moto::newBikeController>()) ++n; for (auto* c : o->children()) walk(c); };
                for (auto* r : world.roots()) { walk(r); } std::printf("bikes: %d\n", n); }
            std::printf("  t=%.4f scale=%.2f fixed=%.4f grav=%.2f\n", world.time(), world.timeScale(), world.fixedDeltaTime(), world.module<mf::PhysicsWorld>().gravity().y);
            if (i == 1) std::printf("mass %.2f %.2f %.2f g %.2f %.2f %.2f inertia %.2f drag %.2f %.2f %.2f\n", bk->moto->mass(), fw->mass(), bw->mass(), bk->moto->gravityScale(), fw->gravityScale(), bw->gravityScale(), bk->moto->rotationalInertia(), bk->moto->linearDrag(), fw->linearDrag(), bw->linearDrag());
        }
    }
}

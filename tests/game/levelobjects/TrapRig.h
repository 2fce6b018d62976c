#pragma once
// A small world for the guns, explosives, movers, rotators and small pieces: the music player
// (its five players, silent), a level controller whose camera noise shows the shakes, a content
// folder with the sounds and a few test prefabs, and helpers to place crates, bodies and tagged
// colliders and to step time.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/ShapeColliders.h"
#include "engine/render/CameraNoise.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/ShapeRenderer.h"
#include "game/levelobjects/TNT.h"
#include "game/session/LevelController.h"
#include "game/session/MusicBackground.h"
#include "tests/engine/audio/SoundFiles.h"

namespace game::test {

class TrapRig : public ::testing::Test {
protected:
    // Frames of 5 ms. A wait ends in the first frame at or after its end, so each wait in a
    // sequence can come up to one frame late: timings are checked to a frame per wait.
    static constexpr float kStep = 1.0f / 200.0f;

    void SetUp() override {
        engine::log::setQuiet(true);
        engine::AudioModule::useSilent(true);
        previousRoot_ = engine::Content::assetRoot();
        for (const char* clip : {"Sounds/tnt", "Sounds/hoo1", "Sounds/hoo2", "Sounds/hoo3", "Sounds/hoo4", "Sounds/hoo5"})
            assets_.write(std::string(clip) + ".wav", engine::test::makeWav({1000, 1, 8, 100}));
        prefab("Test/Boom", {{"name", "Boom"}});
        prefab("Test/Ball", ball("Ball", 2, false));
        prefab("Test/KnockBall", ball("KnockBall", 1, true));
        engine::Content::setAssetRoot(assets_.path());
        world_ = std::make_unique<engine::World>();

        engine::Object* music = world().createObject("MusicBackground");
        for (const char* name : {"musicSound", "otherSound", "bikeSound", "bikeSoundPlus", "finishSound"})
            world().createObject(name, music)->addComponent<engine::AudioSource>()->playOnAwake = false;
        music->addComponent<MusicBackground>();

        engine::Object* level = world().createObject("Level");
        camera_ = level->addComponent<engine::FollowCamera>();
        noise_ = camera_->noise();
        level_ = level->addComponent<LevelController>();
        level_->setEnabled(false);  // the camera part alone: no spawn, no level start
        level_->cammeraAuto = camera_;
        level_->virtualCameraNoise = noise_;
        frames(1);
        audio().clearHistory();
    }
    void TearDown() override {
        world_.reset();
        engine::Content::setAssetRoot(previousRoot_);
        engine::AudioModule::useSilent(false);
        engine::log::setQuiet(false);
    }

    static nlohmann::json ball(const std::string& name, float mass, bool knock) {
        nlohmann::json components = {{{"type", "RigidBody"}, {"mass", mass}, {"gravityScale", 0}},
                                     {{"type", "CircleCollider"}, {"radius", 0.25}}};
        if (knock) components.push_back({{"type", "Bounce"}, {"Force", 1}});
        return {{"name", name}, {"components", components}};
    }
    void prefab(const std::string& path, const nlohmann::json& doc) { assets_.write(path + ".json", doc.dump()); }

    engine::World& world() { return *world_; }
    engine::AudioModule& audio() { return world().module<engine::AudioModule>(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world().frame(kStep);
    }
    void run(float seconds) { frames(static_cast<int>(seconds / kStep + 0.5f)); }
    float now() const { return world_->time(); }

    // An armed crate with a look of its own (so hiding can be seen), at `at`.
    TNT* crate(const std::string& name, engine::Vec2 at) {
        engine::Object* o = world().createObject(name);
        o->transform().setPosition(at);
        o->addComponent<engine::ShapeRenderer>();
        auto* t = o->addComponent<TNT>();
        t->boom = engine::PrefabRef{"Test/Boom"};
        return t;
    }
    // An object with a body of the given type (and a box to give it mass), at `at`.
    engine::RigidBody* body(const std::string& name, engine::Vec2 at, engine::BodyType type) {
        engine::Object* o = world().createObject(name);
        o->transform().setPosition(at);
        auto* b = o->addComponent<engine::RigidBody>();
        b->setBodyType(type);
        o->addComponent<engine::BoxCollider>();
        return b;
    }
    // A trigger far from everything with this tag, to hand to trigger handlers.
    engine::Collider& tagged(const std::string& tag) {
        engine::Object* o = world().createObject("Other " + tag);
        o->tag = tag;
        o->transform().setPosition(engine::Vec2{1000.0f + 10.0f * static_cast<float>(others_++), 1000});
        auto* c = o->addComponent<engine::BoxCollider>();
        c->setTrigger(true);
        return *c;
    }

    // The explosion sound's plays, at their game times.
    std::vector<float> blastTimes() const {
        std::vector<float> out;
        for (const engine::PlayRecord& p : world_->module<engine::AudioModule>().history())
            if (p.clip == "Sounds/tnt") out.push_back(p.time);
        return out;
    }
    int plays(const std::string& clipPrefix) const {
        int n = 0;
        for (const engine::PlayRecord& p : world_->module<engine::AudioModule>().history())
            n += p.clip.rfind(clipPrefix, 0) == 0;
        return n;
    }
    std::vector<engine::Object*> roots(const std::string& name) const {
        std::vector<engine::Object*> out;
        for (engine::Object* o : world_->roots())
            if (o->name == name && !o->isDestroyed()) out.push_back(o);
        return out;
    }
    float shakeAmplitude() const { return noise_->amplitudeGain; }
    float shakeFrequency() const { return noise_->frequencyGain; }
    static bool hidden(const engine::Object& o) {
        for (auto* r : o.getComponents<engine::ShapeRenderer>())
            if (r->enabled()) return false;
        return true;
    }

    engine::FollowCamera* camera_ = nullptr;
    engine::CameraNoise* noise_ = nullptr;
    LevelController* level_ = nullptr;

private:
    engine::test::AssetDir assets_;
    std::string previousRoot_;
    std::unique_ptr<engine::World> world_;
    int others_ = 0;
};

}  // namespace game::test

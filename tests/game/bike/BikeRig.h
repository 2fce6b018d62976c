#pragma once
// A tiny world for bike tests: flat ground, a bike built from the template's set-up, helpers to
// place zones and killers, and a recorder of what the bike hands to the physics.
#include <string>
#include <vector>

#include "BikePrefab.h"
#include "SessionStandIn.h"
#include "engine/core/World.h"
#include "game/bike/BikeBody.h"
#include "game/bike/newBikeController.h"

namespace engine {
class RigidBody;
class Collider;
class Animator;
}  // namespace engine

namespace game {

class Shell;
class Bounce;

// Private state of the bike's components, for tests.
struct BikeTestAccess {
    static bool& rotateClockwise(newBikeController& b) { return b.rotateClockwise; }
    static bool& turnBackClockwise(newBikeController& b) { return b.turnBackClockwise; }
    static bool& isBrake(newBikeController& b) { return b.isBrake; }
    static bool& notRotation(newBikeController& b) { return b.notRotation; }
    static bool& delayCreateSeed(newBikeController& b) { return b.delayCreateSeed; }
    static bool& touchFinished(newBikeController& b) { return b.touchFinished; }
    static float& countCreateSeed(newBikeController& b) { return b.countCreateSeed; }
    static float& countActionFed(newBikeController& b) { return b.countActionFed; }
    static float& dragIsFly(newBikeController& b) { return b.dragIsFly; }
    static int& indexAnimUp(newBikeController& b) { return b.indexAnimUp; }
    static engine::Animator* anim(newBikeController& b);
    static bool touched(Shell& s);
    static int angleAf(Shell& s);
    static int countRotation(Shell& s);
    static bool isT(Bounce& b);
};

namespace test {

// Every torque, force and impulse the bike hands to the physics.
struct TraceRecorder : body::Trace {
    struct Entry { const engine::RigidBody* target; char kind; float torque; engine::Vec2 vec; };
    std::vector<Entry> entries;
    TraceRecorder() { body::setTrace(this); }
    ~TraceRecorder() override { body::setTrace(nullptr); }
    void torque(const engine::RigidBody* t, float v) override { entries.push_back({t, 'T', v, {}}); }
    void force(const engine::RigidBody* t, engine::Vec2 v) override { entries.push_back({t, 'F', 0, v}); }
    void impulse(const engine::RigidBody* t, engine::Vec2 v) override { entries.push_back({t, 'I', 0, v}); }
    std::vector<float> torquesOn(const engine::RigidBody* t) const;
    std::vector<engine::Vec2> forcesOn(const engine::RigidBody* t, char kind = 'F') const;
    void clear() { entries.clear(); }
};

class BikeRig {
public:
    // Height of the bike's root with its wheels on the ground at y = 0.
    static constexpr float kRestHeight = 0.9f;
    explicit BikeRig(bool withGround = true);
    static engine::WorldSettings silentSettings();  // also makes the sound silent
    ~BikeRig();

    engine::World world;
    SessionStandIn session{world};

    // Static box (solid or trigger) with a tag, on a layer.
    engine::Object* box(const std::string& name, const std::string& tag, int layer, engine::Vec2 centre, engine::Vec2 size,
                    bool trigger = false);
    // A trigger far from everything, to hand to trigger handlers directly.
    engine::Collider& farZone(const std::string& tag, int layer = 0);

    // Builds the bike from the template set-up with its wheels resting at `at` (centre of the body).
    newBikeController& spawn(engine::Vec2 at = {0, kRestHeight}, BikeSetup setup = testSetup());
    static BikeSetup testSetup();  // the template set-up with the test prefabs for puffs, boom and debris

    newBikeController& bike() const { return *bike_; }
    engine::RigidBody& body() const;
    engine::RigidBody& front() const;
    engine::RigidBody& back() const;
    Shell& shell() const;

    void steps(int n = 1);
    void seconds(float s) { steps(static_cast<int>(s * 50.0f + 0.5f)); }
    // Lets the bike settle on the ground.
    void settle() { seconds(1.0f); }
    int countRoots(const std::string& name) const;
    std::vector<engine::Object*> rootsNamed(const std::string& name) const;

private:
    newBikeController* bike_ = nullptr;
    std::string previousAssetRoot_;
};

}  // namespace test
}  // namespace game

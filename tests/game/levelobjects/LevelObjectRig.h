#pragma once
// A bike on flat ground with the session's managers standing in (the level objects write the
// game controller's bikeNotMove), and helpers that build level objects in code.
#include <gtest/gtest.h>

#include <string>

#include "../bike/BikeRig.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/ShapeColliders.h"
#include "game/bike/Shell.h"
#include "game/session/GameController.h"

namespace game {

// Private state of the level objects, for tests.
struct LevelObjectTestAccess {
    template <class T> static bool& isTouch(T& o) { return o.isTouch; }
    template <class T> static engine::Vec3& vtStart(T& o) { return o.vtStart; }
    template <class T> static engine::Vec3& VT(T& o) { return o.VT; }
    template <class T> static bool& touch(T& o) { return o.touch; }
    template <class T> static bool& isTouched(T& o) { return o.isTouched; }
    template <class T> static bool& movingClockwise(T& o) { return o.movingClockwise; }
};

namespace test {

class LevelObjectTest : public ::testing::Test {
protected:
    void SetUp() override { game = &rig.session.game(); }

    newBikeController& spawnBike(engine::Vec2 at = {0, 0.95f}) {
        newBikeController& b = rig.spawn(at);
        rig.steps(1);
        return b;
    }
    engine::Collider& shellCollider() { return *rig.shell().object().getComponent<engine::Collider>(); }
    engine::Collider& bikeCollider() { return *rig.bike().object().getComponent<engine::BoxCollider>(); }
    engine::Collider& shellTopCollider() {
        return *rig.bike().object().findDeep("ShellTop")->getComponent<engine::Collider>();
    }
    // A collider of any tag far from everything, for handlers called directly.
    engine::Collider& tagged(const std::string& tag) { return rig.farZone(tag); }

    // A static box on the ground layer with a component of type T on it.
    template <class T>
    T& onBox(const std::string& name, engine::Vec2 centre, engine::Vec2 size, bool trigger = false, int layer = 8) {
        engine::Object* o = rig.box(name, "Untagged", layer, centre, size, trigger);
        return *o->addComponent<T>();
    }
    engine::Vec2 bikeAt() const { return rig.bike().object().transform().position().xy(); }
    bool bikeUnder(const engine::Object& parent) const { return rig.bike().object().parent() == &parent; }

    BikeRig rig;
    GameController* game = nullptr;
};

}  // namespace test
}  // namespace game

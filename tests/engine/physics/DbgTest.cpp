/*
 * Runs a prefab bike on flat ground for 300 steps and prints its body and back wheel every tenth
 * step; the only check is that the prefab loaded.
 */
#include "PhysicsFixture.h"
#include "engine/core/Content.h"
namespace mf::test { namespace {
using Dbg = PhysicsTest;
TEST_F(Dbg, BikePrefab) {
    Object* ground = make("ground", {0, 0});
    edge(ground, {{-50, 0}, {0, 0}, {36, 0}, {100, 0}});
    ground->setLayer(8);
    Object* holder = make("level", {0, 0});
    Object* bike = world.instantiate("Bike/Bike0", {3, 1.5f, 0}, 0, holder);
    ASSERT_NE(bike, nullptr);
    RigidBody* rb = bike->getComponent<RigidBody>();
    RigidBody* back = bike->find("BackWheel")->getComponent<RigidBody>();
    for (int i = 0; i < 300; ++i) {
        // Steps 0 to 50 let the bike settle; after that the torque is put on again before each
        // step.
        if (i > 50) back->addTorque(-50);
        step();
        if (i % 10 == 0) printf("%d body (%.2f %.2f) v(%.2f %.2f) rot %.1f back y %.2f w %.0f\n", i, rb->position().x, rb->position().y, rb->velocity().x, rb->velocity().y, rb->rotation(), back->position().y, back->angularVelocity());
    }
}
}}

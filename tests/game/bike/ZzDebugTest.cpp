/*
 * Places two boxes against a settled bike and lets the Probe component on each print the contacts
 * it receives over five steps; the output is meant for reading, since nothing is asserted.
 */
#include <gtest/gtest.h>
#include "BikeRig.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ShapeColliders.h"
#include "engine/core/Registry.h"
namespace moto::test {
struct Probe : mf::Component {
    void onTriggerEnter(mf::Collider& o) override { printf("probe %s trigger enter %s\n", object().name.c_str(), o.object().name.c_str()); }
    void onCollisionEnter(mf::Collision& c) override { printf("probe %s collision %s\n", object().name.c_str(), c.gameObject().name.c_str()); }
};
TEST(Dbg, Contacts) {
    BikeRig rig;
    newBikeController& b = rig.spawn({0, 0.8f});
    rig.settle();
    // Read after settling, because both boxes below are placed relative to this resting position.
    mf::Vec2 body = b.object().transform().position().xy();
    printf("bike at %f %f ground=%d\n", body.x, body.y, b.isGround);
    auto* s = rig.box("spike", "die", 0, body + mf::Vec2(0, 0.3f), {0.3f, 0.3f}, true);
    s->addComponent<Probe>();
    auto* w = rig.box("corner", "Untagged", 0, body + mf::Vec2(0.72f, 0.22f), {0.1f, 0.1f});
    w->addComponent<Probe>();
    for (int i = 0; i < 5; ++i) rig.steps(1);
    printf("isDie %d\n", b.isDie);
}
}

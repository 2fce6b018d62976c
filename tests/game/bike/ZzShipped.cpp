/*
 * Starts the Bike/Bike0 prefab from the source assets a little above a long flat edge and prints
 * its height, vertical speed and angle over 100 steps, asserting only that the prefab loaded.
 */
#include <gtest/gtest.h>
#include "BikeRig.h"
#include "engine/core/Content.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/ShapeColliders.h"
#include "engine/physics/Collider.h"
namespace moto::test {
TEST(Shipped, Rest) {
    BikeRig rig(false);
    mf::Content::setAssetRoot(MOTOFLIP_SOURCE_ASSETS);
    mf::Object* g = rig.world.createObject("g"); g->setLayer(8); auto* e = g->addComponent<mf::EdgeCollider>(); e->setPoints({{-50,0},{300,0}}); e->setFriction(1);
    mf::Object* bike = rig.world.content().instantiate("Bike/Bike0", mf::Vec3(3, 0.95f, 0), 0.0f, nullptr);
    ASSERT_TRUE(bike);
    // OFF names one component type; the walk below disables each component of that type in the
    // whole bike before the first step.
    const char* off = getenv("OFF");
    if (off) for (mf::Object* o : {bike}) { (void)o; }
    int colliders = 0;
    // A std::function, because the lambda has to call itself for the children.
    std::function<void(mf::Object*)> walk = [&](mf::Object* o) {
        for (auto& c : o->components()) { if (dynamic_cast<mf::Collider*>(c.get())) { ++colliders; printf("collider on %s\n", o->name.c_str()); }
            if (off && c->typeInfo() && c->typeInfo()->name == off) c->setEnabled(false); }
        for (auto* ch : o->children()) walk(ch); };
    walk(bike);
    auto& b = *bike->getComponent<newBikeController>();
    for (int i = 1; i <= 100; ++i) { rig.steps(1); if (i % 5 == 0) printf("t=%.2f y=%.2f vy=%.2f ang=%.1f g=%d\n", i*0.02, bike->transform().position().y, rig.world.findModule<mf::PhysicsWorld>() ? b.moto->velocity().y : 0.f, b.bodyAngle(), b.isGround); }
}
}

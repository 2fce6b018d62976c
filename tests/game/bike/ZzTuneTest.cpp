#include <gtest/gtest.h>
#include <cmath>
#include "BikeRig.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/ShapeColliders.h"
#include "engine/physics/Joints.h"
namespace moto::test {
static BikeSetup setupFromEnv() {
    BikeSetup s = BikeRig::testSetup();
    if (auto* v = getenv("INERTIA")) s.bodyInertia = atof(v);
    if (auto* v = getenv("COMY")) s.bodyCenterOfMass.y = atof(v);
    if (auto* v = getenv("ANCHORY")) { s.frontAnchor.y = s.backAnchor.y = atof(v); }
    if (auto* v = getenv("FRICTION")) s.wheelFriction = atof(v);
    if (auto* v = getenv("ADRAG")) s.bodyAngularDrag = atof(v);
    return s;
}
TEST(Tune, Drive) {
    BikeRig rig;
    auto& b = rig.spawn({0, 0.8f}, setupFromEnv());
    rig.settle();
    b.btGasDown();
    for (int i = 1; i <= 300; ++i) {
        rig.steps(1);
        if (b.isDie) { printf("died %s\n", bikeRunStats().deathCause.c_str()); return; }
        if (i % 10 == 0) printf("t=%.2f vx=%.2f wB=%.0f wF=%.0f ang=%.1f ground=%d die=%d\n", i * 0.02, rig.body().velocity().x, rig.back().angularVelocity(), rig.front().angularVelocity(), b.bodyAngle(), b.isGround, b.isDie);
        if (b.isDie) break;
    }
    b.btGasUp();
    b.btBrakeDown();
    for (int i = 1; i <= 200 && !b.isDie; ++i) {
        rig.steps(1);
        if (b.isDie) { printf("died %s\n", bikeRunStats().deathCause.c_str()); break; }
        if (i % 5 == 0) printf("brake t=%.2f vx=%.2f ang=%.1f w=%.0f dragF=%.1f die=%d\n", i * 0.02, rig.body().velocity().x, b.bodyAngle(), rig.body().angularVelocity(), rig.front().linearDrag(), b.isDie);
    }
}
}

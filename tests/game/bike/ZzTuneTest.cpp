/*
 * Drives the rig's bike through acceleration, braking, air lean and short taps on the ground and
 * prints the measurements; no test here asserts a value. setupFromEnv starts from the rig's test
 * setup and replaces single fields from environment variables, so a tuning can be tried without
 * rebuilding. Each run spawns its bike in a rig of its own, and the runs on the ground settle
 * before any button goes down.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "BikeRig.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/ShapeColliders.h"
#include "engine/physics/Joints.h"
namespace moto::test {
// An unset variable leaves its field as testSetup gave it; atof turns text that is not a number
// into 0.
static BikeSetup setupFromEnv() {
    BikeSetup s = BikeRig::testSetup();
    if (auto* v = getenv("INERTIA")) s.bodyInertia = atof(v);
    if (auto* v = getenv("COMY")) s.bodyCenterOfMass.y = atof(v);
    if (auto* v = getenv("COMX")) s.bodyCenterOfMass.x = atof(v);
    if (auto* v = getenv("ANCHORY")) { s.frontAnchor.y = s.backAnchor.y = atof(v); }
    // One value places both ends symmetrically: ANCHORX=0.6 gives 0.6 in front and -0.6 at the
    // back. SKIDX works the same way.
    if (auto* v = getenv("ANCHORX")) { s.frontAnchor.x = atof(v); s.backAnchor.x = -atof(v); }
    if (auto* v = getenv("FRICTION")) s.wheelFriction = atof(v);
    if (auto* v = getenv("ADRAG")) s.bodyAngularDrag = atof(v);
    if (auto* v = getenv("SKIDR")) s.skidRadius = atof(v);
    if (auto* v = getenv("SKIDX")) { s.noseSkid.x = atof(v); s.tailSkid.x = -atof(v); }
    if (auto* v = getenv("SKIDY")) { s.noseSkid.y = s.tailSkid.y = atof(v); }
    return s;
}
TEST(Tune, Drive) {
    BikeRig rig;
    rig.world.roots()[0]->getComponent<mf::BoxCollider>()->setFriction(getenv("GROUNDF") ? atof(getenv("GROUNDF")) : 1.0f);
    auto& b = rig.spawn({0, 0.8f}, setupFromEnv());
    rig.settle();
    b.btGasDown();
    float reach = -1;
    for (int i = 1; i <= 300; ++i) {
        rig.steps(1);
        if (b.isDie) { printf("died %s\n", bikeRunStats().deathCause.c_str()); return; }
        // 1500 degrees are 26.18 radians, times 0.45 gives 11.78, and 95 % of that is 11.19. The
        // first step at that speed fixes the time; -1 in the output means it was not reached.
        if (reach < 0 && rig.body().velocity().x >= 0.95f * 1500 * 3.14159f / 180 * 0.45f) reach = i * 0.02f;
    }
    printf("reach %.2f top %.2f\n", reach, rig.body().velocity().x);
    b.btGasUp();
    b.btBrakeDown();
    float minAng = 0; float stop = -1;
    for (int i = 1; i <= 200; ++i) {
        rig.steps(1);
        if (b.isDie) { printf("brake died at %.2f %s\n", i*0.02, bikeRunStats().deathCause.c_str()); return; }
        // Starts from 0, so only negative angles are recorded.
        minAng = std::min(minAng, b.bodyAngle());
        if (getenv("TRACE")) { auto cs = b.object().getComponents<mf::CircleCollider>(); mf::Vec2 p = b.object().transform().transformPoint(cs[0]->offset()); mf::Vec2 fw = rig.front().position();
            printf("  %.2f vx=%.2f ang=%.0f w=%.0f g=%d skid=(%.2f,%.2f) front=(%.2f,%.2f) body=(%.2f,%.2f)\n", i*0.02, rig.body().velocity().x, b.bodyAngle(), rig.body().angularVelocity(), b.isGround, p.x, p.y, fw.x, fw.y, rig.body().position().x, rig.body().position().y); }
        if (stop < 0 && std::fabs(rig.body().velocity().x) < 0.1f) stop = i * 0.02f;
    }
    printf("brake minAngle %.1f stop %.2f final angle %.1f\n", minAng, stop, b.bodyAngle());
}
TEST(Tune, AirLean) {
    BikeRig rig(false);
    auto& b = rig.spawn({0, 50}, setupFromEnv());
    rig.steps(1);
    b.btRotateClockwiseDown();
    for (int i = 1; i <= 15; ++i) { rig.steps(1); printf("%d:%.0f ", i, rig.body().angularVelocity()); }
    printf("\n");
    b.btRotateClockwiseUp();
    // Steps without input between the two leans, so the second starts from whatever spin is left.
    rig.steps(25);
    b.btTurnBackClockwiseDown();
    for (int i = 1; i <= 25; ++i) { rig.steps(1); printf("%d:%.0f ", i, rig.body().angularVelocity()); }
    printf("\n");
}
}
namespace moto::test {
TEST(Tune, GroundTap) {
    // Two directions times four hold times make eight runs, each in a fresh rig so that no run
    // inherits the last one's motion.
    for (int dir = 0; dir < 2; ++dir)
    for (float hold : {0.06f, 0.1f, 0.2f, 0.3f}) {
        BikeRig rig;
        rig.world.roots()[0]->getComponent<mf::BoxCollider>()->setFriction(1.0f);
        auto& b = rig.spawn({0, 0.8f}, setupFromEnv());
        rig.settle();
        if (dir == 0) b.btRotateClockwiseDown(); else b.btTurnBackClockwiseDown();
        rig.seconds(hold);
        if (dir == 0) b.btRotateClockwiseUp(); else b.btTurnBackClockwiseUp();
        float peak = 0; bool died = false;
        // Keeps the sign of the largest swing: -30 followed by 20 leaves the peak at -30. A death
        // ends the loop before that step's angle is counted.
        for (int i = 0; i < 200; ++i) { rig.steps(1); if (b.isDie) { died = true; break; } if (std::fabs(b.bodyAngle()) > std::fabs(peak)) peak = b.bodyAngle(); }
        printf("%s hold %.2f: peak %.0f %s final %.0f\n", dir == 0 ? "cw" : "ccw", hold, peak, died ? "DIED" : "", died ? 0.f : b.bodyAngle());
    }
}
}
namespace moto::test {
TEST(Tune, Skid) {
    BikeRig rig;
    auto& b = rig.spawn({0, 0.8f}, setupFromEnv());
    rig.settle();
    auto cs = b.object().getComponents<mf::CircleCollider>();
    printf("circles on root: %zu\n", cs.size());
    for (auto* c : cs) { mf::Vec2 p = b.object().transform().transformPoint(c->offset()); printf(" at %.2f %.2f overlap=%d body=%p\n", p.x, p.y, c->overlapPoint(p), (void*)c->attachedRigidbody()); }
}
}

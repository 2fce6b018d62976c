// The zone tags the body's trigger reacts to, the zone components, and the operations level
// objects call on the bike.
#include <gtest/gtest.h>

#include <functional>

#include "BikeRig.h"
#include "game/bike/BikeRunStats.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/ShapeColliders.h"
#include "game/bike/Shell.h"
#include "game/bike/ZoneValues.h"
#include "game/bike/Zones.h"

namespace game::test {
namespace {

using A = BikeTestAccess;

// A bike held at a known state for direct calls: it gets one step while enabled and is then
// switched off, so its updates do not overwrite what a zone sets. The trace is cleared last, so
// forces from the spawn step are not counted.
struct ZoneFixture : ::testing::Test {
    BikeRig rig{false};
    newBikeController* b = nullptr;
    Shell* shell = nullptr;
    TraceRecorder trace;
    void SetUp() override {
        b = &rig.spawn({0, 5});
        rig.steps(1);
        b->setEnabled(false);
        shell = &rig.shell();
        trace.clear();
    }
    float drag(engine::RigidBody& r) const { return r.linearDrag(); }
};

TEST_F(ZoneFixture, EveryZoneTagOnEntryAndExit) {
    // One row per tag: what to put on the zone, then the checks after entry and after exit. The
    // rows share one bike and run in order, so a value left changed on exit is still there for the
    // rows below.
    struct Case {
        const char* tag;
        std::function<void(engine::Object&)> prepare;
        std::function<void()> afterEntry, afterExit;
    };
    // Returns a preparation step that adds a ratio component to the zone. The number is captured
    // by value because the outer call has ended long before the step runs.
    auto ratio = [](float r) { return [r](engine::Object& z) { z.addComponent<ChangeReturnRatio>()->returnRatio = r; }; };
    // Leaving a zone puts back fixed standard values: the return ratio goes to 9 whether the zone
    // had set 0, 3, 5 or 11. Trick mode is the exception and stays on after the exit.
    const Case cases[] = {
        {"upAnim", nullptr, [&] { EXPECT_TRUE(b->upPro); }, [&] { EXPECT_TRUE(b->upPro); }},
        {"r_speed", [](engine::Object& z) { z.addComponent<SetSpeed>()->drag = 2.5f; },
         [&] { EXPECT_FLOAT_EQ(drag(rig.body()), 2.5f); }, [&] { EXPECT_FLOAT_EQ(drag(rig.body()), 1); }},
        {"speedP", nullptr,
         [&] { EXPECT_EQ(b->maxBackTireTorque, -1900); EXPECT_FLOAT_EQ(b->BackTireTorqueStep, -70); },
         [&] { EXPECT_EQ(b->maxBackTireTorque, -1500); EXPECT_FLOAT_EQ(b->BackTireTorqueStep, -50); }},
        {"return_ratio", ratio(3), [&] { EXPECT_FLOAT_EQ(b->angleReturnRatio, 3); }, [&] { EXPECT_FLOAT_EQ(b->angleReturnRatio, 9); }},
        {"Unreturn_ratio", ratio(11), [&] { EXPECT_FLOAT_EQ(b->angleReturnRatio, 11); }, [&] { EXPECT_FLOAT_EQ(b->angleReturnRatio, 9); }},
        {"0Ratio", ratio(0), [&] { EXPECT_FLOAT_EQ(b->angleReturnRatio, 0); }, [&] { EXPECT_FLOAT_EQ(b->angleReturnRatio, 9); }},
        {"FU_", ratio(5),
         [&] { EXPECT_TRUE(b->touchFU_); EXPECT_FLOAT_EQ(b->angleReturnRatio, 5); },
         [&] { EXPECT_FALSE(b->touchFU_); EXPECT_FLOAT_EQ(b->angleReturnRatio, 9); }},
        {"drag", [](engine::Object& z) { z.addComponent<ChangeDrag>()->Returndrag = 0.3f; },
         [&] {
             // Entry changes the drag of the body and both wheels and also the stored flying drag.
             // Exit returns the three bodies to 1 but leaves the stored value as it was.
             EXPECT_TRUE(b->draging);
             for (engine::RigidBody* r : {&rig.body(), &rig.front(), &rig.back()}) EXPECT_FLOAT_EQ(drag(*r), 0.3f);
             EXPECT_FLOAT_EQ(A::dragIsFly(*b), 0.3f);
         },
         [&] {
             EXPECT_FALSE(b->draging);
             for (engine::RigidBody* r : {&rig.body(), &rig.front(), &rig.back()}) EXPECT_FLOAT_EQ(drag(*r), 1);
             EXPECT_FLOAT_EQ(A::dragIsFly(*b), 0.3f);  // kept; the front wheel reads draging
         }},
        {"bounce", nullptr,
         [&] {
             for (engine::RigidBody* r : {&rig.body(), &rig.front(), &rig.back()})
                 EXPECT_EQ(trace.forcesOn(r), (std::vector<engine::Vec2>{{1000, 0}}));
             EXPECT_TRUE(A::touched(*shell));
         },
         [&] { EXPECT_EQ(trace.forcesOn(&rig.body()).size(), 1u); }},
        {"Untagged", nullptr, [&] { EXPECT_TRUE(trace.entries.empty()); EXPECT_EQ(rig.session.zoomAsked(), ""); },
         [&] { EXPECT_TRUE(trace.entries.empty()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // Each row gets its own zone, with its component added before the entry because the entry
        // reads the values from it.
        engine::Collider& zone = rig.farZone(c.tag);
        if (c.prepare) c.prepare(zone.object());
        // Cleared before the entry and not again before the exit, so the exit checks see both
        // calls together. For "bounce", one force after the exit means that leaving added none.
        trace.clear();
        rig.session.clearZoom();
        shell->onTriggerEnter(zone);
        c.afterEntry();
        shell->onTriggerExit(zone);
        c.afterExit();
    }
}

TEST_F(ZoneFixture, CameraZonesZoomByDirectionAndTheSessionsZoomState) {
    struct Case { const char* tag; float vx; bool zoom, notZoom; const char* onEntry; const char* onExit; };
    // Moving right through TB asks for unZoomCam on entry; moving left asks for zoomCam, but on
    // exit. TA does the same with the two requests swapped. TAs and TBs act on entry, when moving
    // left. No request is made if the level is already in the zoom state that would be asked for.
    const Case cases[] = {
        {"TB", 2, false, false, "unZoomCam", ""},  {"TB", 2, false, true, "", ""},
        {"TB", -2, false, false, "", "zoomCam"},   {"TB", 0, true, false, "", ""},
        {"TA", 2, false, false, "zoomCam", ""},    {"TA", 2, true, false, "", ""},
        {"TA", -2, false, false, "", "unZoomCam"}, {"TA", 0, false, true, "", ""},
        {"TAs", -2, false, false, "zoomCam", ""},  {"TAs", 2, true, false, "", ""},
        {"TBs", -2, false, false, "unZoomCam", ""}, {"TBs", 2, false, true, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.tag << " vx " << c.vx << " zoom " << c.zoom << " notZoom " << c.notZoom);
        // No step runs between this and the two trigger calls, so they see exactly this speed.
        rig.body().setVelocity({c.vx, 0});
        engine::Collider& zone = rig.farZone(c.tag);
        rig.session.setZoom(c.zoom, c.notZoom);
        rig.session.clearZoom();
        shell->onTriggerEnter(zone);
        EXPECT_EQ(rig.session.zoomAsked(), c.onEntry);
        // The state is set again so that the exit is judged from the row's own values, whatever
        // the entry did to them. Clearing the request keeps an answer to the entry from being read
        // as one to the exit.
        rig.session.setZoom(c.zoom, c.notZoom);
        rig.session.clearZoom();
        shell->onTriggerExit(zone);
        EXPECT_EQ(rig.session.zoomAsked(), c.onExit);
    }
}

TEST_F(ZoneFixture, ABounceZoneThrowsOncePerLifeAndABounceComponentOncePerZone) {
    shell->onTriggerEnter(rig.farZone("bounce"));
    shell->onTriggerEnter(rig.farZone("bounce"));  // another zone, same life
    EXPECT_EQ(trace.forcesOn(&rig.body()).size(), 1u);

    engine::Vec3 at = b->object().transform().position();
    // The pad sits 2 to the left of the bike at the same height, so a push away from it points
    // along +x, and its length is the component's Force of 10.
    engine::Object* pad = rig.box("pad", "Untagged", 0, {at.x - 2, at.y}, {1, 1}, true);
    auto* bounce = pad->addComponent<Bounce>();
    bounce->Force = 10;
    // Drops the tagged zone's force, so what is counted below comes from the component alone.
    trace.clear();
    engine::Collider& shellCollider = *shell->object().getComponent<engine::BoxCollider>();
    bounce->onTriggerEnter(shellCollider);
    // The same collider enters a second time and must add no push: the component remembers that it
    // has been used.
    bounce->onTriggerEnter(shellCollider);
    auto pushes = trace.forcesOn(&rig.body());
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_NEAR(pushes[0].x, 10, 1e-4);  // away from the pad, which is level with the bike on its left
    EXPECT_NEAR(pushes[0].y, 0, 1e-3);
    EXPECT_TRUE(A::isT(*bounce));
}

TEST_F(ZoneFixture, GravityAndDragOperationsSetTheThreeBodies) {
    // Reads the scales in the order body, front wheel, back wheel. The first argument of changeG
    // and reduceG goes to the body and the second to both wheels.
    auto gravity = [&] {
        return std::vector<float>{rig.body().gravityScale(), rig.front().gravityScale(), rig.back().gravityScale()};
    };
    b->changeG(3, 0.4f);
    EXPECT_EQ(gravity(), (std::vector<float>{3, 0.4f, 0.4f}));
    b->reduceG(1, 0.5f);
    EXPECT_EQ(gravity(), (std::vector<float>{1, 0.5f, 0.5f}));
    b->resetG();
    EXPECT_EQ(gravity(), (std::vector<float>{2, 0.9f, 0.9f}));
    // Despite its name this sets a mass, on the body and wheels alike; setMass puts back the
    // standard 1.
    b->getMass(3);
    EXPECT_FLOAT_EQ(rig.front().mass(), 3);
    EXPECT_FLOAT_EQ(rig.body().mass(), 3);
    b->setMass();
    EXPECT_FLOAT_EQ(rig.back().mass(), 1);
    EXPECT_NEAR(rig.body().rotationalInertia(), BikeSetup{}.bodyInertia, 1e-3) << "the body keeps its set inertia";
}

TEST_F(ZoneFixture, PushesAndThrowsActAlongTheirDirections) {
    b->object().transform().setRotation(90);  // the bike's up now points to -x
    // Holds the push expected on the body, the one expected on a wheel, and the kind of trace
    // entry to look for. The two pushes are separate because rbY gives the wheels 910 and the body
    // 850.
    struct Case { const char* name; std::function<void()> call; engine::Vec2 body, wheel; char kind; };
    // With the bike turned, the rows show which directions follow it and which belong to the
    // world. bounce goes along the bike's up, to -x, but collisionBounceRight still pushes to +x
    // and bounceVT still pushes upwards. FlyWithDerection scales its direction to length 1: (3, 4)
    // has length 5, so a strength of 10 gives (6, 8), and a zero direction gives no push. In
    // collisionBounce the distance with depth is 5, so 50 leaves 30 in the plane.
    const Case cases[] = {
        {"bounce", [&] { b->bounce(100); }, {-100, 0}, {-100, 0}, 'F'},
        {"rbY", [&] { b->rbY(); }, {-850, 0}, {-910, 0}, 'F'},
        {"FlyWhenTouchSolMove", [&] { b->FlyWhenTouchSolMove(50); }, {-50, 0}, {-50, 0}, 'F'},
        {"collisionBounceRight", [&] { b->collisionBounceRight(); }, {1000, 0}, {1000, 0}, 'F'},
        {"FlyWithDerection", [&] { b->FlyWithDerection(10, 3, 4); }, {6, 8}, {6, 8}, 'I'},
        {"FlyWithDerection zero", [&] { b->FlyWithDerection(10, 0, 0); }, {0, 0}, {0, 0}, 'I'},
        // From the point to the bike, taken with depth: (0, -3, 4) from (0, 8, -4) to (0, 5, 0).
        {"collisionBounce", [&] { b->collisionBounce({0, 8, -4}, 50); }, {0, -30}, {0, -30}, 'F'},
        {"collisionWithPendulum", [&] { b->collisionWithPendulum({-3, 5, 0}); }, {1200, 0}, {1200, 0}, 'F'},
        {"bounceVT", [&] { b->bounceVT(10); }, {0, 10}, {0, 10}, 'F'},
    };
    rig.steps(1);  // the body follows the turned transform
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Put back for each row, since the point-based calls measure from here. No step runs
        // inside the loop, so earlier pushes have not moved the bike.
        b->object().transform().setPosition(engine::Vec3(0, 5, 0));
        trace.clear();
        c.call();
        auto body = trace.forcesOn(&rig.body(), c.kind);
        auto front = trace.forcesOn(&rig.front(), c.kind);
        ASSERT_EQ(body.size(), 1u);
        ASSERT_EQ(front.size(), 1u);
        // Along the direction to within a tenth of a degree (the body settles a hair after the turn).
        const float tolBody = 0.01f + 0.002f * c.body.length(), tolWheel = 0.01f + 0.002f * c.wheel.length();
        // The tolerance grows with the push: for 850 it is 0.01 + 1.7 = 1.71 on either axis.
        EXPECT_NEAR(body[0].x, c.body.x, tolBody);
        EXPECT_NEAR(body[0].y, c.body.y, tolBody);
        EXPECT_NEAR(front[0].x, c.wheel.x, tolWheel);
        EXPECT_NEAR(front[0].y, c.wheel.y, tolWheel);
        EXPECT_EQ(trace.forcesOn(&rig.back(), c.kind).size(), 1u);
    }
}

TEST_F(ZoneFixture, ActionFedFeedsAGroundedBikeOnceAndUsesItsRoundsInTheAir) {
    struct Case { bool ground; float spin; size_t torques; };
    // A spin of 50 is still accepted and 51 is not. When the bike is grounded and slow enough, a
    // single call adds the torque of 800 a hundred times, without a step between.
    const Case cases[] = {{true, 0, 100}, {true, 50, 100}, {true, 51, 0}, {false, 0, 0}};
    for (const Case& c : cases) {
        // The accessor returns a reference, so this resets the bike's counter and each row starts
        // as if ActionFed had never been called.
        A::countActionFed(*b) = 0;
        b->isGround = c.ground;
        rig.body().setAngularVelocity(c.spin);
        trace.clear();
        b->ActionFed();
        auto t = trace.torquesOn(&rig.body());
        EXPECT_EQ(t.size(), c.torques) << c.ground << " " << c.spin;
        if (!t.empty()) {
            EXPECT_FLOAT_EQ(t[0], 800);
        }
        trace.clear();
        // The second call meets good conditions, on the ground and without spin, and still adds
        // nothing. This holds after the refused rows too: a call in the air or at too high a spin
        // uses up the rounds just the same.
        b->isGround = true;
        rig.body().setAngularVelocity(0);
        b->ActionFed();  // never again on this bike
        EXPECT_TRUE(trace.entries.empty());
    }
}

TEST(BikeParenting, GetPerentIsRefusedWhileNotSetParentAndAcceptedAfterASecond) {
    BikeRig rig;
    newBikeController& b = rig.spawn();
    rig.steps(1);
    engine::Object* platform = rig.world.createObject("platform");
    b.notSetParent = true;
    b.getPerent(*platform);
    EXPECT_EQ(b.object().parent(), nullptr);
    rig.seconds(0.5f);
    // This second refusal must not restart the wait. Counted from here the flag would fall at 1.5
    // s, but it is checked at 1.1 s.
    b.getPerent(*platform);  // still refused; the flag clears 1 s after the first refusal
    EXPECT_EQ(b.object().parent(), nullptr);
    rig.seconds(0.6f);
    EXPECT_FALSE(b.notSetParent);
    b.getPerent(*platform);
    EXPECT_EQ(b.object().parent(), platform);
    // Gives the bike a gravity that is clearly not standard, so that setPerent is seen to restore
    // 2 as well as to remove the parent.
    b.changeG(5, 5);
    b.setPerent();
    EXPECT_EQ(b.object().parent(), nullptr);
    EXPECT_FLOAT_EQ(rig.body().gravityScale(), 2);
}

TEST(BikeZones, LeavingChangeGInsideSetGandChildRestoresStandardGravity) {
    BikeRig rig;
    newBikeController& b = rig.spawn();
    rig.settle();
    engine::Vec2 at = b.object().transform().position().xy();
    engine::Object* carry = rig.box("carry", "Untagged", 0, at, {8, 6}, true);
    auto* child = carry->addComponent<SetGandChild>();
    // With this set the zone changes gravity but does not take the bike as a child, which the last
    // check confirms.
    child->notSetChild = true;
    rig.steps(2);
    EXPECT_FLOAT_EQ(rig.body().gravityScale(), 1);
    EXPECT_FLOAT_EQ(rig.front().gravityScale(), 0.5f);

    // Smaller than the carrying zone and centred on the same point, so the bike is inside both,
    // and the zone entered later decides the gravity.
    engine::Object* heavy = rig.box("heavy", "Untagged", 0, at, {6, 4}, true);
    heavy->addComponent<ChangeG>();
    rig.steps(2);
    EXPECT_FLOAT_EQ(rig.body().gravityScale(), 2.5f);
    EXPECT_FLOAT_EQ(rig.back().gravityScale(), 1);
    // The zone is moved instead of the bike, which stays inside the carrying zone. Leaving the
    // inner zone sets the standard 2 and 0.9, not the 1 and 0.5 the outer zone had given before.
    heavy->transform().setPosition(engine::Vec2(at.x + 100, at.y));  // the bike leaves the ChangeG zone
    rig.steps(2);
    EXPECT_FLOAT_EQ(rig.body().gravityScale(), 2);
    EXPECT_FLOAT_EQ(rig.front().gravityScale(), 0.9f);
    EXPECT_EQ(b.object().parent(), nullptr);
}

TEST(BikeZones, SetGandChildCarriesTheBikeUnlessTold) {
    BikeRig rig;
    newBikeController& b = rig.spawn();
    rig.settle();
    engine::Object* carry = rig.box("carry", "Untagged", 0, b.object().transform().position().xy(), {8, 6}, true);
    carry->addComponent<SetGandChild>();
    rig.steps(2);
    EXPECT_EQ(b.object().parent(), carry);
    // The zone is 8 wide around the bike's resting place, so this lands far outside it. Leaving
    // must both release the bike from its parent and bring back standard gravity.
    b.object().transform().setPosition(engine::Vec2(60, BikeRig::kRestHeight));  // out of the zone
    rig.steps(2);
    EXPECT_EQ(b.object().parent(), nullptr);
    EXPECT_FLOAT_EQ(rig.body().gravityScale(), 2);
}

}  // namespace
}  // namespace game::test

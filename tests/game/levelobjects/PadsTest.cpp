// Jump pads and the flap a relay turns.
#include "LevelObjectRig.h"
#include "engine/core/World.h"
#include "game/levelobjects/CarMove.h"
#include "game/levelobjects/Steeths.h"
#include "game/levelobjects/jump.h"

namespace game::test {
namespace {

// Tests flaps that a relay turns and pads that throw a bike or a vehicle. The flap tests call
// rotations() and compare angles, layers and switches around each due time. The pad tests hand
// colliders to onTriggerEnter and then step, because the push comes in a later step than the call;
// where forces are counted, the trace is cleared in between so that it holds just the throw. Pads
// sit 30 m from the origin, out of the bike's reach, so only the direct calls set them off.
class Pads : public LevelObjectTest {
protected:
    Steeths& flap(float anpha, float time) {
        engine::Object* o = rig.world.createObject("Flap");
        rig.world.createObject("Blade", o)->setLayer(15);
        auto* s = o->addComponent<Steeths>();
        s->anpha = anpha;
        s->time = time;
        return *s;
    }
};

TEST_F(Pads, AFlapTurnsLinearlyTheShortestWayOrByTheFullDifference) {
    struct Case { float from, to; bool full; float halfway, end; };
    // The short way from 0 to 270 is 90 back, so halfway reads -45, yet the end reads 270: the
    // target angle itself is written, not -90. With is360 the full 270 is turned, through 135.
    // From 350 to 10 the short way is 20 forward, past 360.
    const Case cases[] = {{0, 90, false, 45, 90}, {0, 270, false, -45, 270}, {0, 270, true, 135, 270},
                          {350, 10, false, 360, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to << (c.full ? " full" : ""));
        Steeths& s = flap(c.to, 1);
        s.is360 = c.full;
        s.transform().setRotation(c.from);
        rig.steps(1);
        s.rotations();
        rig.seconds(0.5f);
        EXPECT_NEAR(s.transform().rotation(), c.halfway, 0.5f);
        rig.seconds(0.55f);
        EXPECT_NEAR(s.transform().rotation(), c.end, 1e-3);
    }
}

TEST_F(Pads, AFlapMovesItsPartToThePassingLayerAndSwitchesOnItsPadLater) {
    Steeths& s = flap(60, 1);
    engine::Object* part = rig.world.createObject("Part");
    engine::Object* pad = rig.world.createObject("Pad");
    pad->setActive(false);
    s.useChild = true;
    s.child = part;
    s.useJump = true;
    s.Jump = pad;
    s.timeDelays = 0.4f;
    rig.steps(1);
    s.rotations();
    // The part changes layer at once, while the pad waits for timeDelays: off at 0.35 s, on at
    // 0.45 s, with the 1 s turn still under way.
    EXPECT_EQ(part->layer(), 15);
    rig.seconds(0.35f);
    EXPECT_FALSE(pad->activeSelf());
    EXPECT_EQ(s.object().children().front()->layer(), 15);
    rig.seconds(0.1f);
    EXPECT_TRUE(pad->activeSelf());
    EXPECT_EQ(s.object().children().front()->layer(), 0) << "the flap's first child is back on layer 0";
}

TEST_F(Pads, AFlapWithBikeNotMoveBlocksTheControlsFromTheStartUntilItsTurnIsDone) {
    Steeths& s = flap(60, 1.5f);
    s.bikeNotMove = true;
    rig.steps(1);
    EXPECT_TRUE(game->bikeNotMove) << "from the level's start";
    // Longer than the 1.5 s turn, which shows that the release is timed from rotations() and not
    // from the start.
    rig.seconds(5);
    EXPECT_TRUE(game->bikeNotMove) << "as long as the relay does not fire";
    s.rotations();
    rig.seconds(1.45f);
    EXPECT_TRUE(game->bikeNotMove);
    rig.seconds(0.1f);
    EXPECT_FALSE(game->bikeNotMove);
}

// ---- jump pads

class JumpPads : public Pads {
protected:
    jump& pad(float force) {
        jump& j = onBox<jump>("Pad", {-30, 0.2f}, {2, 0.4f}, true, 0);
        j.force = force;
        return j;
    }
    TraceRecorder trace;
};

TEST_F(JumpPads, EveryEnteringBikeColliderThrowsTheBikeOnceMore) {
    spawnBike({3, 4});  // away from the origin along (3, 4)
    jump& j = pad(100);
    j.onTriggerEnter(bikeCollider());
    j.onTriggerEnter(shellCollider());
    j.onTriggerEnter(tagged("Untagged"));
    trace.clear();
    rig.steps(1);
    // The throw points from the world's origin to the bike, wherever the pad is: near (3, 4) that
    // is (0.6, 0.8), so a force of 100 gives about (60, 80).
    const engine::Vec2 dir = bikeAt().normalized();
    auto pushes = trace.forcesOn(&rig.body());
    ASSERT_EQ(pushes.size(), 2u) << "the root and the body's trigger: thrown twice";
    for (engine::Vec2 f : pushes) {
        EXPECT_NEAR(f.x, dir.x * 100, 0.5f);
        EXPECT_NEAR(f.y, dir.y * 100, 0.5f);
    }
    rig.seconds(0.95f);
    EXPECT_TRUE(j.object().activeSelf());
    rig.seconds(0.1f);
    EXPECT_FALSE(j.object().activeSelf()) << "off a second after its throw";
}

TEST_F(JumpPads, APadIgnoringTheBikeOrFindingItDeadThrowsNothing) {
    spawnBike();
    jump& deaf = pad(100);
    deaf.notBike = true;
    deaf.onTriggerEnter(shellCollider());
    jump& late = pad(100);
    late.timeDeslay = 0.2f;
    late.onTriggerEnter(shellCollider());
    rig.steps(1);
    // The bike dies after the touch but before the 0.2 s delay has run out, so the pad finds it
    // dead when the throw is due.
    rig.bike().playerDie();
    trace.clear();
    rig.seconds(0.25f);
    EXPECT_TRUE(trace.entries.empty());
    EXPECT_FALSE(late.object().activeSelf()) << "switched off at once";
    EXPECT_TRUE(deaf.object().activeSelf());
}

TEST_F(JumpPads, ADirectedThrowIsAnImpulseAndMayTakeTheBikeOffItsPlatformForASecond) {
    newBikeController& b = spawnBike();
    engine::Object* platform = rig.box("Platform", "Untagged", 8, {50, 0}, {4, 0.5f});
    b.getPerent(*platform);
    jump& j = pad(10);
    j.useDirection = true;
    j.exitParent = true;
    j.direction = {0, 5};
    j.onTriggerEnter(shellCollider());
    trace.clear();
    rig.steps(1);
    // Only the heading of direction counts: (0, 5) is brought to length 1 and then multiplied by
    // the force of 10, so the result is 10 and not 50.
    EXPECT_EQ(trace.forcesOn(&rig.body(), 'I'), (std::vector<engine::Vec2>{{0, 10}}));
    EXPECT_EQ(b.object().parent(), nullptr);
    EXPECT_TRUE(b.notSetParent);
    b.getPerent(*platform);
    EXPECT_EQ(b.object().parent(), nullptr) << "refused once";
    rig.seconds(1.05f);
    b.getPerent(*platform);
    EXPECT_EQ(b.object().parent(), platform) << "accepted a second later";
}

TEST_F(JumpPads, APadThrowsTheVehicleOnceAlongItsUp) {
    engine::Object* cart = rig.box("Cart", "jump", 0, {-60, 3}, {2, 0.5f});
    auto* body = cart->addComponent<engine::RigidBody>();
    body->setGravityScale(0);
    cart->addComponent<CarMove>();
    jump& j = pad(300);
    j.transform().setRotation(-90);  // its up points to +x
    j.notBike = true;
    rig.steps(1);
    j.onTriggerEnter(*cart->getComponent<engine::Collider>());
    j.onTriggerEnter(*cart->getComponent<engine::Collider>());
    EXPECT_TRUE(j.notCollision);
    rig.steps(2);
    // 300 × 0.02 s on a body of mass 1 gives 6 m/s. Two steps have run, so a push repeated in the
    // second step, or one for each entry, would give 12.
    EXPECT_NEAR(body->velocity().x, 300 * 0.02f, 0.05f) << "one push of one step";
    EXPECT_NEAR(body->velocity().y, 0, 1e-3);
}

}  // namespace
}  // namespace game::test

// Carts the bike rides and vehicles a relay sets rolling.
#include "LevelObjectRig.h"
#include "engine/core/World.h"
#include "engine/physics/Joints.h"
#include "game/levelobjects/CarMove.h"
#include "game/levelobjects/CarPro.h"

namespace game::test {
namespace {

// Builds small two-wheeled carts from bodies and wheel joints and checks how CarMove and CarPro
// start, drive, end and reset a run. A parked cart is held by a wheel motor at speed zero, and
// starting a run switches that motor off so that the driven wheels can turn. Tests start a run
// through a trigger entry or a relay call, step the rig, then read the run flag, the motor and the
// bike's parent. Bikes stand away from the carts, so a landing is played by handing the bike's
// collider to the cart's handler.
class Vehicles : public LevelObjectTest {
protected:
    // A cart body on two wheels; the back one is driven and its joint's motor holds the cart.
    struct Cart {
        // These pointers do not own anything: the objects belong to the rig's world and are gone
        // once the root is destroyed.
        engine::Object* root;
        engine::RigidBody* front;
        engine::RigidBody* back;
        engine::WheelJoint* frontJoint;
        engine::WheelJoint* backJoint;
    };
    // The wheel centres hang 0.45 below the root and the radius is 0.35, so a root at y = 0.8 puts
    // the lowest point of the wheels at 0.8 - 0.45 - 0.35 = 0.
    Cart makeCart(engine::Vec2 at) {
        engine::Object* root = rig.world.createObject("Cart");
        root->setLayer(8);
        root->transform().setPosition(at);
        root->addComponent<engine::RigidBody>()->setMass(4);
        root->addComponent<engine::BoxCollider>()->setSize({3, 0.4f});
        Cart cart{root, nullptr, nullptr, nullptr, nullptr};
        for (float side : {1.0f, -1.0f}) {
            engine::Object* w = rig.world.createObject(side > 0 ? "Front" : "Back", root);
            w->transform().setLocalPosition({side * 1.1f, -0.45f, 0});
            auto* rb = w->addComponent<engine::RigidBody>();
            w->addComponent<engine::CircleCollider>()->setRadius(0.35f);
            auto* joint = root->addComponent<engine::WheelJoint>();
            joint->connectedBody = rb;
            // The anchor equals the wheel's local position, so the joint starts without any
            // stretch to pull the cart about.
            joint->anchor = {side * 1.1f, -0.45f};
            joint->enableMotor(side < 0);  // the back wheel's motor parks the cart
            // A motor that is switched on with a target speed of zero works as a brake.
            joint->setMotorSpeed(0);
            (side > 0 ? cart.front : cart.back) = rb;
            (side > 0 ? cart.frontJoint : cart.backJoint) = joint;
        }
        return cart;
    }
    // Wires the back wheel alone as the driven one; the front wheel has no motor and just rolls
    // along. The cart must come from makeCart(), which fills in the joint and body used here.
    CarMove& carMove(const Cart& cart) {
        auto* c = cart.root->addComponent<CarMove>();
        c->fw = cart.backJoint;
        c->moto = cart.back;
        c->carspeed = -200;  // toward +x: a clockwise spin
        return *c;
    }
};

TEST_F(Vehicles, ALandingBikeIsCarriedUntilTheFirstScheduledEndOfRun) {
    Cart cart = makeCart({10, 0.8f});
    CarMove& car = carMove(cart);
    spawnBike({0, 0.95f});
    rig.steps(5);
    EXPECT_EQ(CarMove::Instance.get(), &car);
    EXPECT_TRUE(cart.backJoint->useMotor());

    // The bike was spawned ten units away, so this call is the landing, not a real contact.
    car.onTriggerEnter(shellCollider());
    EXPECT_TRUE(car.run);
    EXPECT_FALSE(cart.backJoint->useMotor()) << "the parked motor lets go";
    EXPECT_TRUE(bikeUnder(*cart.root));
    rig.seconds(1);
    // The first entry ends the run at 3 s, this one would end it at 4 s. The checks at 2.9 s and
    // 3.1 s fall on either side of the first end, so they show which of the two counts.
    car.onTriggerEnter(shellCollider());  // a second entry schedules a second end, 3 s from now
    rig.seconds(1.9f);
    EXPECT_TRUE(car.run);
    EXPECT_TRUE(bikeUnder(*cart.root));
    rig.seconds(0.2f);
    EXPECT_FALSE(car.run) << "the run ends at the first end";
    EXPECT_EQ(rig.bike().object().parent(), nullptr) << "and lets the bike go";
    EXPECT_FLOAT_EQ(rig.body().gravityScale(), 2);
}

TEST_F(Vehicles, WaysToStartACart) {
    struct Case {
        const char* name;
        // Read these by the cases, not by their names: with canCollision set a touch does not
        // start the cart, and with needSetPerent set the touch starts it but the bike is not
        // carried.
        bool canCollision, needSetPerent, relay;
        // Expected right after the start, before any step has run.
        bool runs, carries;
    };
    const Case cases[] = {
        {"touch", false, false, false, true, true},
        {"touch without carrying", false, true, false, true, false},
        {"touch ignored: relay only", true, false, false, false, false},
        {"relay", true, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cart cart = makeCart({10, 0.8f});
        CarMove& car = carMove(cart);
        car.canCollision = c.canCollision;
        car.needSetPerent = c.needSetPerent;
        newBikeController& b = spawnBike({0, 0.95f});
        if (c.relay) car.moveN();
        else car.onTriggerEnter(shellCollider());
        EXPECT_EQ(car.run, c.runs);
        EXPECT_EQ(bikeUnder(*cart.root), c.carries);
        // Just past the 3 s of a run. The case whose touch was ignored waits as well, which shows
        // that nothing starts late.
        rig.seconds(3.1f);
        EXPECT_FALSE(car.run);
        EXPECT_EQ(b.object().parent(), nullptr);
        // All cases share one world, so this cart and bike must go before the next pair is placed
        // at the same spots.
        rig.world.destroy(cart.root);
        rig.world.destroy(&b.object());
        rig.steps(1);
    }
}

TEST_F(Vehicles, ARelayStartedCartCarriesABikeThatLandsLaterUntilTheRelaysEnd) {
    Cart cart = makeCart({10, 0.8f});
    CarMove& car = carMove(cart);
    spawnBike({0, 0.95f});
    car.moveN();
    rig.seconds(2);
    // The relay's run began at 0 s and ends at 3 s; this landing comes at 2 s and its own end
    // would be at 5 s. The check at 3.1 s can therefore only pass through the relay's end.
    car.onTriggerEnter(shellCollider());
    EXPECT_TRUE(bikeUnder(*cart.root));
    rig.seconds(1.1f);
    EXPECT_FALSE(car.run);
    EXPECT_FALSE(bikeUnder(*cart.root)) << "released by the relay's end, 1 s after landing";
}

TEST_F(Vehicles, ACartWithBikeNotMoveBlocksTheControlsAndReleasesTheGas) {
    Cart cart = makeCart({10, 0.8f});
    CarMove& car = carMove(cart);
    car.bikeNotMove = true;
    newBikeController& b = spawnBike({0, 0.95f});
    // A pressed gas, so that the zero expected below must have been written by the cart.
    b.input = 1;
    // The collider that must not count goes first, while the flag is still false; after a real
    // entry its effect could not be told apart.
    car.onTriggerEnter(tagged("bike"));  // only the body's trigger counts
    EXPECT_FALSE(game->bikeNotMove);
    car.onTriggerEnter(shellCollider());
    EXPECT_TRUE(game->bikeNotMove);
    EXPECT_EQ(b.input, 0);
    rig.seconds(3.1f);
    EXPECT_TRUE(game->bikeNotMove) << "the cart never lifts the block";
}

TEST_F(Vehicles, TheDriveIsAddedInEveryStepOfTheRunUntilTheCutOff) {
    Cart cart = makeCart({0, 0.8f});
    CarMove& car = carMove(cart);
    car.carspeed = 2;  // counter-clockwise: never near the negative cut-off
    car.time = 1;
    car.moveN();
    float spin = 0;
    for (int i = 0; i < 25; ++i) {
        rig.steps(1);
        EXPECT_GT(cart.back->angularVelocity(), spin) << "step " << i;
        // Each step's spin is the floor for the next, so a single step without added drive fails
        // the test.
        spin = cart.back->angularVelocity();
    }
    // Toward the cut-off, in the air: a clockwise drive stops adding once the wheel spins faster.
    Cart other = makeCart({30, 20});
    // Without gravity the cart floats at y = 20, and no ground contact slows the wheel on its way
    // to the cut-off.
    for (engine::RigidBody* r : {other.root->getComponent<engine::RigidBody>(), other.front, other.back})
        r->setGravityScale(0);
    CarMove& fast = carMove(other);
    fast.carspeed = -2;
    fast.maxBackTireTorque = -300;
    fast.moveN();
    rig.seconds(1);
    // A wheel just short of the cut-off, say at -299, still gets one more step of drive, so it
    // ends beyond -300 and not exactly on it.
    EXPECT_LT(other.back->angularVelocity(), -300);
    EXPECT_GT(other.back->angularVelocity(), -300 - 40) << "one step's drive past the cut-off at most";
}

TEST_F(Vehicles, ResetPutsTheCartBackParkedAndUpright) {
    Cart cart = makeCart({5, 0.8f});
    CarMove& car = carMove(cart);
    rig.steps(1);
    car.moveN();
    rig.seconds(1);
    // Driving alone would mostly change the position; the tilt makes sure the reset has a rotation
    // to undo as well.
    cart.root->transform().setRotation(20);
    car.resetVT();
    EXPECT_FALSE(car.run);
    EXPECT_TRUE(cart.backJoint->useMotor());
    // The position is compared before another step can move the cart.
    EXPECT_NEAR(cart.root->transform().position().x, 5, 1e-4);
    rig.seconds(0.1f);
    EXPECT_NEAR(cart.root->transform().rotation(), 0, 0.01f);
}

TEST_F(Vehicles, APadPushesTheCartAlongThePadsUp) {
    Cart cart = makeCart({5, 0.8f});
    CarMove& car = carMove(cart);
    rig.steps(1);
    engine::Object* pad = rig.world.createObject("Pad");
    pad->transform().setRotation(-90);  // up points to +x
    // The push is horizontal here, so gravity cannot produce the speed along x that is checked
    // below.
    car.bounceUpPro(400, *pad);
    rig.steps(1);
    EXPECT_GT(car.rb->velocity().x, 1);
}

TEST_F(Vehicles, ARelayRollsAVehicleOnBothWheelsForItsTime) {
    Cart cart = makeCart({0, 0.8f});
    auto* pro = cart.root->addComponent<CarPro>();
    pro->RB_fontWheel = cart.frontJoint;
    pro->fontWheel = cart.front;
    pro->backWheel = cart.back;
    pro->carspeed = -0.2f;
    pro->maxBackTireTorque = -720;
    // CarPro is given the front joint as its brake, so the motors are swapped from the way
    // makeCart() leaves them. With the back motor still on, that wheel would stay braked during
    // the run.
    cart.backJoint->enableMotor(false);
    cart.frontJoint->enableMotor(true);
    rig.steps(1);
    rig.seconds(1);
    // The second of waiting shows that the vehicle neither starts by itself nor creeps before the
    // relay calls it.
    EXPECT_NEAR(cart.root->transform().position().x, 0, 0.05f) << "held by the front motor while parked";
    pro->movePro();
    EXPECT_TRUE(pro->run);
    EXPECT_FALSE(cart.frontJoint->useMotor());
    rig.seconds(1);
    EXPECT_LT(cart.front->angularVelocity(), -300);
    EXPECT_LT(cart.back->angularVelocity(), -300);
    // Together with the second above this makes 3.1 s since movePro().
    rig.seconds(2.1f);
    EXPECT_FALSE(pro->run);
    const float x = cart.root->transform().position().x;
    EXPECT_GT(x, 2);
    EXPECT_FALSE(cart.frontJoint->useMotor()) << "stopped, it rolls on freely";
}

}  // namespace
}  // namespace game::test

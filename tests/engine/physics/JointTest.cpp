// Joints: hinge motors switched off and on, angle limits, joints ending and coming back with
// their bodies, the wheel joint's suspension and motor.
#include <cmath>

#include "PhysicsFixture.h"

namespace engine::test {
namespace {

// Builds small sets of bodies, links them with hinge or wheel joints and checks the angles, speeds
// and positions that come out of stepping. A joint is added and configured first and connects
// during a later step, so the tests step before they expect isConnected() to be true. Disabling a
// body breaks the link at once, without a step. Angles are in degrees, and a negative motor speed
// turns clockwise, which drives a wheel toward +x.
class Joints : public PhysicsTest {
public:
    // A wheel pinned to the world at its centre, without gravity.
    HingeJoint* pinnedWheel(Object*& wheel) {
        wheel = make("wheel", {0, 5});
        circle(wheel, 0.45f);
        RigidBody* rb = body(wheel);
        rb->setGravityScale(0);
        rb->setAngularDrag(0);
        // connectedBody stays unset, which pins the wheel to the world and not to another body.
        return wheel->addComponent<HingeJoint>();
    }
};

TEST_F(Joints, HingeMotorDrivesAndLetsGoWhenSwitchedOff) {
    Object* wheel;
    HingeJoint* hinge = pinnedWheel(wheel);
    hinge->setMotorSpeed(-720);
    hinge->setMaxMotorTorque(1000);
    hinge->enableMotor(true);
    RigidBody* rb = wheel->getComponent<RigidBody>();
    step(10);
    EXPECT_TRUE(hinge->isConnected());
    EXPECT_NEAR(rb->angularVelocity(), -720, 1);
    EXPECT_NEAR(hinge->jointSpeed(), -720, 1);
    hinge->enableMotor(false);
    // The motor has to be off first, or it would pull the wheel back to -720.
    rb->setAngularVelocity(300);
    step(25);
    EXPECT_NEAR(rb->angularVelocity(), 300, 1) << "free, it keeps the spin it was given";
    // The motor at speed 0 holds the wheel: the brake of a parked cart.
    hinge->setMotorSpeed(0);
    hinge->enableMotor(true);
    step(5);
    EXPECT_NEAR(rb->angularVelocity(), 0, 1);
    EXPECT_NEAR(rb->position().y, 5, 1e-3f) << "pinned where it was";
}

TEST_F(Joints, HingeKeepsTheBodiesTogetherAndMeasuresTheirAngle) {
    Object* frame = make("frame", {0, 5});
    box(frame, {1.6f, 0.6f});
    RigidBody* frameBody = body(frame);
    Object* wheel = make("wheel", {0.8f, -0.3f}, frame);
    circle(wheel, 0.45f);
    RigidBody* wheelBody = body(wheel);
    auto* hinge = wheel->addComponent<HingeJoint>();  // on the part that turns
    hinge->connectedBody = frameBody;
    step();
    ASSERT_TRUE(hinge->isConnected());
    // connectedAnchor was never set: the hinge sits at the wheel's centre, so this is the wheel's
    // local position in the frame.
    EXPECT_NEAR(hinge->connectedAnchor.x, 0.8f, 1e-4f) << "worked out in the frame's space";
    EXPECT_NEAR(hinge->connectedAnchor.y, -0.3f, 1e-4f);
    wheelBody->addTorqueImpulse(0.2f);
    step(30);
    Vec2 anchor = frame->transform().transformPoint({0.8f, -0.3f});
    EXPECT_NEAR((anchor - wheelBody->position()).length(), 0, 0.01f) << "they fall together";
    EXPECT_LT(frameBody->position().y, 4);
    EXPECT_NEAR(hinge->jointAngle(), wheelBody->rotation() - frameBody->rotation(), 0.1f);
    // Makes sure the wheel really turned, so the comparison above is not just 0 against 0.
    EXPECT_GT(hinge->jointAngle(), 5);
}

TEST_F(Joints, HingeLimitsHoldTheAngle) {
    Object* wheel;
    HingeJoint* hinge = pinnedWheel(wheel);
    hinge->setLimits(-30, 45);
    // At 400 degrees a second the wheel needs 0.075 s, about 4 steps, to reach -30; the remaining
    // steps show that the limit holds.
    wheel->getComponent<RigidBody>()->setAngularVelocity(-400);
    step(50);
    EXPECT_NEAR(hinge->jointAngle(), -30, 1.5f);
    EXPECT_NEAR(wheel->transform().rotation(), -30, 1.5f);
}

TEST_F(Joints, EndsWithABodyAndComesBackWithIt) {
    Object* frame = make("frame", {0, 5});
    box(frame, {1, 0.5f});
    body(frame)->setGravityScale(0);
    Object* wheel = make("wheel", {1, 0}, frame);
    circle(wheel, 0.3f);
    RigidBody* wheelBody = body(wheel);
    wheelBody->setGravityScale(0);
    auto* hinge = frame->addComponent<HingeJoint>();
    hinge->connectedBody = wheelBody;
    hinge->anchor = {1, 0};
    step();
    ASSERT_TRUE(hinge->isConnected());
    wheelBody->setEnabled(false);
    EXPECT_FALSE(hinge->isConnected());
    step(3);
    EXPECT_FALSE(hinge->isConnected()) << "waits for the body";
    wheelBody->setEnabled(true);
    step();
    EXPECT_TRUE(hinge->isConnected());
    // A hinge with connectedBody unset pins to the world, as in pinnedWheel(); losing the body it
    // had must not turn into that.
    world.destroy(wheel);
    step(3);
    EXPECT_FALSE(hinge->isConnected()) << "a destroyed body is not replaced by the world";
    EXPECT_NEAR(frame->transform().position().y, 5, 1e-4f);
}

TEST_F(Joints, WheelJointSuspensionCarriesTheChassisAndItsMotorDrives) {
    floor(200);
    Object* chassis = make("chassis", {0, 1.5f});
    box(chassis, {2, 0.4f});
    RigidBody* chassisBody = body(chassis);
    chassisBody->setMass(4);
    std::vector<WheelJoint*> joints;
    for (float x : {-0.8f, 0.8f}) {
        Object* w = make("wheel", {x, -0.8f}, chassis);
        circle(w, 0.4f)->setFriction(1);
        RigidBody* wb = body(w);
        auto* j = chassis->addComponent<WheelJoint>();
        j->connectedBody = wb;
        // Here the joint is on the chassis, so the anchor is the wheel's centre in chassis space.
        j->anchor = {x, -0.8f};
        j->setFrequency(4);
        j->setDampingRatio(0.7f);
        joints.push_back(j);
    }
    step(100);
    for (WheelJoint* j : joints) {
        EXPECT_TRUE(j->isConnected());
        EXPECT_GT(j->jointTranslation(), 0.01f) << "the springs give: the wheels ride up the axis";
        EXPECT_LT(j->jointTranslation(), 0.5f);
    }
    const float y = chassis->transform().position().y;
    // With unloaded springs the chassis would stand at 0.4 + 0.8 = 1.2, so they may give by less
    // than 0.3.
    EXPECT_GT(y, 0.9f);
    for (WheelJoint* j : joints) {
        j->setMaxMotorTorque(50);
        j->setMotorSpeed(-360);
        j->enableMotor(true);
    }
    step(100);
    // One turn a second on a 0.4 m wheel is about 2.5 m/s, or 5 m in 100 steps; 2 leaves room for
    // getting up to speed.
    EXPECT_GT(chassis->transform().position().x, 2) << "driven forward";
    EXPECT_NEAR(joints[0]->jointSpeed(), -360, 20);
}

}  // namespace
}  // namespace engine::test

#pragma once
// The bike: root component of every bike template. Holds the body and the two wheels and
// drives them in every physics step from the four held controls; turns the bike in the air,
// counts on the session for the rest. The operations level objects call are further down.
//
// What the template wires (fields by name):
//   FontWheel, BackWheel, moto  RigidBody of the front wheel, the back wheel, the body (root)
//   backTire                    HingeJoint of the back wheel
//   FontW, BackW                ground test centres; PointSeed where dust puffs appear
//   Seed                        dust puff prefab; smokeDf / smokeAf exhaust objects
//   Boom, bikeAfDie, bodyAfDie, wheelAfDie, wheelAfDie1, afDie, afDie1   death prefabs
//   groundLayer                 layer mask of the ground test (bit n = layer n)
//   riderSkeleton               SkeletonAnimation of the rider; the pose names below are its animations
// The root also carries an AudioSource (engine sound) and an Animator (integer "State").
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"

namespace engine {
class RigidBody;
class HingeJoint;
class AudioSource;
class Animator;
class SkeletonAnimation;
}  // namespace engine

namespace game {

class newBikeController : public engine::Component {
public:
    static engine::Ref<newBikeController> instance;

    engine::Ref<engine::RigidBody> FontWheel;
    engine::Ref<engine::RigidBody> BackWheel;
    engine::Ref<engine::RigidBody> moto;
    float angleReturnRatio = 7;
    float input = 0;
    bool isGround = false;
    bool isDie = false;
    bool isFinished = false;
    bool touchFU_ = false;
    bool draging = false;
    bool notSetParent = false;
    engine::Ref<engine::Object> vtFollow;
    engine::PrefabRef bodyAfDie, bikeAfDie, wheelAfDie, wheelAfDie1, afDie, afDie1;
    engine::Ref<engine::Object> smokeDf;
    engine::Ref<engine::Object> smokeAf;
    engine::PrefabRef Boom;
    float torqgueForce = 4000;
    int groundLayer = 1 << 8;
    float groundRadius = 0.7f;
    float torqgueForceRatioWhenBrake = 2;
    float torqgueForceRatioBetween_F_and_B = 1.2f;
    float reduceRotationMain = 1.2f;
    engine::Ref<engine::Object> F;
    int maxBackTireTorque = -1500;
    int maxBackTireTorqueB = 0;
    int initmaxBackTireTorque = 0;
    float BackTireTorqueStep = -50;
    float initBackTireTorqueStep = 0;
    float BackTireTorqueStepB = 0;
    int brakeStep = 10;
    engine::Ref<engine::Object> FontW;
    engine::Ref<engine::Object> BackW;
    engine::Ref<engine::HingeJoint> backTire;
    engine::Ref<engine::Object> PointSeed;
    engine::PrefabRef Seed;
    bool pressure = false;
    int directionOfPressure = 0;
    float forcePressure = 0;
    engine::Ref<engine::AudioSource> soundBG;
    // Rider animation.
    engine::Ref<engine::SkeletonAnimation> riderSkeleton;
    std::string bases = "bases", down = "down", up = "up";
    std::string up1Start = "up1Start", up1Loop = "up1Loop", up1End = "up1End";
    std::string up2Start = "up2Start", up2Loop = "up2Loop", up2End = "up2End";
    std::string die = "die";
    std::string state;
    bool upPro = false;

    // Lifecycle.
    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onCollisionEnter(engine::Collision& collision) override;

    // Physics step, in the order fixedUpdate runs them.
    void checkGround();
    void motionNavigation();
    void acceleration();
    void deceleration();
    void leanBackFunction();
    void leanForwardFunction();
    void DirectionalCompressionForce();
    void UpdateAnimationState();
    void rotation_NotFastBeyond360();
    void roration_FastBeyond360();

    // Controls.
    void btGasDown();
    void btGasUp();
    void btBrakeDown();
    void btBrakeUp();
    void btRotateClockwiseDown();
    void btRotateClockwiseUp();
    void btTurnBackClockwiseDown();
    void btTurnBackClockwiseUp();

    // Dust puffs.
    void CreateSeed();
    void CreateSeedDelay();

    // Death and finish.
    void playerDie();
    void instanAfDie();
    void Finished();
    // The level has been finished (GameController::isFinished); false without a session.
    static bool levelFinished();

    // Operations for level objects.
    void setPerent();
    void getPerent(engine::Object& t);
    void ResetBoolParent();
    void resetG();
    void reduceG(float g, float g1);
    void changeG(float g, float g1);
    void reductionDrag(float d);
    void initDrag();
    void reduceSpeed(float d);
    void returnspeed();
    void setSpeed();
    void getMass(float m);
    void setMass();
    void bounce(float force);
    void bounceUpPro(float force, const engine::Object& t);
    void bounceVT(float force);
    void collisionBounce(engine::Vec3 p, float force);
    void collisionBounceRight();
    void collisionWithPendulum(engine::Vec3 p);
    void rbY();
    void FlyWhenTouchSolMove(float force);
    void FlyWithDerection(float force, float dx, float dy);
    void ActionFed();

    // Rider poses.
    void setAnimation(const std::string& animation, bool loop, float timeScale);
    void setAnimetionState(const std::string& pose);
    void ttBase();
    void ttUp();
    void SetAnim();
    void ttDown();
    void setUpPro();
    void ttDie();

    // Killers inside the bike name what killed, for the run report; then playerDie.
    void dieFrom(const std::string& cause);
    // Body angle in degrees, accumulated (720 after two counter-clockwise turns).
    float bodyAngle() const;

private:
    friend struct BikeTestAccess;
    void forceOnAll(engine::Vec2 force);
    void spawnDebris(const engine::PrefabRef& prefab, engine::Vec3 at, engine::Vec2 velocity);

    float dragIsFly = 0;
    bool rotateClockwise = false;
    bool turnBackClockwise = false;
    bool isBrake = false;
    bool notRotation = false;
    bool delayCreateSeed = false;
    bool touchFinished = false;
    float countCreateSeed = 0;
    float countCreateSeedDelay = 0;
    float countActionFed = 0;
    engine::Ref<engine::Animator> anim;
    int indexAnimUp = 0;
    std::string pendingCause_;
};

}  // namespace game

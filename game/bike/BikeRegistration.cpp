// Fields and operations of newBikeController that content and level data reach by name.
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Joints.h"
#include "engine/physics/RigidBody.h"
#include "game/bike/newBikeController.h"

namespace game {

// The names listed here are the contract with content and with invoke(), which takes an
// operation's name as a string: "SetAnim", "setUpPro" and "ResetBoolParent" are scheduled that
// way. Renaming a member therefore means changing those strings and the data that uses them as
// well. The fields mix tuning values, references and running state such as isGround and isDie. The
// operations take no argument, a single float or a string. Those that need an object or a point,
// such as getPerent and collisionBounce, are not listed and are called from C++ by the zones.
MOTOFLIP_COMPONENT(newBikeController,
    FIELD(FontWheel), FIELD(BackWheel), FIELD(moto), FIELD(angleReturnRatio), FIELD(input), FIELD(isGround),
    FIELD(isDie), FIELD(isFinished), FIELD(touchFU_), FIELD(draging), FIELD(notSetParent), FIELD(vtFollow),
    FIELD(bodyAfDie), FIELD(bikeAfDie), FIELD(wheelAfDie), FIELD(wheelAfDie1), FIELD(afDie), FIELD(afDie1),
    FIELD(smokeDf), FIELD(smokeAf), FIELD(Boom), FIELD(torqgueForce), FIELD(groundLayer), FIELD(groundRadius),
    FIELD(torqgueForceRatioWhenBrake), FIELD(torqgueForceRatioBetween_F_and_B), FIELD(reduceRotationMain), FIELD(F),
    FIELD(maxBackTireTorque), FIELD(maxBackTireTorqueB), FIELD(initmaxBackTireTorque), FIELD(BackTireTorqueStep),
    FIELD(initBackTireTorqueStep), FIELD(BackTireTorqueStepB), FIELD(brakeStep), FIELD(FontW), FIELD(BackW),
    FIELD(backTire), FIELD(PointSeed), FIELD(Seed), FIELD(pressure), FIELD(directionOfPressure),
    FIELD(forcePressure), FIELD(soundBG), FIELD(riderSkeleton), FIELD(bases), FIELD(down), FIELD(up),
    FIELD(up1Start), FIELD(up1Loop), FIELD(up1End), FIELD(up2Start), FIELD(up2Loop), FIELD(up2End), FIELD(die),
    FIELD(state), FIELD(upPro),
    // Controls.
    OPERATION(btGasDown), OPERATION(btGasUp), OPERATION(btBrakeDown), OPERATION(btBrakeUp),
    OPERATION(btRotateClockwiseDown), OPERATION(btRotateClockwiseUp), OPERATION(btTurnBackClockwiseDown),
    OPERATION(btTurnBackClockwiseUp),
    // Delayed calls and the animator's states.
    OPERATION(CreateSeed), OPERATION(CreateSeedDelay), OPERATION(ResetBoolParent), OPERATION(SetAnim),
    OPERATION(setUpPro), OPERATION(ttBase), OPERATION(ttUp), OPERATION(ttDown), OPERATION(ttDie),
    OPERATION(setAnimetionState),
    // For level objects and level data.
    OPERATION(playerDie), OPERATION(Finished), OPERATION(setPerent), OPERATION(resetG), OPERATION(reductionDrag),
    OPERATION(initDrag), OPERATION(reduceSpeed), OPERATION(returnspeed), OPERATION(setSpeed), OPERATION(getMass),
    OPERATION(setMass), OPERATION(bounce), OPERATION(bounceVT), OPERATION(collisionBounceRight), OPERATION(rbY),
    OPERATION(FlyWhenTouchSolMove), OPERATION(ActionFed));

}  // namespace game

#pragma once
// A pendulum that swings once, from its rest angle to `anpha` degrees in `time` seconds, when the
// bike's body trigger touches its trigger, and stays there. Its swinging part carries a
// ChildOfPendulum that knocks the bike away once.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class ChildOfPendulum;

class Pendulum : public engine::Component {
public:
    float beta = 0;   // rest angle, degrees
    float anpha = 0;  // swung angle, degrees
    float time = 2;
    engine::Ref<game::ChildOfPendulum> ChildOfPendulum;  // re-armed with the pendulum

    void onTriggerEnter(engine::Collider& other) override;

    void action();
    void ResetG();

private:
    friend struct LevelObjectTestAccess;
    bool isTouch = false;
};

// The swinging part: on its first solid hit with the bike's root ("bike") it pushes the bike away
// from itself (collisionWithPendulum).
class ChildOfPendulum : public engine::Component {
public:
    bool istouch = false;

    void onCollisionEnter(engine::Collision& collision) override;
};

}  // namespace game

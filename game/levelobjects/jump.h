#pragma once
// A jump pad: every bike collider that enters ("shell", "shellTop" or "bike") starts a throw of
// the bike `timeDeslay` seconds later, and the pad switches itself off a second after its throw.
// A vehicle tagged "jump" entering it is pushed once along the pad's up.
//
// The default throw pushes the bike away from the world's origin; useDirection throws it along
// `direction` as an impulse instead, with exitParent taking it off any platform first (and
// refusing the next attach for a second).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"

namespace game {

class jump : public engine::Component {
public:
    float force = 0;
    float timeDeslay = 0.001f;
    bool notCollision = false;  // the vehicle has been thrown
    bool notBike = false;       // ignores the bike
    bool useDirection = false;
    bool exitParent = false;
    engine::Vec2 direction;

    void onTriggerEnter(engine::Collider& other) override;

private:
    engine::Sequence waitActive();
    engine::Sequence waitJumeOther();
};

}  // namespace game

#pragma once
// Zones with behaviour of their own: gravity, carrying the bike, a one-time push.
#include "engine/core/Component.h"

namespace game {

// Gravity scale of the body (g) and each wheel (g1) while the bike ("bike" tag) is inside.
class ChangeG : public engine::Component {
public:
    float g = 2.5f;
    float g1 = 1;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};

// Carries the bike with the zone (unless notSetChild) and lowers its gravity while the body's
// trigger ("shell") is inside.
class SetGandChild : public engine::Component {
public:
    float g = 1;
    float g1 = 0.5f;
    bool notSetChild = false;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};

// Pushes the bike away from the zone the first time the body's trigger enters; never again.
class Bounce : public engine::Component {
public:
    float Force = 0;
    void onTriggerEnter(engine::Collider& other) override;
private:
    friend struct BikeTestAccess;
    bool isT = false;
};

}  // namespace game

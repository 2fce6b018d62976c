#pragma once
// The two finish-line triggers of a level.
//
// FinishFake: a finish that comes a little after the bike body enters it (a car that drives the bike over
// the line, say): the level counts as finished at once, the finish itself follows.
//
// Content: {"type": "FinishFake", "timeDeslay": 2, "car": "<id of an object>"} on a trigger.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Registry.h"

namespace game {

class FinishFake : public engine::Component {
public:
    float timeDeslay = 2;  // seconds from the contact to the finish
    engine::Ref<engine::Object> car;  // moved to the default layer at the contact
    bool notCollision = false;

    void onTriggerEnter(engine::Collider& other) override;
    void touchedBy(const engine::Object& other);
};

// A finish-line trap: shortly after the bike touches it, the bike is flung (ActionFed).
// Content: {"type": "FinishTrap", "time": 0.3} on a trigger.
class FinishTrap : public engine::Component {
public:
    float time = 0.3f;
    bool notTouch = false;

    void onTriggerEnter(engine::Collider& other) override;
    void touchedBy(const engine::Object& other);
    void ActionFinish();
};

}  // namespace game

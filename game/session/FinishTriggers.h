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

namespace moto {

class FinishFake : public mf::Component {
public:
    float timeDeslay = 2;  // seconds from the contact to the finish
    mf::Ref<mf::Object> car;  // moved to the default layer at the contact
    bool notCollision = false;

    void onTriggerEnter(mf::Collider& other) override;
    void touchedBy(const mf::Object& other);
};

// A finish-line trap: shortly after the bike touches it, the bike is flung (ActionFed).
// Content: {"type": "FinishTrap", "time": 0.3} on a trigger.
class FinishTrap : public mf::Component {
public:
    float time = 0.3f;
    bool notTouch = false;

    void onTriggerEnter(mf::Collider& other) override;
    void touchedBy(const mf::Object& other);
    void ActionFinish();
};

}  // namespace moto

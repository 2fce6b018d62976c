#pragma once
// A trigger zone that sets off a list of crates `time` seconds after the bike's body enters it
// (or, with isNotBike, an object tagged "jump"), skipping crates already spent, and then switches
// one object off (a wall the blast removes). Every accepted entry starts the wait again.
//
// Content: {"type": "listNTNT", "listTNT": ["<crate id>", ...], "ex": "<id>", "time": 0.001,
//           "timeDelayEX": 0.02, "isNotBike": false}
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Registry.h"
#include "engine/core/Sequence.h"

namespace game {

class TNT;

class listNTNT : public engine::Component {
public:
    std::vector<engine::Ref<game::TNT>> listTNT;
    engine::Ref<engine::Object> ex;
    float time = 0.001f;
    float timeDelayEX = 0.02f;
    engine::SequenceHandle co;  // the pending blast
    bool isNotBike = false;

    void onTriggerEnter(engine::Collider& other) override;

private:
    engine::Sequence waitActive();
    engine::Sequence waitH();
};

}  // namespace game

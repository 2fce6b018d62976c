#pragma once
// The small "progress not saved" notice: shown while the save store holds writes that could not
// land yet (a full disk), hidden again once they have. One per launch, placed in the start scene
// with its own canvas over every other; it survives scene loads, and a second copy (the start
// scene loaded again) removes itself.
//
// Content: {"type": "SaveNotice", "notice": "<id of the object to show>"}.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Registry.h"

namespace game {

class SaveNotice : public engine::Component {
public:
    static engine::Ref<SaveNotice> instance;

    engine::Ref<engine::Object> notice;

    void awake() override;
    void update() override;
    bool shown() const { return shown_; }

private:
    bool shown_ = false;
};

}  // namespace game

#pragma once
// A bar that slides when a relay calls action: to vt in `time` seconds, linear, and child (if
// any) is shown timeDelayUse seconds after the slide starts. resetVT slides it back to where it
// stood on the first frame in a tenth of the time.
//
// Content: {"type": "ScrollBar", "vt": [x, y], "time": 2, "timeDelayUse": 0.5, "child": "<id>"}
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"

namespace game {

class ScrollBar : public engine::Component {
public:
    static engine::Ref<ScrollBar> instance;  // the most recently made one

    engine::Vec2 vt;
    float time = 2;
    float timeDelayUse = 0.5f;
    engine::Ref<engine::Object> child;
    engine::Vec2 vtstart;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void action();
    void resetVT();
    void ActionGameObject();
};

}  // namespace game

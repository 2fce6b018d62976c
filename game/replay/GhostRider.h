#pragma once
// The ghost: a see-through bike that rides where the level's best run was at the same clock
// time, and, at each checkpoint and at the finish, a short "+0.42" (behind the best run) or
// "−1.10" (ahead of it) under the clock. It only follows the clock and draws: nothing touches it.
//
// Content: the ghost template (Bike/Ghost) carries {"type": "GhostRider", "gapText": "UI/GhostGap"}
// on its root, with see-through shapes for the look; UI/GhostGap is an interface object whose
// first child holds the UiText.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Registry.h"
#include "game/replay/Replay.h"

namespace engine {
class World;
}

namespace game {

class GhostRider : public engine::Component {
public:
    static engine::Ref<GhostRider> instance;
    static constexpr const char* kTemplate = "Bike/Ghost";

    engine::PrefabRef gapText;
    float gapSeconds = 2.5f;  // how long a gap stays on screen

    // The ghost of `best`, made under `parent` (the level, so that it goes with the scene).
    static GhostRider* spawn(engine::World& world, std::shared_ptr<const Replay> best, engine::Object* parent);
    // Where the run's bike was at this clock time: the sample at that time, or between the two
    // around it; before the first sample the first, after the last the last.
    static GhostSample poseAt(const std::vector<GhostSample>& track, float clock);
    // "+0.42" or "−1.10": the sign, then seconds with two decimals.
    static std::string gapLabel(float seconds);

    void awake() override;
    void onDestroy() override;
    void lateUpdate() override;

    void showCheckpointGap(float x, float y, float clock);
    void showFinishGap(float clock);

private:
    void showGap(float seconds);
    void place();

    std::shared_ptr<const Replay> best_;
    engine::Ref<engine::Object> shownGap_;
};

}  // namespace game

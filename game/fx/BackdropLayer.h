#pragma once
// Far scenery that follows the main camera by a fraction of its travel, so that distant hills
// scroll slower than the track: placed at its authored position plus the camera's position times
// `follow` (0: fixed in the world like the track, 1: fixed on the screen like the sky).
//
// Content: {"type": "BackdropLayer", "follow": [0.85, 0.9]}
// The authored position is where the layer stands while the camera is at the world origin.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class BackdropLayer : public engine::Component {
public:
    engine::Vec2 follow{0.8f, 0.9f};

    void awake() override;
    void lateUpdate() override;

    // Where the layer goes for a camera at `camera`.
    engine::Vec2 placeFor(engine::Vec2 camera) const;

private:
    engine::Vec2 authored_;
};

}  // namespace game

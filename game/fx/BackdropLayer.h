#pragma once
// Far scenery that follows the main camera by a fraction of its travel, so that distant hills
// scroll slower than the track: placed at its authored position plus the camera's position times
// `follow` (0: fixed in the world like the track, 1: fixed on the screen like the sky).
//
// Content: {"type": "BackdropLayer", "follow": [0.85, 0.9]}
// The authored position is where the layer stands while the camera is at the world origin.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace moto {

class BackdropLayer : public mf::Component {
public:
    mf::Vec2 follow{0.8f, 0.9f};

    void awake() override;
    void lateUpdate() override;

    // Where the layer goes for a camera at `camera`.
    mf::Vec2 placeFor(mf::Vec2 camera) const;

private:
    mf::Vec2 authored_;
};

}  // namespace moto

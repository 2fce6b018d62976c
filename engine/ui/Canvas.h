#pragma once
// Root of an interface: laid out at a landscape reference size and scaled to the window.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas : public Component {
public:
    enum class ScaleMode { MatchWidth, MatchHeight, MatchWidthOrHeight };

    Vec2 referenceSize{1920, 1080};
    ScaleMode scaleMode = ScaleMode::MatchWidthOrHeight;
    // MatchWidthOrHeight: 0 follows the width, 1 the height, between blends them (logarithmically,
    // so that 0.5 treats a wider and a taller window alike). Landscape phones keep the height.
    float match = 1;
    int sortingOrder = 0;  // higher canvases draw on top and take pointers first

    // Switches to MatchWidthOrHeight with this factor (clamped to 0..1).
    void setMatch(float factor);

    // Window pixels per canvas unit for a window of this size. 1 for a window without area.
    float scaleFor(float windowWidth, float windowHeight) const;
    // The canvas's own size in canvas units: the window divided by the scale.
    Vec2 sizeFor(float windowWidth, float windowHeight) const;

    void onEnable() override;
    void onDisable() override;

private:
    mutable bool reportedBadReference_ = false;
};

}  // namespace engine

/*
 * Turns a window size into a scale and a canvas size in its own units, and enters the canvas in
 * the world's UiModule while it is enabled. sizeFor divides the window by what scaleFor returns,
 * so the two agree for the same window.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/ui/UiModule.h"

namespace engine {

void Canvas::setMatch(float factor) {
    // Checked before any field changes, and needed because clamp would let NaN through.
    if (!std::isfinite(factor)) {
        log::error("Canvas '", object().name, "': setMatch expects a number from 0 to 1");
        return;
    }
    scaleMode = ScaleMode::MatchWidthOrHeight;
    match = std::clamp(factor, 0.0f, 1.0f);
}

float Canvas::scaleFor(float windowWidth, float windowHeight) const {
    // Written as !(x > 0) so that NaN fails too.
    if (!(windowWidth > 0) || !(windowHeight > 0) || !std::isfinite(windowWidth) || !std::isfinite(windowHeight))
        return 1;
    Vec2 reference = referenceSize;
    if (!(reference.x > 0) || !(reference.y > 0) || !std::isfinite(reference.x) || !std::isfinite(reference.y)) {
        // Logged once per canvas; the flag is never cleared, even if the size is mended and broken
        // again.
        if (!reportedBadReference_) {
            reportedBadReference_ = true;
            log::error("Canvas '", object().name, "': referenceSize expects two positive numbers; using 1920x1080");
        }
        reference = {1920, 1080};
    }
    float weight = 1;
    switch (scaleMode) {
        case ScaleMode::MatchWidth: weight = 0; break;
        case ScaleMode::MatchHeight: weight = 1; break;
        case ScaleMode::MatchWidthOrHeight: weight = std::isfinite(match) ? std::clamp(match, 0.0f, 1.0f) : 1; break;
    }
    float logWidth = std::log2(windowWidth / reference.x);
    float logHeight = std::log2(windowHeight / reference.y);
    // With a 1920x1080 reference and a 960x1080 window the logarithms are -1 and 0: weight 0 gives
    // 0.5, weight 1 gives 1, and 0.5 gives about 0.71.
    return std::exp2(lerp(logWidth, logHeight, weight));
}

Vec2 Canvas::sizeFor(float windowWidth, float windowHeight) const {
    float s = scaleFor(windowWidth, windowHeight);
    return {std::max(windowWidth, 0.0f) / s, std::max(windowHeight, 0.0f) / s};
}

void Canvas::onEnable() { world().module<UiModule>().addCanvas(*this); }

void Canvas::onDisable() {
    // Looked up as a pointer, since the module may be absent by now.
    if (auto* ui = world().findModule<UiModule>()) ui->removeCanvas(*this);
}

MOTOFLIP_COMPONENT(Canvas, FIELD(referenceSize), FIELD_ENUM(scaleMode, "MatchWidth", "MatchHeight", "MatchWidthOrHeight"),
                   FIELD(match), FIELD(sortingOrder), OPERATION(setMatch));

}  // namespace engine

#pragma once
// What the window needs of the world camera for one frame, and the mapping between world units
// and window pixels that goes with it.
#include "engine/core/Math.h"

namespace engine {

struct CameraView {
    Vec2 centre;               // world point at the middle of the view
    float orthoSize = 5;       // half the view height in world units
    float rotation = 0;        // degrees, counter-clockwise: the view turns with the camera
    Color background = Color::hex(0x1d2b3a);

    // Window pixels per world unit for a view `viewHeight` pixels tall.
    float pixelsPerUnit(float viewHeight) const { return orthoSize > 0 ? viewHeight / (2 * orthoSize) : 1; }
    Vec2 halfExtents(float viewWidth, float viewHeight) const {
        float aspect = viewHeight > 0 ? viewWidth / viewHeight : 1;
        return {orthoSize * aspect, orthoSize};
    }
    // World (y up) -> window pixels (origin top-left, y down).
    Vec2 worldToScreen(Vec2 world, float viewWidth, float viewHeight) const {
        Vec2 local = (world - centre).rotated(-rotation) * pixelsPerUnit(viewHeight);
        return {viewWidth * 0.5f + local.x, viewHeight * 0.5f - local.y};
    }
    Vec2 screenToWorld(Vec2 pixel, float viewWidth, float viewHeight) const {
        float ppu = pixelsPerUnit(viewHeight);
        Vec2 local{(pixel.x - viewWidth * 0.5f) / ppu, (viewHeight * 0.5f - pixel.y) / ppu};
        return centre + local.rotated(rotation);
    }
};

}  // namespace engine

#pragma once
// An interface element that shows ordinary objects (shapes, sprites, world texts) inside its rect:
// a bike in a shop card, a wheel that turns. The world box `centre` +/- `size` / 2 is fitted into
// the rect, proportions kept and centred; the objects below draw there instead of in the world,
// in the element's place of the interface's drawing order and inside its clip.
// The objects below take no part in the interface layout and take no pointers.
//
// Content: {"type": "UiView", "centre": [0, 0.6], "size": [3.2, 2]} on an element with a UiRect,
// with the objects to show as its children (instantiated with it as their parent).
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

class DrawList;

class UiView : public RenderHost {
public:
    Vec2 centre{0, 0};
    Vec2 size{4, 3};

    // World units -> window pixels for a rect `box` in window pixels (y down): the fitted map.
    Affine2 worldToWindow(const UiBox& box) const;
    void draw(DrawList& list, int order, const UiBox& box);

private:
    std::vector<Renderer*> scratch_;
};

}  // namespace engine

/*
 * Draws the renderers below an element into its rect by redirecting the draw list through a
 * world-to-window map. The map, the visible world area and the pixel scale all come from the same
 * fitted scale, so they must change together.
 */
#include "engine/ui/UiView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Registry.h"
#include "engine/render/DrawList.h"

namespace engine {

Affine2 UiView::worldToWindow(const UiBox& box) const {
    const Vec2 span{std::isfinite(size.x) && size.x > 0 ? size.x : 1, std::isfinite(size.y) && size.y > 0 ? size.y : 1};
    // The smaller ratio makes the whole world box fit: 4 by 2 units in 400 by 100 pixels gives
    // min(100, 50) = 50 pixels per unit.
    const float s = std::min(box.width() / span.x, box.height() / span.y);
    const Vec2 c = box.centre();
    // Window y runs down: the world's y is mirrored about the rect's middle.
    return {{c.x - centre.x * s, c.y + centre.y * s}, 1, 0, {s, -s}};
}

void UiView::draw(DrawList& list, int order, const UiBox& box) {
    if (!box.finite() || box.width() <= 0 || box.height() <= 0) return;
    collectRenderers(scratch_);
    if (scratch_.empty()) return;
    const Affine2 map = worldToWindow(box);
    const float s = map.scale.x;
    RenderContext context;
    context.viewHeight = box.height();
    context.viewWidth = box.width();
    context.view.centre = centre;
    context.view.orthoSize = box.height() / (2 * s);
    // The visible area covers the full rect, not just `size`: in that 400 by 100 rect at scale 50
    // it reaches 4 units to each side and 1 up and down.
    const Vec2 half{box.width() / (2 * s), box.height() / (2 * s)};
    context.viewMin = centre - half;
    context.viewMax = centre + half;
    const float previousPixelsPerUnit = list.pixelsPerUnit();
    list.setPixelsPerUnit(s);
    list.setRedirect(map, order);
    for (Renderer* r : scratch_) {
        r->submit(list, context);
        // Keeps a transform set by one renderer from affecting the next.
        list.clearTransform();
    }
    list.clearRedirect();
    // Later elements share this list, so the redirect and scale must be undone.
    list.setPixelsPerUnit(previousPixelsPerUnit);
    // Drops the renderer pointers but keeps the capacity for the next draw.
    scratch_.clear();
}

MOTOFLIP_COMPONENT(UiView, FIELD(centre), FIELD(size));

}  // namespace engine

/*
 * Measures the horizontal span of an object's own shapes and sprites in world units. Each shape is
 * reduced to a few outline points in local units and each sprite to its four corners; the world
 * transform is applied to them and only their x goes into one running minimum and maximum. Both
 * kinds share that extent, so the result reaches from the leftmost to the rightmost point of
 * either, gaps included.
 */
#include "game/levelobjects/DrawnWidth.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

namespace {

// Starts inverted, with lo above hi, so the first point sets both ends. An extent that got no
// points stays inverted, and width then gives 0 rather than a huge negative number.
struct Extent {
    float lo = std::numeric_limits<float>::max();
    float hi = std::numeric_limits<float>::lowest();
    void add(float x) {
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    float width() const { return hi > lo ? hi - lo : 0; }
};

// The corners (or outline points) of a shape in its object's local units.
void localOutline(const engine::ShapeRenderer& s, std::vector<engine::Vec2>& out) {
    using K = engine::ShapeRenderer::Kind;
    // The caller reuses one vector for all shapes, so it must be emptied even when this shape adds
    // nothing.
    out.clear();
    if (s.fillView) return;
    switch (s.kind) {
    case K::Polygon:
    case K::LineStrip:
    case K::Outline:
        out = s.points;
        break;
    case K::Circle:
        for (engine::Vec2 d : {engine::Vec2{-1, 0}, engine::Vec2{1, 0}, engine::Vec2{0, -1}, engine::Vec2{0, 1}})
            out.push_back(d * s.radius);
        for (engine::Vec2& p : out) p = s.offset + p;
        return;  // a circle is the same turned
    case K::Rect:
    case K::RoundedRect:
    case K::Gradient: {
        // The pivot is a fraction of the size: size (4, 2) with pivot (0.5, 0.5) gives low = (-2,
        // -1) and an opposite corner of (2, 1).
        const engine::Vec2 low{-s.pivot.x * s.size.x, -s.pivot.y * s.size.y};
        out = {low, low + engine::Vec2{s.size.x, 0}, low + s.size, low + engine::Vec2{0, s.size.y}};
        break;
    }
    }
    // Points turn about the shape's own origin before the offset is added, so the angle does not
    // swing the offset.
    for (engine::Vec2& p : out) p = s.offset + p.rotated(s.angle);
}

}  // namespace

float drawnWidth(const engine::Object& object) {
    Extent extent;
    std::vector<engine::Vec2> outline;
    for (const engine::ShapeRenderer* s : object.getComponents<engine::ShapeRenderer>()) {
        localOutline(*s, outline);
        const engine::Affine2 placed = engine::worldAffine(*s);
        for (engine::Vec2 p : outline) extent.add(placed.apply(p).x);
    }
    for (const engine::SpriteRenderer* s : object.getComponents<engine::SpriteRenderer>()) {
        const engine::Affine2 placed = engine::worldAffine(*s);
        const engine::Vec2 low = s->offset - engine::Vec2{s->pivot.x * s->size.x, s->pivot.y * s->size.y};
        // All four corners are needed: once the sprite is turned, its extreme x can lie at any of
        // them.
        for (engine::Vec2 c : {low, low + engine::Vec2{s->size.x, 0}, low + s->size, low + engine::Vec2{0, s->size.y}})
            extent.add(placed.apply(c).x);
    }
    return extent.width();
}

}  // namespace game

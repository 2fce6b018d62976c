#pragma once
// Boxes and per-axis affine maps for interface layout. Canvas units have y up and the origin at
// the bottom-left of the canvas; window pixels have y down and the origin at the top-left.
#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

struct UiBox {
    Vec2 min, max;
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    Vec2 size() const { return max - min; }
    Vec2 centre() const { return (min + max) * 0.5f; }
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool finite() const {
        return std::isfinite(min.x) && std::isfinite(min.y) && std::isfinite(max.x) && std::isfinite(max.y);
    }
    UiBox intersect(const UiBox& o) const {
        UiBox r{{std::max(min.x, o.min.x), std::max(min.y, o.min.y)}, {std::min(max.x, o.max.x), std::min(max.y, o.max.y)}};
        if (r.max.x < r.min.x) r.max.x = r.min.x;
        if (r.max.y < r.min.y) r.max.y = r.min.y;
        return r;
    }
    bool operator==(const UiBox&) const = default;
};

// p -> p * k + t, per axis: how a node's own frame maps to canvas units (no rotation in the interface).
struct UiAffine {
    Vec2 k{1, 1};
    Vec2 t{};
    Vec2 apply(Vec2 p) const { return {p.x * k.x + t.x, p.y * k.y + t.y}; }
    // A negative scale mirrors; the box stays ordered.
    UiBox apply(const UiBox& b) const {
        Vec2 a = apply(b.min), c = apply(b.max);
        return {{std::min(a.x, c.x), std::min(a.y, c.y)}, {std::max(a.x, c.x), std::max(a.y, c.y)}};
    }
    // This map after scaling by s about `about` (a point of the node's own frame).
    UiAffine scaledAbout(Vec2 about, Vec2 s) const {
        return {{k.x * s.x, k.y * s.y}, {about.x * (1 - s.x) * k.x + t.x, about.y * (1 - s.y) * k.y + t.y}};
    }
};

// Colours multiplied channel by channel (tints, dimming).
inline Color modulate(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace engine

#include "engine/render/ShapeGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/render/DrawList.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/Tessellate.h"

namespace engine {
namespace {

using Kind = ShapeRenderer::Kind;

bool isBox(Kind k) { return k == Kind::Rect || k == Kind::RoundedRect || k == Kind::Gradient; }
bool isFilled(Kind k) { return k != Kind::LineStrip && k != Kind::Outline; }
bool usesPoints(Kind k) { return k == Kind::Polygon || k == Kind::LineStrip || k == Kind::Outline; }

// What the triangles depend on; fields a kind does not use are left at zero so that more shapes share.
struct Key {
    Kind kind = Kind::Rect;
    Vec2 size, pivot, offset;
    float radius = 0, width = 0, angle = 0, outlineWidth = 0;
    int segmentsField = 0, segments = 0;
    bool fill = false, outline = false;
    std::vector<Vec2> points;

    bool operator==(const Key& o) const {
        return kind == o.kind && size == o.size && pivot == o.pivot && offset == o.offset && radius == o.radius &&
               width == o.width && angle == o.angle && outlineWidth == o.outlineWidth &&
               segmentsField == o.segmentsField && segments == o.segments && fill == o.fill && outline == o.outline &&
               points == o.points;
    }
};

uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h * 0xff51afd7ed558ccdull;
}
uint64_t bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

struct KeyHash {
    size_t operator()(const Key& k) const {
        uint64_t h = static_cast<uint64_t>(k.kind);
        for (float f : {k.size.x, k.size.y, k.pivot.x, k.pivot.y, k.offset.x, k.offset.y, k.radius, k.width, k.angle,
                        k.outlineWidth})
            h = mix(h, bits(f));
        h = mix(h, static_cast<uint64_t>(k.segmentsField) * 131 + static_cast<uint64_t>(k.segments));
        h = mix(h, (k.fill ? 1u : 0u) | (k.outline ? 2u : 0u));
        for (const Vec2& p : k.points) h = mix(mix(h, bits(p.x)), bits(p.y));
        return static_cast<size_t>(h);
    }
};

// Into `k`, whose lists keep their room: looking up a shape with points copies none.
void keyOf(const ShapeRenderer& s, int segments, Key& k) {
    std::vector<Vec2> room = std::move(k.points);
    k = Key{};
    room.clear();
    k.points = std::move(room);
    k.kind = s.kind;
    k.offset = s.offset;
    k.angle = s.angle;
    k.segments = segments;
    if (isBox(s.kind)) {
        k.size = s.size;
        k.pivot = s.pivot;
    }
    if (s.kind == Kind::Circle || s.kind == Kind::RoundedRect) {
        k.radius = s.radius;
        k.segmentsField = s.segments;
    }
    if (!isFilled(s.kind)) k.width = s.width;
    if (usesPoints(s.kind)) k.points.assign(s.points.begin(), s.points.end());
    k.fill = s.kind == Kind::Gradient || s.color.a > 0;
    k.outline = isFilled(s.kind) && s.outlineWidth > 0 && s.outlineColor.a > 0;
    if (k.outline) k.outlineWidth = s.outlineWidth;
}

void add(ShapeGeometry& g, const std::vector<Vec2>& points, const std::vector<uint32_t>& indices, uint8_t slot) {
    if (points.empty() || indices.empty()) return;
    const uint32_t base = static_cast<uint32_t>(g.positions.size());
    g.positions.insert(g.positions.end(), points.begin(), points.end());
    g.slots.insert(g.slots.end(), points.size(), slot);
    for (uint32_t i : indices) g.indices.push_back(base + i);
}

void place(const Key& k, std::vector<Vec2>& pts) {
    if (k.angle != 0)
        for (Vec2& p : pts) p = k.offset + p.rotated(k.angle);
    else
        for (Vec2& p : pts) p += k.offset;
}

// The outline of the shape in its object's space (offset and angle applied).
void rimOf(const Key& k, std::vector<Vec2>& rim) {
    const Vec2 low{-k.pivot.x * k.size.x, -k.pivot.y * k.size.y};
    switch (k.kind) {
    case Kind::Circle: tess::circlePoints({}, k.radius, k.segments, rim); break;
    case Kind::RoundedRect: tess::roundedRectPoints(low, low + k.size, k.radius, std::max(k.segments / 4, 2), rim); break;
    case Kind::Rect:
    case Kind::Gradient: tess::roundedRectPoints(low, low + k.size, 0, 0, rim); break;
    default: rim = k.points; break;
    }
    place(k, rim);
}

// The same triangles the draw list makes for each kind (DrawList::circle, rect, roundedRect, ...).
void build(const Key& k, ShapeGeometry& g) {
    std::vector<Vec2> rim, pts;
    std::vector<uint32_t> idx;
    const bool turned = k.angle != 0;
    const Vec2 low = k.offset - Vec2{k.pivot.x * k.size.x, k.pivot.y * k.size.y};
    const Vec2 high = low + k.size;
    switch (k.kind) {
    case Kind::Polygon:
        tess::triangulate(k.points, idx);
        g.badPolygon = idx.empty();
        if (k.fill) {
            rimOf(k, rim);
            add(g, rim, idx, ShapeGeometry::Fill);
        }
        break;
    case Kind::LineStrip:
    case Kind::Outline:
        if (k.fill) {
            rimOf(k, rim);
            tess::stroke(rim, k.width, k.kind == Kind::Outline, pts, idx);
            add(g, pts, idx, ShapeGeometry::Fill);
        }
        break;
    case Kind::Circle:
        if (k.radius > 0 && k.fill) {
            const int n = std::max(k.segments, 3);
            const float step = 2 * kPi / static_cast<float>(n), c = std::cos(step), s = std::sin(step);
            Vec2 r{k.radius, 0};
            for (int i = 0; i < n; ++i) {
                pts.push_back(k.offset + r);
                r = {r.x * c - r.y * s, r.x * s + r.y * c};
            }
            tess::convexRingIndices(pts.size(), idx);
            add(g, pts, idx, ShapeGeometry::Fill);
        }
        break;
    case Kind::Rect:
        if (turned) {
            rimOf(k, rim);
            tess::triangulate(rim, idx);
            if (k.fill) add(g, rim, idx, ShapeGeometry::Fill);
        } else if (high.x > low.x && high.y > low.y && k.fill) {
            add(g, {low, {high.x, low.y}, high, {low.x, high.y}}, {0, 1, 2, 0, 2, 3}, ShapeGeometry::Fill);
        }
        break;
    case Kind::RoundedRect:
        if (turned || k.segmentsField > 0) {
            rimOf(k, rim);
            tess::triangulate(rim, idx);
            if (!idx.empty()) tess::roundedRectIndices(rim.size(), idx);
            if (k.fill) add(g, rim, idx, ShapeGeometry::Fill);
        } else if (high.x > low.x && high.y > low.y && k.fill) {
            tess::roundedRectPoints(low, high, k.radius, std::max(2, k.segments / 4), pts);
            tess::roundedRectIndices(pts.size(), idx);
            add(g, pts, idx, ShapeGeometry::Fill);
        }
        break;
    case Kind::Gradient:
        rimOf(k, rim);  // bottom-left, bottom-right, top-right, top-left
        if (rim.size() == 4) {
            const uint32_t base = static_cast<uint32_t>(g.positions.size());
            g.positions.insert(g.positions.end(), rim.begin(), rim.end());
            g.slots.insert(g.slots.end(), {ShapeGeometry::Fill, ShapeGeometry::Fill, ShapeGeometry::Top, ShapeGeometry::Top});
            for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) g.indices.push_back(base + i);
        }
        break;
    }
    if (k.outline) {
        rimOf(k, rim);
        tess::stroke(rim, k.outlineWidth, true, pts, idx);
        add(g, pts, idx, ShapeGeometry::Outline);
    }
    if (!g.positions.empty()) {
        g.min = g.max = g.positions[0];
        for (const Vec2& p : g.positions) {
            g.min = {std::min(g.min.x, p.x), std::min(g.min.y, p.y)};
            g.max = {std::max(g.max.x, p.x), std::max(g.max.y, p.y)};
        }
    }
    g.centre = (g.min + g.max) * 0.5f;
    g.halfDiagonal = (g.max - g.min).length() * 0.5f;
    g.onlySlot = g.slots.empty() ? uint8_t{ShapeGeometry::Fill} : g.slots[0];
    for (uint8_t slot : g.slots)
        if (slot != g.onlySlot) g.onlySlot = ShapeGeometry::kMixed;
}

struct Entry {
    std::shared_ptr<const ShapeGeometry> geometry;
    uint64_t lastUse = 0;  // the cache's clock when it was last asked for
};
struct Cache {
    std::unordered_map<Key, Entry, KeyHash> entries;
    uint64_t clock = 0;  // one tick per question
};
Cache& cache() {
    static Cache c;
    return c;
}

// Past this many, the geometries no shape uses any more are let go, those asked for longest ago
// first: a level asks again for what it used a moment ago (the sizes a puff grows through).
constexpr size_t kCacheSoftLimit = 16384;

bool unused(const Entry& e) { return e.geometry.use_count() == 1; }

// Lets go of unused geometries, oldest first, down to three quarters of the limit: the ages of the
// unused are counted in bands, and every band up to the one that reaches the goal goes.
void trim(Cache& c) {
    uint64_t oldest = c.clock;
    for (const auto& [key, e] : c.entries)
        if (unused(e)) oldest = std::min(oldest, e.lastUse);
    constexpr uint64_t kBands = 64;
    const uint64_t width = (c.clock - oldest) / kBands + 1;
    std::array<size_t, kBands> counts{};
    for (const auto& [key, e] : c.entries)
        if (unused(e)) ++counts[(e.lastUse - oldest) / width];
    const size_t excess = c.entries.size() - kCacheSoftLimit / 4 * 3;
    size_t dropped = 0;
    uint64_t band = 0;
    while (band < kBands && dropped < excess) dropped += counts[band++];
    const uint64_t cutoff = oldest + band * width;
    std::erase_if(c.entries, [cutoff](const auto& e) { return unused(e.second) && e.second.lastUse < cutoff; });
}

// The last geometries asked for, by hash: a shape that changes back and forth, or many alike
// that change the same way (puffs of smoke growing through the same circle sizes), find theirs
// here without a search of the whole cache.
struct Recent {
    Key key;
    size_t hash = 0;
    std::shared_ptr<const ShapeGeometry> geometry;
    uint64_t* lastUse = nullptr;  // its cache entry's: the entry stays while this holds the geometry
};
constexpr size_t kRecent = 64;  // the index below takes 6 bits
std::array<Recent, kRecent>& recent() {
    static std::array<Recent, kRecent> r;
    return r;
}

}  // namespace

int roundSegments(const ShapeRenderer& s, float pixelsPerUnit, float scale) {
    if (s.kind != Kind::Circle && s.kind != Kind::RoundedRect) return 0;
    return s.segments > 0 ? s.segments : DrawList::circleSegments(s.radius * pixelsPerUnit * scale);
}

std::shared_ptr<const ShapeGeometry> shapeGeometry(const ShapeRenderer& shape, int segments) {
    thread_local Key key;
    keyOf(shape, segments, key);
    const size_t hash = KeyHash{}(key);
    Cache& c = cache();
    const uint64_t now = ++c.clock;
    // The high bits: the low ones of the hash follow the low bits of what was mixed in.
    Recent& last = recent()[(static_cast<uint64_t>(hash) * 0x9e3779b97f4a7c15ull) >> 58];
    if (last.geometry && last.hash == hash && last.key == key) {
        *last.lastUse = now;
        return last.geometry;
    }
    auto it = c.entries.find(key);
    if (it == c.entries.end()) {
        if (c.entries.size() >= kCacheSoftLimit) trim(c);
        auto g = std::make_shared<ShapeGeometry>();
        build(key, *g);
        g->points = key.points;
        it = c.entries.emplace(key, Entry{std::move(g), 0}).first;
    }
    it->second.lastUse = now;
    // Copied, not moved: both keep their room for the points.
    last.key = key;
    last.hash = hash;
    last.geometry = it->second.geometry;
    last.lastUse = &it->second.lastUse;
    return it->second.geometry;
}

size_t shapeGeometryCount() { return cache().entries.size(); }

}  // namespace engine

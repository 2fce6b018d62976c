#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsLimits.h"
#include "engine/physics/PolygonGeometry.h"
#include "engine/physics/RigidBody.h"

namespace engine {

namespace {
constexpr float kMinArea = 1e-6f;
constexpr int kMaxVertices = b2_maxPolygonVertices;
}  // namespace

ShapeBuilder::ShapeBuilder(Collider& collider) : collider_(collider) {
    const Transform& t = collider.transform();
    position_ = t.position().xy();
    rotation_ = t.rotation();
    scale_ = t.lossyScale();
    radiusScale_ = std::max(std::fabs(scale_.x), std::fabs(scale_.y));
    const Transform& bodyT = collider.owner_ ? collider.owner_->transform() : t;
    bodyPosition_ = bodyT.position().xy();
    bodyRotation_ = bodyT.rotation();
}

Vec2 ShapeBuilder::toWorld(Vec2 local) const {
    Vec2 p = local + collider_.offset_;
    return position_ + Vec2(p.x * scale_.x, p.y * scale_.y).rotated(rotation_);
}

Vec2 ShapeBuilder::toBody(Vec2 local) const { return (toWorld(local) - bodyPosition_).rotated(-bodyRotation_); }

// Box2D sums the fixtures' mass data itself (whenever one comes or goes) and asserts that the
// inertia about the centroid, the inertia about the body's origin less the centre's share, is
// left above 0. For a shape small against its distance from the origin that difference is lost
// in rounding, so such a shape carries no mass (it still collides). With a margin this wide,
// shapes that pass also pass summed together.
bool ShapeBuilder::massUsable(const void* shape) {
    b2MassData m;
    static_cast<const b2Shape*>(shape)->ComputeMass(&m, 1.0f);
    if (!(m.mass > 0)) return true;  // a chain: no mass at all
    const float aroundOrigin = m.mass * b2Dot(m.center, m.center);
    const float ownInertia = m.I - aroundOrigin;
    if (std::isfinite(m.I) && ownInertia > 1e-4f * aroundOrigin && ownInertia > 0) return true;
    reportBadShape("a shape far too small for its distance from its body carries no mass");
    return false;
}

void ShapeBuilder::reportBadShape(const char* what) {
    if (!reportedBadShape_) log::error("collider on '", collider_.object().name, "': ", what, "; no shape");
    reportedBadShape_ = true;
}

void ShapeBuilder::circle(Vec2 localCenter, float localRadius) {
    float r = localRadius * radiusScale_;
    if (!(r > b2_linearSlop) || !std::isfinite(r)) {
        if (!reportedBadShape_)
            log::error("collider on '", collider_.object().name, "': circle radius ", localRadius, " (scaled ", r,
                       ") is too small; no shape");
        reportedBadShape_ = true;
        return;
    }
    const Vec2 center = toBody(localCenter);
    if (r > physics_limits::kMaxShapeSize / 2 || !physics_limits::withinMagnitude(center, physics_limits::kMaxShapeSize)) {
        reportBadShape("the scaled circle is larger or farther from its body than the physics takes");
        return;
    }
    b2CircleShape s;
    s.m_p = toB2(center);
    s.m_radius = r;
    addFixture(&s);
}

namespace {

// Working lists of the shapes being built, kept with their room: a collider that changes during
// a ride builds its shapes again.
struct Scratch {
    std::vector<Vec2> corners, placed, simple, reversed, pieceSimple, hull;
};
Scratch& scratch() {
    thread_local Scratch s;
    return s;
}

}  // namespace

void ShapeBuilder::box(Vec2 c, Vec2 size, float localRadius) {
    Vec2 h(std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f);
    std::vector<Vec2>& corners = scratch().corners;
    corners.assign({{c.x - h.x, c.y - h.y}, {c.x + h.x, c.y - h.y}, {c.x + h.x, c.y + h.y}, {c.x - h.x, c.y + h.y}});
    polygon(corners, localRadius);
}

void ShapeBuilder::polygon(const std::vector<Vec2>& localPoints, float localRadius) {
    std::vector<Vec2>& placed = scratch().placed;
    placed.clear();
    placed.reserve(localPoints.size());
    for (Vec2 p : localPoints) {
        placed.push_back(toBody(p));
        if (!physics_limits::withinMagnitude(placed.back(), physics_limits::kMaxShapeSize)) {
            reportBadShape("the scaled polygon reaches farther from its body than the physics takes");
            return;
        }
    }
    std::vector<Vec2>& pts = scratch().simple;
    geometry::simplifiedInto(placed, b2_linearSlop, true, pts);
    float radius = std::max(localRadius, 0.0f) * radiusScale_;
    if (!(radius <= physics_limits::kMaxShapeSize / 2)) {
        reportBadShape("the scaled edge radius is larger than the physics takes");
        return;
    }
    auto counterClockwise = [&]() -> const std::vector<Vec2>& {
        if (geometry::signedArea(pts) >= 0) return pts;
        std::vector<Vec2>& reversed = scratch().reversed;
        reversed.assign(pts.rbegin(), pts.rend());
        return reversed;
    };
    if (pts.size() >= 3 && static_cast<int>(pts.size()) <= kMaxVertices && geometry::isConvex(counterClockwise())) {
        convexPiece(pts, radius);
        return;
    }
    std::vector<std::vector<Vec2>> pieces;
    if (!geometry::decomposeConvex(pts, kMaxVertices, pieces)) {
        std::vector<Vec2> hull = geometry::convexHull(pts);
        log::error("collider on '", collider_.object().name, "': the outline of ", localPoints.size(),
                   " points crosses itself or has no area; using its convex hull");
        if (static_cast<int>(hull.size()) <= kMaxVertices)
            pieces.push_back(hull);
        else if (!geometry::decomposeConvex(hull, kMaxVertices, pieces))
            pieces.clear();
    }
    for (const auto& piece : pieces) convexPiece(piece, radius);
}

void ShapeBuilder::convexPiece(const std::vector<Vec2>& bodyPoints, float radius) {
    std::vector<Vec2>& simple = scratch().pieceSimple;
    std::vector<Vec2>& hull = scratch().hull;
    geometry::simplifiedInto(bodyPoints, b2_linearSlop, true, simple);
    geometry::convexHullInto(simple, hull);
    if (hull.size() < 3 || static_cast<int>(hull.size()) > kMaxVertices || geometry::signedArea(hull) < kMinArea) {
        if (!reportedBadShape_)
            log::error("collider on '", collider_.object().name, "': a polygon piece has no area; skipped");
        reportedBadShape_ = true;
        return;
    }
    b2Vec2 v[kMaxVertices];
    for (size_t i = 0; i < hull.size(); ++i) v[i] = toB2(hull[i]);
    b2PolygonShape s;
    s.Set(v, static_cast<int32>(hull.size()));
    s.m_radius = std::max(radius, b2_polygonRadius);
    addFixture(&s);
}

void ShapeBuilder::chain(const std::vector<Vec2>& localPoints, bool twoSided) {
    std::vector<Vec2> world;
    world.reserve(localPoints.size());
    for (Vec2 p : localPoints) {
        world.push_back(toWorld(p));
        if (!physics_limits::insideWorld(world.back())) {
            reportBadShape("the scaled chain runs outside the world");
            return;
        }
    }
    // Welded (Box2D needs its points more than a slop apart); straight runs merged.
    world = geometry::simplified(world, 2 * b2_linearSlop, false);
    if (world.size() < 2) {
        log::error("edge collider on '", collider_.object().name, "': needs at least 2 distinct points, has ",
                   world.size());
        return;
    }
    // Box2D's chains are solid on the right of their direction: run right to left so that the
    // surface faces up.
    if (world.back().x > world.front().x) std::reverse(world.begin(), world.end());
    std::vector<b2Vec2> v;
    v.reserve(world.size());
    auto make = [&](bool reversed) {
        v.clear();
        for (size_t i = 0; i < world.size(); ++i) {
            Vec2 w = world[reversed ? world.size() - 1 - i : i];
            v.push_back(toB2((w - bodyPosition_).rotated(-bodyRotation_)));
        }
        // Box2D asserts on neighbours closer than its slop; far out, rounding into the body's frame
        // can bring two welded points that close.
        size_t kept = 1;
        for (size_t i = 1; i < v.size(); ++i)
            if (b2DistanceSquared(v[i], v[kept - 1]) > b2_linearSlop * b2_linearSlop) v[kept++] = v[i];
        v.resize(kept);
        if (v.size() < 2) return;
        const size_t n = v.size();
        b2Vec2 prev = v[0] + (v[0] - v[1]);
        b2Vec2 next = v[n - 1] + (v[n - 1] - v[n - 2]);
        b2ChainShape s;
        s.CreateChain(v.data(), static_cast<int32>(n), prev, next);
        addFixture(&s);
    };
    make(false);
    if (twoSided) make(true);
}

void ShapeBuilder::addFixture(const void* shape) {
    b2FixtureDef def;
    def.shape = static_cast<const b2Shape*>(shape);
    def.friction = collider_.friction_;
    def.restitution = collider_.bounciness_;
    def.isSensor = collider_.isTrigger_;
    def.density = collider_.isTrigger_ || !massUsable(def.shape) ? 0.0f : 1.0f;  // triggers carry no mass
    def.filter.groupIndex = static_cast<int16>(collider_.cachedLayer_);  // read by the layer filter
    def.userData.pointer = reinterpret_cast<uintptr_t>(&collider_);
    collider_.fixtures_.push_back(collider_.body_->CreateFixture(&def));
}

}  // namespace engine

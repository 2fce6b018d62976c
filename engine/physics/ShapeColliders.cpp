/*
 * Checks and stores the dimensions of the concrete colliders and describes each one to a
 * ShapeBuilder. A setter refuses a bad value with an error and keeps the old one; an accepted
 * value is stored first and then announced through shapeChanged. The buildShapes methods read only
 * the stored fields and work in local coordinates, while the builder applies offset, scale and the
 * body's frame and adds the fixtures. Limits are therefore checked here on the unscaled values and
 * again in the builder on the scaled ones.
 */
#include "engine/physics/ShapeColliders.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsLimits.h"

namespace engine {

namespace {

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Refuses rather than clamps, so one bad extent leaves both old ones in place.
bool checkedSize(const Collider& c, const char* what, Vec2 size) {
    if (finite(size) && size.x > 0 && size.y > 0 && size.x <= physics_limits::kMaxShapeSize &&
        size.y <= physics_limits::kMaxShapeSize)
        return true;
    log::error(what, " on '", c.object().name, "': size (", size.x, ", ", size.y, ") must be above 0 and at most ",
               physics_limits::kMaxShapeSize, "; kept");
    return false;
}

// Polygons reach at most a shape's size from their object; ground chains run across the world.
bool checkedPoints(const Collider& c, const char* what, const std::vector<Vec2>& points, size_t least, float reach) {
    for (Vec2 p : points)
        if (!physics_limits::withinMagnitude(p, reach)) {
            log::error(what, " on '", c.object().name, "': point (", p.x, ", ", p.y, ") is beyond ", reach,
                       "; kept the old points");
            return false;
        }
    // Counts the points as given. Duplicates pass here and are dropped only when the shape is
    // built, so three equal points are accepted but give no polygon.
    if (points.size() >= least) return true;
    log::error(what, " on '", c.object().name, "': needs at least ", least, " points, got ", points.size(),
               "; kept the old points");
    return false;
}

}  // namespace

bool BoxCollider::setSize(Vec2 size) {
    if (!checkedSize(*this, "BoxCollider", size)) return false;
    size_ = size;
    // Comes after the store, because buildShapes takes the size from the field.
    shapeChanged();
    return true;
}

bool BoxCollider::setEdgeRadius(float radius) {
    // Zero is allowed and means sharp corners, for which the builder falls back to Box2D's own
    // small polygon radius.
    if (!physics_limits::within(radius, 0, physics_limits::kMaxShapeSize / 2)) {
        log::error("BoxCollider on '", object().name, "': edgeRadius ", radius, " must be from 0 to ",
                   physics_limits::kMaxShapeSize / 2, "; kept");
        return false;
    }
    edgeRadius_ = radius;
    shapeChanged();
    return true;
}

// Centred on (0, 0) because the builder adds the collider's offset itself.
void BoxCollider::buildShapes(ShapeBuilder& b) const { b.box({0, 0}, size_, edgeRadius_); }

bool CircleCollider::setRadius(float radius) {
    // Written as a negated comparison so that NaN, which fails every comparison, is refused too.
    if (!(radius > 0) || radius > physics_limits::kMaxShapeSize / 2) {
        log::error("CircleCollider on '", object().name, "': radius ", radius, " must be above 0 and at most ",
                   physics_limits::kMaxShapeSize / 2, "; kept ", radius_);
        return false;
    }
    radius_ = radius;
    shapeChanged();
    return true;
}

// Stays round under an uneven scale: the builder uses the larger factor, so radius 0.5 at scale
// (2, 3) becomes 1.5.
void CircleCollider::buildShapes(ShapeBuilder& b) const { b.circle({0, 0}, radius_); }

bool PolygonCollider::setPoints(const std::vector<Vec2>& points) {
    if (!checkedPoints(*this, "PolygonCollider", points, 3, physics_limits::kMaxShapeSize)) return false;
    points_ = points;
    shapeChanged();
    return true;
}

// Either winding and concave outlines work: the builder cuts them into convex pieces, one fixture
// each, and falls back to the convex hull when the outline crosses itself.
void PolygonCollider::buildShapes(ShapeBuilder& b) const { b.polygon(points_); }

// Two points make one segment, the least a chain can have. The reach is tested on local points
// here; the builder tests the placed ones against the world.
bool EdgeCollider::setPoints(const std::vector<Vec2>& points) {
    if (!checkedPoints(*this, "EdgeCollider", points, 2, physics_limits::kWorldExtent)) return false;
    points_ = points;
    shapeChanged();
    return true;
}

void EdgeCollider::setTwoSided(bool twoSided) {
    // An unchanged value causes no rebuild.
    if (twoSided == twoSided_) return;
    twoSided_ = twoSided;
    shapeChanged();
}

// A Box2D chain collides on one side only, so twoSided adds a second chain with the points
// reversed.
void EdgeCollider::buildShapes(ShapeBuilder& b) const { b.chain(points_, twoSided_); }

bool CapsuleCollider::setSize(Vec2 size) {
    if (!checkedSize(*this, "CapsuleCollider", size)) return false;
    size_ = size;
    shapeChanged();
    return true;
}

void CapsuleCollider::setDirection(CapsuleDirection direction) {
    direction_ = direction;
    shapeChanged();
}

// Returns the same words that setDirectionName accepts, so a saved direction reads back unchanged.
std::string CapsuleCollider::directionName() const {
    return direction_ == CapsuleDirection::Vertical ? "vertical" : "horizontal";
}

// The match is exact, including case.
void CapsuleCollider::setDirectionName(const std::string& name) {
    if (name == "vertical")
        setDirection(CapsuleDirection::Vertical);
    else if (name == "horizontal")
        setDirection(CapsuleDirection::Horizontal);
    else
        log::error("CapsuleCollider on '", object().name, "': direction '", name,
                   "' is not vertical or horizontal; kept ", directionName());
}

// A box between the centres of two end circles; a capsule no longer than wide is a circle.
void CapsuleCollider::buildShapes(ShapeBuilder& b) const {
    // Width is measured across the capsule and length along it, ends included. A vertical size of
    // (1, 3) gives radius 0.5 and a straight part of 2: a 1 by 2 box with circles at (0, 1) and
    // (0, -1), 3 long in all.
    const bool vertical = direction_ == CapsuleDirection::Vertical;
    const float width = vertical ? size_.x : size_.y;
    const float length = vertical ? size_.y : size_.x;
    const float radius = width * 0.5f;
    const float straight = length - width;
    // Also catches a negative straight part: a vertical size of (2, 1) gives -1 and becomes a
    // circle of radius 1. The small margin keeps a sliver of a box from being built.
    if (straight <= 0.001f) {
        b.circle({0, 0}, std::max(width, length) * 0.5f);
        return;
    }
    const Vec2 end = vertical ? Vec2(0, straight * 0.5f) : Vec2(straight * 0.5f, 0);
    b.box({0, 0}, vertical ? Vec2(width, straight) : Vec2(straight, width));
    b.circle(end, radius);
    b.circle(-end, radius);
}

// Every collider's own fields, registered on each concrete type.
#define MF_COLLIDER_FIELDS                                                                            \
    PROPERTY(isTrigger, bool, isTrigger, setTrigger), PROPERTY(friction, float, friction, setFriction), \
        PROPERTY(bounciness, float, bounciness, setBounciness), PROPERTY(offset, Vec2, offset, setOffset)

// The shared fields come first, then the type's own; each is written through its setter, so
// content gets the same checks as code.
MOTOFLIP_COMPONENT(BoxCollider, MF_COLLIDER_FIELDS, PROPERTY(size, Vec2, size, setSize),
                   PROPERTY(edgeRadius, float, edgeRadius, setEdgeRadius));
MOTOFLIP_COMPONENT(CircleCollider, MF_COLLIDER_FIELDS, PROPERTY(radius, float, radius, setRadius));
MOTOFLIP_COMPONENT(PolygonCollider, MF_COLLIDER_FIELDS, PROPERTY(points, std::vector<Vec2>, points, setPoints));
// Setting points replaces the whole list.
MOTOFLIP_COMPONENT(EdgeCollider, MF_COLLIDER_FIELDS, PROPERTY(points, std::vector<Vec2>, points, setPoints),
                   PROPERTY(twoSided, bool, twoSided, setTwoSided));
// Direction is stored as a word; an unknown one is logged and the current direction stays.
MOTOFLIP_COMPONENT(CapsuleCollider, MF_COLLIDER_FIELDS, PROPERTY(size, Vec2, size, setSize),
                   PROPERTY(direction, std::string, directionName, setDirectionName));

}  // namespace engine

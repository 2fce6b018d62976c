// Queries: overlap tests and ray casts, and the Physics:: helpers over the current World.
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

namespace {

// Broad phase first (the fat boxes of the shapes near the circle), then an exact test against
// the one child shape (one edge of a chain) that the proxy stands for.
struct CircleQuery {
    const b2BroadPhase* broadPhase;
    b2CircleShape circle;
    b2Transform identity;
    uint32_t mask;
    bool includeTriggers;
    std::vector<Collider*>* all = nullptr;
    Collider* found = nullptr;

    // Box2D calls this for each proxy whose fat box meets the query's box. Returning true goes on
    // to the next, false ends the query.
    bool QueryCallback(int32 proxyId) {
        auto* proxy = static_cast<b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
        b2Fixture* f = proxy->fixture;
        auto* c = reinterpret_cast<Collider*>(f->GetUserData().pointer);
        if (!c || (!includeTriggers && f->IsSensor())) return true;
        // Bit n of the mask stands for layer n: a mask of 5 (binary 101) lets layers 0 and 2
        // through.
        if (((mask >> c->object().layer()) & 1u) == 0) return true;
        // The circle's centre is already in world coordinates, so it goes with the identity
        // transform while the fixture's shape uses its body's.
        if (!b2TestOverlap(f->GetShape(), proxy->childIndex, &circle, 0, f->GetBody()->GetTransform(), identity))
            return true;
        if (!all) {
            // The first match in the order of the tree, not the one nearest to the centre.
            found = c;
            return false;
        }
        // A collider with several fixtures, or a chain with several edges in the circle, comes up
        // once for each of them but is listed once.
        if (std::find(all->begin(), all->end(), c) == all->end()) all->push_back(c);
        return true;
    }
};

struct RayQuery : b2RayCastCallback {
    uint32_t mask = 0;
    bool includeTriggers = false;
    RaycastHit hit;
    float length = 0;

    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        auto* c = reinterpret_cast<Collider*>(f->GetUserData().pointer);
        // Returning -1 tells Box2D to ignore this fixture and carry on with the ray at its present
        // length, so a filtered collider does not hide one behind it.
        if (!c || (!includeTriggers && f->IsSensor()) || ((mask >> c->object().layer()) & 1u) == 0) return -1;
        // Fixtures arrive in no order of distance. As each accepted hit shortens the ray, the last
        // one written here is the nearest.
        hit.collider = c;
        hit.point = fromB2(point);
        hit.normal = fromB2(normal);
        // The fraction runs from 0 to 1 along the ray: 0.25 of a ray of length 20 is a distance of
        // 5.
        hit.distance = fraction * length;
        return fraction;  // clip: only nearer hits from now on
    }
};

// A radius of zero is refused as well, so testing a point takes a small positive radius.
bool validCircle(Vec2 point, float radius) {
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(radius) && radius > 0;
}

// The first collider in the circle, or (with `all`) every one of them.
Collider* queryCircle(const b2BroadPhase& broadPhase, Vec2 point, float radius, uint32_t layerMask,
                      bool includeTriggers, std::vector<Collider*>* all) {
    CircleQuery q{&broadPhase, {}, {}, layerMask, includeTriggers};
    q.circle.m_p = toB2(point);
    q.circle.m_radius = radius;
    q.identity.SetIdentity();
    q.all = all;
    b2AABB box;
    box.lowerBound = b2Vec2(point.x - radius, point.y - radius);
    box.upperBound = b2Vec2(point.x + radius, point.y + radius);
    broadPhase.Query(&q, box);
    // Stays nullptr when `all` is given: the matches are in the list then.
    return q.found;
}

}  // namespace

Collider* PhysicsWorld::overlapCircle(Vec2 point, float radius, uint32_t layerMask, bool includeTriggers) {
    if (!validCircle(point, radius)) return nullptr;
    Impl& m = *impl_;
    // A collider gets its fixtures in attach, and the query sees nothing but fixtures, so waiting
    // work is settled first.
    if (!m.pendingColliders.empty() || !m.pendingMass.empty()) m.flush();
    return queryCircle(m.b2->GetContactManager().m_broadPhase, point, radius, layerMask, includeTriggers, nullptr);
}

int PhysicsWorld::overlapCircleAll(Vec2 point, float radius, uint32_t layerMask, std::vector<Collider*>& out,
                                   bool includeTriggers) {
    // Emptied before the check, so that a refused circle leaves no results of an earlier call
    // behind.
    out.clear();
    if (!validCircle(point, radius)) return 0;
    Impl& m = *impl_;
    if (!m.pendingColliders.empty() || !m.pendingMass.empty()) m.flush();
    queryCircle(m.b2->GetContactManager().m_broadPhase, point, radius, layerMask, includeTriggers, &out);
    return static_cast<int>(out.size());
}

RaycastHit PhysicsWorld::raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask,
                                 bool includeTriggers) {
    // Only the direction's heading counts, its length does not: from (1, 1) along (0, 3) with
    // distance 10, the ray ends at (1, 11).
    Vec2 dir = direction.normalized();
    // Written as a negation so that a NaN distance is refused too. Box2D asserts that a ray has
    // some length, so a zero distance or direction must not reach it.
    if (!(distance > 0) || !std::isfinite(distance) || dir.length() == 0 || !std::isfinite(origin.x) ||
        !std::isfinite(origin.y))
        return {};
    Impl& m = *impl_;
    if (!m.pendingColliders.empty() || !m.pendingMass.empty()) m.flush();
    RayQuery q;
    q.mask = layerMask;
    q.includeTriggers = includeTriggers;
    q.length = distance;
    m.b2->RayCast(&q, toB2(origin), toB2(origin + dir * distance));
    return q.hit;
}

namespace Physics {

namespace {
PhysicsWorld* current() {
    if (!World::hasCurrent()) return nullptr;
    return &World::current().module<PhysicsWorld>();
}
}  // namespace

Collider* overlapCircle(Vec2 point, float radius, uint32_t layerMask, bool includeTriggers) {
    PhysicsWorld* p = current();
    return p ? p->overlapCircle(point, radius, layerMask, includeTriggers) : nullptr;
}

int overlapCircleAll(Vec2 point, float radius, uint32_t layerMask, std::vector<Collider*>& out, bool includeTriggers) {
    PhysicsWorld* p = current();
    // Empties the list as the member function does, so callers see the same result for no World as
    // for no match.
    if (!p) {
        out.clear();
        return 0;
    }
    return p->overlapCircleAll(point, radius, layerMask, out, includeTriggers);
}

RaycastHit raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask, bool includeTriggers) {
    PhysicsWorld* p = current();
    return p ? p->raycast(origin, direction, distance, layerMask, includeTriggers) : RaycastHit{};
}

int layerByName(std::string_view name) {
    PhysicsWorld* p = current();
    return p ? p->settings().layerByName(name) : -1;
}

uint32_t layerMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view name : names) {
        int layer = layerByName(name);
        // An unknown name is logged and left out while the rest still count. Layers 0 and 3 give 1
        // | 8 = 9; a list without one known name gives 0, which matches no layer.
        if (layer < 0)
            log::error("physics: no layer named '", name, "' (names come from physics.json)");
        else
            mask |= 1u << layer;
    }
    return mask;
}

}  // namespace Physics
}  // namespace engine

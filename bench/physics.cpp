// The physics layer against raw Box2D on a stunt level: a chain ground of 600 points over 600 m,
// a bike (a body and two wheels on hinges, driven as the game drives it), 60 crates and planks,
// 20 kinematic movers, 40 trigger zones, under a level root as in the game; a revive every 30 s
// puts the bike and the crates back. Both worlds are stepped 20,000 times in the same run,
// interleaved, after two laps of warm-up; each step is timed and the medians compared. Heap
// allocations (operator new and malloc, which Box2D uses) are counted over the stepped loop,
// the game's side of each step (torques, the two ground tests, the movers' tweens) included.
//
// The raw world is built with Box2D directly (the one place outside engine/physics that does):
// the baseline the issue asks for. Its movers get the velocity that reaches their path point,
// its sensors a listener that counts, its bike the same torques and ground tests.
#include "engine/EngineTypes.h"
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "bench/support/Targets.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Joints.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/ShapeColliders.h"

// ---- allocation counting ---------------------------------------------------------------------

namespace {
// Gates every counter below. The benchmarks raise it only around the work they measure, so
// building the worlds and the warm-up go uncounted. Plain variables: counting assumes a single
// thread.
bool gCounting = false;
long gAllocations = 0;
}  // namespace

extern "C" {
// glibc's own entry points. The replacements below must call these, since calling malloc from
// inside malloc would recurse without end.
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t n, size_t size);
void* __libc_realloc(void* p, size_t size);
void __libc_free(void* p);
// A malloc defined in the executable takes the place of the library's, so Box2D's allocations land
// here too. free needs no replacement: the blocks still come from glibc's heap.
void* malloc(size_t size) {
    if (gCounting) ++gAllocations;
    return __libc_malloc(size);
}
void* calloc(size_t n, size_t size) {
    if (gCounting) ++gAllocations;
    return __libc_calloc(n, size);
}
// Counts one per call, even when the block grows in place.
void* realloc(void* p, size_t size) {
    if (gCounting) ++gAllocations;
    return __libc_realloc(p, size);
}
}

// Goes straight to __libc_malloc rather than through malloc above, or one new would count twice. A
// zero size is raised to one byte, so that a null result can only mean failure.
void* operator new(size_t size) {
    if (gCounting) ++gAllocations;
    if (void* p = __libc_malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Forwards to the scalar form, which does the counting; a second increment here would count arrays
// twice.
void* operator new[](size_t size) { return operator new(size); }
// Each form of delete must end in __libc_free, the partner of the __libc_malloc used by operator
// new.
void operator delete(void* p) noexcept { __libc_free(p); }
void operator delete[](void* p) noexcept { __libc_free(p); }
void operator delete(void* p, size_t) noexcept { __libc_free(p); }
void operator delete[](void* p, size_t) noexcept { __libc_free(p); }

namespace {

using namespace engine;

constexpr float kDt = 1.0f / 50.0f;
constexpr int kSteps = 20000;
// In steps: 1500 * 0.02 s = 30 s. The 20,000 measured steps follow 3,000 of warm-up, so 13 revives
// fall inside the measurement.
constexpr int kLap = 1500;  // a revive every 30 s: the bike and the crates back at the start
// Bit 8 matches setLayer(8) on the ground object below; change the two together. The bike and its
// wheels sit on layer 9, outside this mask.
constexpr uint32_t kGroundMask = 1u << 8;

// ---- the level, as data both worlds are built from -------------------------------------------

float groundHeight(float x) { return 1.5f * std::sin(x * 0.03f) + 0.2f * std::sin(x * 0.21f); }

// The position is the box's centre and the size its full extent; raw Box2D wants half extents,
// which addBox works out.
struct Crate { Vec2 at, size; };
// The path is a straight segment through center, from center - amplitude to center + amplitude,
// swept as a sine of time.
struct Mover { Vec2 center, amplitude; float speed, phase; Vec2 size; };
struct Zone { Vec2 at, size; };

struct Level {
    std::vector<Vec2> ground;
    std::vector<Crate> crates;
    std::vector<Mover> movers;
    std::vector<Zone> zones;
    Vec2 start{5, 0};

    Level() {
        for (int i = 0; i < 600; ++i) {
            // Divided by 599, the number of gaps, so that the last of the 600 points lands on x =
            // 600.
            float x = i * (600.0f / 599);
            ground.push_back({x, groundHeight(x)});
        }
        for (int i = 0; i < 60; ++i) {
            float x = 20 + i * 9.5f;
            // Every third one is a plank: 20 planks and 40 square crates, from x = 20 to x =
            // 580.5.
            bool plank = i % 3 == 0;
            Vec2 size = plank ? Vec2(2.4f, 0.15f) : Vec2(0.5f, 0.5f);
            // The centre sits half a height plus a 0.05 gap above the ground at that x: 0.3 up for
            // a 0.5 crate. It drops into place instead of starting in contact there.
            crates.push_back({{x, groundHeight(x) + size.y * 0.5f + 0.05f}, size});
        }
        for (int i = 0; i < 20; ++i) {
            float x = 30 + i * 28.0f;
            // Odd movers slide 3 m to each side, even ones 2 m up and down. Speed and phase differ
            // from one to the next, so they don't move in step.
            Vec2 amp = i % 2 ? Vec2(3, 0) : Vec2(0, 2);
            movers.push_back({{x, groundHeight(x) + 6}, amp, 1.2f + 0.1f * i, i * 0.7f, {3, 0.3f}});
        }
        for (int i = 0; i < 40; ++i) {
            float x = 12 + i * 14.5f;
            // With a height of 3 and a centre 1.5 up, the lower edge is level with the ground at
            // the zone's middle, where the bike rides through.
            zones.push_back({{x, groundHeight(x) + 1.5f}, {1.5f, 3}});
        }
        // The wheels hang 0.4 below this point with a radius of 0.45, so they start 1.2 - 0.4 -
        // 0.45 = 0.35 above the ground height at start.x.
        start.y = groundHeight(start.x) + 1.2f;
    }
    // Depends on the time alone. Both worlds add up the same kDt, so they ask for the same point
    // at the same step.
    Vec2 moverAt(const Mover& m, float t) const {
        float s = std::sin(m.speed * t + m.phase);
        return m.center + m.amplitude * s;
    }
};

const Level& level() {
    // Built on the first call, which comes from a world's constructor, so its vectors are not
    // allocated inside the counted loop. Both worlds then read this one copy.
    static Level l;
    return l;
}

// ---- through the layer -----------------------------------------------------------------------

class ZoneCounter : public Component {
public:
    int enters = 0, exits = 0;
    void onTriggerEnter(Collider&) override { ++enters; }
    void onTriggerExit(Collider&) override { ++exits; }
};

struct LayerWorld {
    World world;
    // Initialised from world, so it has to stay declared after it.
    PhysicsWorld& physics = world.module<PhysicsWorld>();
    RigidBody* bike = nullptr;
    RigidBody* front = nullptr;
    RigidBody* back = nullptr;
    std::vector<Object*> movers;
    std::vector<RigidBody*> crates;
    // Not reset by a revive: the movers carry on along their paths while the bike and the crates
    // go back.
    float time = 0;
    int steps = 0;

    // Level objects sit under the level's root and the bike under its controller, as in the game.
    LayerWorld() {
        const Level& L = level();
        Object* levelRoot = world.createObject("Level");
        Object* controller = world.createObject("LevelController", levelRoot);
        Object* ground = world.createObject("ground", levelRoot);
        ground->setLayer(8);
        ground->addComponent<EdgeCollider>()->setPoints(L.ground);
        for (const Crate& c : L.crates) {
            Object* o = world.createObject("crate", levelRoot);
            o->transform().setPosition(c.at);
            o->addComponent<BoxCollider>()->setSize(c.size);
            auto* rb = o->addComponent<RigidBody>();
            rb->setMass(0.3f);
            crates.push_back(rb);
        }
        for (const Mover& m : L.movers) {
            Object* o = world.createObject("mover", levelRoot);
            o->transform().setPosition(m.center);
            o->addComponent<BoxCollider>()->setSize(m.size);
            o->addComponent<RigidBody>()->setBodyType(BodyType::Kinematic);
            movers.push_back(o);
        }
        // A zone has a trigger collider and no RigidBody; its counterpart in RawWorld is a sensor
        // on a static body.
        for (const Zone& z : L.zones) {
            Object* o = world.createObject("zone", levelRoot);
            o->transform().setPosition(z.at);
            auto* c = o->addComponent<BoxCollider>();
            c->setSize(z.size);
            c->setTrigger(true);
            o->addComponent<ZoneCounter>();
        }
        Object* root = world.createObject("bike", controller);
        root->setLayer(9);
        root->transform().setPosition(L.start);
        root->addComponent<BoxCollider>()->setSize({1.6f, 0.6f});
        bike = root->addComponent<RigidBody>();
        // Inertia, gravity scale and drag repeat the values RawWorld gives its bike. A change on
        // one side alone would make the two runs simulate different things.
        bike->setInertia(80);
        bike->setGravityScale(2);
        bike->setLinearDrag(1);
        // The shell and the head are child objects without a RigidBody of their own. RawWorld puts
        // the matching sensor fixtures directly on the bike's body, at the same offsets.
        Object* shell = world.createObject("shell", root);
        shell->transform().setLocalPosition({0, 0.5f, 0});
        auto* shellBox = shell->addComponent<BoxCollider>();
        shellBox->setSize({1.2f, 0.5f});
        shellBox->setTrigger(true);
        Object* head = world.createObject("head", root);
        head->transform().setLocalPosition({0.2f, 1.0f, 0});
        auto* headCircle = head->addComponent<CircleCollider>();
        headCircle->setRadius(0.2f);
        headCircle->setTrigger(true);
        // The sign of x tells the wheels apart: +0.8 is the front, -0.8 the back. Only the back
        // one gets linear drag.
        for (float x : {0.8f, -0.8f}) {
            Object* w = world.createObject(x > 0 ? "front" : "back", root);
            w->setLayer(9);
            w->transform().setLocalPosition({x, -0.4f, 0});
            auto* circle = w->addComponent<CircleCollider>();
            circle->setRadius(0.45f);
            circle->setFriction(1);
            auto* rb = w->addComponent<RigidBody>();
            rb->setGravityScale(0.9f);
            if (x < 0) rb->setLinearDrag(1);
            auto* hinge = w->addComponent<HingeJoint>();
            hinge->connectedBody = bike;
            (x > 0 ? front : back) = rb;
        }
        // Runs once everything is set up, before the first gameLogic asks the physics for
        // overlaps.
        physics.flushPending();
    }

    // What the bike's fixedUpdate and the level's tweens do before the step.
    bool gameLogic() {
        // Advanced first, so the movers aim at where their path will be at the end of the coming
        // step.
        time += kDt;
        for (size_t i = 0; i < movers.size(); ++i)
            movers[i]->transform().setPosition(level().moverAt(level().movers[i], time));
        // The test circle reaches 0.25 beyond the wheel's 0.45 radius, so a small hop still counts
        // as grounded. The back wheel is only tested when the front one finds nothing.
        bool grounded = Physics::overlapCircle(front->position(), 0.7f, kGroundMask) ||
                        Physics::overlapCircle(back->position(), 0.7f, kGroundMask);
        if (grounded) {
            // Negative torque turns the wheel clockwise, driving the bike towards +x. The limit is
            // in degrees per second; a wheel already spinning faster than that gets no more
            // torque.
            if (back->angularVelocity() >= -1500) back->addTorque(-50);
            if (front->angularVelocity() >= -1500) front->addTorque(-50 / 1.2f);
        }
        if (++steps % kLap == 0) {
            // The wheels are children of the bike's object and move along with it, so only their
            // velocities need resetting one by one.
            bike->transform().setPosition(level().start);
            bike->transform().setRotation(0);
            for (RigidBody* rb : {bike, front, back}) {
                rb->setVelocity({});
                rb->setAngularVelocity(0);
            }
            for (size_t i = 0; i < crates.size(); ++i) {
                crates[i]->transform().setPosition(level().crates[i].at);
                crates[i]->transform().setRotation(0);
                crates[i]->setVelocity({});
                crates[i]->setAngularVelocity(0);
            }
        }
        return grounded;
    }
    // The only part that is timed. gameLogic has to run before it on each step.
    void step() { physics.physicsStep(kDt); }
};

// ---- raw Box2D ------------------------------------------------------------------------------

struct Counting : b2ContactListener {
    // Box2D calls these for solid contacts as well as sensors, so the totals are not comparable
    // with ZoneCounter's.
    long begins = 0, ends = 0;
    void BeginContact(b2Contact*) override { ++begins; }
    void EndContact(b2Contact*) override { ++ends; }
};

// The b2World owns the bodies, fixtures and joints made here; the pointers below are only for
// access and are not deleted.
struct RawWorld {
    b2World world{b2Vec2(0, -9.81f)};
    Counting listener;
    b2Body* bike = nullptr;
    b2Body* front = nullptr;
    b2Body* back = nullptr;
    std::vector<b2Body*> movers;
    std::vector<b2Body*> crates;
    float time = 0;
    int steps = 0;

    static b2Body* make(b2World& w, b2BodyType type, Vec2 at) {
        b2BodyDef d;
        d.type = type;
        d.position.Set(at.x, at.y);
        d.angularDamping = 0.05f;  // the layer's default
        return w.CreateBody(&d);
    }
    // SetAsBox takes half extents, and the centre is relative to the body. Sensors get density 0
    // so that they add nothing to the mass. The local shape may go out of scope, as CreateFixture
    // clones it.
    static void addBox(b2Body* b, Vec2 size, Vec2 center, bool sensor, float density = 1) {
        b2PolygonShape s;
        s.SetAsBox(size.x / 2, size.y / 2, b2Vec2(center.x, center.y), 0);
        b2FixtureDef f;
        f.shape = &s;
        f.isSensor = sensor;
        f.density = sensor ? 0 : density;
        f.friction = 0.4f;
        b->CreateFixture(&f);
    }
    // Call this after the last fixture: adding one with density makes Box2D recompute the mass and
    // discard what was set here. An inertia of 0 keeps the shape's own, scaled to the new mass,
    // which needs a fixture with density to scale from.
    static void setMass(b2Body* b, float mass, float inertia) {
        b2MassData m;
        b->GetMassData(&m);
        // Box2D gives and takes inertia about the body's origin, so the offset of the centre of
        // mass is removed here and added back below. A 0.5 crate of density 1 has mass 0.25 and
        // inertia 0.0104; at mass 0.3 that becomes 0.0125.
        float shapeInertia = m.I - m.mass * b2Dot(m.center, m.center);
        float I = inertia > 0 ? inertia : shapeInertia * mass / m.mass;
        m.I = I + mass * b2Dot(m.center, m.center);
        m.mass = mass;
        b->SetMassData(&m);
    }

    RawWorld() {
        const Level& L = level();
        world.SetContactListener(&listener);
        b2Body* ground = make(world, b2_staticBody, {0, 0});
        std::vector<b2Vec2> v;
        // Box2D chains collide on one side only, to the right of their direction. Running the
        // points from right to left turns that side upwards; in level order the bike would fall
        // through.
        for (auto it = L.ground.rbegin(); it != L.ground.rend(); ++it) v.push_back(b2Vec2(it->x, it->y));
        b2ChainShape chain;
        // The two extra points extend the end segments in a straight line, so that the chain's
        // ends collide as if the ground went on. The first point is at x = 600 and the second near
        // 599, so the extra one is near 601.
        chain.CreateChain(v.data(), static_cast<int32>(v.size()), v[0] + (v[0] - v[1]),
                          v.back() + (v.back() - v[v.size() - 2]));
        b2FixtureDef groundDef;
        groundDef.shape = &chain;
        groundDef.friction = 0.4f;  // the layer's default, as every collider here
        ground->CreateFixture(&groundDef);
        for (const Crate& c : L.crates) {
            b2Body* b = make(world, b2_dynamicBody, c.at);
            addBox(b, c.size, {}, false);
            setMass(b, 0.3f, 0);
            crates.push_back(b);
        }
        for (const Mover& m : L.movers) {
            b2Body* b = make(world, b2_kinematicBody, m.center);
            addBox(b, m.size, {}, false);
            movers.push_back(b);
        }
        for (const Zone& z : L.zones) addBox(make(world, b2_staticBody, z.at), z.size, {}, true);
        bike = make(world, b2_dynamicBody, L.start);
        addBox(bike, {1.6f, 0.6f}, {}, false);
        addBox(bike, {1.2f, 0.5f}, {0, 0.5f}, true);
        b2CircleShape headShape;
        headShape.m_radius = 0.2f;
        headShape.m_p.Set(0.2f, 1.0f);
        // Density stays at Box2D's default of 0, so the head adds no mass.
        b2FixtureDef head;
        head.shape = &headShape;
        head.isSensor = true;
        bike->CreateFixture(&head);
        // Comes after the three fixtures, so that the mass of 1 and the inertia of 80 stay in
        // force.
        setMass(bike, 1, 80);
        bike->SetGravityScale(2);
        bike->SetLinearDamping(1);
        for (float x : {0.8f, -0.8f}) {
            b2Body* w = make(world, b2_dynamicBody, L.start + Vec2(x, -0.4f));
            b2CircleShape s;
            s.m_radius = 0.45f;
            b2FixtureDef f;
            f.shape = &s;
            f.density = 1;
            f.friction = 1;
            w->CreateFixture(&f);
            // Inertia is scaled from the circle: at mass 1 and radius 0.45 it is 0.5 * 0.45 *
            // 0.45, about 0.101.
            setMass(w, 1, 0);
            w->SetGravityScale(0.9f);
            if (x < 0) w->SetLinearDamping(1);
            b2RevoluteJointDef j;
            // Takes the anchor and the reference angle from where the bodies are now, so both must
            // already be in place. The joint also keeps the bike and the wheel from colliding,
            // Box2D's default for connected bodies.
            j.Initialize(bike, w, w->GetPosition());
            world.CreateJoint(&j);
            (x > 0 ? front : back) = w;
        }
    }

    // Receives the broad phase's candidates one proxy at a time. A chain has a proxy for each
    // segment, and childIndex tells which segment to test.
    struct GroundQuery {
        const b2BroadPhase* bp;
        b2CircleShape circle;
        b2Transform identity;
        b2Body* ground;
        bool hit = false;
        // Returning true asks for the next candidate, false ends the query; the first real hit is
        // enough.
        bool QueryCallback(int32 id) {
            auto* proxy = static_cast<b2FixtureProxy*>(bp->GetUserData(id));
            b2Fixture* f = proxy->fixture;
            // Does the work of the layer's ground mask: the only static, solid chain in this world
            // is the ground. Zones are static too, but they are sensors.
            if (f->GetBody()->GetType() != b2_staticBody || f->IsSensor() ||
                f->GetShape()->GetType() != b2Shape::e_chain)
                return true;
            // The broad phase compares only boxes, so the exact overlap is tested here. The circle
            // is already in world coordinates, hence the identity transform.
            hit = b2TestOverlap(f->GetShape(), proxy->childIndex, &circle, 0, f->GetBody()->GetTransform(), identity);
            return !hit;
        }
    };
    bool groundAt(b2Vec2 p) {
        GroundQuery q{&world.GetContactManager().m_broadPhase, {}, {}, nullptr};
        q.circle.m_p = p;
        q.circle.m_radius = 0.7f;
        q.identity.SetIdentity();
        b2AABB box;
        box.lowerBound = p - b2Vec2(0.7f, 0.7f);
        box.upperBound = p + b2Vec2(0.7f, 0.7f);
        // Asks the broad phase directly because b2World::QueryAABB reports only the fixture, not
        // which segment of the chain was near.
        q.bp->Query(&q, box);
        return q.hit;
    }

    bool gameLogic() {
        time += kDt;
        for (size_t i = 0; i < movers.size(); ++i) {
            Vec2 to = level().moverAt(level().movers[i], time);
            b2Vec2 at = movers[i]->GetPosition();
            // Kinematic bodies move by velocity, so the gap is spread over one step: 0.05 m / 0.02
            // s = 2.5 m/s. Measuring from the actual position keeps errors from adding up. The
            // first call is a jump, since movers start at their path's centre: the third has
            // almost 2 m to cover, about 99 m/s. The warm-up absorbs that.
            movers[i]->SetLinearVelocity(b2Vec2((to.x - at.x) / kDt, (to.y - at.y) / kDt));
        }
        bool grounded = groundAt(front->GetPosition()) || groundAt(back->GetPosition());
        if (grounded) {
            // Box2D reports radians per second, so the value is converted to meet the same limit
            // of 1500 degrees, about 26 rad/s.
            if (back->GetAngularVelocity() * kRad2Deg >= -1500) back->ApplyTorque(-50, true);
            if (front->GetAngularVelocity() * kRad2Deg >= -1500) front->ApplyTorque(-50 / 1.2f, true);
        }
        if (++steps % kLap == 0) {
            b2Vec2 s(level().start.x, level().start.y);
            // SetTransform moves a single body. The wheels must be put back at their hinge offsets
            // as well, or the joints would start out stretched.
            bike->SetTransform(s, 0);
            front->SetTransform(s + b2Vec2(0.8f, -0.4f), 0);
            back->SetTransform(s + b2Vec2(-0.8f, -0.4f), 0);
            for (b2Body* b : {bike, front, back}) {
                b->SetLinearVelocity(b2Vec2_zero);
                b->SetAngularVelocity(0);
                // Neither SetTransform nor a zero velocity wakes a sleeping body, so it has to be
                // done explicitly.
                b->SetAwake(true);
            }
            for (size_t i = 0; i < crates.size(); ++i) {
                const Vec2 at = level().crates[i].at;
                crates[i]->SetTransform(b2Vec2(at.x, at.y), 0);
                crates[i]->SetLinearVelocity(b2Vec2_zero);
                crates[i]->SetAngularVelocity(0);
                // A crate that had come to rest could otherwise stay asleep, hanging at its start
                // height.
                crates[i]->SetAwake(true);
            }
        }
        return grounded;
    }
    // 8 velocity and 3 position iterations. They decide much of the solver's cost, so the ratio
    // means something only if the layer uses the same.
    void step() { world.Step(kDt, 8, 3); }
};

// Reorders v, so the samples lose their step order. With an even count it takes the upper of the
// two middle values: index 10,000 of 20,000. v must not be empty.
double median(std::vector<double>& v) {
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Two laps, so that Box2D's pools and the layer's buffers have seen the level.
template <class W>
void warmUp(W& w) {
    // Ends exactly on a revive, so both worlds enter the measured loop at the start of a lap.
    for (int i = 0; i < 2 * kLap; ++i) {
        w.gameLogic();
        w.step();
    }
}

void BM_StuntLevelStep(benchmark::State& state) {
    log::setQuiet(true);
    for (auto _ : state) {
        auto layer = std::make_unique<LayerWorld>();
        auto raw = std::make_unique<RawWorld>();
        warmUp(*layer);
        warmUp(*raw);
        // Sized up front, while counting is off, so that storing a sample allocates nothing.
        std::vector<double> layerNs(kSteps), rawNs(kSteps);
        long layerAllocs = 0, rawAllocs = 0;
        using Clock = std::chrono::steady_clock;
        for (int i = 0; i < kSteps; ++i) {
            auto runLayer = [&] {
                // Counting covers gameLogic and step, the clock only step. Each side adds its own
                // difference, so the shared counter doesn't mix the two.
                gCounting = true;
                long before = gAllocations;
                layer->gameLogic();
                auto t0 = Clock::now();
                layer->step();
                auto t1 = Clock::now();
                layerAllocs += gAllocations - before;
                gCounting = false;
                layerNs[static_cast<size_t>(i)] = std::chrono::duration<double, std::nano>(t1 - t0).count();
            };
            auto runRaw = [&] {
                gCounting = true;
                long before = gAllocations;
                raw->gameLogic();
                auto t0 = Clock::now();
                raw->step();
                auto t1 = Clock::now();
                rawAllocs += gAllocations - before;
                gCounting = false;
                rawNs[static_cast<size_t>(i)] = std::chrono::duration<double, std::nano>(t1 - t0).count();
            };
            // The two take turns at going first, so that neither always runs on the caches the
            // other has left behind.
            if (i % 2) {
                runLayer();
                runRaw();
            } else {
                runRaw();
                runLayer();
            }
        }
        const double layerMedian = median(layerNs), rawMedian = median(rawNs);
        state.counters["layer_us"] = layerMedian / 1000;
        state.counters["raw_us"] = rawMedian / 1000;
        // Above 1, the layer is slower than raw Box2D.
        state.counters["ratio"] = layerMedian / rawMedian;
        state.counters["layer_allocs"] = static_cast<double>(layerAllocs);
        state.counters["raw_allocs"] = static_cast<double>(rawAllocs);
    }
    log::setQuiet(false);
}
// One iteration, because the function already does its own 20,000 steps and keeps its own times.
BENCHMARK(BM_StuntLevelStep)->Iterations(1)->Unit(benchmark::kMillisecond);

// The bike's ground test: two circles of radius 0.7 around the wheels, against the ground layer.
void BM_TwoOverlapCircles(benchmark::State& state) {
    log::setQuiet(true);
    LayerWorld layer;
    // 200 steps are 4 s of riding. After that the world stands still and the loop repeats the same
    // two queries.
    for (int i = 0; i < 200; ++i) {
        layer.gameLogic();
        layer.step();
    }
    const Vec2 f = layer.front->position(), b = layer.back->position();
    gCounting = true;
    long before = gAllocations;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Physics::overlapCircle(f, 0.7f, kGroundMask));
        benchmark::DoNotOptimize(Physics::overlapCircle(b, 0.7f, kGroundMask));
    }
    // A total over all iterations, not a figure per query.
    state.counters["allocs"] = static_cast<double>(gAllocations - before);
    gCounting = false;
    log::setQuiet(false);
}
BENCHMARK(BM_TwoOverlapCircles);

// Both circles in the air: the broad phase finds nothing near.
void BM_TwoOverlapCirclesInTheAir(benchmark::State& state) {
    log::setQuiet(true);
    LayerWorld layer;
    // 20 above the start. The ground never rises above 1.7, so the circles are far clear of it.
    const Vec2 f = level().start + Vec2(0.8f, 20), b = level().start + Vec2(-0.8f, 20);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Physics::overlapCircle(f, 0.7f, kGroundMask));
        benchmark::DoNotOptimize(Physics::overlapCircle(b, 0.7f, kGroundMask));
    }
    log::setQuiet(false);
}
BENCHMARK(BM_TwoOverlapCirclesInTheAir);

}  // namespace

int main(int argc, char** argv) {
    // Must come before the benchmarks run, as they create engine components.
    engine::registerEngineTypes();
    return bench::runPlain(argc, argv);
}

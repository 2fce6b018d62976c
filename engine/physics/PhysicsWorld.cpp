#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joints.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/RigidBody.h"

namespace engine {

namespace {

// The layer of a fixture rides in its filter's group index (Box2D's own category bits have room
// for 16 layers only).
class LayerFilter : public b2ContactFilter {
public:
    explicit LayerFilter(const LayerMatrix& matrix) : matrix_(matrix) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return matrix_.collides(a->GetFilterData().groupIndex, b->GetFilterData().groupIndex);
    }

private:
    const LayerMatrix& matrix_;
};

// Box2D ends the joints of a body it destroys: the joint component waits to be made again.
class JointEnder : public b2DestructionListener {
public:
    explicit JointEnder(PhysicsWorld::Impl& physics) : physics_(physics) {}
    void SayGoodbye(b2Joint* joint) override {
        if (auto* j = reinterpret_cast<Joint*>(joint->GetUserData().pointer)) physics_.jointEnded(*j);
    }
    void SayGoodbye(b2Fixture*) override {}  // colliders take their fixtures off first

private:
    PhysicsWorld::Impl& physics_;
};

}  // namespace

float wrapRadians(float a) {
    if (a > kPi || a <= -kPi) {
        a = std::remainder(a, 2 * kPi);
        if (a <= -kPi) a += 2 * kPi;
    }
    return a;
}

int depthOf(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++depth;
    return depth;
}

PhysicsWorld::Impl::Impl(World& w) : world(w) {
    const std::string file = Content::resolvePath("physics");
    if (const nlohmann::json* doc = world.content().load("physics"))
        readPhysicsSettings(*doc, file, settings);
    else
        log::error("physics settings (", file, ") could not be read; using gravity (0, -9.81) and all layers colliding");
    makeWorld();
}

PhysicsWorld::Impl::Impl(World& w, const PhysicsSettings& kept) : world(w), settings(kept) { makeWorld(); }

void PhysicsWorld::Impl::makeWorld() {
    b2 = std::make_unique<b2World>(toB2(settings.gravity));
    layerFilter = std::make_unique<LayerFilter>(settings.matrix);
    destruction = std::make_unique<JointEnder>(*this);
    b2->SetContactListener(contacts.listener());
    b2->SetContactFilter(layerFilter.get());
    b2->SetDestructionListener(destruction.get());
    movedScratch.reserve(256);  // walked whenever something moves: room from the start
    b2->SetAllowSleeping(true);
    b2->SetContinuousPhysics(true);
    b2BodyDef def;
    ground = b2->CreateBody(&def);

    records.reserve(256);
    order.reserve(256);
    moving.reserve(256);
    colliders.reserve(256);
    scratch.reserve(64);
}

// Components normally let go in their onDisable, before the modules go; any still holding on
// here forget the world rather than reach into it later.
PhysicsWorld::Impl::~Impl() {
    contacts.clear();
    b2->SetContactListener(nullptr);
    b2->SetDestructionListener(nullptr);
    b2->SetContactFilter(nullptr);
    for (BodyRecord& r : records) {
        if (r.rigidBody) {
            r.rigidBody->body_ = nullptr;
            r.rigidBody->record_ = -1;
            r.rigidBody->physics_ = nullptr;
        }
    }
    for (Collider* c : colliders) {
        c->body_ = nullptr;
        c->owner_ = nullptr;
        c->implicitRecord_ = -1;
        c->listIndex_ = -1;
        c->fixtures_.clear();
        c->physics_ = nullptr;
    }
    for (b2Joint* j = b2->GetJointList(); j; j = j->GetNext())
        if (auto* joint = reinterpret_cast<Joint*>(j->GetUserData().pointer)) {
            joint->joint_ = nullptr;
            joint->physics_ = nullptr;
        }
    for (auto& ref : pendingJoints)
        if (Joint* j = ref.get()) j->physics_ = nullptr;
    for (auto& ref : pendingColliders)
        if (Collider* c = ref.get()) c->physics_ = nullptr;
}

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(world)) { world.addMoveWatcher(this); }

void PhysicsWorld::watchedMoved(Object& object) { impl_->unparkBelow(object); }
PhysicsWorld::~PhysicsWorld() = default;

// Box2D's pair order follows the proxy ids it hands out, and those follow what was made and
// destroyed before: only a new world is the same world every time.
void PhysicsWorld::sceneUnloaded() {
    Impl& old = *impl_;
    auto alive = [](const auto& refs) {
        return std::any_of(refs.begin(), refs.end(), [](const auto& r) { return bool(r); });
    };
    const bool holdsNothing = old.records.empty() && old.colliders.empty() && old.b2->GetBodyCount() == 1 &&
                              old.b2->GetJointCount() == 0 && !alive(old.pendingColliders) &&
                              !alive(old.pendingMass) && !alive(old.pendingJoints);
    if (!holdsNothing) return;
    // What the game changed since (gravity, layer pairs) stays.
    impl_ = std::make_unique<Impl>(old.world, old.settings);
}

const PhysicsSettings& PhysicsWorld::settings() const { return impl_->settings; }
Vec2 PhysicsWorld::gravity() const { return impl_->settings.gravity; }

void PhysicsWorld::setGravity(Vec2 gravity) {
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y)) {
        log::error("physics: gravity (", gravity.x, ", ", gravity.y, ") is not finite; kept");
        return;
    }
    impl_->settings.gravity = gravity;
    impl_->b2->SetGravity(toB2(gravity));
    for (b2Body* b = impl_->b2->GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

bool PhysicsWorld::layersCollide(int a, int b) const { return impl_->settings.matrix.collides(a, b); }

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    if (!LayerMatrix::valid(a) || !LayerMatrix::valid(b)) {
        log::error("physics: setLayerCollision(", a, ", ", b, "): layers are 0..31");
        return;
    }
    impl_->settings.matrix.set(a, b, collide);
    for (Collider* c : impl_->colliders) impl_->refilter(*c);
}

void PhysicsWorld::flushPending() { impl_->flush(); }

void PhysicsWorld::physicsStep(float dt) {
    Impl& m = *impl_;
    if (!(dt > 0) || !std::isfinite(dt)) return;
    ++m.stepCount;
    m.flush();
    m.syncTransforms(dt);
    if (!m.pendingMass.empty()) m.flush();  // shapes rebuilt for a new scale
    m.makePendingJoints();
    if (m.findContacts) {
        // Pairs that a new filter or body type allows begin in this step rather than the next.
        const_cast<b2ContactManager&>(m.b2->GetContactManager()).FindNewContacts();
        m.findContacts = false;
    }
    const auto start = std::chrono::steady_clock::now();
    m.b2->Step(dt, m.settings.velocityIterations, m.settings.positionIterations);
    box2dSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    m.restoreMotion();
    m.writeBack(dt);
    m.contacts.process();
}

void PhysicsWorld::Impl::flush() {
    // Attaching can queue more (a claimed collider), so walk by index.
    for (size_t i = 0; i < pendingColliders.size(); ++i)
        if (Collider* c = pendingColliders[i].get()) attach(*c);
    pendingColliders.clear();
    for (size_t i = 0; i < pendingMass.size(); ++i)
        if (RigidBody* rb = pendingMass[i].get()) {
            rb->massDirty_ = false;
            rb->applyMass();
        }
    pendingMass.clear();
}

}  // namespace engine

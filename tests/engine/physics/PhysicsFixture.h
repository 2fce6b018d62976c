#pragma once
// Small scenes for the physics tests: one World stepped frame by frame (one frame = one fixed
// step), helpers that build bodies and colliders in code, and a component that writes every
// contact it receives to a log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joints.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/ShapeColliders.h"

namespace engine::test {

constexpr float kStep = 1.0f / 50.0f;

// "<receiver> enter <other>", "<receiver> exit <other>", "<receiver> hit <other>".
struct ContactLog {
    std::vector<std::string> lines;
    std::vector<Collision> hits;  // copies, for the contact data
    std::string joined() const;
    int count(const std::string& line) const;
    void clear() { lines.clear(); hits.clear(); }
};

class ContactRecorder : public Component {
public:
    ContactLog* log = nullptr;
    void onTriggerEnter(Collider& other) override { add("enter", other); }
    void onTriggerExit(Collider& other) override { add("exit", other); }
    void onCollisionEnter(Collision& c) override {
        add("hit", *c.other);
        if (log) log->hits.push_back(c);
    }

private:
    void add(const char* what, Collider& other) {
        if (log) log->lines.push_back(object().name + " " + what + " " + other.object().name);
    }
};

class PhysicsTest : public ::testing::Test {
public:
    void SetUp() override { log::setQuiet(true); }
    void TearDown() override { log::setQuiet(false); }

    PhysicsWorld& physics() { return world.module<PhysicsWorld>(); }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.frame(kStep);
    }

    // `position` is local to the parent when there is one.
    Object* make(const std::string& name, Vec2 position, Object* parent = nullptr) {
        Object* o = world.createObject(name, parent);
        o->transform().setLocalPosition(Vec3(position, 0));
        return o;
    }
    RigidBody* body(Object* o, BodyType type = BodyType::Dynamic) {
        auto* rb = o->addComponent<RigidBody>();
        rb->setBodyType(type);
        return rb;
    }
    BoxCollider* box(Object* o, Vec2 size, bool trigger = false) {
        auto* c = o->addComponent<BoxCollider>();
        c->setSize(size);
        c->setTrigger(trigger);
        return c;
    }
    CircleCollider* circle(Object* o, float radius, bool trigger = false) {
        auto* c = o->addComponent<CircleCollider>();
        c->setRadius(radius);
        c->setTrigger(trigger);
        return c;
    }
    EdgeCollider* edge(Object* o, std::vector<Vec2> points) {
        auto* c = o->addComponent<EdgeCollider>();
        c->setPoints(points);
        return c;
    }
    // A static floor: a box whose top is at y = 0.
    Object* floor(float width = 40) {
        Object* o = make("floor", {0, -0.5f});
        box(o, {width, 1});
        return o;
    }
    ContactRecorder* record(Object* o) {
        auto* r = o->addComponent<ContactRecorder>();
        r->log = &contacts;
        return r;
    }

    ContactLog contacts;  // outlives the world: its recorders hear the exits of the teardown
    World world;
};

}  // namespace engine::test

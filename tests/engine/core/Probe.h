#pragma once
// Test components shared by the core tests: they write every hook they receive to one call log.
#include <string>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace engine::test {

struct CallLog {
    static std::vector<std::string>& lines();
    static void add(std::string line) { lines().push_back(std::move(line)); }
    static void clear() { lines().clear(); }
    // "a b c": the lines that start with `prefix` (all when empty), joined.
    static std::string joined(const std::string& prefix = {});
};

// Logs "<label>.<hook>" for every lifecycle hook.
class CoreTestProbe : public Component {
public:
    CoreTestProbe() = default;
    explicit CoreTestProbe(std::string l) : label(std::move(l)) {}
    std::string label = "probe";
    void awake() override { CallLog::add(label + ".awake"); }
    void onEnable() override { CallLog::add(label + ".onEnable"); }
    void start() override { CallLog::add(label + ".start"); }
    void fixedUpdate() override { CallLog::add(label + ".fixedUpdate"); }
    void update() override { CallLog::add(label + ".update"); }
    void lateUpdate() override { CallLog::add(label + ".lateUpdate"); }
    void onDisable() override { CallLog::add(label + ".onDisable"); }
    void onDestroy() override { CallLog::add(label + ".onDestroy"); }
    void onApplicationQuit() override { CallLog::add(label + ".quit"); }
};

enum class TestMode { Idle, Run, Jump };

// One field of every kind the registry supports, and operations of every argument kind.
class CoreTestFields : public Component {
public:
    int count = 0;
    float speed = 1.5f;
    bool on = false;
    std::string text = "default";
    Vec2 offset;
    Vec3 spot;
    Color tint;
    TestMode mode = TestMode::Idle;
    Ref<Object> other;
    Ref<CoreTestProbe> probe;
    PrefabRef prefab;
    Binding onHit;
    std::vector<Vec2> points;
    std::vector<Ref<Object>> targets;

    float mass() const { return mass_; }
    void setMass(float m) { mass_ = m < 0 ? 0 : m; }

    int pings = 0;
    void ping() { ++pings; }
    void setCount(int c) { count = c; }
    void addSpeed(float s) { speed += s; }
    void rename(const std::string& s) { text = s; }
    void boom() { throw std::runtime_error("boom"); }

    // What awake saw: references are resolved before it runs.
    std::string seenAtAwake;
    void awake() override { seenAtAwake = other ? other->name : "(none)"; }

private:
    float mass_ = 1;
};

}  // namespace engine::test

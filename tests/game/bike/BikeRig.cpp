/*
 * Builds a silent world with optional ground, spawns a bike from the prefab JSON and advances it
 * in fixed steps. Spawn has to run before the accessors for the bike and its parts, since they go
 * through the pointer it stores. The rig also touches state shared by the whole process, the
 * content root and the controller's static instance, and its destructor puts the first back and
 * clears the second so that the next test starts afresh.
 */
#include "BikeRig.h"

#include <cassert>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/ShapeColliders.h"
#include "game/bike/Shell.h"
#include "game/bike/Zones.h"

namespace game {

// These accessors are defined here because the header only forward-declares Shell and Bounce, and
// reading their members needs the full classes.
engine::Animator* BikeTestAccess::anim(newBikeController& b) { return b.anim.get(); }
bool BikeTestAccess::touched(Shell& s) { return s.touched; }
int BikeTestAccess::angleAf(Shell& s) { return s.angleAf; }
int BikeTestAccess::countRotation(Shell& s) { return s.countRotation; }
bool BikeTestAccess::isT(Bounce& b) { return b.isT; }

namespace test {

std::vector<float> TraceRecorder::torquesOn(const engine::RigidBody* t) const {
    std::vector<float> out;
    for (auto& e : entries)
        if (e.kind == 'T' && e.target == t) out.push_back(e.torque);
    return out;
}

// Pass 'F' for forces or 'I' for impulses; torque entries carry an empty vector. Results keep the
// order in which they were recorded.
std::vector<engine::Vec2> TraceRecorder::forcesOn(const engine::RigidBody* t, char kind) const {
    std::vector<engine::Vec2> out;
    for (auto& e : entries)
        if (e.kind == kind && e.target == t) out.push_back(e.vec);
    return out;
}

// The world's settings come from silentSettings(), so the sound is switched to silent before the
// world is built. The old asset root is saved in the initializer list, before the body replaces
// it.
BikeRig::BikeRig(bool withGround) : world(silentSettings()), previousAssetRoot_(engine::Content::assetRoot()) {
    engine::Content::setAssetRoot(MOTOFLIP_TEST_DIR "/game/bike/assets");
    engine::log::setQuiet(true);
    // Centre -0.5 with height 1 puts the surface at y = 0, and the ground runs from x = -100 to
    // 300.
    if (withGround) box("Ground", "Untagged", 8, {100, -0.5f}, {400, 1});
}

// This body runs before the members are destroyed, so the instance is cleared while the world
// still exists.
BikeRig::~BikeRig() {
    newBikeController::instance.reset();
    engine::Content::setAssetRoot(previousAssetRoot_);
}

engine::Object* BikeRig::box(const std::string& name, const std::string& tag, int layer, engine::Vec2 centre, engine::Vec2 size,
                         bool trigger) {
    engine::Object* o = world.createObject(name);
    o->tag = tag;
    o->setLayer(layer);
    o->transform().setPosition(centre);
    auto* c = o->addComponent<engine::BoxCollider>();
    c->setSize(size);
    c->setTrigger(trigger);
    return o;
}

// The counter is shared by all rigs, so zones never repeat a name or a place: the first is at x =
// -5010, the next at -5020, too far apart for boxes 1 wide to touch.
engine::Collider& BikeRig::farZone(const std::string& tag, int layer) {
    static int n = 0;
    ++n;
    engine::Object* o = box("zone" + std::to_string(n), tag, layer, {-5000.0f - 10.0f * n, 5000}, {1, 1}, true);
    return *o->getComponent<engine::BoxCollider>();
}

engine::WorldSettings BikeRig::silentSettings() {
    engine::AudioModule::useSilent();
    return {};
}

// Skeleton and animator stay empty, so test bikes have no Rider child and their Animator names no
// controller.
BikeSetup BikeRig::testSetup() {
    BikeSetup s;
    s.engineClip = "Test/engine";
    s.seed = "Test/Puff";
    s.boom = "Test/Boom";
    s.debris = "Test/Debris";
    return s;
}

// The position is written into the tree before it is instantiated, so the bike is created in place
// rather than moved there. A second spawn makes the accessors point at the newer bike.
newBikeController& BikeRig::spawn(engine::Vec2 at, BikeSetup setup) {
    nlohmann::json tree = bikePrefab(setup);
    tree["position"] = nlohmann::json::array({at.x, at.y});
    engine::Object* root = world.content().instantiateJson(tree, "test bike", nullptr);
    assert(root);
    bike_ = root->getComponent<newBikeController>();
    assert(bike_);
    return *bike_;
}

// The accessors follow a raw pointer. A bike that dies is destroyed at the end of that frame, and
// after that they must not be used; hold an engine::Ref to watch it.
engine::RigidBody& BikeRig::body() const { return *bike_->moto; }
engine::RigidBody& BikeRig::front() const { return *bike_->FontWheel; }
engine::RigidBody& BikeRig::back() const { return *bike_->BackWheel; }
Shell& BikeRig::shell() const { return *bike_->object().findDeep("Shell")->getComponent<Shell>(); }

// Passing the fixed step as the frame time keeps frames and physics steps in line.
void BikeRig::steps(int n) {
    for (int i = 0; i < n; ++i) world.frame(world.fixedDeltaTime());
}

// Objects already marked destroyed are skipped, as they can still be listed until the frame ends.
// Children are not searched.
std::vector<engine::Object*> BikeRig::rootsNamed(const std::string& name) const {
    std::vector<engine::Object*> out;
    for (engine::Object* o : world.roots())
        if (o->name == name && !o->isDestroyed()) out.push_back(o);
    return out;
}

int BikeRig::countRoots(const std::string& name) const { return static_cast<int>(rootsNamed(name).size()); }

}  // namespace test
}  // namespace game

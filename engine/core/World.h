#pragma once
// The runtime: owns the objects, runs the frame, loads scenes, keeps the clocks.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/ScratchLists.h"
#include "engine/core/System.h"

namespace engine {

class TweenManager;
class Content;
struct PrefabRef;
class Scheduler;
struct TypeInfo;

struct WorldSettings {
    float fixedDeltaTime = 1.0f / 50.0f;
    int maxFixedStepsPerFrame = 8;
    float maxFrameTime = 0.25f;  // a longer frame (a stall) is clamped to this
    uint64_t seed = 1;
};

class World {
public:
    explicit World(WorldSettings settings = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world the free functions (Time::, instantiate, random()) speak to: the most recently
    // created one that is still alive.
    static World& current();
    static bool hasCurrent();

    // Objects.
    Object* createObject(std::string name, Object* parent = nullptr);
    // From a prefab file ("Bike/Bike3" is assets/Bike/Bike3.json). nullptr (and a log line) on failure.
    Object* instantiate(std::string_view prefabPath, Vec3 position, float rotation = 0, Object* parent = nullptr);
    Object* instantiate(const PrefabRef& prefab, Vec3 position, float rotation = 0, Object* parent = nullptr);
    // At its own authored position and rotation.
    Object* instantiate(const PrefabRef& prefab, Object* parent = nullptr);
    // Deferred to the end of the frame; with a delay, at the end of the frame in which it is due.
    void destroy(Object* object, float delaySeconds = 0);
    void destroy(Component* component);
    void dontDestroyOnLoad(Object* object);  // makes its root persistent
    const ObjectList& roots() const { return rootView_; }
    // Root by name, or a path "Canvas/Panel/Button" from a root; active or not.
    Object* find(std::string_view pathOrName) const;
    Object* findWithTag(std::string_view tag) const;

    // Scenes. A scene is a content file (assets/Scenes/<name>.json) or a builder function.
    void registerScene(int index, std::string name, std::function<void(World&)> build = {});
    void loadScene(int index);        // at the end of this frame
    void loadSceneNow(int index);     // boot and tests only
    int sceneIndex() const { return sceneIndex_; }
    const std::string& sceneName() const { return sceneName_; }
    uint64_t sceneLoadCount() const { return sceneLoads_; }  // every load, reloads of the same scene too

    // The frame, in order: input, time, start, fixed steps (fixedUpdate, physics, contacts),
    // update, delayed calls and sequences, tweens, lateUpdate, draw, destroys, scene load.
    // - A component made during a pass is not called in that pass (it has not started); one
    //   enabled during the start pass starts in that same pass.
    // - An object destroyed during the frame is still called until the end of the frame, unless
    //   it had not started yet (then it never starts).
    // - Destroying runs onDisable over the whole subtree, parents first, then onDestroy the same way.
    // - A hook that throws is logged with its component's type; the frame goes on.
    // - Fixed steps run on scaled time; past maxFixedStepsPerFrame the rest of the time is dropped.
    void frame(float realDeltaSeconds);
    void addSystem(System* system);  // not owned; call removeSystem before it dies
    // Systems told of moves of watched transforms (System::watchedMoved); removeSystem ends it.
    void addMoveWatcher(System* system);
    void reportMove(Object& object) {
        for (System* s : moveWatchers_) s->watchedMoved(object);
    }

    // Where the last frame's time went (seconds), measured only while asked for: the physics
    // steps (with their contact callbacks), the draw step, and all the rest.
    struct FrameTimes {
        double logic = 0, physics = 0, draw = 0;
    };
    void setMeasuring(bool on) { measuring_ = on; }
    const FrameTimes& lastFrameTimes() const { return frameTimes_; }
    // Objects alive (all of them, active or not) and their components.
    size_t objectCount() const;
    size_t componentCount() const;
    void removeSystem(System* system);
    // Runs onApplicationQuit on every component.
    void quit();

    // Clocks (also through Time::).
    float time() const { return time_; }
    double timeExact() const { return timeExact_; }  // scaled time in double, for waits and delays
    // Inside a fixed step this is the fixed step itself: the accumulator runs on scaled time, so a
    // smaller time scale means fewer steps, not shorter ones.
    float deltaTime() const { return inFixedStep_ ? settings_.fixedDeltaTime : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return settings_.fixedDeltaTime; }
    void setFixedDeltaTime(float dt);
    double realtime() const { return realtime_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale);
    uint64_t frameCount() const { return frameCount_; }
    const WorldSettings& settings() const { return settings_; }

    // The clocks together, between frames: a run recorded from a moment plays from a world set
    // to the same clocks (fixed steps fall on the same frames, waits end on the same frames).
    struct ClockState {
        double time = 0, realtime = 0, fixedAccumulator = 0;
        uint64_t frameCount = 0;
        float timeScale = 1;
        bool operator==(const ClockState&) const = default;
    };
    ClockState clockState() const { return {timeExact_, realtime_, fixedAccumulator_, frameCount_, timeScale_}; }
    void setClockState(const ClockState& clocks);

    // Per-world module state (physics world, draw list, audio mixer...), created on first use.
    // A module that is a System is also added to the frame.
    template <class T> T& module();
    template <class T> T* findModule() const {
        const size_t slot = moduleSlot<T>();
        if (slot < moduleSlots_.size() && moduleSlots_[slot]) return static_cast<T*>(moduleSlots_[slot]);
        auto it = modules_.find(std::type_index(typeid(T)));
        return it == modules_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    Random& random() { return random_; }
    TweenManager& tweens() { return *tweens_; }
    Scheduler& scheduler() { return *scheduler_; }
    Content& content() { return *content_; }

private:
    friend class Object;
    friend class Component;
    friend class Content;
    void registerComponent(Component* c, const TypeInfo* type);
    void onObjectActivated(Object* o);
    // awake (first time) then onEnable over these objects, parents before children.
    void activateObjects(const std::vector<Object*>& objects);
    void enableComponent(Component* c);
    void disableComponent(Component* c);
    void destroyNow(Object* o);
    void destroyComponentNow(Component* c);
    void flushDestroys();
    void compactComponents();
    void runSystems(void (System::*hook)());
    void fixedSteps();
    // Calls the hook on the started, enabled components of one hook's list, in creation order.
    struct HookEntry {
        Ref<Component> component;
        uint32_t flag;  // in hookEnabled_
    };
    void runHook(std::vector<HookEntry>& list, void (Component::*hook)(), const char* hookName);
    uint32_t newHookFlag();
    void keepRoom();
    // Content loading: objects created meanwhile wait for the whole tree before they wake.
    void beginBuild() { ++building_; }
    void endBuild();

    WorldSettings settings_;
    std::vector<std::unique_ptr<Object>, PoolAllocator<std::unique_ptr<Object>>> rootsOwned_;
    ObjectList rootView_;
    // Per lifecycle hook, the components whose type overrides it, in creation order (dead
    // entries are compacted): a component that only draws is never visited by the frame.
    std::vector<HookEntry> updates_, fixedUpdates_, lateUpdates_;
    std::vector<Ref<Component>> quits_;
    // Per component on those lists: whether it is enabled (onEnable ran, onDisable not yet), so
    // that a pass goes by disabled ones (hidden puffs waiting to be shown again) without reading
    // them. A flag is given to another component only once the lists hold no entry with it.
    std::vector<uint8_t> hookEnabled_;
    std::vector<uint32_t> freeHookFlags_;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<std::pair<Ref<Object>, double>> delayedDestroys_;
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::vector<System*> systems_;
    std::vector<System*> moveWatchers_;
    struct SceneEntry { std::string name; std::function<void(World&)> build; };
    std::map<int, SceneEntry> scenes_;
    int sceneIndex_ = -1;
    int pendingScene_ = -1;
    uint64_t sceneLoads_ = 0;
    std::string sceneName_;
    float time_ = 0, deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1;
    double timeExact_ = 0, realtime_ = 0, fixedAccumulator_ = 0;
    bool inFixedStep_ = false, inFrame_ = false, componentsDirty_ = false, systemsDirty_ = false;
    int systemsIterating_ = 0;
    int building_ = 0;
    std::vector<Ref<Object>> createdDuringBuild_;
    std::vector<Ref<Object>> destroyScratch_;
    ScratchLists<Object*> objectLists_;
    ScratchLists<Ref<Object>> refLists_;
    std::vector<Ref<Component>> componentDestroyScratch_;
    uint64_t frameCount_ = 0;
    bool measuring_ = false;
    FrameTimes frameTimes_;
    Random random_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<Content> content_;
    std::map<std::type_index, std::unique_ptr<System>> modules_;
    std::vector<std::type_index> moduleOrder_;  // destroyed in reverse creation order
    // Modules by a number each type draws once: renderers and bodies ask for theirs by the
    // thousand in a scene build. Emptied (and no longer filled) when the world goes.
    std::vector<System*> moduleSlots_;
    bool modulesGoing_ = false;
    static size_t newModuleSlot();
    template <class T> static size_t moduleSlot() {
        static const size_t slot = newModuleSlot();
        return slot;
    }
    void keepModuleSlot(size_t slot, System* module);
    World* previous_ = nullptr;
};

// Modules derive from System (the hooks are optional) so that one map can own them.
template <class T>
T& World::module() {
    static_assert(std::is_base_of_v<System, T>, "a module derives from System");
    const size_t slot = moduleSlot<T>();
    if (slot < moduleSlots_.size() && moduleSlots_[slot]) return *static_cast<T*>(moduleSlots_[slot]);
    auto key = std::type_index(typeid(T));
    auto it = modules_.find(key);
    if (it != modules_.end()) {
        keepModuleSlot(slot, it->second.get());
        return *static_cast<T*>(it->second.get());
    }
    auto owned = std::make_unique<T>(*this);
    T* raw = owned.get();
    modules_.emplace(key, std::move(owned));
    moduleOrder_.push_back(key);
    addSystem(raw);
    keepModuleSlot(slot, raw);
    return *raw;
}

// Free helpers over World::current(), so components read like scene scripts.
Object* instantiate(const PrefabRef& prefab, Vec3 position, float rotation = 0, Object* parent = nullptr);
void destroy(Object* object, float delaySeconds = 0);
void dontDestroyOnLoad(Object* object);

}  // namespace engine

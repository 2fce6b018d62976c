/*
 * Runs the life of a world: objects and components are created, woken, called once per frame, and
 * destroyed at set points. Registration puts a component on the lists of the hooks its type has;
 * enabling sets its flag and queues its start, and frame() then walks those lists. Destroy and
 * scene requests made by hooks are only queued, and frame() carries them out near its end, after
 * drawing. Refs that went dead stay on the hook lists until compactComponents sweeps them, so the
 * passes can walk by index while hooks change things.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>

#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Tween.h"

namespace engine {
namespace {

// Live worlds in order of creation, the last one being current. A static inside the function
// exists from its first use, so a world built during static initialization finds it ready.
std::vector<World*>& liveWorlds() {
    static std::vector<World*> worlds;
    return worlds;
}

std::string describe(const Component* c) {
    const TypeInfo* type = Registry::instance().find(*c);
    return concat(type ? type->name : std::string("component"), " on '", c->object().name, "'");
}

// Both pointers may be null: the component when its hook ended its life before throwing, the text
// when what was thrown is not a std::exception.
void logThrow(const Component* c, const char* hookName, const char* what) {
    const std::string who = c ? describe(c) : std::string("a component");
    if (what)
        log::error(who, ": ", hookName, " threw: ", what);
    else
        log::error(who, ": ", hookName, " threw");
}

// A hook that throws is logged and the frame goes on.
void callHook(Component* c, void (Component::*hook)(), const char* hookName) {
    try {
        (c->*hook)();
    } catch (const std::exception& e) {
        logThrow(c, hookName, e.what());
    } catch (...) {
        logThrow(c, hookName, nullptr);
    }
}

// Hooks the frame calls on started components: only these need the start pass.
constexpr uint32_t kFrameHooks = HookStart | HookUpdate | HookFixedUpdate | HookLateUpdate;

// Clears the re-entrancy flag even when something unexpected escapes.
struct FrameGuard {
    bool& flag;
    explicit FrameGuard(bool& f) : flag(f) { flag = true; }
    ~FrameGuard() { flag = false; }
};

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The comparisons are negated so that NaN fails them too and gets the default. The step cap must
// be at least 1: fixedSteps compares its count with the cap for equality, which a negative cap
// would never meet.
WorldSettings sanitized(WorldSettings s) {
    if (!(s.fixedDeltaTime > 0) || !std::isfinite(s.fixedDeltaTime)) s.fixedDeltaTime = 1.0f / 50.0f;
    if (s.maxFixedStepsPerFrame < 1) s.maxFixedStepsPerFrame = 1;
    if (!(s.maxFrameTime > 0) || !std::isfinite(s.maxFrameTime)) s.maxFrameTime = 0.25f;
    return s;
}

}  // namespace

// The scheduler and the content receive this world while it is still being built and before it is
// on the live list, so World::current() would not yet return it to their constructors.
World::World(WorldSettings settings)
    : settings_(sanitized(settings)),
      random_(settings.seed),
      tweens_(std::make_unique<TweenManager>()),
      scheduler_(std::make_unique<Scheduler>(*this)),
      content_(std::make_unique<Content>(*this)) {
    previous_ = liveWorlds().empty() ? nullptr : liveWorlds().back();
    liveWorlds().push_back(this);
    // Room for the effects that come and go while riding: none of them allocates here.
    delayedDestroys_.reserve(256);
    destroyQueue_.reserve(256);
    componentDestroyQueue_.reserve(64);
}

// Objects go first, with their hooks (components unregister from modules in onDisable and
// onDestroy), then the modules in reverse order of creation.
World::~World() {
    pendingScene_ = -1;
    // An onDestroy hook may create new root objects, so the roots are collected again, up to four
    // times. Each round walks a copy made of refs, because destroyNow changes rootView_ and a hook
    // may take another root with it.
    for (int round = 0; round < 4 && !rootView_.empty(); ++round) {
        std::vector<Ref<Object>> roots(rootView_.begin(), rootView_.end());
        for (auto& r : roots)
            if (Object* o = r.get()) destroyNow(o);
    }
    while (!rootsOwned_.empty()) {  // made by onDestroy hooks of the last round: no more hooks
        std::unique_ptr<Object> o = std::move(rootsOwned_.back());
        rootsOwned_.pop_back();
        rootView_.pop_back();
    }
    for (auto* list : {&updates_, &fixedUpdates_, &lateUpdates_}) list->clear();
    quits_.clear();
    pendingStart_.clear();
    scheduler_.reset();
    tweens_.reset();
    // Set before the slots are emptied: a module asked for while others are being destroyed is
    // then looked up in the map, and keepModuleSlot can't store a pointer that is about to dangle.
    modulesGoing_ = true;
    moduleSlots_.clear();
    for (auto it = moduleOrder_.rbegin(); it != moduleOrder_.rend(); ++it) {
        auto found = modules_.find(*it);
        if (found == modules_.end()) continue;
        std::unique_ptr<System> owned = std::move(found->second);
        // The module leaves the frame's lists before it dies. Its map entry holds null by now, so
        // findModule called from its destructor gets nullptr rather than a half-destroyed module.
        removeSystem(owned.get());
        owned.reset();
        modules_.erase(*it);
    }
    content_.reset();
    auto& live = liveWorlds();
    // Worlds need not die in reverse order of creation, so this one is taken out wherever it
    // stands in the list.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

World& World::current() {
    auto& live = liveWorlds();
    if (!live.empty()) return *live.back();
    assert(false && "no World alive");
    log::error("no world is alive; using a fallback world");
    // The constructor puts the fallback on the live list, so later calls find it there and
    // hasCurrent() is true from then on.
    static World* fallback = new World();  // never destroyed: it must outlive every caller
    return *fallback;
}

bool World::hasCurrent() { return !liveWorlds().empty(); }

size_t World::newModuleSlot() {
    // One counter for all worlds: a type has the same slot number in each of them, while the
    // pointer in that slot belongs to one world.
    static size_t next = 0;
    return next++;
}

void World::keepModuleSlot(size_t slot, System* module) {
    if (modulesGoing_) return;
    // Slots passed over stay null, which sends the lookup to the map. Slot 5 on an empty list
    // makes six entries, with 0 to 4 null.
    if (slot >= moduleSlots_.size()) moduleSlots_.resize(slot + 1, nullptr);
    moduleSlots_[slot] = module;
}

// ---- objects -------------------------------------------------------------------------------

Object* World::createObject(std::string name, Object* parent) {
    if (parent && &parent->world_ != this) {
        log::error("createObject('", name, "'): the parent belongs to another world; created at the top");
        parent = nullptr;
    }
    std::unique_ptr<Object> owned(new Object(*this, std::move(name)));
    Object* raw = owned.get();
    raw->parent_ = parent;
    raw->transform_.touch();  // its parents see something new below them
    if (parent) {
        // The owning list and its plain view are filled in step, here and for the roots, so an
        // index means the same object in both.
        parent->children_.push_back(std::move(owned));
        parent->childView_.push_back(raw);
    } else {
        rootsOwned_.push_back(std::move(owned));
        rootView_.push_back(raw);
    }
    // During a build the object is only noted and endBuild wakes it. Otherwise it has no
    // components yet, so an active one counts as awake at once and registerComponent wakes what is
    // added later. An inactive one stays unmarked until it is activated.
    if (building_ > 0)
        createdDuringBuild_.emplace_back(raw);
    else
        raw->awakeDone_ = raw->activeInHierarchy();
    return raw;
}

Object* World::instantiate(std::string_view prefabPath, Vec3 position, float rotation, Object* parent) {
    return content_->instantiate(prefabPath, position, rotation, parent);
}
Object* World::instantiate(const PrefabRef& prefab, Vec3 position, float rotation, Object* parent) {
    if (!prefab) {
        log::error("instantiate: empty prefab reference");
        return nullptr;
    }
    return content_->instantiate(prefab.path, position, rotation, parent);
}
Object* World::instantiate(const PrefabRef& prefab, Object* parent) {
    if (!prefab) {
        log::error("instantiate: empty prefab reference");
        return nullptr;
    }
    return content_->instantiate(prefab.path, std::nullopt, std::nullopt, parent);
}

void World::destroy(Object* object, float delaySeconds) {
    if (!object) return;
    if (&object->world_ != this) {
        object->world_.destroy(object, delaySeconds);
        return;
    }
    // The delay runs on scaled time: asked at 10.0 with 0.5, the object is due at 10.5, and it
    // waits as long as the time scale is 0. A delay that is zero, negative or not finite means the
    // end of this frame. The pending flag is not set here, so an earlier destroy still works.
    if (delaySeconds > 0 && std::isfinite(delaySeconds)) {
        delayedDestroys_.emplace_back(Ref<Object>(object), timeExact_ + delaySeconds);
        return;
    }
    // A second request in the same frame adds nothing to the queue.
    if (object->destroyPending_) return;
    object->destroyPending_ = true;
    destroyQueue_.emplace_back(object);
}

void World::destroy(Component* component) {
    if (!component || component->destroyQueued_) return;
    component->destroyQueued_ = true;
    componentDestroyQueue_.emplace_back(component);
}

void World::dontDestroyOnLoad(Object* object) {
    // The mark goes on the root because loadSceneNow looks only at roots; the whole tree under it
    // survives with it.
    if (object) object->root()->persistentRoot_ = true;
}

Object* World::find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (Object* root : rootView_) {
        if (root->name != first) continue;
        if (slash == std::string_view::npos) return root;
        // Root names may repeat: for "A/B", a root A without a child B is passed over and the next
        // root named A is tried.
        if (Object* found = root->find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

namespace {
// Depth first, parent before children. An inactive object hides its whole subtree, so coming down
// from a root it is enough to check activeSelf at each level.
Object* findTagBelow(Object* o, std::string_view tag) {
    if (!o->activeSelf()) return nullptr;
    if (o->tag == tag) return o;
    for (Object* child : o->children())
        if (Object* found = findTagBelow(child, tag)) return found;
    return nullptr;
}
}  // namespace

// Active objects only, as a search by tag is used to find what is in play.
Object* World::findWithTag(std::string_view tag) const {
    for (Object* root : rootView_)
        if (Object* found = findTagBelow(root, tag)) return found;
    return nullptr;
}

// ---- lifecycle -----------------------------------------------------------------------------

void World::registerComponent(Component* c, const TypeInfo* type) {
    if (!type) type = Registry::instance().find(*c);
    if (type) c->hooks_ = type->hooks;
    // One flag serves all three lists of a component. A component with none of these hooks gets no
    // flag, and its hookFlag_ stays UINT32_MAX, which enableComponent and disableComponent test
    // for.
    if (c->hooks_ & (HookUpdate | HookFixedUpdate | HookLateUpdate)) c->hookFlag_ = newHookFlag();
    if (c->hooks_ & HookUpdate) updates_.push_back({Ref<Component>(c), c->hookFlag_});
    if (c->hooks_ & HookFixedUpdate) fixedUpdates_.push_back({Ref<Component>(c), c->hookFlag_});
    if (c->hooks_ & HookLateUpdate) lateUpdates_.push_back({Ref<Component>(c), c->hookFlag_});
    if (c->hooks_ & HookApplicationQuit) quits_.emplace_back(c);
    Object* o = c->object_;
    // An object still being built or inactive is not awake yet: activateObjects wakes this
    // component together with the rest of it later.
    if (!o->awakeDone_ || !o->activeInHierarchy() || o->dying()) return;
    // Added at run time to a live object: it wakes at once.
    c->awakeDone_ = true;
    callHook(c, &Component::awake, "awake");
    // Asked again after awake, which may have disabled or destroyed the component or deactivated
    // its object.
    if (c->enabled_ && !c->destroyQueued_ && !o->dying() && o->activeInHierarchy()) enableComponent(c);
}

namespace {
// A third state beside 0 (disabled) and 1 (enabled): the flag is already on the free list and must
// not be put there twice.
constexpr uint8_t kFlagFree = 2;
}

uint32_t World::newHookFlag() {
    if (!freeHookFlags_.empty()) {
        const uint32_t flag = freeHookFlags_.back();
        freeHookFlags_.pop_back();
        hookEnabled_[flag] = 0;
        return flag;
    }
    hookEnabled_.push_back(0);
    return static_cast<uint32_t>(hookEnabled_.size() - 1);
}

void World::onObjectActivated(Object* o) {
    ScratchLists<Object*>::Lease below(objectLists_);
    o->collectSubtree(*below, true);
    activateObjects(*below);
}

// Every awake first, then every onEnable: an onEnable can rely on the whole tree being awake.
// An object destroyed during its awake (a second copy of a singleton) gets no onEnable or start.
void World::activateObjects(const std::vector<Object*>& objects) {
    // Refs instead of pointers: an object that a hook frees during either pass reads as null when
    // its turn comes.
    ScratchLists<Ref<Object>>::Lease lease(refLists_);
    std::vector<Ref<Object>>& refs = *lease;
    refs.assign(objects.begin(), objects.end());
    for (auto& r : refs) {
        Object* o = r.get();
        if (!o || o->dying() || !o->activeInHierarchy()) continue;
        o->awakeDone_ = true;
        // By index, since an awake may add components to this same object and move the vector. The
        // object is already marked awake, so an added one wakes inside registerComponent and
        // awakeDone_ skips it here.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->awakeDone_) continue;
            c->awakeDone_ = true;
            callHook(c, &Component::awake, "awake");
        }
    }
    for (auto& r : refs) {
        Object* o = r.get();
        if (!o || !o->awakeDone_) continue;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            // Checked before each component: the onEnable of the previous one may have deactivated
            // or destroyed the object.
            if (o->dying() || !o->activeInHierarchy()) break;
            Component* c = o->components_[i].get();
            if (c->awakeDone_ && c->enabled_ && !c->enabledCalled_ && !c->destroyQueued_) enableComponent(c);
        }
    }
}

// The outermost load is over: everything it made wakes together, parents first.
void World::endBuild() {
    assert(building_ > 0);
    // Nested loads only count down: an inner one takes 2 to 1 and returns, and the outer one
    // reaches 0 and does the waking.
    if (building_ <= 0 || --building_ > 0) return;
    ScratchLists<Object*>::Lease wake(objectLists_);
    // built runs over everything made, inactive objects included, before the first awake.
    for (auto& r : createdDuringBuild_) {
        Object* o = r.get();
        if (!o) continue;
        for (size_t i = 0; i < o->components_.size(); ++i)
            if (Component* c = o->components_[i].get(); c->hooks_ & HookBuilt) callHook(c, &Component::built, "built");
    }
    for (auto& r : createdDuringBuild_) {
        Object* o = r.get();
        if (o && !o->awakeDone_ && o->activeInHierarchy()) wake->push_back(o);
    }
    // Emptied before the hooks run, so that a load started from an awake begins with an empty list
    // of its own.
    createdDuringBuild_.clear();
    activateObjects(*wake);
}

void World::enableComponent(Component* c) {
    if (c->enabledCalled_) return;
    c->enabledCalled_ = true;
    if (c->hookFlag_ != UINT32_MAX) hookEnabled_[c->hookFlag_] = 1;
    // Enabled, disabled and enabled again before its first frame, a component is queued twice; the
    // start pass skips the second entry because started_ is set by then.
    if (!c->started_) {
        if (c->hooks_ & kFrameHooks)
            pendingStart_.emplace_back(c);
        else
            c->started_ = true;  // nothing to start and nothing the frame calls
    }
    callHook(c, &Component::onEnable, "onEnable");
}

void World::disableComponent(Component* c) {
    if (!c->enabledCalled_) return;
    // State changes before the hook, as in enableComponent, so a hook that toggles its own
    // component sees the new state and does not run twice.
    c->enabledCalled_ = false;
    if (c->hookFlag_ != UINT32_MAX) hookEnabled_[c->hookFlag_] = 0;
    callHook(c, &Component::onDisable, "onDisable");
}

// Parents before children: onDisable over the whole tree, then onDestroy over the whole tree.
void World::destroyNow(Object* root) {
    Ref<Object> rootRef(root);
    ScratchLists<Object*>::Lease treeLease(objectLists_);
    ScratchLists<Ref<Object>>::Lease refsLease(refLists_);
    std::vector<Object*>& tree = *treeLease;
    std::vector<Ref<Object>>& refs = *refsLease;
    root->collectSubtree(tree, false);
    refs.assign(tree.begin(), tree.end());
    // Everything is marked before the first hook, so a hook that destroys part of this tree again
    // queues nothing. The plain pointers are used only up to here; once hooks run, the refs take
    // over.
    for (Object* o : tree) {
        o->destroyPending_ = true;
        for (auto& c : o->components_) c->destroyQueued_ = true;
    }
    for (auto& r : refs)
        if (Object* o = r.get())
            for (size_t i = 0; i < o->components_.size(); ++i) disableComponent(o->components_[i].get());
    for (auto& r : refs) {
        Object* o = r.get();
        if (!o) continue;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            scheduler_->stopAll(*c);
            scheduler_->cancel(*c, {});
            // A component that never woke, such as one on an object that was never active, gets no
            // onDestroy.
            if (c->awakeDone_) callHook(c, &Component::onDestroy, "onDestroy");
        }
    }
    Object* o = rootRef.get();
    if (!o) return;
    // Detached first and freed after, so the parent's or the world's lists no longer hold the
    // object while its destructor runs. The hook lists still have dead entries, which
    // componentsDirty_ reports to compactComponents.
    std::unique_ptr<Object> doomed = o->detachFromOwner();
    componentsDirty_ = true;
    doomed.reset();
}

void World::destroyComponentNow(Component* c) {
    Ref<Component> ref(c);
    disableComponent(c);
    scheduler_->stopAll(*c);
    scheduler_->cancel(*c, {});
    if (c->awakeDone_) callHook(c, &Component::onDestroy, "onDestroy");
    // The hooks above may already have removed this component, and then c must not be touched.
    if (!ref) return;
    auto& list = c->object_->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    if (it == list.end()) return;
    // Taken out of the list before it is freed, so its destructor finds the object's list without
    // it.
    std::unique_ptr<Component> doomed = std::move(*it);
    list.erase(it);
    componentsDirty_ = true;
    doomed.reset();
}

void World::flushDestroys() {
    // Entries still waiting are moved down over those that are due or dead: of three with the
    // middle one due, the third moves to place 1 and the size becomes 2. Due ones join
    // destroyQueue_ and go in the rounds below.
    size_t keep = 0;
    for (size_t i = 0; i < delayedDestroys_.size(); ++i) {
        auto entry = delayedDestroys_[i];
        if (!entry.first) continue;
        if (entry.second <= timeExact_) {
            destroy(entry.first.get());
            continue;
        }
        delayedDestroys_[keep++] = entry;
    }
    delayedDestroys_.resize(keep);

    // Hooks may destroy more; a few rounds settle it, anything later waits for the next frame.
    for (int round = 0; round < 8; ++round) {
        if (destroyQueue_.empty() && componentDestroyQueue_.empty()) break;
        // With the lists swapped, hooks add to an empty queue while this one is walked, and both
        // keep their capacity. Components come after objects, so one that went with its object is
        // null by then.
        destroyScratch_.swap(destroyQueue_);
        for (auto& r : destroyScratch_)
            if (Object* o = r.get()) destroyNow(o);
        destroyScratch_.clear();
        componentDestroyScratch_.swap(componentDestroyQueue_);
        for (auto& r : componentDestroyScratch_)
            if (Component* c = r.get()) destroyComponentNow(c);
        componentDestroyScratch_.clear();
    }
}

void World::compactComponents() {
    if (!componentsDirty_) return;
    componentsDirty_ = false;
    // A component's lists all lose it here: its flag is free for the next one.
    for (auto* list : {&updates_, &fixedUpdates_, &lateUpdates_})
        std::erase_if(*list, [this](const HookEntry& e) {
            if (e.component) return false;
            // A component with both update and lateUpdate has two entries with the same flag; the
            // first one removed returns the flag and the second finds it free.
            if (hookEnabled_[e.flag] != kFlagFree) {
                hookEnabled_[e.flag] = kFlagFree;
                freeHookFlags_.push_back(e.flag);
            }
            return true;
        });
    std::erase_if(quits_, [](const Ref<Component>& r) { return !r; });
}

// ---- scenes --------------------------------------------------------------------------------

void World::registerScene(int index, std::string name, std::function<void(World&)> build) {
    scenes_[index] = SceneEntry{std::move(name), std::move(build)};
}

void World::loadScene(int index) {
    if (!scenes_.count(index)) {
        log::error("loadScene(", index, "): no scene has this index");
        return;
    }
    // Of several requests in one frame the last valid one wins; an unknown index leaves an earlier
    // request standing.
    pendingScene_ = index;
}

void World::loadSceneNow(int index) {
    auto it = scenes_.find(index);
    if (it == scenes_.end()) {
        log::error("loadScene(", index, "): no scene has this index");
        return;
    }
    std::vector<Ref<Object>> roots(rootView_.begin(), rootView_.end());
    for (auto& r : roots) {
        Object* o = r.get();
        if (o && !o->persistentRoot_) {
            o->destroyPending_ = true;
            destroyNow(o);
        }
    }
    // Inside a frame the lists must not shrink under a running pass, so frame() compacts them
    // itself at its end.
    if (!inFrame_) compactComponents();
    // Modules hear of the unload when the old objects are gone and before the new ones are made.
    runSystems(&System::sceneUnloaded);
    sceneIndex_ = index;
    ++sceneLoads_;
    sceneName_ = it->second.name;
    std::function<void(World&)> build = it->second.build;  // a copy: the builder may register scenes
    if (build) {
        try {
            build(*this);
        } catch (const std::exception& e) {
            log::error("scene '", sceneName_, "': building threw: ", e.what());
        }
    } else {
        // Without a builder the scene comes from content under its name: "Town" loads
        // "Scenes/Town".
        content_->loadScene("Scenes/" + sceneName_);
    }
    keepRoom();
}

// Room in the frame's lists for what a ride adds (effects, shots, sequences), made once the
// scene is built and kept from scene to scene: lists that grew mid-ride would take memory in
// the middle of play.
void World::keepRoom() {
    auto room = [](auto& list) {
        // Lists under 1024 entries get 256 spare places, longer ones a quarter more: 400 asks for
        // 656, 2000 for 2500.
        const size_t want = list.size() + std::max<size_t>(256, list.size() / 4);
        if (list.capacity() < want) list.reserve(want);
    };
    room(updates_);
    room(fixedUpdates_);
    room(lateUpdates_);
    room(hookEnabled_);
    // A flag is on the free list at most once, so this list can't outgrow hookEnabled_.
    if (freeHookFlags_.capacity() < hookEnabled_.capacity()) freeHookFlags_.reserve(hookEnabled_.capacity());
    room(pendingStart_);
    room(delayedDestroys_);
    room(destroyQueue_);
    room(componentDestroyQueue_);
    room(destroyScratch_);
    room(componentDestroyScratch_);
    room(createdDuringBuild_);
}

// ---- the frame -----------------------------------------------------------------------------

// One handler for the whole pass, not one per call: a hook that throws is logged and the pass
// goes on with the next component.
void World::runHook(std::vector<HookEntry>& list, void (Component::*hook)(), const char* hookName) {
    // Components added during the pass wait for the next one (they have not started yet anyway).
    const size_t n = list.size();
    size_t i = 0;
    // i lives outside the try: after a throw the handler steps past the failing component and this
    // loop enters the try again for the rest.
    while (i < n) {
        try {
            for (; i < n; ++i) {
                if (!hookEnabled_[list[i].flag]) continue;  // disabled (or gone)
                Component* c = list[i].component.get();
                if (c && c->started_ && c->enabledCalled_) (c->*hook)();
            }
        } catch (const std::exception& e) {
            logThrow(list[i].component.get(), hookName, e.what());
            ++i;
        } catch (...) {
            logThrow(list[i].component.get(), hookName, nullptr);
            ++i;
        }
    }
}

void World::runSystems(void (System::*hook)()) {
    // While this count is above zero removeSystem only nulls an entry, so indexes hold. A hook can
    // lead to a nested pass, and only the outermost one erases the nulls. A system added during a
    // pass is reached in it, as the size is read each time.
    ++systemsIterating_;
    for (size_t i = 0; i < systems_.size(); ++i) {
        System* s = systems_[i];
        if (!s) continue;
        try {
            (s->*hook)();
        } catch (const std::exception& e) {
            log::error("engine module threw: ", e.what());
        }
    }
    if (--systemsIterating_ == 0 && systemsDirty_) {
        systemsDirty_ = false;
        std::erase(systems_, nullptr);
    }
}

void World::fixedSteps() {
    // With a step of 0.02, a frame of 0.05 runs two steps and keeps 0.01; the next such frame has
    // 0.06 and runs three.
    fixedAccumulator_ += deltaTime_;
    const double step = settings_.fixedDeltaTime;
    const double slack = step * 1e-6;  // float frame times that add up to a step count as one
    int steps = 0;
    while (fixedAccumulator_ + slack >= step) {
        // Only when another step is due beyond the cap: with steps of 0.02 and a cap of 8, a frame
        // of 0.25 runs 0.16 and drops 0.09. A remainder shorter than a step is kept.
        if (steps == settings_.maxFixedStepsPerFrame) {  // a stall: drop what is left over
            fixedAccumulator_ = 0;
            break;
        }
        // The slack can let a step run slightly early, and the difference must not go below zero.
        fixedAccumulator_ = std::max(0.0, fixedAccumulator_ - step);
        inFixedStep_ = true;
        runHook(fixedUpdates_, &Component::fixedUpdate, "fixedUpdate");
        const auto physicsStart = measuring_ ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
        ++systemsIterating_;
        for (size_t i = 0; i < systems_.size(); ++i) {
            if (System* s = systems_[i]) {
                try {
                    s->physicsStep(settings_.fixedDeltaTime);
                } catch (const std::exception& e) {
                    log::error("physics step threw: ", e.what());
                }
            }
        }
        // Systems removed during a step stay as nulls until the next runSystems erases them.
        --systemsIterating_;
        if (measuring_) frameTimes_.physics += secondsSince(physicsStart);
        inFixedStep_ = false;
        ++steps;
    }
}

void World::frame(float realDeltaSeconds) {
    if (inFrame_) {
        assert(false && "World::frame called from inside a frame");
        log::error("World::frame called from inside a frame; ignored");
        return;
    }
    // Placed after the check above: a guard in the refused inner call would clear the flag of the
    // frame still running.
    FrameGuard guard(inFrame_);
    const auto frameStart = measuring_ ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
    frameTimes_ = {};

    runSystems(&System::input);

    // NaN, infinite and negative times count as 0. A frame of 0.4 is cut to 0.25, and at a time
    // scale of 0.5 that gives a deltaTime_ of 0.125, while realtime_ moves by 0.25.
    float dt = std::isfinite(realDeltaSeconds) && realDeltaSeconds > 0 ? realDeltaSeconds : 0.0f;
    dt = std::min(dt, settings_.maxFrameTime);
    unscaledDeltaTime_ = dt;
    deltaTime_ = dt * timeScale_;
    timeExact_ += deltaTime_;
    time_ = static_cast<float>(timeExact_);
    realtime_ += dt;
    ++frameCount_;

    // Components enabled by a start() start in this same pass.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i].get();
        // A component disabled before its start is dropped from the list here; enabling it again
        // queues it anew.
        if (!c || c->started_ || !c->enabledCalled_ || c->destroyQueued_ || c->object_->dying()) continue;
        c->started_ = true;
        if (c->hooks_ & HookStart) callHook(c, &Component::start, "start");
    }
    pendingStart_.clear();

    fixedSteps();

    runHook(updates_, &Component::update, "update");

    scheduler_->run();
    tweens_->update(deltaTime_, unscaledDeltaTime_);
    runSystems(&System::afterUpdate);

    runHook(lateUpdates_, &Component::lateUpdate, "lateUpdate");

    if (measuring_) {
        const auto drawStart = std::chrono::steady_clock::now();
        runSystems(&System::draw);
        frameTimes_.draw = secondsSince(drawStart);
    } else {
        runSystems(&System::draw);
    }

    flushDestroys();
    runSystems(&System::endOfFrame);
    if (pendingScene_ >= 0) {
        int scene = pendingScene_;
        // Cleared before the load, so that a loadScene called while the new scene is built is kept
        // for the end of the next frame.
        pendingScene_ = -1;
        loadSceneNow(scene);
    }
    compactComponents();
    // What is left after physics and drawing, so destroys and a scene load count as logic.
    if (measuring_) frameTimes_.logic = std::max(0.0, secondsSince(frameStart) - frameTimes_.physics - frameTimes_.draw);
}

namespace {
void countBelow(const Object& o, size_t& objects, size_t& components) {
    ++objects;
    components += o.components().size();
    for (const Object* child : o.children()) countBelow(*child, objects, components);
}
}  // namespace

size_t World::objectCount() const {
    size_t objects = 0, components = 0;
    for (const Object* root : rootView_) countBelow(*root, objects, components);
    return objects;
}

size_t World::componentCount() const {
    size_t objects = 0, components = 0;
    for (const Object* root : rootView_) countBelow(*root, objects, components);
    return components;
}

void World::addSystem(System* system) {
    if (!system || std::find(systems_.begin(), systems_.end(), system) != systems_.end()) return;
    systems_.push_back(system);
}

void World::addMoveWatcher(System* system) {
    if (system && std::find(moveWatchers_.begin(), moveWatchers_.end(), system) == moveWatchers_.end())
        moveWatchers_.push_back(system);
}

void World::removeSystem(System* system) {
    // A system may be only a move watcher, so this is done before the search in systems_ can
    // return.
    std::erase(moveWatchers_, system);
    auto it = std::find(systems_.begin(), systems_.end(), system);
    if (it == systems_.end()) return;
    if (systemsIterating_ > 0) {
        *it = nullptr;
        systemsDirty_ = true;
    } else {
        systems_.erase(it);
    }
}

void World::quit() {
    // Runs whether or not a component is enabled or awake; those added by these hooks are not
    // called.
    size_t n = quits_.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = quits_[i].get()) callHook(c, &Component::onApplicationQuit, "onApplicationQuit");
}

void World::setFixedDeltaTime(float dt) {
    if (!(dt > 0) || !std::isfinite(dt)) {
        log::error("setFixedDeltaTime(", dt, "): must be a positive number; kept ", settings_.fixedDeltaTime);
        return;
    }
    settings_.fixedDeltaTime = dt;
}

void World::setClockState(const ClockState& clocks) {
    // The float time_ is derived from the exact one, as frame() does. The scale goes through
    // setTimeScale, so a bad one is refused while the other clocks are still set.
    timeExact_ = clocks.time;
    time_ = static_cast<float>(timeExact_);
    realtime_ = clocks.realtime;
    fixedAccumulator_ = clocks.fixedAccumulator;
    frameCount_ = clocks.frameCount;
    setTimeScale(clocks.timeScale);
}

void World::setTimeScale(float scale) {
    // Zero is allowed: scaled time stands still while update and lateUpdate still run, with a
    // deltaTime of 0. A change made during a frame counts from the next one, because deltaTime_ is
    // already worked out.
    if (!std::isfinite(scale) || scale < 0) {
        log::error("setTimeScale(", scale, "): must be a number >= 0; kept ", timeScale_);
        return;
    }
    timeScale_ = scale;
}

// ---- free helpers --------------------------------------------------------------------------

Object* instantiate(const PrefabRef& prefab, Vec3 position, float rotation, Object* parent) {
    // The parent decides the world, which need not be the current one; only without a parent does
    // the current world matter.
    if (parent) return parent->world().instantiate(prefab, position, rotation, parent);
    if (!World::hasCurrent()) {
        log::error("instantiate('", prefab.path, "'): no world is alive");
        return nullptr;
    }
    return World::current().instantiate(prefab, position, rotation, parent);
}

void destroy(Object* object, float delaySeconds) {
    if (object) object->world().destroy(object, delaySeconds);
}

void dontDestroyOnLoad(Object* object) {
    if (object) object->world().dontDestroyOnLoad(object);
}

}  // namespace engine

/*
 * Runs a state machine for an object: parameters set from outside choose the transitions, and
 * entering or staying in a state calls operations on the object's components. built reads the file
 * into a per-world cache, awake takes the controller from there, start enters the entry state and
 * update steps the machine. The parsed controller is shared and const, while parameter values,
 * current state and its clock belong to each animator. A called operation may change the machine
 * while it is running, so step and enter guard against that.
 */
#include "engine/anim/Animator.h"

#include <map>

#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// The controllers a world has read, by resource path: a restart wakes the same machines again,
// and a machine woken mid-ride finds its file already read (an animator's file is read when the
// content that made it is built). A file that cannot be used is kept with the reason, logged by
// each animator.
struct ReadControllers : System {
    explicit ReadControllers(World&) {}
    struct Read {
        std::shared_ptr<const AnimatorController> controller;
        std::string error;
    };
    std::string root;  // the asset root the paths were read under
    std::map<std::string, Read, std::less<>> byPath;

    const Read& read(World& world, std::string_view path) {
        // The same path can name another file under a new asset root, so a change of root drops
        // all entries.
        if (root != Content::assetRoot()) {
            byPath.clear();
            root = Content::assetRoot();
        }
        if (auto it = byPath.find(path); it != byPath.end()) return it->second;
        Read r;
        if (const nlohmann::json* j = world.content().load(path)) {
            auto parsed = std::make_shared<AnimatorController>();
            std::string error;
            if (AnimatorController::parse(*j, *parsed, error)) r.controller = std::move(parsed);
            else r.error = concat(path, ": ", error);
        } else {
            r.error = concat("controller '", path, "' could not be read");
        }
        // Failures are stored as well, so a bad file is not read again. Map nodes do not move, so
        // the returned reference outlives later insertions, until a change of root clears the map.
        return byPath.emplace(std::string(path), std::move(r)).first->second;
    }
};
}  // namespace

void Animator::awake() {
    // A controller already set from code wins over the file, and loadTried_ limits the attempt and
    // its error message to one per animator.
    if (controller_ || loadTried_ || controller.empty()) return;
    loadTried_ = true;
    const ReadControllers::Read& r = world().module<ReadControllers>().read(world(), controller);
    if (!r.controller) {
        log::error("Animator on '", object().name, "': ", r.error);
        return;
    }
    useController(r.controller);
}

void Animator::built() {
    // Only fills the cache; a failure is logged later, by awake.
    if (!controller.empty()) world().module<ReadControllers>().read(world(), controller);
}

void Animator::setController(AnimatorController c) {
    useController(std::make_shared<const AnimatorController>(std::move(c)));
}

void Animator::useController(std::shared_ptr<const AnimatorController> c) {
    controller_ = std::move(c);
    // Defaults fill only the gaps, so a value set before the controller arrived, or kept from an
    // earlier controller, survives.
    for (auto& [name, value] : controller_->parameters)
        if (!values_.count(name)) values_[name] = value;
    // No state is entered here: start does it, or the next step if start has already run.
    current_ = -1;
}

void Animator::start() {
    if (controller_ && current_ < 0) enter(controller_->entry);
}

void Animator::update() { step(world().deltaTime()); }

void Animator::setInteger(std::string_view name, int value) {
    auto it = values_.find(name);
    if (it == values_.end()) values_.emplace(std::string(name), value);
    else it->second = value;
}

int Animator::getInteger(std::string_view name) const {
    auto it = values_.find(name);
    return it == values_.end() ? 0 : it->second;
}

std::string_view Animator::currentState() const {
    if (!controller_ || current_ < 0) return {};
    return controller_->states[current_].name;
}

void Animator::step(float dt) {
    if (!controller_) return;
    // The step that enters the entry state ends here, so its dt does not count towards the time in
    // that state.
    if (current_ < 0) { enter(controller_->entry); return; }
    if (dt > 0) timeInState_ += dt;

    // Timed events of the current state.
    const AnimatorState* st = &controller_->states[current_];
    // One long step can fire several events: with events at 0.1 and 0.2, a step from 0 to 0.25
    // calls both in order. nextEvent_ advances before the call, so an event does not fire again if
    // the operation steps the machine itself.
    while (nextEvent_ < st->events.size() && st->events[nextEvent_].time <= timeInState_) {
        int state = current_;
        call(st->events[nextEvent_++].call);
        // useController resets current_ to -1, so a replaced controller is noticed here too,
        // before st is used again.
        if (!controller_ || current_ != state) return;  // the call changed the machine
    }

    auto passes = [&](const AnimatorTransition& t) {
        // Time is counted since the current state was entered, also for transitions from any
        // state.
        if (timeInState_ < t.minTime) return false;
        for (const auto& c : t.when)
            if (!c.holds(getInteger(c.parameter))) return false;
        return true;
    };
    // At most one transition is taken per step; the new state's own transitions wait for the next
    // one.
    for (const auto& t : controller_->transitions)
        if (t.from == current_ && passes(t)) { enter(t.to); return; }
    // Without the check on t.to, a condition that stays true would enter the same state again on
    // each step and restart its events.
    for (const auto& t : controller_->transitions)
        if (t.from < 0 && t.to != current_ && passes(t)) { enter(t.to); return; }
}

void Animator::enter(int state) {
    if (!controller_ || state < 0 || state >= static_cast<int>(controller_->states.size())) return;
    // The new state is in place before its entry calls run, so an operation that asks for
    // currentState sees the new name.
    current_ = state;
    timeInState_ = 0;
    nextEvent_ = 0;
    // Held: an entry call may replace the controller.
    const std::shared_ptr<const AnimatorController> held = controller_;
    for (const auto& c : held->states[state].enter) call(c);
}

void Animator::call(const AnimatorCall& c) {
    std::string error;
    // A failed call is logged and the machine carries on.
    if (!Registry::instance().callOnObject(object(), c.operation, c.arg, &error))
        log::error("Animator on '", object().name, "': state '", currentState(), "' calls '", c.operation,
                   "': ", error);
}

MOTOFLIP_COMPONENT(Animator, FIELD(controller));

}  // namespace engine

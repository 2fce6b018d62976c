// The named-action and scripted half of UiModule: keys press actions, actions press buttons or
// handlers, and scripts press actions or interface objects by name.
#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiModule.h"

namespace engine {

// ---- keys and actions ----

void UiModule::keyDown(const std::string& key) {
    if (!keysDown_.insert(key).second) return;  // already down: a repeat
    Source source{Source::Kind::Key, 0, key};
    if (navigationKey(source)) return;
    // The first action that finds a button or handler takes the key; with two actions on one key,
    // the second is tried only when the first presses nothing.
    for (const std::string& action : actions_.actionsFor(key))
        if (pressAction(source, action)) return;
}

void UiModule::keyUp(const std::string& key) {
    keysDown_.erase(key);
    int index = findHold({Source::Kind::Key, 0, key});
    // A key has no position to slide off, so its release asks for a click, and release() still
    // wants a usable button. If the hold was already swept, nothing fires.
    if (index >= 0) release(static_cast<size_t>(index), true);
}

UiButton* UiModule::topButtonFor(std::string_view action, const Source* source) {
    // An empty name would otherwise match buttons whose own action is empty.
    if (action.empty()) return nullptr;
    const auto& nodes = current().nodes();
    // Walked from the back, so among buttons of one action the last in layout order wins. Without
    // a source the modal canvas is not considered.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        if (it->button && it->button->action == action && it->button->interactable() &&
            (!source || reaches(*source, it->button->object())))
            return it->button;
    return nullptr;
}

void UiModule::setModal(const Canvas* canvas) {
    // If this canvas dies, reaches() lets everything through again. Holds already in place are
    // left alone here.
    modal_ = Ref<Canvas>(const_cast<Canvas*>(canvas));
    dirty_ = true;
}

bool UiModule::reaches(const Source& source, const Object& object) const {
    const Canvas* modal = modal_.get();
    if (!modal || source.kind == Source::Kind::Script) return true;
    // For a button in a panel on the modal canvas the walk goes button, panel, canvas and
    // succeeds; from another root it runs out of parents.
    for (const Object* o = &object; o; o = o->parent())
        if (o == &modal->object()) return true;
    return false;
}

bool UiModule::hasHandlers(std::string_view action) const {
    // The owned flag tells a handler that had no owner from one whose owner has died; the latter
    // no longer counts, even before runHandlers() removes it.
    return std::any_of(handlers_.begin(), handlers_.end(),
                       [&](const ActionHandler& h) { return h.action == action && (!h.owned || h.owner); });
}

// Button and handlers share one hold, so a single release ends both. A false result sends
// keyDown() on to its next action and pressByName() on to object names.
bool UiModule::pressAction(const Source& source, const std::string& action) {
    UiButton* button = topButtonFor(action, &source);
    // Bound handlers belong to no canvas: a modal canvas keeps them from the player.
    bool handlers = hasHandlers(action) && (!modal_ || source.kind == Source::Kind::Script);
    if (!button && !handlers) return false;
    Hold hold = buttonHold(source, button);
    hold.action = action;
    // Remembers whether this press was counted, so release() lowers the count only for holds that
    // raised it, whatever was bound or unbound since.
    hold.handlers = handlers;
    press(std::move(hold));
    return true;
}

uint64_t UiModule::bindAction(std::string action, std::function<void()> onDown, std::function<void()> onUp,
                              const Handled* owner) {
    assert(!action.empty() && "bindAction needs an action name");
    // Reached in builds without assertions. The 0 returned is no handler's id, as ids start at 1.
    if (action.empty()) {
        log::error("ui: bindAction expects an action name");
        return 0;
    }
    ActionHandler h;
    h.id = nextHandlerId_++;
    h.action = std::move(action);
    h.down = std::move(onDown);
    h.up = std::move(onUp);
    h.owned = owner != nullptr;
    h.owner = Ref<Handled>(const_cast<Handled*>(owner));
    handlers_.push_back(std::move(h));
    return handlers_.back().id;
}

void UiModule::unbindAction(uint64_t id) {
    // An unknown id, 0 included, removes nothing. The handler's up function is not run here, even
    // while its action is held.
    std::erase_if(handlers_, [&](const ActionHandler& h) { return h.id == id; });
}

void UiModule::runHandlers(const std::string& action, bool down) {
    std::erase_if(handlers_, [](const ActionHandler& h) { return h.owned && !h.owner; });
    std::vector<std::function<void()>> calls;  // copies: a handler may bind or unbind
    for (const ActionHandler& h : handlers_)
        if (h.action == action && (down ? h.down : h.up)) calls.push_back(down ? h.down : h.up);
    dirty_ = true;
    for (auto& call : calls) call();
    dirty_ = true;
}

// ---- scripted input ----

template <class... A>
void UiModule::scriptError(A&&... args) const {
    if (scriptErrorsLogged_) log::error(std::forward<A>(args)...);
}

namespace {

// The first object of that name below `root` whose whole chain up to it is shown.
Object* findShownDeep(const Object& root, std::string_view name) {
    for (Object* child : root.children()) {
        // A hidden child is skipped with everything below it, since an active object under a
        // hidden parent is not shown either.
        if (!child->activeSelf() || child->isDestroyed()) continue;
        if (child->name == name) return child;
        if (Object* o = findShownDeep(*child, name)) return o;
    }
    return nullptr;
}

}  // namespace

// Goes from exact to loose: the world's own lookup, then a canvas's name or a path below it, then
// searches in depth. Hidden objects can be returned too, which lets pressByName() report a button
// as not shown rather than unknown.
Object* UiModule::findUiObject(std::string_view name) const {
    if (name.empty()) return nullptr;
    if (Object* o = world_.find(name)) return o;
    for (const auto& ref : canvases_) {
        Canvas* c = ref.get();
        if (!c) continue;
        if (c->object().name == name) return &c->object();
        if (Object* o = c->object().find(name)) return o;  // a path below the canvas
    }
    // A bare name: a shown object of that name before a hidden one (a menu reuses names).
    for (const auto& ref : canvases_)
        if (Canvas* c = ref.get())
            if (Object* o = findShownDeep(c->object(), name)) return o;
    for (const auto& ref : canvases_)
        if (Canvas* c = ref.get())
            if (Object* o = c->object().findDeep(name)) return o;
    return nullptr;
}

bool UiModule::pressByName(std::string_view name) {
    dirty_ = true;  // the game may have changed the interface since the last input step
    // The name as given identifies the hold, so a release must use the same spelling: pressing by
    // path and releasing by bare name finds no hold.
    Source source{Source::Kind::Script, 0, std::string(name)};
    if (findHold(source) >= 0) return true;  // already held
    std::string action(name);
    if (pressAction(source, action)) return true;
    Object* object = findUiObject(name);
    if (!object) {
        if (actions_.has(name)) scriptError("ui: press '", name, "': no shown control or handler is bound to this action");
        else scriptError("ui: press '", name, "': expected an action or an interface object of that name or path");
        return false;
    }
    auto* button = object->getComponent<UiButton>();
    if (!button) {
        scriptError("ui: press '", name, "': the object has no UiButton");
        return false;
    }
    if (!object->activeInHierarchy() || !button->enabled()) {
        scriptError("ui: press '", name, "': the button is not shown");
        return false;
    }
    if (!button->interactable()) {
        scriptError("ui: press '", name, "': the button is not interactable");
        return false;
    }
    // Pressed as an object, the button gets a hold without an action, so handlers bound to its
    // action do not run.
    press(buttonHold(source, button));
    return true;
}

bool UiModule::releaseByName(std::string_view name) {
    dirty_ = true;
    int index = findHold({Source::Kind::Script, 0, std::string(name)});
    if (index >= 0) {
        release(static_cast<size_t>(index), true);
        return true;
    }
    // Not held (or let go already, when its control was hidden): nothing to do.
    if (actions_.has(name) || hasHandlers(name) || topButtonFor(name) || findUiObject(name)) return true;
    scriptError("ui: release '", name, "': expected an action or an interface object of that name or path");
    return false;
}

bool UiModule::clickByName(std::string_view name) {
    // A name that is already held passes the press, and the release then ends that earlier hold.
    if (!pressByName(name)) return false;
    return releaseByName(name);
}

}  // namespace engine

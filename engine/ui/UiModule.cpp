/*
 * Turns queued pointer, key and window events into holds on buttons and sliders, and puts the
 * laid-out canvases into the draw list. Events wait until input() has let stale holds go and
 * repaired the focus, then are handled in order. A press adds a hold named by its source, and the
 * matching release looks that hold up again. Handlers run in the middle of this and may call back
 * into the module, so code after such a call works on copies or searches again.
 */
#include "engine/ui/UiModule.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiPaint.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"

namespace engine {

namespace {

bool usable(const UiButton* b) { return b && b->isActiveAndEnabled() && b->interactable(); }
bool usable(const UiSlider* s) { return s && s->isActiveAndEnabled() && s->interactable; }

// Bindings copied for a firing button: each with room for an operation's and a type's name, so
// that the first press of a button mid-ride copies them into room made before.
constexpr size_t kFiringRoom = 8;
constexpr size_t kNameRoom = 31;
// Leaves a longer list as it is, so its strings keep their capacity. With 8 slots, a count of 3
// returns at once, while 10 adds slots 8 and 9 and reserves their names.
void makeRoom(std::vector<Binding>& bindings, size_t count) {
    const size_t from = bindings.size();
    if (from >= count) return;
    bindings.resize(count);
    for (size_t i = from; i < count; ++i) {
        bindings[i].component.reserve(kNameRoom);
        bindings[i].operation.reserve(kNameRoom);
    }
}

}  // namespace

UiModule::UiModule(World& world) : world_(world) {
    heldTest_ = [this](const UiButton& b) { return isHeld(b); };
    world.module<RenderModule>().addScreenDrawer(this);
    holds_.reserve(16);  // buttons are held and let go all ride long
    for (int depth = 0; depth < 2; ++depth) makeRoom(firing_.emplace_back(), kFiringRoom);
}

UiModule::~UiModule() {
    if (auto* render = world_.findModule<RenderModule>()) render->removeScreenDrawer(this);
}

void UiModule::feed(const InputEvent& event) { queue_.push_back(event); }

void UiModule::input() {
    dirty_ = true;
    sweepHolds();
    keepFocusInScope();
    std::vector<InputEvent> events;
    // Taking the queue first means an event fed by a handler waits for the next input step and
    // cannot disturb this loop.
    events.swap(queue_);
    for (const InputEvent& e : events) handle(e);
}

void UiModule::handle(const InputEvent& e) {
    using T = InputEvent::Type;
    switch (e.type) {
        case T::PointerDown: pointerDown(e.pointerId, e.position); break;
        case T::PointerMove: pointerMove(e.pointerId, e.position); break;
        case T::PointerUp: pointerUp(e.pointerId, e.position); break;
        case T::KeyDown: if (!e.repeat) keyDown(e.key); break;
        case T::KeyUp: keyUp(e.key); break;
        case T::Resize: setWindowSize(static_cast<float>(e.width), static_cast<float>(e.height)); break;
        case T::FocusLost: releaseAll(); break;
        case T::Quit: break;
    }
}

void UiModule::setWindowSize(float width, float height) {
    if (!(width > 0) || !(height > 0)) return;  // minimised: keep the last layout size
    if (window_ == Vec2{width, height}) return;
    window_ = {width, height};
    dirty_ = true;
}

// ---- canvases and layout ----

void UiModule::addCanvas(Canvas& canvas) {
    for (const auto& c : canvases_)
        if (c.get() == &canvas) return;
    canvases_.emplace_back(&canvas);
    dirty_ = true;
}

void UiModule::removeCanvas(Canvas& canvas) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.get() == &canvas; });
    dirty_ = true;
}

// Fills and returns one shared buffer, so the result lasts until the next call.
const std::vector<Canvas*>& UiModule::canvasesInOrder() const {
    std::vector<Canvas*>& out = ordered_;
    out.clear();
    for (const auto& ref : canvases_) {
        Canvas* c = ref.get();
        if (!c) continue;
        // A canvas below another one is laid out as part of it.
        Object* parent = c->object().parent();
        if (parent && parent->getComponentInParent<Canvas>()) continue;
        // In by sorting order, after those of the same order (a handful: no buffer to sort in).
        auto at = out.end();
        while (at != out.begin() && (*(at - 1))->sortingOrder > c->sortingOrder) --at;
        // With orders 0 and 5 already in, another 0 steps back past the 5 and stops behind the
        // first 0, which gives 0, 0, 5.
        out.insert(at, c);
    }
    return out;
}

const UiLayout& UiModule::layout() {
    dirty_ = true;
    return current();
}

// Rebuilds only after dirty_ was raised, so pointer moves that change nothing share one layout. A
// change that raised no flag goes unnoticed here; layout() and fresh() cover that case.
const UiLayout& UiModule::current() {
    if (dirty_) {
        layout_.build(canvasesInOrder(), window_, heldTest_);
        dirty_ = false;
    }
    return layout_;
}

const UiLayout& UiModule::fresh() {
    const std::vector<Canvas*>& canvases = canvasesInOrder();
    // A raised dirty_ alone costs no rebuild here, and a change that raised no flag is still
    // found.
    if (!layout_.unchanged(canvases, window_, heldTest_)) layout_.build(canvases, window_, heldTest_);
    dirty_ = false;
    return layout_;
}

std::optional<UiBox> UiModule::windowRectOf(const Object& object) {
    const UiLayout& l = layout();  // fresh: the game may have moved things since the last frame
    const UiNode* node = l.nodeOf(object);
    if (!node) return std::nullopt;
    return l.windowRect(*node);
}

// ---- holds ----

UiModule::Hold UiModule::buttonHold(const Source& source, UiButton* button) {
    Hold hold;
    hold.source = source;
    hold.button = button;
    // Kept apart from the reference, so that a hold whose button has died still differs from one
    // that presses handlers alone.
    hold.onButton = button != nullptr;
    return hold;
}

int UiModule::findHold(const Source& source) const {
    for (size_t i = 0; i < holds_.size(); ++i)
        if (holds_[i].source == source) return static_cast<int>(i);
    return -1;
}

int UiModule::holdersOf(const UiButton* button) const {
    int n = 0;
    for (const Hold& h : holds_)
        if (h.button.get() == button) ++n;
    return n;
}

bool UiModule::isHeld(const UiButton& button) const { return holdersOf(&button) > 0; }

void UiModule::fire(UiButton& button, Moment moment) {
    dirty_ = true;  // a handler may change anything shown
    // A binding may destroy the button; the hook is then skipped.
    Ref<UiButton> alive(&button);
    // Copies: a handler may edit the button's lists. Slots past `count` hold older bindings.
    const std::vector<Binding>& source = moment == Moment::Down ? button.onDown : moment == Moment::Up ? button.onUp : button.onClick;
    // The depth picks the list: an outer fire works in list 0, one started by its handler in list
    // 1, and a third level appends list 2. In a deque, appending leaves references to the outer
    // lists valid.
    if (firingDepth_ == firing_.size()) firing_.emplace_back();
    std::vector<Binding>& bindings = firing_[firingDepth_++];
    struct Leave {
        size_t& depth;
        ~Leave() { --depth; }
    } leave{firingDepth_};
    const size_t count = source.size();
    makeRoom(bindings, count);
    std::copy(source.begin(), source.end(), bindings.begin());
    std::function<void()> hook = moment == Moment::Down ? button.pressed : moment == Moment::Up ? button.released : button.clicked;
    for (size_t i = 0; i < count; ++i) bindings[i].invoke();
    if (hook && alive) hook();
    // Raised again because a handler may have had the layout rebuilt, which lowers the flag.
    dirty_ = true;
}

void UiModule::press(Hold hold) {
    UiButton* button = hold.button.get();
    bool handlers = hold.handlers;
    std::string action = hold.action;
    holds_.push_back(std::move(hold));
    // Down fires for the first holder alone: with a finger already on the button, a key makes the
    // count 2 and stays silent.
    if (button && holdersOf(button) == 1) fire(*button, Moment::Down);
    if (handlers) {
        auto it = std::find_if(handlerHolds_.begin(), handlerHolds_.end(), [&](const auto& p) { return p.first == action; });
        if (it == handlerHolds_.end()) it = handlerHolds_.insert(handlerHolds_.end(), {action, 0});
        // Counted before the handlers run, because they may press or release actions and move the
        // entries. The first hold goes from 0 to 1 and runs them; a second makes it 2 and does
        // not.
        if (++it->second == 1) runHandlers(action, true);
    }
}

void UiModule::release(size_t index, bool click) {
    if (index >= holds_.size()) return;
    // Taken out before anything fires, so holdersOf() counts the remaining holders and a handler
    // cannot release this hold twice.
    Hold hold = std::move(holds_[index]);
    holds_.erase(holds_.begin() + static_cast<std::ptrdiff_t>(index));
    if (UiButton* button = hold.button.get()) {
        // Decided before Up fires: an Up handler that disables the button does not cancel the
        // click, while one that destroys it does.
        bool clicks = click && usable(button);
        // With a finger and a key on one button, lifting the finger leaves one holder: Up waits
        // for the key, but the finger's click still fires.
        if (holdersOf(button) == 0) fire(*button, Moment::Up);
        if (clicks && hold.button) fire(*button, Moment::Click);
    }
    if (hold.handlers) {
        auto it = std::find_if(handlerHolds_.begin(), handlerHolds_.end(), [&](const auto& p) { return p.first == hold.action; });
        if (it != handlerHolds_.end() && --it->second <= 0) {
            // Erased before the handlers run, so one that presses the action again starts a new
            // count from 0.
            handlerHolds_.erase(it);
            runHandlers(hold.action, false);
        }
    }
    dirty_ = true;
}

void UiModule::letGo(UiButton& button) {
    // Bounded: a handler that presses the button again is not let go of in this call.
    for (size_t n = holds_.size(); n > 0; --n) {
        // Searched anew in each pass, because release() runs handlers that may remove or add
        // holds.
        auto it = std::find_if(holds_.begin(), holds_.end(), [&](const Hold& h) { return h.button.get() == &button; });
        if (it == holds_.end()) break;
        release(static_cast<size_t>(it - holds_.begin()), false);
    }
}

void UiModule::forget(UiButton& button) {
    for (Hold& h : holds_)
        if (h.button.get() == &button) {
            h.button.reset();
            // The hold now passes for one that presses handlers alone: neither the erase below nor
            // stale() ends it, and its release still lowers the handlers' count.
            if (h.handlers) h.onButton = false;
        }
    // Holds that pressed only this button are over; an action's handlers stay with their key.
    std::erase_if(holds_, [](const Hold& h) { return h.onButton && !h.button; });
    dirty_ = true;
}

void UiModule::letGo(UiSlider& slider) {
    std::erase_if(holds_, [&](const Hold& h) { return h.slider.get() == &slider; });
}

// A hold that presses a button and handlers together is judged by its button: once that is
// unusable, sweepHolds() releases both.
bool UiModule::stale(const Hold& h) {
    if (h.onSlider) return !usable(h.slider.get());
    if (h.onButton) return !usable(h.button.get());
    return false;  // an action's handlers stay pressed until their key lets go
}

void UiModule::sweepHolds() {
    // Controls that died, were hidden or made not interactable since the last frame let go.
    for (size_t n = holds_.size(); n > 0; --n) {
        auto it = std::find_if(holds_.begin(), holds_.end(), stale);
        if (it == holds_.end()) break;
        release(static_cast<size_t>(it - holds_.begin()), false);
    }
}

// Scripted holds are no finger or key: a focus loss leaves them (a replay plays on).
void UiModule::releaseAll() {
    // The up event of a key may go to another window; were the key still noted as down, its next
    // press would be dropped as a repeat.
    keysDown_.clear();
    for (size_t n = holds_.size(); n > 0; --n) {
        auto it = std::find_if(holds_.rbegin(), holds_.rend(), [](const Hold& h) { return h.source.kind != Source::Kind::Script; });
        if (it == holds_.rend()) break;
        // Turns the reverse position into an index: among 3 holds the last is at distance 3 from
        // rend(), giving 2, and the first at distance 1, giving 0.
        release(static_cast<size_t>(std::distance(it, holds_.rend()) - 1), false);
    }
}

// ---- pointers ----

void UiModule::pointerDown(int id, Vec2 at) {
    Source source{Source::Kind::Pointer, id, {}};
    if (int held = findHold(source); held >= 0) release(static_cast<size_t>(held), false);  // its up was lost
    focusVisible_ = false;
    UiHit hit = current().hit(at);
    if (hit.button && !reaches(source, hit.button->object())) hit.button = nullptr;
    if (hit.slider && !reaches(source, hit.slider->object())) hit.slider = nullptr;
    // A reachable button takes the touch even when it is not usable, so a slider in the same hit
    // is not dragged instead.
    if (hit.button) {
        if (usable(hit.button)) {
            focus_ = hit.button;  // keys go on from what was last touched
            press(buttonHold(source, hit.button));
        }
    } else if (hit.slider && usable(hit.slider)) {
        Hold hold;
        hold.source = source;
        hold.slider = hit.slider;
        hold.onSlider = true;
        // Added without press(), since a slider has no moments to fire, and before the drag, so
        // that a value listener finds the hold in place.
        holds_.push_back(std::move(hold));
        dragSlider(*hit.slider, at);
    }
}

void UiModule::pointerMove(int id, Vec2 at) {
    int index = findHold({Source::Kind::Pointer, id, {}});
    if (index < 0) return;
    Hold& hold = holds_[static_cast<size_t>(index)];
    if (UiSlider* slider = hold.slider.get()) {
        dragSlider(*slider, at);
        return;
    }
    UiButton* button = hold.button.get();
    const UiLayout& l = current();
    const UiNode* node = button ? l.nodeOf(button->object()) : nullptr;
    // The hold is gone after this, so sliding back onto the button presses nothing. A button that
    // died or is no longer laid out counts as left.
    if (!node || !l.covers(*node, at)) release(static_cast<size_t>(index), false);  // slid off
}

void UiModule::pointerUp(int id, Vec2 at) {
    int index = findHold({Source::Kind::Pointer, id, {}});
    if (index < 0) return;
    Hold& hold = holds_[static_cast<size_t>(index)];
    if (UiSlider* slider = hold.slider.get()) {
        dragSlider(*slider, at);
        index = findHold({Source::Kind::Pointer, id, {}});  // a value listener may have changed the holds
        if (index >= 0) holds_.erase(holds_.begin() + index);
        return;
    }
    UiButton* button = hold.button.get();
    const UiLayout& l = current();
    const UiNode* node = button ? l.nodeOf(button->object()) : nullptr;
    // Lifting over the button asks for a click, which release() grants if the button is usable;
    // elsewhere the hold ends without one.
    release(static_cast<size_t>(index), node && l.covers(*node, at));
}

void UiModule::dragSlider(UiSlider& slider, Vec2 at) {
    const UiLayout& l = current();
    const UiNode* node = l.nodeOf(slider.object());
    if (!node || node->rect.width() <= 0) return;
    Vec2 p = l.toCanvas(l.canvases()[node->canvas], at);
    // In a rect from x 100 to 300, a pointer at 150 gives 50 / 200 = 0.25; at 350 the quotient
    // 1.25 is clamped to 1.
    float t = clamp01((p.x - node->rect.min.x) / node->rect.width());
    dirty_ = true;
    // Comes last, because a value listener may rebuild the layout and leave l and node out of
    // date.
    slider.setNormalizedValue(t);
}

// ---- drawing ----

void UiModule::drawUi(DrawList& list, float windowWidth, float windowHeight) {
    setWindowSize(windowWidth, windowHeight);
    const UiLayout& l = fresh();
    // A kept paint starts a command of its own: painted straight in where the first command
    // could have joined the list's last one (another screen command).
    const auto drawn = list.commands();
    if (!l.steady() || (!drawn.empty() && drawn.back().space == DrawSpace::Screen)) {
        paintUi(l, list);
        paintedLayout_ = 0;
    } else {
        // The generation is compared first: paintHolds() matches nodes to notes by index, which
        // needs the very layout that was painted.
        if (paintedLayout_ != l.generation() || !paintHolds(l)) repaint(l);
        list.append(painted_);
    }
    // The ring stays out of painted_, so moving the focus does not by itself force a repaint.
    drawFocus(list);
}

namespace {

// Bits rather than ==, so that a NaN equals itself and does not cause a repaint on every frame; 0
// and -0 count as different.
bool sameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
bool sameBits(Color a, Color b) { return sameBits(a.r, b.r) && sameBits(a.g, b.g) && sameBits(a.b, b.b) && sameBits(a.a, b.a); }

}  // namespace

// Notes, node by node, what the paint was made from. Notes are overwritten in place, so a node
// without an image or text may carry old values there; paintHolds() reads just the parts the node
// has.
void UiModule::repaint(const UiLayout& layout) {
    painted_.clear();
    paintUi(layout, painted_, &textCommands_);
    const auto& nodes = layout.nodes();
    seenPaint_.resize(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        const UiNode& node = nodes[i];
        SeenPaint& s = seenPaint_[i];
        if (const UiImage* image = node.image) {
            s.color = image->color;
            s.image = image->image;
            s.cornerRadius = image->cornerRadius;
            s.outlineWidth = image->outlineWidth;
            s.outlineColor = image->outlineColor;
            s.gradient = image->gradient;
            s.topColor = image->topColor;
        }
        if (const UiText* text = node.text) {
            s.fontSize = text->fontSize;
            s.textColor = text->color;
            s.align = static_cast<int>(text->align);
            s.bold = text->bold;
            s.text = text->text;
        }
        if (node.held) s.pressedTint = node.button->pressedTint;
        s.textCommand = textCommands_[i];
    }
    paintedLayout_ = layout.generation();
}

// Returns false when a full repaint is needed. Changed words are gathered in retexts_ and applied
// once every node has passed, so a failing node leaves the painted list as it was.
bool UiModule::paintHolds(const UiLayout& layout) {
    // The layout is the one painted: its nodes' components are the ones noted.
    const auto& nodes = layout.nodes();
    retexts_.clear();
    for (size_t i = 0; i < nodes.size(); ++i) {
        const UiNode& node = nodes[i];
        const SeenPaint& s = seenPaint_[i];
        if (const UiImage* image = node.image) {
            if (!sameBits(image->color, s.color) || image->image != s.image || !sameBits(image->cornerRadius, s.cornerRadius) ||
                !sameBits(image->outlineWidth, s.outlineWidth) || !sameBits(image->outlineColor, s.outlineColor) ||
                image->gradient != s.gradient || !sameBits(image->topColor, s.topColor))
                return false;
        }
        if (node.held && !sameBits(node.button->pressedTint, s.pressedTint)) return false;
        if (const UiText* text = node.text) {
            if (!sameBits(text->fontSize, s.fontSize) || !sameBits(text->color, s.textColor) ||
                static_cast<int>(text->align) != s.align || text->bold != s.bold)
                return false;
            if (text->text != s.text) {
                // Drawn before and drawn now, in the same command: only its words change.
                if (s.textCommand < 0 || text->text.empty() || s.text.empty()) return false;
                retexts_.emplace_back(s.textCommand, i);
            }
        }
    }
    for (const auto& [command, i] : retexts_) {
        const std::string& now = nodes[i].text->text;
        // For a counter going from 9 to 10, the command's text is swapped and noted too; without
        // the note, the next frame would find the same difference again.
        painted_.replaceText(static_cast<size_t>(command), now);
        seenPaint_[i].text = now;
    }
    return true;
}

}  // namespace engine

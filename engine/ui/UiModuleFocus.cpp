// The focus half of UiModule: keys and gamepads walk the buttons of the top-most shown scope.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Object.h"
#include "engine/render/DrawList.h"
#include "engine/render/Tessellate.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiFocusScope.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiModule.h"

namespace engine {

namespace {

// Null counts as unusable, so a missing component or a node without a button can be passed in
// directly.
bool usable(const UiButton* b) { return b && b->isActiveAndEnabled() && b->interactable(); }

// How far a candidate lies in a direction: along it, plus its sideways offset counted heavier,
// so the button straight ahead wins over a nearer one off to the side.
float score(Vec2 from, Vec2 to, Vec2 direction) {
    const Vec2 d = to - from;
    const float along = d.x * direction.x + d.y * direction.y;
    if (along < 1) return std::numeric_limits<float>::infinity();
    const float side = std::fabs(d.x * direction.y - d.y * direction.x);
    return along + 2.5f * side;
}

}  // namespace

// The result is an index into the nodes of this layout, or -1 when no scope can take keys. Use it
// only with the same layout.
int UiModule::activeScope(const UiLayout& layout) const {
    const auto& nodes = layout.nodes();
    // Under a modal canvas only its own scopes count: the keys stay on the panel on top.
    const Source key{Source::Kind::Key, 0, {}};
    // Nodes are in drawing order: the last scope drawn is the one on top.
    for (int i = static_cast<int>(nodes.size()) - 1; i >= 0; --i) {
        const UiNode& n = nodes[static_cast<size_t>(i)];
        if (n.scope && n.scope->isActiveAndEnabled() && reaches(key, *n.object)) return i;
    }
    return -1;
}

// A button takes the focus only if it is usable, has an area, shows its centre and lies below the
// given scope.
bool UiModule::focusable(const UiLayout& layout, int index, int scope) const {
    const auto& nodes = layout.nodes();
    const UiNode& node = nodes[static_cast<size_t>(index)];
    if (!usable(node.button) || node.rect.width() <= 0 || node.rect.height() <= 0) return false;
    // A partly hidden button still counts while its centre shows: with a mask from 0 to 100, a
    // button from 70 to 110 has its centre at 90 and stays, one from 90 to 130 has it at 110 and
    // drops out.
    if (node.clipped && !node.clip.contains(node.rect.centre())) return false;  // scrolled out of its mask
    // The climb starts at the parent, so a button on the scope's own object isn't part of that
    // scope.
    for (int n = node.parent; n >= 0; n = nodes[static_cast<size_t>(n)].parent)
        if (n == scope) return true;
    return false;
}

// Keeps the current focus if it is still focusable here. Otherwise it tries the scope's last
// focused button, then its `first` object, then the first focusable node in drawing order.
// `placed` tells the caller that the old focus didn't hold, even when nothing replaced it. `scope`
// must be the index of a node that has a scope.
UiButton* UiModule::resolveFocus(const UiLayout& layout, int scope, bool& placed) {
    placed = false;
    UiFocusScope* owner = layout.nodes()[static_cast<size_t>(scope)].scope;
    auto candidate = [&](UiButton* b) -> bool {
        if (!b) return false;
        const UiNode* node = layout.nodeOf(b->object());
        // The node's distance from the start of the array is its index, so nodeOf must point into
        // this same array.
        return node && focusable(layout, static_cast<int>(node - layout.nodes().data()), scope);
    };
    if (candidate(focus_.get())) return focus_.get();
    placed = true;
    UiButton* chosen = nullptr;
    if (candidate(owner->lastFocused.get())) chosen = owner->lastFocused.get();
    else if (Object* first = owner->first.get(); first && candidate(first->getComponent<UiButton>()))
        chosen = first->getComponent<UiButton>();
    else
        for (size_t i = static_cast<size_t>(scope) + 1; i < layout.nodes().size() && !chosen; ++i)
            if (focusable(layout, static_cast<int>(i), scope)) chosen = layout.nodes()[i].button;
    // With no candidate both handles become null, so a focus from another scope doesn't linger.
    focus_ = chosen;
    owner->lastFocused = chosen;
    return chosen;
}

// Needs a focus that is in the layout, and does nothing otherwise. Callers run resolveFocus first.
void UiModule::moveFocus(const UiLayout& layout, int scope, Direction direction) {
    UiButton* from = focus_.get();
    const UiNode* fromNode = from ? layout.nodeOf(from->object()) : nullptr;
    if (!fromNode) return;
    // The order up, down, left, right must match Direction and the numbers navigationKey assigns.
    static constexpr Vec2 kDirections[] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};  // canvas y runs up
    const Vec2 d = kDirections[static_cast<int>(direction)];
    const Vec2 at = fromNode->rect.centre();
    float best = std::numeric_limits<float>::infinity();
    UiButton* chosen = nullptr;
    const auto& nodes = layout.nodes();
    for (size_t i = static_cast<size_t>(scope) + 1; i < nodes.size(); ++i) {
        if (nodes[i].button == from || !focusable(layout, static_cast<int>(i), scope)) continue;
        const float s = score(at, nodes[i].rect.centre(), d);
        // The strict comparison keeps the earlier node on a tie and rejects infinite scores, as
        // `best` starts at infinity.
        if (s < best) {
            best = s;
            chosen = nodes[i].button;
        }
    }
    if (!chosen) return;  // nothing that way: the focus stays
    focus_ = chosen;
    nodes[static_cast<size_t>(scope)].scope->lastFocused = chosen;
}

// Returns true when the key was used up, and false to leave it for other handling. If a key is
// bound to several actions, cancel wins over a direction, and a direction over submit.
bool UiModule::navigationKey(const Source& source) {
    const std::vector<std::string> actions = actions_.actionsFor(source.name);
    auto has = [&](const std::string& action) {
        // An empty action name matches nothing, which lets a navigation slot be left unset.
        return !action.empty() && std::find(actions.begin(), actions.end(), action) != actions.end();
    };
    const Navigation& nav = navigation;
    const bool isCancel = has(nav.cancel), isSubmit = has(nav.submit);
    int direction = has(nav.up) ? 0 : has(nav.down) ? 1 : has(nav.left) ? 2 : has(nav.right) ? 3 : -1;
    if (!isCancel && !isSubmit && direction < 0) return false;

    const UiLayout& l = current();
    int scope = activeScope(l);
    // Under a modal canvas only its own scopes take the keys.
    for (int i = scope; i >= 0 && modal_; --i) {
        UiFocusScope* s = l.nodes()[static_cast<size_t>(i)].scope;
        // Repeats the reach test with the real key source, and leaves -1 if no scope passes.
        scope = s && s->isActiveAndEnabled() && reaches(source, s->object()) ? i : -1;
        if (scope >= 0) break;
    }
    if (scope < 0) return false;
    UiFocusScope* owner = l.nodes()[static_cast<size_t>(scope)].scope;
    if (isCancel) {
        UiButton* cancel = owner->cancel ? owner->cancel->getComponent<UiButton>() : nullptr;
        // Without a usable cancel button the key isn't consumed. The focus itself is neither
        // needed nor moved for a cancel.
        if (!usable(cancel)) return false;
        focusVisible_ = true;
        press(buttonHold(source, cancel));
        return true;
    }
    bool placed = false;
    UiButton* focus = resolveFocus(l, scope, placed);
    if (!focus) return false;
    focusVisible_ = true;
    dirty_ = true;
    if (direction >= 0) {
        // If the focus was only just placed, the first direction key shows it there and doesn't
        // also step past it. The key is consumed even when no button lies that way.
        if (!placed) moveFocus(l, scope, static_cast<Direction>(direction));
        return true;
    }
    press(buttonHold(source, focus));
    return true;
}

// Only reports: a focus that is no longer focusable in the active scope gives null, but focus_ is
// left as it is. resolveFocus does the replacing.
UiButton* UiModule::focused() {
    const UiLayout& l = current();
    const int scope = activeScope(l);
    UiButton* f = focus_.get();
    if (scope < 0 || !f) return nullptr;
    const UiNode* node = l.nodeOf(f->object());
    return node && focusable(l, static_cast<int>(node - l.nodes().data()), scope) ? f : nullptr;
}

// A button outside the active scope, or one that can't be focused now, is refused and the old
// focus stays.
bool UiModule::setFocus(UiButton* button) {
    const UiLayout& l = current();
    const int scope = activeScope(l);
    const UiNode* node = button ? l.nodeOf(button->object()) : nullptr;
    if (scope < 0 || !node || !focusable(l, static_cast<int>(node - l.nodes().data()), scope)) return false;
    focus_ = button;
    l.nodes()[static_cast<size_t>(scope)].scope->lastFocused = button;
    focusVisible_ = true;
    return true;
}

void UiModule::clearFocus() {
    if (UiButton* f = focus_.get()) {
        const UiLayout& l = current();
        const int scope = activeScope(l);
        // The scope's memory must go too, or resolveFocus would bring the same button straight
        // back. A memory of some other button is kept.
        if (scope >= 0 && l.nodes()[static_cast<size_t>(scope)].scope->lastFocused.get() == f)
            l.nodes()[static_cast<size_t>(scope)].scope->lastFocused.reset();
    }
    focus_.reset();
    focusVisible_ = false;
}

// Moves a visible focus on when its button stops being focusable or another scope comes out on
// top. While the focus is hidden nothing is chosen.
void UiModule::keepFocusInScope() {
    if (!focusVisible_) return;
    const UiLayout& l = current();
    const int scope = activeScope(l);
    bool placed = false;
    if (scope >= 0) resolveFocus(l, scope, placed);
}

void UiModule::drawFocus(DrawList& list) {
    if (!focusVisible_) return;
    UiButton* f = focused();
    if (!f) return;
    const UiLayout& l = current();
    const UiNode* node = l.nodeOf(f->object());
    if (!node) return;
    const UiCanvasView& view = l.canvases()[static_cast<size_t>(node->canvas)];
    const float ppu = view.scale * node->drawScale;
    UiBox box = l.toWindow(view, node->drawRect);
    const float pad = focusPadding * ppu, width = focusWidth * ppu;
    box.min -= Vec2{pad, pad};
    box.max += Vec2{pad, pad};
    // The corner radius grows by the same padding as the box, so the rim stays at an even distance
    // around rounded corners.
    const float radius = (node->image ? node->image->cornerRadius * ppu : 0) + pad;
    std::vector<Vec2> rim;
    tess::roundedRectPoints(box.min, box.max, radius, 8, rim);
    if (node->clipped) {
        const UiBox clip = l.toWindow(view, node->clip);
        // The mask is widened by the padding and line width, so the rim of a button flush with the
        // mask's edge isn't cut off. With a padding of 4 and a width of 2 it grows by 6 on each
        // side, 12 in total.
        list.setClip(clip.min.x - pad - width, clip.min.y - pad - width, clip.width() + 2 * (pad + width),
                     clip.height() + 2 * (pad + width));
    }
    list.outline(DrawSpace::Screen, view.canvas->sortingOrder, rim, width, focusColor);
    list.clearClip();
}

}  // namespace engine

/*
 * Turns the object trees of the shown canvases into one flat list of nodes and answers pointer
 * queries from it. build walks each canvas through visit, which lays out an object's box and hands
 * maps, tint and clip down to its children. note records the inputs beside each node, and
 * unchanged compares them with the present state, so seen_ has to stay in step with nodes_.
 * nodeOf, covers and hit read the finished list. Node rects and clips are in canvas units;
 * toCanvas and toWindow convert from and to window pixels.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <typeinfo>

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiFocusScope.h"
#include "engine/ui/UiFilm.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiMask.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiView.h"

namespace engine {

namespace {

constexpr Color kDisabledSliderTint{0.55f, 0.55f, 0.55f, 0.6f};

// A null pointer means that no enabled component filled that place. A mask needs no pointer, as
// only its presence is used.
struct Parts {
    UiRect* rect = nullptr;
    UiImage* image = nullptr;
    UiText* text = nullptr;
    UiButton* button = nullptr;
    UiSlider* slider = nullptr;
    UiView* view = nullptr;
    UiFocusScope* scope = nullptr;
    UiFilm* film = nullptr;
    bool mask = false;
};

// Which interface parts a component's type is (one bit per kind), worked out once per type with
// the casts and then looked up by the type alone: a kind found so makes the plain cast safe.
enum : uint32_t { kRect = 1, kImage = 2, kText = 4, kButton = 8, kSlider = 16, kView = 32, kScope = 64, kFilm = 128, kMask = 256 };

uint32_t kindsOf(Component& c) {
    static std::vector<std::pair<const std::type_info*, uint32_t>> known;
    const std::type_info* type = &typeid(c);
    for (const auto& k : known)
        if (k.first == type) return k.second;
    uint32_t kinds = 0;
    if (dynamic_cast<UiRect*>(&c)) kinds |= kRect;
    if (dynamic_cast<UiImage*>(&c)) kinds |= kImage;
    if (dynamic_cast<UiText*>(&c)) kinds |= kText;
    if (dynamic_cast<UiButton*>(&c)) kinds |= kButton;
    if (dynamic_cast<UiSlider*>(&c)) kinds |= kSlider;
    if (dynamic_cast<UiView*>(&c)) kinds |= kView;
    if (dynamic_cast<UiFocusScope*>(&c)) kinds |= kScope;
    if (dynamic_cast<UiFilm*>(&c)) kinds |= kFilm;
    if (dynamic_cast<UiMask*>(&c)) kinds |= kMask;
    known.emplace_back(type, kinds);
    return kinds;
}

// One pass over the components; disabled components take no part. A component takes the first
// of its kinds not yet taken on the object (the order below).
Parts partsOf(const Object& object) {
    Parts p;
    for (const auto& owned : object.components()) {
        Component* c = owned.get();
        if (!c->enabled()) continue;
        const uint32_t k = kindsOf(*c);
        if (!k) continue;
        // The continue lets a component fill one place only. If a type is both image and text, its
        // first component becomes the image and a second one the text.
        if (!p.rect && (k & kRect)) { p.rect = static_cast<UiRect*>(c); continue; }
        if (!p.image && (k & kImage)) { p.image = static_cast<UiImage*>(c); continue; }
        if (!p.text && (k & kText)) { p.text = static_cast<UiText*>(c); continue; }
        if (!p.button && (k & kButton)) { p.button = static_cast<UiButton*>(c); continue; }
        if (!p.slider && (k & kSlider)) { p.slider = static_cast<UiSlider*>(c); continue; }
        if (!p.view && (k & kView)) { p.view = static_cast<UiView*>(c); continue; }
        if (!p.scope && (k & kScope)) { p.scope = static_cast<UiFocusScope*>(c); continue; }
        if (!p.film && (k & kFilm)) { p.film = static_cast<UiFilm*>(c); continue; }
        if (k & kMask) p.mask = true;
    }
    return p;
}

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

bool same(HandleTable::Id a, HandleTable::Id b) { return a.index == b.index && a.generation == b.generation; }

// Bit for bit: a value that did not change compares equal even when it is not a number.
bool sameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
bool sameBits(Vec2 a, Vec2 b) { return sameBits(a.x, b.x) && sameBits(a.y, b.y); }
bool sameBits(Vec3 a, Vec3 b) { return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z); }
bool sameBits(Color a, Color b) { return sameBits(a.r, b.r) && sameBits(a.g, b.g) && sameBits(a.b, b.b) && sameBits(a.a, b.a); }

}  // namespace

void UiLayout::build(const std::vector<Canvas*>& canvases, Vec2 windowSize,
                     const std::function<bool(const UiButton&)>& isHeld) {
    nodes_.clear();
    canvases_.clear();
    index_.clear();
    seenCanvases_.clear();
    seen_.clear();
    seenComponents_.clear();
    seenChildren_.clear();
    ++generation_;
    steady_ = true;
    window_ = windowSize;
    for (Canvas* canvas : canvases) {
        Object& root = canvas->object();
        const bool shown = root.activeInHierarchy() && canvas->enabled();
        // Hidden canvases are noted too, so that showing one is noticed. seenCanvases_ therefore
        // follows the argument while canvases_ skips the hidden: with the second of three hidden,
        // the third is seenCanvases_[2] but canvases_[1].
        seenCanvases_.push_back({canvas, canvas->handleId(), shown, canvas->sortingOrder, canvas->referenceSize,
                                 static_cast<int>(canvas->scaleMode), canvas->match});
        if (!shown) continue;
        UiCanvasView view;
        view.canvas = canvas;
        view.scale = canvas->scaleFor(windowSize.x, windowSize.y);
        view.first = static_cast<int>(nodes_.size());
        canvases_.push_back(view);
        Vec2 size = canvas->sizeFor(windowSize.x, windowSize.y);
        UiBox box{{0, 0}, size};
        // The canvas object is the root rect: the whole window, whatever its own UiRect says.
        Parts parts = partsOf(root);
        UiNode node;
        node.object = &root;
        node.canvas = static_cast<int>(canvases_.size()) - 1;
        node.rect = node.drawRect = box;
        // Besides a mask, only these kinds are taken from the canvas object: a button, slider,
        // view or film on it is ignored.
        node.image = parts.image;
        node.text = parts.text;
        node.scope = parts.scope;
        node.hitTarget = (parts.image && parts.image->raycastTarget) || (parts.text && parts.text->raycastTarget);
        int index = static_cast<int>(nodes_.size());
        nodes_.push_back(node);
        index_.emplace_back(&root, index);
        note(root, parts.rect, node);
        Frame frame;
        if (parts.mask) { frame.clipped = true; frame.clip = box; }
        for (Object* child : root.children())
            if (child->activeSelf() && !child->isDestroyed()) visit(*child, index, node.canvas, box, frame, isHeld);
        canvases_.back().end = static_cast<int>(nodes_.size());
    }
    // nodeOf does a binary search, so this has to come after the last object is added.
    std::sort(index_.begin(), index_.end());
}

// A parent is added before its children and siblings follow in order, so a later node lies over an
// earlier one, which hit relies on. The box stays in unscaled units and goes to the children as it
// is; scales travel apart from it, in the frame's maps.
void UiLayout::visit(Object& object, int parent, int canvas, const UiBox& parentBox, const Frame& frame,
                     const std::function<bool(const UiButton&)>& isHeld) {
    Parts parts = partsOf(object);
    if (parts.slider) parts.slider->placeParts();
    if (parts.slider || parts.view || parts.film) steady_ = false;

    // The box in the parent's frame; the transform's local position offsets it (so move tweens
    // work on interface elements) and its local scale scales it about the pivot.
    UiBox box = parts.rect ? parts.rect->layout(parentBox) : parentBox;
    Vec3 offset = object.transform().localPosition();
    if (std::isfinite(offset.x) && std::isfinite(offset.y)) {
        box.min += offset.xy();
        box.max += offset.xy();
    }
    // A box that is not finite shrinks to a point at the parent's centre, so that its NaN or
    // infinity is not passed down. An inverted box collapses onto its min edge.
    if (!box.finite()) box = {parentBox.centre(), parentBox.centre()};
    if (box.max.x < box.min.x) box.max.x = box.min.x;
    if (box.max.y < box.min.y) box.max.y = box.min.y;
    Vec2 pivot = parts.rect && finite(parts.rect->pivot)
                     ? Vec2{lerp(box.min.x, box.max.x, parts.rect->pivot.x), lerp(box.min.y, box.max.y, parts.rect->pivot.y)}
                     : box.centre();
    Vec2 scale = object.transform().localScale();
    if (!finite(scale)) scale = {1, 1};

    Frame inner = frame;
    // Scaling about the pivot keeps it in place: on an identity map, pivot 50 and scale 2 give k =
    // 2 and t = -50, so 50 stays at 50 and 60 goes to 70. The two maps differ only by the pressed
    // scales of held buttons.
    inner.hit = frame.hit.scaledAbout(pivot, scale);
    inner.draw = frame.draw.scaledAbout(pivot, scale);

    // Filled in place: a node is too big to build on the stack and copy in.
    const int index = static_cast<int>(nodes_.size());
    // The reference holds only until the next node is added, which may move the list. Everything
    // written to it is therefore done before the children are visited, and they are given the
    // parent's index instead of a pointer.
    UiNode& node = nodes_.emplace_back();
    node.object = &object;
    node.parent = parent;
    node.canvas = canvas;
    // Taken through the hit map, so a held button that draws smaller still takes pointers over its
    // full area.
    node.rect = inner.hit.apply(box);
    node.image = parts.image;
    node.text = parts.text;
    node.button = parts.button;
    node.slider = parts.slider;
    node.view = parts.view;
    node.scope = parts.scope;
    node.film = parts.film;
    node.hitTarget = parts.button || parts.slider || (parts.image && parts.image->raycastTarget) ||
                     (parts.text && parts.text->raycastTarget);
    if (parts.button) {
        if (!parts.button->interactable()) inner.tint = modulate(inner.tint, parts.button->disabledTint);
        else if (isHeld && isHeld(*parts.button)) {
            node.held = true;
            float s = std::isfinite(parts.button->pressedScale) ? parts.button->pressedScale : 1;
            // Scales about the box's centre, not the pivot. With pressedScale 0.9 on an identity
            // map, a box from 0 to 100 draws from 5 to 95, its children shrink with it, and
            // node.rect stays 0 to 100.
            inner.draw = inner.draw.scaledAbout(box.centre(), {s, s});
        }
    }
    if (parts.slider && !parts.slider->interactable) inner.tint = modulate(inner.tint, kDisabledSliderTint);
    node.drawRect = inner.draw.apply(box);
    node.drawScale = std::fabs(inner.draw.k.y);
    node.tint = inner.tint;
    // The clip comes from above: a mask does not cut its own node, only those below it.
    node.clipped = frame.clipped;
    node.clip = frame.clip;
    if (parts.mask) {
        // Nested masks keep just the part common to them all. node.rect is already in canvas
        // units, so the clip can be handed down without mapping.
        inner.clip = frame.clipped ? frame.clip.intersect(node.rect) : node.rect;
        inner.clipped = true;
    }
    index_.emplace_back(&object, index);
    // Has to run once per node and before any child is visited, or seen_ would fall out of step
    // with nodes_.
    note(object, parts.rect, node);
    if (parts.view) return;  // what is below a view is drawn by it, not laid out
    for (Object* child : object.children())
        if (child->activeSelf() && !child->isDestroyed()) visit(*child, index, canvas, box, inner, isHeld);
}

// Components and children of all nodes share two long lists; each node keeps where its run starts
// and how many it has. Disabled components and inactive children are noted as well, since
// switching them on can change the layout.
void UiLayout::note(const Object& object, const UiRect* rect, const UiNode& node) {
    SeenNode& s = seen_.emplace_back();
    s.object = object.handleId();
    s.firstComponent = static_cast<uint32_t>(seenComponents_.size());
    for (const auto& c : object.components()) seenComponents_.push_back({c->handleId(), c->enabled()});
    s.components = static_cast<uint32_t>(seenComponents_.size()) - s.firstComponent;
    s.firstChild = static_cast<uint32_t>(seenChildren_.size());
    for (const Object* child : object.children())
        seenChildren_.push_back({child, child->handleId(), child->activeSelf(), child->isDestroyed()});
    s.children = static_cast<uint32_t>(seenChildren_.size()) - s.firstChild;
    s.rect = rect;
    if (rect) s.rectFields = {rect->anchorMin, rect->anchorMax, rect->pivot, rect->anchoredPosition, rect->sizeDelta};
    s.localPosition = object.transform().localPosition();
    s.localScale = object.transform().localScale();
    if (node.button) {
        s.interactable = node.button->interactable();
        s.pressedScale = node.button->pressedScale;
        s.disabledTint = node.button->disabledTint;
    }
    s.imageTarget = node.image && node.image->raycastTarget;
    s.textTarget = node.text && node.text->raycastTarget;
}

bool UiLayout::unchanged(const std::vector<Canvas*>& canvases, Vec2 windowSize,
                         const std::function<bool(const UiButton&)>& isHeld) const {
    // Generation 0 means nothing has been built yet. The canvas counts must match before the two
    // lists are compared index by index.
    if (!steady_ || generation_ == 0 || !sameBits(windowSize, window_) || canvases.size() != seenCanvases_.size())
        return false;
    for (size_t i = 0; i < canvases.size(); ++i) {
        const Canvas* canvas = canvases[i];
        const SeenCanvas& s = seenCanvases_[i];
        if (canvas != s.canvas || !same(canvas->handleId(), s.id)) return false;
        const bool shown = canvas->object().activeInHierarchy() && canvas->enabled();
        if (shown != s.shown) return false;
        // The build read no more of a hidden canvas than this, so its other fields may change
        // without a rebuild.
        if (shown && (canvas->sortingOrder != s.sortingOrder || !sameBits(canvas->referenceSize, s.referenceSize) ||
                      static_cast<int>(canvas->scaleMode) != s.scaleMode || !sameBits(canvas->match, s.match)))
            return false;
    }
    // In the order they were built, so that each object is known to be alive (a canvas's, or
    // found among the children of its parent as it was) before it is read.
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const UiNode& node = nodes_[i];
        const SeenNode& s = seen_[i];
        const Object& object = *node.object;
        if (!same(object.handleId(), s.object)) return false;
        const auto& components = object.components();
        // Components are compared before the rect, button, image and text pointers are used: while
        // the same handles are in place, those pointers still lead to living components.
        if (components.size() != s.components) return false;
        for (uint32_t k = 0; k < s.components; ++k) {
            const SeenComponent& c = seenComponents_[s.firstComponent + k];
            if (!same(components[k]->handleId(), c.id) || components[k]->enabled() != c.enabled) return false;
        }
        const auto& children = object.children();
        if (children.size() != s.children) return false;
        for (uint32_t k = 0; k < s.children; ++k) {
            const SeenChild& c = seenChildren_[s.firstChild + k];
            const Object* child = children[k];
            // Address and handle must both agree, so a new object at an old address is not taken
            // for the old one.
            if (child != c.object || !same(child->handleId(), c.id) || child->activeSelf() != c.active ||
                child->isDestroyed() != c.destroyed)
                return false;
        }
        if (!sameBits(object.transform().localPosition(), s.localPosition) ||
            !sameBits(object.transform().localScale(), s.localScale))
            return false;
        if (const UiRect* rect = s.rect) {
            const SeenRect& was = s.rectFields;
            if (!sameBits(rect->anchorMin, was.anchorMin) || !sameBits(rect->anchorMax, was.anchorMax) ||
                !sameBits(rect->pivot, was.pivot) || !sameBits(rect->anchoredPosition, was.anchoredPosition) ||
                !sameBits(rect->sizeDelta, was.sizeDelta))
                return false;
        }
        if (const UiButton* button = node.button) {
            if (button->interactable() != s.interactable || !sameBits(button->pressedScale, s.pressedScale) ||
                !sameBits(button->disabledTint, s.disabledTint))
                return false;
            const bool held = s.interactable && isHeld && isHeld(*button);
            if (held != node.held) return false;
        }
        if ((node.image && node.image->raycastTarget) != s.imageTarget || (node.text && node.text->raycastTarget) != s.textTarget)
            return false;
    }
    return true;
}

// Null for an object without a node, such as one that is inactive or lies below a view. The 0 in
// the sought pair is a filler, as only the pointers are compared.
const UiNode* UiLayout::nodeOf(const Object& object) const {
    auto it = std::lower_bound(index_.begin(), index_.end(), std::make_pair(&object, 0),
                               [](const auto& a, const auto& b) { return a.first < b.first; });
    return it == index_.end() || it->first != &object ? nullptr : &nodes_[static_cast<size_t>(it->second)];
}

// For a window 600 high at scale 2, the point (100, 100) becomes (50, 250). The scale must not be
// zero.
Vec2 UiLayout::toCanvas(const UiCanvasView& view, Vec2 p) const {
    return {p.x / view.scale, (window_.y - p.y) / view.scale};
}

// The y flip swaps the edges: in a window 600 high at scale 2, y from 200 to 250 becomes 100 to
// 200.
UiBox UiLayout::toWindow(const UiCanvasView& view, const UiBox& b) const {
    float s = view.scale;
    return {{b.min.x * s, window_.y - b.max.y * s}, {b.max.x * s, window_.y - b.min.y * s}};
}

bool UiLayout::covers(const UiNode& node, Vec2 windowPoint) const {
    Vec2 p = toCanvas(canvases_[node.canvas], windowPoint);
    return node.rect.contains(p) && (!node.clipped || node.clip.contains(p));
}

// Goes backwards through canvases and nodes, so the last drawn is tried first. The first target
// found ends the search even if it has no control, which is how a plain image shields what lies
// under it.
UiHit UiLayout::hit(Vec2 windowPoint) const {
    for (int c = static_cast<int>(canvases_.size()) - 1; c >= 0; --c) {
        const UiCanvasView& view = canvases_[c];
        for (int i = view.end - 1; i >= view.first; --i) {
            const UiNode& node = nodes_[i];
            if (!node.hitTarget || !covers(node, windowPoint)) continue;
            UiHit result;
            result.node = &node;
            // The nearest control at or above the target owns the press.
            for (int n = i; n >= 0 && !result.button && !result.slider; n = nodes_[n].parent) {
                // Starts at the target itself and climbs by parent index: a hit on a label inside
                // a button gives the label as node and the button as its control. Whether the
                // control is interactable is not looked at here.
                result.button = nodes_[n].button;
                result.slider = nodes_[n].slider;
            }
            return result;
        }
    }
    return {};
}

}  // namespace engine

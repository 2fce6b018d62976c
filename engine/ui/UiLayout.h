#pragma once
// One frame's layout of every shown interface element: boxes in canvas units, draw order, and
// what each element is (image, text, button, slider). Rebuilt whenever the interface may have
// changed; pointers into it are valid only until the next rebuild. A build notes everything it
// read (objects, their components and children, rect fields, transforms, button states), so that
// the next frame can tell whether a build would come out the same.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

class Canvas;
class Object;
class UiButton;
class UiFocusScope;
class UiRect;
class UiFilm;
class UiImage;
class UiSlider;
class UiText;
class UiView;

struct UiNode {
    Object* object = nullptr;
    int parent = -1;       // index of the parent node; -1 for a canvas
    int canvas = 0;        // index into UiLayout::canvases()
    UiBox rect;            // canvas units: where it takes pointers
    UiBox drawRect;        // canvas units: where it draws (a held button's pressed scale included)
    float drawScale = 1;   // accumulated scale (vertical), for text sizes and corner radii
    Color tint;            // multiplies its colours (dimmed when a not-interactable button is above)
    bool clipped = false;  // below a mask: only the part inside `clip` draws and takes pointers
    UiBox clip;
    UiImage* image = nullptr;
    UiText* text = nullptr;
    UiButton* button = nullptr;
    UiSlider* slider = nullptr;
    UiView* view = nullptr;         // draws the objects below it; they have no nodes
    UiFocusScope* scope = nullptr;  // keys move a focus among the buttons below it
    UiFilm* film = nullptr;
    bool hitTarget = false;  // stops pointers (a control, or an image or text marked as a target)
    bool held = false;       // a held button: its own image takes the pressed tint
};

struct UiCanvasView {
    Canvas* canvas = nullptr;
    float scale = 1;       // window pixels per canvas unit
    int first = 0, end = 0;  // its nodes
};

// What a pointer lands on: the top-most target and the control that owns it (if any).
struct UiHit {
    const UiNode* node = nullptr;
    UiButton* button = nullptr;
    UiSlider* slider = nullptr;
};

class UiLayout {
public:
    // Canvases in drawing order (lowest sortingOrder first). `isHeld` tells which buttons draw pressed.
    void build(const std::vector<Canvas*>& canvases, Vec2 windowSize, const std::function<bool(const UiButton&)>& isHeld);

    const std::vector<UiNode>& nodes() const { return nodes_; }
    const std::vector<UiCanvasView>& canvases() const { return canvases_; }
    Vec2 windowSize() const { return window_; }

    // True when building again with these arguments would give this very layout: nothing it read
    // has changed since it was built. Always false for a layout with sliders, views or films
    // (they place or draw their parts as they are laid out).
    bool unchanged(const std::vector<Canvas*>& canvases, Vec2 windowSize,
                   const std::function<bool(const UiButton&)>& isHeld) const;
    // Counts the builds: a layout equal to the last one built is still a new one.
    uint64_t generation() const { return generation_; }
    // No sliders, views or films: the same inputs draw the same.
    bool steady() const { return steady_; }

    const UiNode* nodeOf(const Object& object) const;
    UiHit hit(Vec2 windowPoint) const;
    // Whether the point (window pixels) lies on this node (its rect, inside its clip).
    bool covers(const UiNode& node, Vec2 windowPoint) const;

    Vec2 toCanvas(const UiCanvasView& view, Vec2 windowPoint) const;
    UiBox toWindow(const UiCanvasView& view, const UiBox& canvasBox) const;  // y flipped: min is top-left
    UiBox windowRect(const UiNode& node) const { return toWindow(canvases_[node.canvas], node.rect); }

private:
    // What a node hands down to its children.
    struct Frame {
        UiAffine hit, draw;
        Color tint;
        bool clipped = false;
        UiBox clip;
    };
    void visit(Object& object, int parent, int canvas, const UiBox& parentBox, const Frame& frame,
               const std::function<bool(const UiButton&)>& isHeld);

    // What a build read, to be compared in unchanged(): per canvas, per node (parallel to
    // nodes_), and the components and children of each node's object.
    struct SeenCanvas {
        Canvas* canvas;
        HandleTable::Id id;
        bool shown;
        int sortingOrder;
        Vec2 referenceSize;  // what its scale is worked out from, with the window size
        int scaleMode;
        float match;
    };
    struct SeenRect {
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    };
    struct SeenNode {
        HandleTable::Id object;
        uint32_t firstComponent = 0, components = 0, firstChild = 0, children = 0;
        const UiRect* rect = nullptr;
        SeenRect rectFields{};
        Vec3 localPosition;
        Vec2 localScale;
        bool interactable = false, imageTarget = false, textTarget = false;
        float pressedScale = 0;
        Color disabledTint;
    };
    struct SeenComponent {
        HandleTable::Id id;
        bool enabled;
    };
    struct SeenChild {
        const Object* object;
        HandleTable::Id id;
        bool active, destroyed;
    };
    void note(const Object& object, const UiRect* rect, const UiNode& node);

    std::vector<SeenCanvas> seenCanvases_;
    std::vector<SeenNode> seen_;
    std::vector<SeenComponent> seenComponents_;
    std::vector<SeenChild> seenChildren_;
    uint64_t generation_ = 0;
    bool steady_ = false;
    std::vector<UiNode> nodes_;
    std::vector<UiCanvasView> canvases_;
    std::vector<std::pair<const Object*, int>> index_;  // sorted by object once built
    Vec2 window_;
};

}  // namespace engine

#pragma once
// Base of the components that draw in the world: they register with the render module while
// enabled and submit their commands when the frame's draw list is built.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/CameraView.h"
#include "engine/render/DrawList.h"

namespace engine {

// The view the draw list is built for.
struct RenderContext {
    CameraView view;
    float viewWidth = 1280, viewHeight = 720;  // pixels
    Vec2 viewMin, viewMax;                     // world box that holds the whole view (also when turned)
    float pixelsPerUnit() const { return view.pixelsPerUnit(viewHeight); }
    // A world circle touches the view.
    bool visible(Vec2 centre, float radius) const {
        return centre.x + radius >= viewMin.x && centre.x - radius <= viewMax.x && centre.y + radius >= viewMin.y &&
               centre.y - radius <= viewMax.y;
    }
};

class Renderer : public Component {
public:
    // Appends this frame's commands; called only while active and enabled.
    virtual void submit(DrawList& list, const RenderContext& context) = 0;
    // Lower draws first (the sorting order of the kinds that have one).
    virtual int drawOrder() const { return 0; }

    // Below a RenderHost when it was enabled: the host draws it, the world pass does not.
    bool hosted() const { return hosted_; }

    void onEnable() override;
    void onDisable() override;

    // Another renderer (a batch) draws this one: it is not submitted on its own meanwhile.
    Renderer* drawnBy() const { return drawnBy_.get(); }

    // worldAffine(*this), kept until the transform or one above it changes.
    const Affine2& placement() const;

    // While its transform, those above it and (drawsBelow) those below it keep still, a renderer
    // that can tell draws nothing outside a fixed world box, and its submit changes nothing when it
    // draws nothing: far from the view the module does not call it. Fills the box (`empty`: it draws
    // nothing at all) or returns false when it cannot tell now.
    virtual bool stillBounds(Vec2& /*min*/, Vec2& /*max*/, bool& /*empty*/) const { return false; }
    // What it draws depends on the objects below its own (a batch).
    virtual bool drawsBelow() const { return false; }

protected:
    // For renderers that draw others: `member` leaves the module's list and is drawn by this one
    // until released; released, it is drawn on its own again (when `redraw` and still enabled).
    void claim(Renderer& member);
    void release(Renderer& member, bool redraw);
    // A claimed member was enabled or disabled.
    virtual void memberChanged() {}
    // Called before the next draw list is built, after asking with prepareBeforeBuild(): a batch
    // takes its members here, before any of them is submitted on its own.
    virtual void prepare(const RenderContext& /*context*/) {}
    void prepareBeforeBuild();
    // In the module's list: the world pass submits it in every build while it is not parked.
    bool inWorldPass() const { return slot_ != kNoSlot; }
    // Set by the kinds that implement stillBounds: the module watches only those.
    bool mayPark_ = false;

private:
    friend class RenderModule;
    static constexpr size_t kNoSlot = static_cast<size_t>(-1);
    size_t slot_ = kNoSlot;  // index in the module's list while registered
    Ref<Renderer> drawnBy_;
    bool hosted_ = false;
    bool waitsForPrepare_ = false;  // in the module's list for prepare(); spares searching it
    // Left alone while far from the view (see stillBounds): since when it kept still, and where.
    bool parked_ = false;
    bool parkedEmpty_ = false;
    uint32_t parkDelay_ = 0;
    uint64_t stillSince_ = 0, stillStamp_ = 0;
    Vec2 parkedMin_, parkedMax_;
    mutable Affine2 placement_;
    mutable uint64_t placementStamp_ = 0;
};

// A component that draws the renderers below it itself (an interface element showing world
// objects), so the world camera leaves them out. A renderer is claimed by the host above it
// when it is enabled: objects are to be below the host by then (instantiated with it as parent).
// Worlds without a host pay nothing for this.
class RenderHost : public Component {
public:
    void awake() override;
    void onDestroy() override;

    // The active renderers below this object, in drawing order (stable by drawOrder); those a
    // batch below draws are left to the batch.
    void collectRenderers(std::vector<Renderer*>& out) const;

private:
    bool counted_ = false;
};

// The object's transform as an affine map (parents' rotations add up; scale is the lossy scale).
Affine2 worldAffine(const Component& component);

}  // namespace engine

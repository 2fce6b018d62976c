#pragma once
// Per-world drawing state: the draw list, the renderers and cameras that are enabled, and the
// screen drawers (the interface). world.module<RenderModule>().
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/System.h"
#include "engine/render/CameraView.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"

namespace engine {

class Camera;
class Object;
class ScreenDrawer;
class World;

class RenderModule : public System {
public:
    explicit RenderModule(World& world) : world_(world) {
        movedScratch_.reserve(256);  // walked whenever something moves: room from the start
        parkedWide_.reserve(256);    // renderers park all ride long
    }

    DrawList& drawList() { return list_; }

    // A front end with a window turns drawing on; headless runs leave it off, so the frame's
    // draw step costs nothing.
    void setDrawingEnabled(bool on) { drawingEnabled_ = on; }
    bool drawingEnabled() const { return drawingEnabled_; }
    // The window's drawable size in pixels (the front end keeps it current).
    void setViewport(float width, float height);
    float viewWidth() const { return viewWidth_; }
    float viewHeight() const { return viewHeight_; }

    // Clears and fills the draw list: world renderers first, then the screen drawers.
    void build(float viewWidth, float viewHeight);
    void build() { build(viewWidth_, viewHeight_); }
    void draw() override;
    // Lists that only a build would tidy are tidied here too, so that they do not grow in runs
    // that never draw (headless).
    void endOfFrame() override;
    void watchedMoved(Object& object) override;

    // The first enabled camera marked main, else the first enabled camera; nullptr when none.
    Camera* mainCamera() const;
    // The main camera's view, or a default view at the origin when there is no camera.
    CameraView view() const;
    RenderContext context(float viewWidth, float viewHeight) const;

    void addRenderer(Renderer* renderer);
    // Runs the renderer's prepare() before the next build submits anything.
    void prepareBeforeBuild(Renderer* renderer);
    void removeRenderer(Renderer* renderer);
    size_t rendererCount() const { return renderers_.size() - holes_; }
    size_t rendererSlots() const { return renderers_.size(); }  // registered, and places left by those gone
    // Renderers left alone while far from the view (they kept still long enough).
    size_t parkedCount() const { return parkedCount_; }
    // The active and enabled renderers, in submission order.
    std::vector<Renderer*> liveRenderers() const;
    void addCamera(Camera* camera);
    void removeCamera(Camera* camera);
    // Not owned: a drawer removes itself before it goes away.
    void addScreenDrawer(ScreenDrawer* drawer);
    void removeScreenDrawer(ScreenDrawer* drawer);

    World& world() const { return world_; }

    // Live RenderHost components of this world.
    int hostCount() const { return hosts_; }
    void addHost() { ++hosts_; }
    void removeHost() { --hosts_; }

private:
    void compact();
    // The first slot from `i` on that is not parked (the end when none is).
    size_t nextUnparked(size_t i) const;
    // Still renderers are parked: indexed by their boxes along x and submitted only in frames
    // whose view reaches their box. Anything that moves them (their transforms watched) or asks
    // them to prepare again takes them back out.
    void considerParking(Renderer& renderer);
    void park(Renderer& renderer, Vec2 min, Vec2 max, bool empty);
    void unpark(Renderer& renderer, bool moved);
    void markParkedInView(const RenderContext& context);
    template <class F> void forParkedCells(const Renderer& renderer, F&& f);

    World& world_;
    DrawList list_;
    bool drawingEnabled_ = false;
    float viewWidth_ = 1280, viewHeight_ = 720;
    std::vector<Ref<Renderer>> renderers_;  // registration order, which is submission order
    enum : uint8_t { kLive, kParked, kParkedInView };
    std::vector<uint8_t> states_;           // per slot of renderers_
    std::unordered_map<int64_t, std::vector<Ref<Renderer>>> parkedCells_;  // by floor(x / kParkCell)
    std::vector<Ref<Renderer>> parkedWide_;    // boxes too wide for cells
    size_t parkedCount_ = 0;
    uint64_t builds_ = 0;
    bool watching_ = false;
    std::vector<Object*> movedScratch_;
    std::vector<Ref<Renderer>> preparing_, preparingNow_;
    size_t holes_ = 0;
    std::vector<Ref<Camera>> cameras_;
    std::vector<ScreenDrawer*> screenDrawers_;
    int hosts_ = 0;
};

}  // namespace engine

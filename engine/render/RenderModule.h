#pragma once
// Per-world drawing state: the draw list, the renderers and cameras that are enabled, and the
// screen drawers (the interface). world.module<RenderModule>().
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/System.h"
#include "engine/render/CameraView.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"

namespace engine {

class Camera;
class ScreenDrawer;
class World;

class RenderModule : public System {
public:
    explicit RenderModule(World& world) : world_(world) {}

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

    World& world_;
    DrawList list_;
    bool drawingEnabled_ = false;
    float viewWidth_ = 1280, viewHeight_ = 720;
    std::vector<Ref<Renderer>> renderers_;  // registration order, which is submission order
    std::vector<Ref<Renderer>> preparing_, preparingNow_;
    size_t holes_ = 0;
    std::vector<Ref<Camera>> cameras_;
    std::vector<ScreenDrawer*> screenDrawers_;
    int hosts_ = 0;
};

}  // namespace engine

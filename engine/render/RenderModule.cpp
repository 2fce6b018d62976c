#include "engine/render/RenderModule.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenDrawer.h"

namespace engine {

namespace {

bool belowHost(const Object& object) {
    for (const Object* o = &object; o; o = o->parent())
        for (const auto& c : o->components())
            if (dynamic_cast<const RenderHost*>(c.get())) return true;
    return false;
}

}  // namespace

void Renderer::onEnable() {
    if (Renderer* batch = drawnBy_.get()) {
        batch->memberChanged();
        return;
    }
    RenderModule& module = world().module<RenderModule>();
    hosted_ = module.hostCount() > 0 && belowHost(object());
    if (!hosted_) module.addRenderer(this);
}

void Renderer::onDisable() {
    if (Renderer* batch = drawnBy_.get()) {
        batch->memberChanged();
        return;
    }
    if (RenderModule* module = world().findModule<RenderModule>()) module->removeRenderer(this);
}

void Renderer::prepareBeforeBuild() { world().module<RenderModule>().prepareBeforeBuild(this); }

void Renderer::claim(Renderer& member) {
    if (member.drawnBy_.get() == this) return;
    if (RenderModule* module = world().findModule<RenderModule>()) module->removeRenderer(&member);
    member.drawnBy_ = Ref<Renderer>(this);
}

void Renderer::release(Renderer& member, bool redraw) {
    if (member.drawnBy_.get() != this) return;
    member.drawnBy_.reset();
    if (redraw && !member.hosted_ && member.isActiveAndEnabled() && !member.object().dying())
        world().module<RenderModule>().addRenderer(&member);
}

void RenderHost::awake() {
    world().module<RenderModule>().addHost();
    counted_ = true;
}

void RenderHost::onDestroy() {
    if (!counted_) return;
    counted_ = false;
    if (RenderModule* module = world().findModule<RenderModule>()) module->removeHost();
}

void RenderHost::collectRenderers(std::vector<Renderer*>& out) const {
    out.clear();
    for (Renderer* r : object().getComponentsInChildren<Renderer>())
        if (r->isActiveAndEnabled() && !r->drawnBy()) out.push_back(r);
    std::stable_sort(out.begin(), out.end(), [](const Renderer* a, const Renderer* b) { return a->drawOrder() < b->drawOrder(); });
}

const Affine2& Renderer::placement() const {
    const Transform& t = transform();
    const uint64_t stamp = t.changeStamp();
    if (stamp != placementStamp_) {
        // Renderers of one object (a puff's circles, a sign's board and text) are submitted one
        // after the other: the second takes what the first worked out. Stamps only grow, and
        // an object made since has a newer one, so the same place and stamp are the same state.
        static struct {
            const Transform* transform = nullptr;
            uint64_t stamp = 0;
            Affine2 affine;
        } last;
        if (&t != last.transform || stamp != last.stamp) {
            last.transform = &t;
            last.stamp = stamp;
            last.affine = worldAffine(*this);
        }
        placement_ = last.affine;
        placementStamp_ = stamp;
    }
    return placement_;
}

Affine2 worldAffine(const Component& component) {
    const Transform& t = component.transform();
    return Affine2::make(t.position().xy(), t.rotation(), t.lossyScale());
}

void RenderModule::setViewport(float width, float height) {
    if (width > 0 && height > 0) {
        viewWidth_ = width;
        viewHeight_ = height;
    }
}

Camera* RenderModule::mainCamera() const {
    Camera* first = nullptr;
    for (const Ref<Camera>& ref : cameras_) {
        Camera* camera = ref.get();
        if (!camera || !camera->isActiveAndEnabled()) continue;
        if (camera->main) return camera;
        if (!first) first = camera;
    }
    return first;
}

CameraView RenderModule::view() const {
    Camera* camera = mainCamera();
    return camera ? camera->view() : CameraView{};
}

RenderContext RenderModule::context(float viewWidth, float viewHeight) const {
    RenderContext ctx;
    ctx.view = view();
    ctx.viewWidth = viewWidth > 0 ? viewWidth : 1;
    ctx.viewHeight = viewHeight > 0 ? viewHeight : 1;
    Vec2 half = ctx.view.halfExtents(ctx.viewWidth, ctx.viewHeight);
    if (ctx.view.rotation != 0) {
        float r = ctx.view.rotation * kDeg2Rad, c = std::fabs(std::cos(r)), s = std::fabs(std::sin(r));
        half = {c * half.x + s * half.y, s * half.x + c * half.y};
    }
    ctx.viewMin = ctx.view.centre - half;
    ctx.viewMax = ctx.view.centre + half;
    return ctx;
}

void RenderModule::build(float viewWidth, float viewHeight) {
    list_.clear();
    const RenderContext ctx = context(viewWidth, viewHeight);
    list_.setPixelsPerUnit(ctx.pixelsPerUnit());
    // Batches take their members first, so that none of them is also drawn on its own.
    while (!preparing_.empty()) {
        preparingNow_.swap(preparing_);
        for (auto& ref : preparingNow_)
            if (Renderer* r = ref.get()) r->waitsForPrepare_ = false;
        for (auto& ref : preparingNow_)
            if (Renderer* r = ref.get(); r && r->isActiveAndEnabled()) r->prepare(ctx);
        preparingNow_.clear();
    }
    if (holes_ > 0) compact();
    // By index: a renderer may enable another while submitting (it is drawn next frame).
    for (size_t i = 0; i < renderers_.size(); ++i) {
        // Registered means enabled and active: onDisable takes a renderer out.
        Renderer* renderer = renderers_[i].get();
        if (!renderer) continue;
        renderer->submit(list_, ctx);
        list_.clearTransform();
        list_.clearClip();
    }
    for (size_t i = 0; i < screenDrawers_.size(); ++i) {
        screenDrawers_[i]->draw(list_, ctx.viewWidth, ctx.viewHeight);
        list_.clearTransform();
        list_.clearClip();
    }
}

std::vector<Renderer*> RenderModule::liveRenderers() const {
    std::vector<Renderer*> out;
    for (const Ref<Renderer>& ref : renderers_)
        if (Renderer* renderer = ref.get(); renderer && renderer->isActiveAndEnabled()) out.push_back(renderer);
    return out;
}

void RenderModule::endOfFrame() {
    if (holes_ > 0 && holes_ * 2 >= renderers_.size()) compact();
    std::erase_if(preparing_, [](const Ref<Renderer>& r) { return !r; });
}

void RenderModule::draw() {
    if (drawingEnabled_) build();
}

void RenderModule::addRenderer(Renderer* renderer) {
    assert(renderer);
    if (!renderer) return;
    if (renderer->slot_ < renderers_.size() && renderers_[renderer->slot_].get() == renderer) return;
    renderer->slot_ = renderers_.size();
    renderers_.emplace_back(renderer);
}

void RenderModule::prepareBeforeBuild(Renderer* renderer) {
    if (!renderer || renderer->waitsForPrepare_) return;
    renderer->waitsForPrepare_ = true;
    preparing_.emplace_back(renderer);
}

void RenderModule::removeRenderer(Renderer* renderer) {
    if (!renderer || renderer->slot_ >= renderers_.size() || renderers_[renderer->slot_].get() != renderer) return;
    renderers_[renderer->slot_].reset();
    renderer->slot_ = Renderer::kNoSlot;
    ++holes_;
}

void RenderModule::compact() {
    size_t out = 0;
    for (size_t i = 0; i < renderers_.size(); ++i) {
        Renderer* renderer = renderers_[i].get();
        if (!renderer) continue;
        renderer->slot_ = out;
        renderers_[out++] = renderers_[i];
    }
    renderers_.resize(out);
    holes_ = 0;
}

void RenderModule::addCamera(Camera* camera) {
    if (!camera) return;
    for (const Ref<Camera>& ref : cameras_)
        if (ref.get() == camera) return;
    cameras_.emplace_back(camera);
}

void RenderModule::removeCamera(Camera* camera) {
    std::erase_if(cameras_, [camera](const Ref<Camera>& ref) { return !ref || ref.get() == camera; });
}

void RenderModule::addScreenDrawer(ScreenDrawer* drawer) {
    assert(drawer);
    if (drawer && std::find(screenDrawers_.begin(), screenDrawers_.end(), drawer) == screenDrawers_.end())
        screenDrawers_.push_back(drawer);
}

void RenderModule::removeScreenDrawer(ScreenDrawer* drawer) { std::erase(screenDrawers_, drawer); }

}  // namespace engine

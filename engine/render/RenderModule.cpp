/*
 * Keeps the world's enabled renderers in a slot list and turns them into a draw list each build. A
 * renderer enters the list when enabled unless a batch or a host draws it. A build lets batches
 * claim members, closes gaps, wakes parked renderers whose box the view touches, submits the rest
 * in slot order, then runs the screen drawers. Renderers that keep still are parked in cells along
 * x and skipped until the view reaches them, they move or they ask to prepare. The slot number,
 * the state byte and the cell entries must stay in step.
 */
#include "engine/render/RenderModule.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenDrawer.h"

namespace engine {

namespace {

// Parked boxes are kept in cells this wide along x; a box over more cells than kMaxParkCells is
// looked at every frame instead.
constexpr float kParkCell = 16;
// Compared with last minus first, so a box may lie in 64 cells, and one reaching into a 65th goes
// to the wide list.
constexpr int64_t kMaxParkCells = 64;
// A box is widened by this much (world units) so that rounding never hides what a renderer's own
// test would have drawn.
constexpr float kParkMargin = 0.5f;
// Builds a renderer keeps still before it is parked; doubled each time a move takes it back out,
// so that things that move now and then are not parked and unparked over and over.
constexpr uint32_t kFirstParkDelay = 30;
// Doubling from 30 gives 60, 120 and so on to 15360; the next step is cut to 16384 builds.
constexpr uint32_t kMaxParkDelay = 1u << 14;

// Floor, not a plain cast, keeps cells equal in width across zero: x = -3 gives cell -1 and x = 3
// gives cell 0.
int64_t parkCell(float x) { return static_cast<int64_t>(std::floor(x / kParkCell)); }

// The walk starts at the object itself, so a renderer beside a host on the same object counts as
// hosted too.
bool belowHost(const Object& object) {
    for (const Object* o = &object; o; o = o->parent())
        for (const auto& c : o->components())
            if (dynamic_cast<const RenderHost*>(c.get())) return true;
    return false;
}

}  // namespace

void Renderer::onEnable() {
    // A claimed renderer stays out of the module's list; its batch is told instead and decides
    // what to do with it.
    if (Renderer* batch = drawnBy_.get()) {
        batch->memberChanged();
        return;
    }
    RenderModule& module = world().module<RenderModule>();
    // Decided here and kept: a host that appears above later does not take over a renderer already
    // enabled. The host count comes first to spare the walk up the parents.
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
    // Leaving the list also unparks the member, so no cell or transform watch is left behind for
    // something the batch now draws.
    if (RenderModule* module = world().findModule<RenderModule>()) module->removeRenderer(&member);
    member.drawnBy_ = Ref<Renderer>(this);
}

void Renderer::release(Renderer& member, bool redraw) {
    if (member.drawnBy_.get() != this) return;
    member.drawnBy_.reset();
    // Hosted members stay out of the world pass, and a dying object must not be registered again
    // on its way out.
    if (redraw && !member.hosted_ && member.isActiveAndEnabled() && !member.object().dying())
        world().module<RenderModule>().addRenderer(&member);
}

void RenderHost::awake() {
    world().module<RenderModule>().addHost();
    // Remembers that this host was counted, so that one destroyed without having awoken does not
    // lower the count.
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
    // Stable, so renderers of equal order keep the sequence in which the search below the object
    // returned them.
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
    Affine2 a;
    a.translation = t.position().xy();
    t.rotationCosSin(a.cosA, a.sinA);
    a.scale = t.lossyScale();
    return a;
}

void RenderModule::setViewport(float width, float height) {
    // A zero or negative size, in either direction, leaves the last usable size in place.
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
    // Half sizes of the upright box around the turned view. With half = (8, 4.5) turned by 90
    // degrees, c is about 0 and s is 1, which gives (4.5, 8).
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
        // Swapped out because prepare() may ask for more preparing: those requests land in the
        // other list and get another round. The loop ends only when a round asks for nothing.
        preparingNow_.swap(preparing_);
        // Cleared for the whole round before any prepare() runs; otherwise a request made during
        // the round would be dropped as already waiting.
        for (auto& ref : preparingNow_)
            if (Renderer* r = ref.get()) r->waitsForPrepare_ = false;
        for (auto& ref : preparingNow_)
            if (Renderer* r = ref.get(); r && r->isActiveAndEnabled()) r->prepare(ctx);
        preparingNow_.clear();
    }
    // After preparing, since claims leave holes, and before marking, since marks are written by
    // slot and compacting changes the slots.
    if (holes_ > 0 && holes_ * 2 >= renderers_.size()) compact();
    ++builds_;
    markParkedInView(ctx);
    // By index: a renderer may enable another while submitting (it is drawn next frame).
    for (size_t i = nextUnparked(0); i < renderers_.size(); i = nextUnparked(i + 1)) {
        // Registered means enabled and active: onDisable takes a renderer out.
        Renderer* renderer = renderers_[i].get();
        if (!renderer) continue;
        renderer->submit(list_, ctx);
        // A transform or clip left set by one renderer must not reach the commands of the next.
        list_.clearTransform();
        list_.clearClip();
        if (renderer->parked_)
            states_[i] = kParked;  // drawn because the view reaches it
        else if (renderer->mayPark_)
            considerParking(*renderer);
    }
    for (size_t i = 0; i < screenDrawers_.size(); ++i) {
        screenDrawers_[i]->draw(list_, ctx.viewWidth, ctx.viewHeight);
        list_.clearTransform();
        list_.clearClip();
    }
}

// Most of a level's scenery lies parked: runs of parked slots are passed eight at a time.
size_t RenderModule::nextUnparked(size_t i) const {
    constexpr uint64_t kEightParked = 0x0101010101010101ull * kParked;
    const size_t n = states_.size();
    for (uint64_t word; i + 8 <= n; i += 8) {
        // Copied into a word, so the bytes need no alignment. With 20 slots and only slot 10 live,
        // the first eight pass at once, the second eight stop the loop, and the byte scan walks
        // from 8 to 10.
        std::memcpy(&word, states_.data() + i, sizeof word);
        if (word != kEightParked) break;
    }
    while (i < n && states_[i] == kParked) ++i;
    return i;
}

std::vector<Renderer*> RenderModule::liveRenderers() const {
    std::vector<Renderer*> out;
    for (const Ref<Renderer>& ref : renderers_)
        if (Renderer* renderer = ref.get(); renderer && renderer->isActiveAndEnabled()) out.push_back(renderer);
    return out;
}

void RenderModule::endOfFrame() {
    // Waiting until half the slots are holes spreads the cost of moving entries: 10 slots are
    // compacted at 5 holes, not at 4.
    if (holes_ > 0 && holes_ * 2 >= renderers_.size()) compact();
    std::erase_if(preparing_, [](const Ref<Renderer>& r) { return !r; });
}

void RenderModule::draw() {
    if (drawingEnabled_) build();
}

void RenderModule::addRenderer(Renderer* renderer) {
    assert(renderer);
    if (!renderer) return;
    // Both the range and the entry are checked, so adding a registered renderer twice changes
    // nothing and it keeps its place in the order.
    if (renderer->slot_ < renderers_.size() && renderers_[renderer->slot_].get() == renderer) return;
    renderer->slot_ = renderers_.size();
    renderers_.emplace_back(renderer);
    states_.push_back(kLive);
    renderer->stillSince_ = builds_;
    renderer->stillStamp_ = 0;
}

void RenderModule::prepareBeforeBuild(Renderer* renderer) {
    // Not counted as a move, so the park delay stays as it was. It comes before the waiting test,
    // so a parked renderer is taken out even when its request is already queued.
    if (renderer && renderer->parked_) unpark(*renderer, false);
    if (!renderer || renderer->waitsForPrepare_) return;
    renderer->waitsForPrepare_ = true;
    preparing_.emplace_back(renderer);
}

void RenderModule::removeRenderer(Renderer* renderer) {
    if (!renderer || renderer->slot_ >= renderers_.size() || renderers_[renderer->slot_].get() != renderer) return;
    // Must come before the slot is emptied: unpark() marks the slot live, and the line below then
    // overrides that for the hole.
    if (renderer->parked_) unpark(*renderer, false);
    // The slot is emptied rather than erased, so the other renderers' slots stay valid, even when
    // this happens while a build walks the list.
    renderers_[renderer->slot_].reset();
    states_[renderer->slot_] = kParked;  // a hole is passed as parked slots are, eight at a time
    renderer->slot_ = Renderer::kNoSlot;
    ++holes_;
}

// Slides the entries down in place, keeping their order; `out` never passes `i`. Cells refer to
// renderers rather than slots, so they need no update.
void RenderModule::compact() {
    size_t out = 0;
    for (size_t i = 0; i < renderers_.size(); ++i) {
        Renderer* renderer = renderers_[i].get();
        if (!renderer) continue;
        renderer->slot_ = out;
        states_[out] = states_[i];
        renderers_[out++] = renderers_[i];
    }
    renderers_.resize(out);
    states_.resize(out);
    holes_ = 0;
}

void RenderModule::considerParking(Renderer& r) {
    const Transform& t = r.transform();
    uint64_t stamp = t.changeStamp();
    // A batch also counts changes below it, so one moving part keeps the whole batch from parking.
    if (r.drawsBelow()) stamp = std::max(stamp, t.stampBelow());
    if (stamp != r.stillStamp_) {
        r.stillStamp_ = stamp;
        r.stillSince_ = builds_;
        return;
    }
    if (r.parkDelay_ == 0) r.parkDelay_ = kFirstParkDelay;
    // With a delay of 30, a stamp first seen at build 100 lets the renderer park at build 130. If
    // stillBounds() cannot tell then, it is asked again in the next build.
    if (builds_ - r.stillSince_ < r.parkDelay_) return;
    Vec2 min, max;
    bool empty = false;
    if (r.stillBounds(min, max, empty)) park(r, min, max, empty);
}

template <class F>
void RenderModule::forParkedCells(const Renderer& r, F&& f) {
    if (r.parkedEmpty_) return;
    // Parking and unparking both find the cells from this stored box, so it must not change while
    // the renderer is parked. A box from x = -3 to 20 lies in cells -1, 0 and 1.
    const int64_t first = parkCell(r.parkedMin_.x), last = parkCell(r.parkedMax_.x);
    if (last - first >= kMaxParkCells) {
        f(parkedWide_);
        return;
    }
    for (int64_t c = first; c <= last; ++c) f(parkedCells_[c]);
}

void RenderModule::park(Renderer& r, Vec2 min, Vec2 max, bool empty) {
    if (!watching_) {
        world_.addMoveWatcher(this);
        watching_ = true;
    }
    r.parked_ = true;
    r.parkedEmpty_ = empty;
    r.parkedMin_ = min - Vec2(kParkMargin, kParkMargin);
    r.parkedMax_ = max + Vec2(kParkMargin, kParkMargin);
    states_[r.slot_] = kParked;
    ++parkedCount_;
    forParkedCells(r, [&](std::vector<Ref<Renderer>>& cell) {
        if (cell.size() == cell.capacity()) cell.reserve(std::max<size_t>(32, cell.size() * 2));
        cell.emplace_back(&r);
    });
    // Must match the unwatch in unpark(), so drawsBelow() has to give the same answer in both
    // places.
    r.transform().watch(r.drawsBelow());
}

void RenderModule::unpark(Renderer& r, bool moved) {
    if (!r.parked_) return;
    forParkedCells(r, [&](std::vector<Ref<Renderer>>& cell) {
        // Entries whose renderer is gone are swept out of the cell as well.
        std::erase_if(cell, [&](const Ref<Renderer>& ref) { return !ref || ref.get() == &r; });
    });
    r.transform().unwatch(r.drawsBelow());
    r.parked_ = false;
    --parkedCount_;
    if (r.slot_ < states_.size()) states_[r.slot_] = kLive;
    // The still count starts over, so the renderer has to keep still for its full delay before it
    // parks again.
    r.stillSince_ = builds_;
    r.stillStamp_ = 0;
    // Only a real move doubles the delay; leaving the list or asking to prepare does not.
    if (moved) r.parkDelay_ = std::min(kMaxParkDelay, r.parkDelay_ * 2);
}

void RenderModule::markParkedInView(const RenderContext& ctx) {
    if (parkedCount_ == 0) return;
    auto mark = [&](const std::vector<Ref<Renderer>>& cell) {
        for (const Ref<Renderer>& ref : cell) {
            Renderer* r = ref.get();
            // Boxes that just touch the view's edge count as in view. A renderer found in several
            // cells is marked again with the same value, which does no harm.
            if (!r || !r->parked_ || r->parkedMax_.x < ctx.viewMin.x || r->parkedMin_.x > ctx.viewMax.x ||
                r->parkedMax_.y < ctx.viewMin.y || r->parkedMin_.y > ctx.viewMax.y)
                continue;
            states_[r->slot_] = kParkedInView;
        }
    };
    mark(parkedWide_);
    const int64_t first = parkCell(ctx.viewMin.x), last = parkCell(ctx.viewMax.x);
    // Walks whichever is fewer: a view over cells 0 to 100 with 40 cells stored goes through the
    // stored ones instead of looking up 101.
    if (last - first >= static_cast<int64_t>(parkedCells_.size())) {
        for (const auto& [cell, list] : parkedCells_)
            if (cell >= first && cell <= last) mark(list);
        return;
    }
    for (int64_t c = first; c <= last; ++c)
        if (auto it = parkedCells_.find(c); it != parkedCells_.end()) mark(it->second);
}

// Whatever moved takes the parked renderers at and below it back out: only the branches that
// hold watches are walked.
void RenderModule::watchedMoved(Object& object) {
    if (parkedCount_ == 0) return;
    std::vector<Object*>& pending = movedScratch_;
    pending.clear();
    pending.push_back(&object);
    while (!pending.empty()) {
        Object* o = pending.back();
        pending.pop_back();
        // No watch here or further down means nothing parked to take out, so the whole branch is
        // dropped.
        if (o->transform().watchedAtOrBelow() == 0) continue;
        for (const auto& c : o->components())
            if (auto* r = dynamic_cast<Renderer*>(c.get()); r && r->parked_) unpark(*r, true);
        for (Object* child : o->children()) pending.push_back(child);
    }
}

void RenderModule::addCamera(Camera* camera) {
    if (!camera) return;
    for (const Ref<Camera>& ref : cameras_)
        if (ref.get() == camera) return;
    cameras_.emplace_back(camera);
}

void RenderModule::removeCamera(Camera* camera) {
    // Cameras that no longer exist are dropped along the way.
    std::erase_if(cameras_, [camera](const Ref<Camera>& ref) { return !ref || ref.get() == camera; });
}

void RenderModule::addScreenDrawer(ScreenDrawer* drawer) {
    assert(drawer);
    // Null and repeated drawers are ignored; the others draw in the order they were added.
    if (drawer && std::find(screenDrawers_.begin(), screenDrawers_.end(), drawer) == screenDrawers_.end())
        screenDrawers_.push_back(drawer);
}

void RenderModule::removeScreenDrawer(ScreenDrawer* drawer) { std::erase(screenDrawers_, drawer); }

}  // namespace engine

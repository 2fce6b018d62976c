/*
 * Counts down in world time and, each time the count runs out, puts one effect at its object's
 * position, showing a hidden one again if it can and building a new one if not. The first effect
 * built settles whether reuse is possible; if so, each new effect's FxLife gets a reference to
 * this emitter and hands itself back through takeBack. That fills the idle list which reuse drains
 * and onDisable destroys.
 */
#include "game/fx/FxEmitter.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "game/fx/FxLife.h"
#include "game/fx/FxRandom.h"

namespace game {

namespace {

// Only drawn parts below the effect's own FxLife: nothing else that a life could have changed.
bool onlyDrawn(const engine::Object& o, bool root) {
    for (const auto& c : o.components()) {
        if (root && dynamic_cast<FxLife*>(c.get())) continue;
        if (!dynamic_cast<engine::Renderer*>(c.get())) return false;
    }
    for (const engine::Object* child : o.children())
        if (!onlyDrawn(*child, false)) return false;
    return true;
}

}  // namespace

void FxEmitter::onEnable() { untilNext_ = 0; }

void FxEmitter::onDisable() {
    for (const engine::Ref<FxLife>& puff : idle_)
        if (FxLife* p = puff.get()) world().destroy(&p->object());
    idle_.clear();
}

bool FxEmitter::takeBack(FxLife& puff) {
    // On false, FxLife::update destroys the puff itself, so nothing joins the idle list once
    // onDisable has emptied it.
    if (!isActiveAndEnabled() || object().dying() || puff.object().dying()) return false;
    puff.object().setActive(false);
    idle_.emplace_back(&puff);
    return true;
}

bool FxEmitter::reuse(engine::Vec3 at) {
    while (!idle_.empty()) {
        FxLife* puff = idle_.back().get();
        // Popped before the check, so a reference whose puff has gone is dropped and the search
        // moves on.
        idle_.pop_back();
        if (!puff) continue;
        engine::Object& o = puff->object();
        o.transform().setPosition(at);
        o.transform().setRotation(0);
        o.setActive(true);
        puff->relive();
        return true;
    }
    return false;
}

void FxEmitter::update() {
    if (!prefab || interval <= 0) return;
    untilNext_ -= world().deltaTime();
    if (untilNext_ > 0) return;
    // With interval 0.1 and jitter 0.3 the wait falls between 0.07 and 0.13 s; the clamp keeps it
    // from going negative.
    untilNext_ = interval * (1 + std::clamp(jitter, 0.0f, 1.0f) * fx::signedUnit());
    engine::Vec3 at = transform().position();
    at.x += offsetJitter.x * fx::signedUnit();
    at.y += offsetJitter.y * fx::signedUnit();
    if (reuse(at)) return;
    engine::Object* made = world().instantiate(prefab, at, 0);
    // A prefab that cannot be built has been logged by the loader; stop asking for it.
    if (!made) {
        prefab = {};
        return;
    }
    FxLife* life = made->getComponent<FxLife>();
    if (reuse_ == Reuse::Unknown) reuse_ = life && onlyDrawn(*made, true) ? Reuse::Yes : Reuse::No;
    if (reuse_ == Reuse::Yes && life) life->emitter = this;
}

MOTOFLIP_COMPONENT(FxEmitter, FIELD(prefab), FIELD(interval), FIELD(jitter), FIELD(offsetJitter));

}  // namespace game

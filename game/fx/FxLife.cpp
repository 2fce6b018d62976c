/*
 * Runs one effect from start to removal: start varies the fields and records scale and colours,
 * then update moves, turns, scales and fades from those records as age grows. At the end the
 * object goes back to its emitter if that accepts it, and is destroyed otherwise. A returned
 * object begins again through relive, which must undo what the last life changed before it calls
 * start.
 */
#include "game/fx/FxLife.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "game/fx/FxEmitter.h"
#include "game/fx/FxRandom.h"

namespace game {

void FxLife::start() {
    // Kept on the first start only, because the spread below multiplies the fields in place;
    // relive restores them from here, so variations don't compound from one life to the next.
    if (!authoredKept_) {
        authored_ = {life, delay, spin, velocity};
        authoredKept_ = true;
    }
    if (spread > 0) {
        // A spread of 0.3 turns a life of 0.6 into 0.42 to 0.78 and gives a rotation argument
        // within 7.5 either way. Each signedUnit call draws afresh, so life, speed, direction and
        // spin vary independently.
        const float s = std::clamp(spread, 0.0f, 1.0f);
        life *= 1 + fx::signedUnit() * s;
        velocity = velocity * (1 + fx::signedUnit() * s);
        velocity = velocity.rotated(fx::signedUnit() * s * 25);
        spin *= 1 + fx::signedUnit() * s;
    }
    baseScale_ = transform().localScale();
    parts_.clear();
    // Records the colours as they are now as full opacity, so it has to run before applyOpacity
    // dims them.
    collect(object());
    transform().setLocalScale(baseScale_ * scaleAt(0));
    applyOpacity(delay > 0 ? 0 : opacityAt(0));
}

// The drawn parts of this object and of children without an FxLife of their own (those fade
// on their own clock).
void FxLife::collect(const engine::Object& o) {
    // Shapes, then sprites, then texts, each in component order.
    for (const auto& c : o.components())
        if (auto* s = dynamic_cast<engine::ShapeRenderer*>(c.get()))
            parts_.push_back({engine::Ref<engine::Component>(s), Tinted::Kind::Shape, s->color, s->colorTop, s->outlineColor});
    for (const auto& c : o.components())
        if (auto* s = dynamic_cast<engine::SpriteRenderer*>(c.get()))
            parts_.push_back({engine::Ref<engine::Component>(s), Tinted::Kind::Sprite, s->tint, {}, {}});
    for (const auto& c : o.components())
        if (auto* t = dynamic_cast<engine::TextRenderer*>(c.get()))
            parts_.push_back({engine::Ref<engine::Component>(t), Tinted::Kind::Text, t->color, {}, {}});
    for (const engine::Object* child : o.children())
        if (!child->getComponent<FxLife>()) collect(*child);
}

float FxLife::opacityAt(float t) const {
    float a = 1;
    if (fadeIn > 0 && t < fadeIn) a = std::max(0.0f, t / fadeIn);
    // The lower of the two ramps wins, so overlapping fades don't jump. With life 0.6 and fadeOut
    // 0.4, t = 0.4 gives 0.2 / 0.4 = 0.5. A life of 0 has no end to fade toward.
    if (life > 0 && fadeOut > 0) a = std::min(a, std::clamp((life - t) / fadeOut, 0.0f, 1.0f));
    return a;
}

float FxLife::scaleAt(float t) const {
    if (life <= 0) return scaleFrom;
    float u = std::clamp(t / life, 0.0f, 1.0f);
    // Halfway through, u = 0.5 becomes 0.75, so a scale from 0.5 to 1.4 has already reached 1.175.
    u = 1 - (1 - u) * (1 - u);  // out-quad: quick growth that settles
    return scaleFrom + (scaleTo - scaleFrom) * u;
}

void FxLife::applyOpacity(float a) {
    for (Tinted& p : parts_) {
        engine::Component* c = p.renderer.get();
        if (!c) continue;
        switch (p.kind) {
        case Tinted::Kind::Shape: {
            auto* s = static_cast<engine::ShapeRenderer*>(c);
            s->color.a = p.color.a * a;
            s->colorTop.a = p.colorTop.a * a;
            s->outlineColor.a = p.outline.a * a;
            break;
        }
        case Tinted::Kind::Sprite: static_cast<engine::SpriteRenderer*>(c)->tint.a = p.color.a * a; break;
        case Tinted::Kind::Text: static_cast<engine::TextRenderer*>(c)->color.a = p.color.a * a; break;
        }
    }
}

void FxLife::relive() {
    life = authored_.life;
    delay = authored_.delay;
    spin = authored_.spin;
    velocity = authored_.velocity;
    age_ = 0;
    // Colour and scale go back before start, which reads both as its new base. Otherwise the faded
    // alpha of the last life would be recorded as full opacity and the final scale would be
    // multiplied again.
    applyOpacity(1);  // the parts' own colours
    transform().setLocalScale(baseScale_);
    relivedAt_ = world().frameCount();
    start();
}

void FxLife::update() {
    if (relivedAt_ == world().frameCount()) return;  // as a new object, it starts with the next frame
    const float dt = world().deltaTime();
    if (delay > 0) {
        delay -= dt;
        if (delay > 0) return;
    }
    age_ += dt;
    velocity += acceleration * dt;
    if (velocity.x != 0 || velocity.y != 0) transform().translate(velocity * dt);
    if (spin != 0) transform().rotate(spin * dt);
    if (scaleFrom != 1 || scaleTo != 1) transform().setLocalScale(baseScale_ * scaleAt(age_));
    applyOpacity(opacityAt(age_));
    if (life > 0 && age_ >= life) {
        // A true result means the object is now hidden and held by the emitter, so it must not be
        // destroyed.
        if (FxEmitter* e = emitter.get(); e && e->takeBack(*this)) return;
        world().destroy(&object());
    }
}

MOTOFLIP_COMPONENT(FxLife, FIELD(life), FIELD(fadeIn), FIELD(fadeOut), FIELD(scaleFrom), FIELD(scaleTo),
                   FIELD(velocity), FIELD(acceleration), FIELD(spin), FIELD(spread), FIELD(delay));

}  // namespace game

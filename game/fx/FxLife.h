#pragma once
// A short-lived effect (dust puff, smoke, explosion flash, debris): it drifts, spins, grows and
// fades the drawn parts of its object and children, then removes the object. Debris with a
// RigidBody moves by physics and only fades; `velocity` is for objects without a body.
//
// Content: {"type": "FxLife", "life": 0.6, "fadeIn": 0, "fadeOut": 0.4, "scaleFrom": 0.5,
//           "scaleTo": 1.4, "velocity": [-1, 0.8], "acceleration": [0, 0.5], "spin": 90,
//           "spread": 0.3, "delay": 0}
// `spread` (0..1) varies life, velocity and spin per object by up to that fraction, from a
// generator of its own so effects never disturb the game's random sequence. `delay` hides the
// object's parts for that many seconds first (a staggered burst).
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Pool.h"

namespace engine {
class Object;
}

namespace game {

class FxEmitter;

class FxLife : public engine::Component {
public:
    float life = 1;        // seconds from the start (after the delay) to removal; 0 keeps the object
    float fadeIn = 0;      // seconds
    float fadeOut = 0.5f;  // seconds before the end of life
    float scaleFrom = 1;   // factors of the authored scale, eased out over the life
    float scaleTo = 1;
    engine::Vec2 velocity;      // world units per second
    engine::Vec2 acceleration;  // world units per second squared
    float spin = 0;         // degrees per second
    float spread = 0;
    float delay = 0;

    // Set by the emitter that made it: at the end of its life the object goes back to that
    // emitter, hidden, to be shown again as a later puff instead of being destroyed and made anew.
    engine::Ref<FxEmitter> emitter;

    void start() override;
    void update() override;
    // Lives again from the start, as a fresh copy of its prefab would (its object shown and placed).
    void relive();

    // Opacity factor at a time since the start (after the delay), 0..1.
    float opacityAt(float t) const;
    float scaleAt(float t) const;

private:
    struct Tinted {
        enum class Kind : uint8_t { Shape, Sprite, Text };
        engine::Ref<engine::Component> renderer;  // a part may be destroyed before the effect ends
        Kind kind;  // what the renderer is, found once when collected
        engine::Color color, colorTop, outline;
    };
    void collect(const engine::Object& o);
    void applyOpacity(float a);

    std::vector<Tinted, engine::PoolAllocator<Tinted>> parts_;
    engine::Vec2 baseScale_{1, 1};
    float age_ = 0;
    // The fields as the prefab had them, before a life changed them.
    struct Authored {
        float life = 0, delay = 0, spin = 0;
        engine::Vec2 velocity;
    };
    Authored authored_;
    bool authoredKept_ = false;
    uint64_t relivedAt_ = UINT64_MAX;  // the frame it was shown again in: its life goes on from the next
};

}  // namespace game

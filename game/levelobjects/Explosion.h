#pragma once
// What every explosive shares: the bang (sound, camera shake, effect) and the crate's state,
// which is its layer. An armed crate sits on layer 0; a spent one on layer 12, where physics
// ignores it and where its drawn parts are switched off, so it is gone from the track. Chain
// reactions set off armed crates only; a direct explode does not look.
#include "engine/core/Math.h"
#include "game/levelobjects/TrapConventions.h"

namespace engine {
class Object;
class World;
struct PrefabRef;
}  // namespace engine

namespace game::explosion {

inline constexpr int kArmedLayer = layers::standard;
inline constexpr int kSpentLayer = layers::spent;
inline constexpr float kShakeTime = 0.4f;
inline constexpr float kShakeAmplitude = 2;
inline constexpr float kShakeFrequency = 2;

// The explosion clip on the effect channel, when the music player exists.
void playSound();
// 0.4 s at amplitude 2 and frequency 2, when a level controller exists.
void shakeCamera();
// One copy of the prefab at the point, unrotated, at the top of the scene; nullptr (and a log
// line naming `owner` and the field) when it is not set or cannot be built.
engine::Object* spawn(const engine::Object& owner, const char* field, const engine::PrefabRef& prefab, engine::Vec3 at);

bool isArmed(const engine::Object& crate);
// Layer 12, and every drawn part of the crate (its object and the objects below) switched off.
void spend(engine::Object& crate);
// Layer 0, and every drawn part switched on again.
void rearm(engine::Object& crate);

}  // namespace game::explosion

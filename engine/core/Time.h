#pragma once
// Clocks of the current World. timeScale 0 pauses physics, scaled waits and scaled tweens.
#include <cstdint>

namespace engine::Time {

float time();                   // scaled seconds since the world started
float deltaTime();              // scaled frame time (fixedDeltaTime inside fixedUpdate)
float unscaledDeltaTime();
float fixedDeltaTime();         // the fixed step, default 1/50 s
double realtimeSinceStartup();  // unscaled seconds since the world started
float timeScale();
void setTimeScale(float scale);  // negative or non-finite values are refused (log)
uint64_t frameCount();

}  // namespace engine::Time

#pragma once
// What the physics takes: every number that reaches Box2D is checked against these first, so
// that no content, stored or remote value can trip one of Box2D's assertions or turn the
// simulation into infinities. A value outside is refused where it enters (a setter, a body's
// creation, a transform's move), with an error in the log.
#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/WorldBounds.h"

namespace engine::physics_limits {

inline constexpr float kWorldExtent = world_bounds::kExtent;  // |x| and |y| of any body
inline constexpr float kMaxShapeSize = 5000;    // a side, a diameter, a shape's reach from its body
inline constexpr float kMinMass = 1e-3f, kMaxMass = 1e6f;  // kilograms
inline constexpr float kMaxInertia = 1e9f;      // kg·m²
inline constexpr float kMaxSpeed = 1e4f;        // metres per second
inline constexpr float kMaxAngularSpeed = 1e6f; // degrees per second
inline constexpr float kMaxDrag = 1e4f;
inline constexpr float kMaxGravityScale = 1e3f;
inline constexpr float kMaxFriction = 1e3f;
inline constexpr float kMaxForce = 1e9f;        // forces, torques and impulses
inline constexpr float kMaxAngle = 1e6f;        // degrees of a joint's limit
inline constexpr float kMaxFrequency = 1e3f;    // hertz, and damping ratios too

// NaN is never within anything.
inline bool within(float v, float lowest, float highest) { return v >= lowest && v <= highest; }
inline bool withinMagnitude(float v, float most) { return within(v, -most, most); }
inline bool withinMagnitude(Vec2 v, float most) { return withinMagnitude(v.x, most) && withinMagnitude(v.y, most); }
inline bool insideWorld(Vec2 p) { return withinMagnitude(p, kWorldExtent); }

}  // namespace engine::physics_limits

#pragma once
// How far the world reaches. Content that places anything beyond is refused where it loads, and
// the physics never lets a body go there.
namespace engine::world_bounds {

inline constexpr float kExtent = 100000;     // |x| and |y| of any object, in metres
inline constexpr float kMaxScale = 1000;     // |x| and |y| of an object's own scale
inline constexpr float kMaxRotation = 1e6f;  // degrees (rotations accumulate, but not this far)

}  // namespace engine::world_bounds

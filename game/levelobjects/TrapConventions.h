#pragma once
// What every level object shares: the tags by which it knows the bike (and the bike knows it),
// the layers that mean something, and the ways to reach the bike from a contact.
//
// The bike's colliders: "bike" on the root (which carries newBikeController), "shell" on the
// body's trigger (which carries Shell), "shellTop" on a further trigger that objects accepting it
// treat like "shell". Tags on level objects are level data; no component assigns one.
#include <string_view>

namespace engine {
class Collider;
class Object;
}  // namespace engine

namespace game {

class newBikeController;

namespace tags {
inline constexpr std::string_view bike = "bike";
inline constexpr std::string_view shell = "shell";
inline constexpr std::string_view shellTop = "shellTop";
inline constexpr std::string_view die = "die";
inline constexpr std::string_view destroyWood = "destroy_wood";  // breaks a ladder
inline constexpr std::string_view jump = "jump";                 // a vehicle a pad throws
}  // namespace tags

namespace layers {
inline constexpr int standard = 0;  // where objects are returned to
inline constexpr int ground = 8;    // a head contact kills; counts for flips
inline constexpr int flipGround = 10;
inline constexpr int spent = 12;    // exploded crates
inline constexpr int passing = 15;  // meets nothing (a flap's part while it turns)
}  // namespace layers

// The object the collider sits on, and whether it carries the tag.
bool hasTag(const engine::Collider& collider, std::string_view tag);
bool isShell(const engine::Collider& collider);
bool isShellOrTop(const engine::Collider& collider);

// The live bike, or nullptr (before the spawn and after a death).
newBikeController* liveBike();
// The bike of an entering "shell" collider (its Shell's bc, if alive), else the live bike.
newBikeController* bikeOfShell(const engine::Collider& collider);

}  // namespace game

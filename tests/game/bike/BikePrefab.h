#pragma once
// The bike template's physical set-up as content JSON, exactly as the bike prefabs carry it
// (without the art). Tests build bikes from it; /work/briefs/bike-setup.md quotes it.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace game::test {

struct BikeSetup {
    // Body (root): frame and rider.
    // The leans' torques dwarf the bike's weight, so the body itself barely resists turning
    // (tiny inertia) and loses its own spin at once (huge angular drag): the bike then turns
    // only as fast as it can swing its wheels, the leans stay near their 180 deg/s limit, a
    // released lean stops, and gravity on the wheels sets a lifted bike back down within about
    // a second. The low centre of mass keeps a wheelie from tipping over early.
    float bodyMass = 1;
    float bodyInertia = 1;
    engine::Vec2 bodyCenterOfMass{0, -0.8f};
    engine::Vec2 bodySize{1.6f, 0.6f};
    float bodyGravity = 2;
    float bodyDrag = 1;
    float bodyAngularDrag = 600;
    float bodyFriction = 0.4f;
    // Wheels.
    float wheelRadius = 0.45f;
    float wheelMass = 1;
    float wheelGravity = 0.9f;
    float frontDrag = 0;
    float backDrag = 1;
    float wheelAngularDrag = 0.05f;
    float wheelFriction = 0.95f;
    engine::Vec2 frontAnchor{0.8f, -0.45f};
    engine::Vec2 backAnchor{-0.8f, -0.45f};
    // Triggers.
    // The body's trigger reaches 5 cm below the wheels, so that it rests in the ground while the
    // bike rides and leaves it only when both wheels do: the flip counter needs that.
    engine::Vec2 shellSize{1.6f, 1.7f};
    engine::Vec2 shellOffset{0, -0.1f};
    engine::Vec2 headCentre{0.05f, 1.05f};
    float headRadius = 0.17f;
    int bikeLayer = 9;
    // Prefabs and animation content ("" leaves them out).
    std::string seed, boom, debris, skeleton, animator, engineClip;
};

// The template tree: root "Bike" (id "bike") with children FrontWheel, BackWheel, FontW, BackW,
// PointSeed, Shell, ShellTop, Head, SmokeDf, SmokeAf and (with a skeleton) Rider.
nlohmann::json bikePrefab(const BikeSetup& setup = {});

}  // namespace game::test

#pragma once
// The bike template's physical set-up as content JSON, exactly as the bike prefabs carry it
// (without the art). Tests build bikes from it; /work/briefs/bike-setup.md quotes it.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace moto::test {

struct BikeSetup {
    // Body (root): frame and rider.
    float bodyMass = 1;
    float bodyInertia = 80;
    mf::Vec2 bodyCenterOfMass{0, -0.2f};
    mf::Vec2 bodySize{1.6f, 0.6f};
    float bodyGravity = 2;
    float bodyDrag = 1;
    float bodyAngularDrag = 0.05f;
    float bodyFriction = 0.4f;
    // Skids ahead of the front wheel and behind the back wheel: they meet the ground when the
    // bike pitches past about 30 degrees on its wheels, so a stoppie or a wheelie rests on them
    // instead of tipping over (radius 0: none).
    mf::Vec2 noseSkid{1.35f, -0.45f};
    mf::Vec2 tailSkid{-1.35f, -0.45f};
    float skidRadius = 0.08f;
    float skidFriction = 0.6f;
    // Wheels.
    float wheelRadius = 0.45f;
    float wheelMass = 1;
    float wheelGravity = 0.9f;
    float frontDrag = 0;
    float backDrag = 1;
    float wheelAngularDrag = 0.05f;
    float wheelFriction = 0.95f;
    mf::Vec2 frontAnchor{0.8f, -0.35f};
    mf::Vec2 backAnchor{-0.8f, -0.35f};
    // Triggers.
    mf::Vec2 shellSize{1.2f, 0.9f};
    mf::Vec2 shellOffset{0, 0.3f};
    mf::Vec2 headCentre{0.05f, 1.05f};
    float headRadius = 0.17f;
    int bikeLayer = 9;
    // Prefabs and animation content ("" leaves them out).
    std::string seed, boom, debris, skeleton, animator, engineClip;
};

// The template tree: root "Bike" (id "bike") with children FrontWheel, BackWheel, FontW, BackW,
// PointSeed, Shell, ShellTop, Head, SmokeDf, SmokeAf and (with a skeleton) Rider.
nlohmann::json bikePrefab(const BikeSetup& setup = {});

}  // namespace moto::test

/*
 * Turns a BikeSetup into the JSON tree that BikeRig::spawn instantiates. The small helpers make
 * the wheels, markers and triggers, and bikePrefab hangs them under the root "bike" next to the
 * body's own components. Parts refer to one another by id string, so an id changed on a child must
 * also change in the controller's fields and in the joints. The tree is rounded last, once it is
 * complete.
 */
#include "BikePrefab.h"

#include <cmath>

namespace game::test {

using nlohmann::json;

namespace {

json vec(engine::Vec2 v) { return json::array({v.x, v.y}); }

// Floats written as the short decimals a content file holds (0.45, not 0.449999988).
void roundNumbers(json& j) {
    // Integers fail this test and keep their type, so layers and the ground mask are written as
    // whole numbers.
    if (j.is_number_float()) {
        // 0.45f widens to 0.449999988; times 1e6 and rounded it is 450000, and the division gives
        // 0.45. Anything smaller than half a millionth becomes 0.
        j = std::round(j.get<double>() * 1e6) / 1e6;
    } else if (j.is_structured()) {
        for (auto& e : j) roundNumbers(e);
    }
}

// The anchor is the wheel's position under the bike root, and the hinge's own anchor of {0, 0}
// puts the pivot at the wheel's centre. Drag is a parameter because the front and back wheels
// differ in it.
json wheel(const char* id, const char* name, engine::Vec2 anchor, float drag, const BikeSetup& s) {
    return {
        {"id", id}, {"name", name}, {"layer", s.bikeLayer}, {"position", vec(anchor)},
        {"components",
         json::array({
             {{"type", "RigidBody"}, {"mass", s.wheelMass}, {"gravityScale", s.wheelGravity}, {"linearDrag", drag},
              {"angularDrag", s.wheelAngularDrag}, {"sleepingAllowed", false}},
             {{"type", "CircleCollider"}, {"radius", s.wheelRadius}, {"friction", s.wheelFriction}},
             // The joint sits on the wheel so that each wheel's hinge can be named on its own.
             {{"type", "HingeJoint"}, {"connectedBody", "bike"}, {"anchor", json::array({0, 0})}},
         })},
    };
}

json marker(const char* id, const char* name, engine::Vec2 at) {
    return {{"id", id}, {"name", name}, {"position", vec(at)}};
}

// A null extra means the trigger carries its shape and no script, as shellTop does.
json trigger(const char* id, const char* name, const char* tag, json shape, json extra, int layer) {
    json comps = json::array({std::move(shape)});
    if (!extra.is_null()) comps.push_back(std::move(extra));
    return {{"id", id}, {"name", name}, {"tag", tag}, {"layer", layer}, {"components", comps}};
}

}  // namespace

json bikePrefab(const BikeSetup& s) {
    // The string values are ids of nodes in this same tree. The ground mask is 1 << 8 = 256, the
    // bit of layer 8, where BikeRig puts its ground.
    json controller = {
        {"type", "newBikeController"},
        {"FontWheel", "wheelF"}, {"BackWheel", "wheelB"}, {"moto", "bike"}, {"backTire", "wheelB"},
        {"FontW", "fontW"}, {"BackW", "backW"}, {"PointSeed", "pointSeed"},
        {"smokeDf", "smokeDf"}, {"smokeAf", "smokeAf"},
        {"groundLayer", 1 << 8},
    };
    if (!s.seed.empty()) controller["Seed"] = s.seed;
    if (!s.boom.empty()) controller["Boom"] = s.boom;
    // One debris prefab fills all six slots, so a death leaves six objects of the same name.
    if (!s.debris.empty())
        for (const char* f : {"bikeAfDie", "bodyAfDie", "wheelAfDie", "wheelAfDie1", "afDie", "afDie1"}) controller[f] = s.debris;
    // This must share its condition with the block that adds the rider child, or the reference
    // would name an id that does not exist.
    if (!s.skeleton.empty()) controller["riderSkeleton"] = "rider";

    // The controller is copied into the array here, so its optional fields have to be set before
    // this point.
    json comps = json::array({
        {{"type", "RigidBody"}, {"mass", s.bodyMass}, {"inertia", s.bodyInertia},
         {"centerOfMass", vec(s.bodyCenterOfMass)}, {"gravityScale", s.bodyGravity}, {"linearDrag", s.bodyDrag},
         {"angularDrag", s.bodyAngularDrag}, {"sleepingAllowed", false}},
        {{"type", "BoxCollider"}, {"size", vec(s.bodySize)}, {"friction", s.bodyFriction}},
        controller,
    });
    json audio = {{"type", "AudioSource"}, {"loop", true}, {"playOnAwake", false}};
    if (!s.engineClip.empty()) audio["clip"] = s.engineClip;
    // Index 2 relies on the rigid body and the box being the first two entries; the sound source
    // lands between them and the controller.
    comps.insert(comps.begin() + 2, audio);
    json animator = {{"type", "Animator"}};
    if (!s.animator.empty()) animator["controller"] = s.animator;
    comps.push_back(animator);

    // Sets the 0.3 high top box directly on the shell. With the defaults the shell ends at -0.1 +
    // 0.85 = 0.75, and the centre at 0.75 + 0.15 = 0.9 puts the box's lower edge at that same
    // 0.75.
    const engine::Vec2 shellTop{s.shellOffset.x, s.shellOffset.y + s.shellSize.y / 2 + 0.15f};
    // The FontW and BackW markers start at the wheel anchors but are separate nodes without a
    // body. PointSeed lies behind the back wheel, 5 cm above its lowest point: with the defaults
    // {-1.0, -0.85}, where the wheel reaches down to -0.9.
    json children = json::array({
        wheel("wheelF", "FrontWheel", s.frontAnchor, s.frontDrag, s),
        wheel("wheelB", "BackWheel", s.backAnchor, s.backDrag, s),
        marker("fontW", "FontW", s.frontAnchor),
        marker("backW", "BackW", s.backAnchor),
        marker("pointSeed", "PointSeed", {s.backAnchor.x - 0.2f, s.backAnchor.y - s.wheelRadius + 0.05f}),
        trigger("shell", "Shell", "shell",
                {{"type", "BoxCollider"}, {"isTrigger", true}, {"size", vec(s.shellSize)}, {"offset", vec(s.shellOffset)}},
                {{"type", "Shell"}, {"bc", "bike"}}, s.bikeLayer),
        trigger("shellTop", "ShellTop", "shellTop",
                {{"type", "BoxCollider"}, {"isTrigger", true}, {"size", json::array({1.0, 0.3})}, {"offset", vec(shellTop)}},
                nullptr, s.bikeLayer),
        trigger("head", "Head", "Untagged",
                {{"type", "CircleCollider"}, {"isTrigger", true}, {"radius", s.headRadius}, {"offset", vec(s.headCentre)}},
                {{"type", "HeadOfBike"}}, s.bikeLayer),
        {{"id", "smokeDf"}, {"name", "SmokeDf"}, {"position", json::array({-0.9, -0.1})}},
        {{"id", "smokeAf"}, {"name", "SmokeAf"}, {"position", json::array({-0.9, -0.1})}, {"active", false}},
    });
    if (!s.skeleton.empty())
        children.push_back({{"id", "rider"}, {"name", "Rider"},
                            {"components", json::array({{{"type", "SkeletonAnimation"}, {"skeletonData", s.skeleton}}})}});

    json root = {{"id", "bike"}, {"name", "Bike"}, {"tag", "bike"}, {"layer", s.bikeLayer},
                 {"components", comps}, {"children", children}};
    roundNumbers(root);
    return root;
}

}  // namespace game::test

/*
 * Builds a Box2D world from the JSON of a level and a bike, then steps it at a fixed rate. The
 * constructor reads the physics settings and sets the layer filter, then walks each object tree
 * with a Build of its own: bodies and fixtures are made on the way down, while joints wait until
 * the walk is over because they name bodies by id. The bodies found in the bike's tree stay in the
 * RawWorld, where follow moves them together, and step drives the rear wheel. frame turns elapsed
 * time into calls of step.
 */
#include "bench/support/RawWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "bench/support/Levels.h"

namespace bench {

using nlohmann::json;

namespace {

// A member array of an object, or an empty one.
const json& items(const json& o, const char* key) {
    // Static, so that the reference returned for a missing or non-array member stays valid after
    // the call.
    static const json none = json::array();
    auto it = o.find(key);
    return it != o.end() && it->is_array() ? *it : none;
}

constexpr float kFixedStep = 1.0f / 50.0f;
constexpr float kDeg = 3.14159265358979f / 180.0f;

// World transform of an object, gathered from the root of the tree down: angles add up and scales
// multiply per axis.
struct Pose {
    b2Vec2 p{0, 0};
    float angle = 0;  // radians
    b2Vec2 scale{1, 1};
    // The pose of child `o` under this one. A missing position puts it on the parent's origin; a
    // missing rotation or scale is inherited unchanged.
    Pose then(const json& o) const {
        b2Vec2 local{0, 0};
        if (auto it = o.find("position"); it != o.end() && it->is_array() && it->size() >= 2)
            local = {(*it)[0].get<float>(), (*it)[1].get<float>()};
        Pose out = *this;
        // Uses this pose, not `out`: an object's own rotation and scale must not move its own
        // origin.
        out.p = apply(local);
        if (auto it = o.find("rotation"); it != o.end() && it->is_number()) out.angle += it->get<float>() * kDeg;
        if (auto it = o.find("scale"); it != o.end() && it->is_array() && it->size() >= 2)
            out.scale = {scale.x * (*it)[0].get<float>(), scale.y * (*it)[1].get<float>()};
        return out;
    }
    // Scale, then rotation, then translation. With p (10, 0), 90 degrees and scale 2, the local
    // point (1, 0) becomes (2, 0), then (0, 2), then (10, 2).
    b2Vec2 apply(b2Vec2 local) const {
        const float c = std::cos(angle), s = std::sin(angle);
        const b2Vec2 v{local.x * scale.x, local.y * scale.y};
        return {p.x + v.x * c - v.y * s, p.y + v.x * s + v.y * c};
    }
};

b2Vec2 vec(const json& j, b2Vec2 fallback = {0, 0}) {
    if (!j.is_array() || j.size() < 2) return fallback;
    return {j[0].get<float>(), j[1].get<float>()};
}

// The first component of that type, or null. The pointer leads into the document, which has to
// outlive it.
const json* component(const json& o, const char* type) {
    for (const json& c : items(o, "components"))
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

bool isCollider(const std::string& type) {
    return type == "BoxCollider" || type == "CircleCollider" || type == "PolygonCollider" || type == "EdgeCollider" ||
           type == "CapsuleCollider";
}

}  // namespace

// Layers are carried in the group index, as the engine does; ignored pairs never touch.
class RawFilter : public b2ContactFilter {
public:
    // Kept symmetric by the RawWorld constructor, so the order in which Box2D passes the two
    // fixtures does not matter.
    bool ignore[32][32] = {};
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        const int la = a->GetFilterData().groupIndex, lb = b->GetFilterData().groupIndex;
        // A layer outside the table collides with everything. This override replaces Box2D's own
        // filter, so the usual meaning of positive and negative groups does not apply.
        if (la < 0 || la > 31 || lb < 0 || lb > 31) return true;
        return !ignore[la][lb];
    }
};

// One walk over one object tree: object() for the root first, then makeJoints() once, while the
// JSON document is still alive.
struct RawWorld::Build {
    RawWorld& raw;
    std::map<std::string, b2Body*> bodiesById;
    // `joint` points into the document; `own` is the nearest body at or above the joint's object,
    // null if there is none.
    struct PendingJoint { const json* joint; b2Body* own; Pose pose; };
    std::vector<PendingJoint> joints;
    std::string rearWheelId;

    // `parentBody` is the nearest RigidBody above, or null. `layer` is passed by value: an
    // object's own layer holds for it and its descendants, not for its siblings.
    void object(const json& o, const Pose& parent, b2Body* parentBody, int layer) {
        const Pose pose = parent.then(o);
        if (auto l = o.find("layer"); l != o.end() && l->is_number_integer()) layer = l->get<int>();
        b2Body* body = parentBody;
        if (const json* rb = component(o, "RigidBody")) {
            b2BodyDef def;
            const std::string type = rb->value("bodyType", "Dynamic");
            def.type = type == "Static" ? b2_staticBody : type == "Kinematic" ? b2_kinematicBody : b2_dynamicBody;
            def.position = pose.p;
            def.angle = pose.angle;
            // Box2D asserts that damping is not negative, hence the clamps.
            def.linearDamping = std::max(rb->value("linearDrag", 0.0f), 0.0f);
            def.angularDamping = std::max(rb->value("angularDrag", 0.05f), 0.0f);
            def.gravityScale = rb->value("gravityScale", 1.0f);
            def.fixedRotation = rb->value("freezeRotation", false);
            def.bullet = rb->value("bullet", false);
            def.allowSleep = rb->value("sleepingAllowed", true);
            body = raw.world_->CreateBody(&def);
            bodiesById[o.value("id", "")] = body;
            addColliders(o, pose, body, pose, layer);
            // Has to follow addColliders: setMass scales the inertia that Box2D worked out from
            // these fixtures.
            setMass(*rb, body);
        } else {
            // `own` is not handed on to the children: `body` stays null here, so a child with
            // colliders gets a static body of its own too.
            b2Body* own = parentBody;
            bool any = false;
            for (const json& c : items(o, "components")) any = any || isCollider(c.value("type", ""));
            if (any && !own) {  // a collider of its own with no body above: a static body of its own
                b2BodyDef def;
                def.position = pose.p;
                def.angle = pose.angle;
                own = raw.world_->CreateBody(&def);
            }
            // Fixtures joining a body from above are placed relative to that body's pose; on a
            // body just made here, the object's pose is the body's pose.
            if (any) addColliders(o, pose, own, own == parentBody ? bodyPose(own) : pose, layer);
        }
        for (const json& c : items(o, "components")) {
            const std::string type = c.value("type", "");
            // Only noted for now: the connected body may belong to an object the walk has not
            // reached.
            if (type == "HingeJoint" || type == "WheelJoint") joints.push_back({&c, body, pose});
            if (type == "newBikeController") {
                rearWheelId = c.value("BackWheel", "");
                raw.rearTorque_ = c.value("BackTireTorqueStep", raw.rearTorque_);
                raw.cutOff_ = static_cast<float>(c.value("maxBackTireTorque", static_cast<int>(raw.cutOff_)));
            }
        }
        for (const json& child : items(o, "children")) object(child, pose, body, layer);
    }

    // The scale stays 1, since a Box2D body has none; the object's scale goes into the shape
    // points instead.
    static Pose bodyPose(b2Body* b) {
        Pose p;
        p.p = b->GetPosition();
        p.angle = b->GetAngle();
        return p;
    }

    // Shapes in the body's frame.
    void addColliders(const json& o, const Pose& objectPose, b2Body* body, const Pose& bodyPose, int layer) {
        const float c = std::cos(-bodyPose.angle), s = std::sin(-bodyPose.angle);
        // From the object's frame to the world, then into the body's frame by undoing its
        // translation and rotation. For a body at (5, 0) turned 90 degrees, the world point (5, 1)
        // becomes (1, 0).
        auto toBody = [&](b2Vec2 local) {
            const b2Vec2 w = objectPose.apply(local);
            const b2Vec2 d{w.x - bodyPose.p.x, w.y - bodyPose.p.y};
            return b2Vec2{d.x * c - d.y * s, d.x * s + d.y * c};
        };
        // A circle cannot be stretched into an ellipse, so the larger scale wins: radius 0.5 under
        // scale (2, -3) gives 1.5.
        const float radiusScale = std::max(std::fabs(objectPose.scale.x), std::fabs(objectPose.scale.y));
        for (const json& col : items(o, "components")) {
            const std::string type = col.value("type", "");
            if (!isCollider(type)) continue;
            const b2Vec2 offset = vec(col.value("offset", json()), {0, 0});
            b2FixtureDef def;
            def.friction = col.value("friction", 0.4f);
            def.restitution = col.value("bounciness", 0.0f);
            def.isSensor = col.value("isTrigger", false);
            // Sensors add no mass. With density 1 the mass of the other closed shapes equals their
            // area, which setMass uses only as a proportion.
            def.density = def.isSensor ? 0.0f : 1.0f;
            // RawFilter reads the layer back from here.
            def.filter.groupIndex = static_cast<int16>(layer);
            if (type == "CircleCollider") {
                b2CircleShape shape;
                shape.m_p = toBody(offset);
                shape.m_radius = col.value("radius", 0.5f) * radiusScale;
                // CreateFixture clones the shape, so a local one is enough.
                def.shape = &shape;
                body->CreateFixture(&def);
            } else if (type == "BoxCollider" || type == "CapsuleCollider") {
                // A capsule is built as the full box of its size, with corners where its round
                // ends would be.
                const b2Vec2 size = vec(col.value("size", json()), {1, 1});
                const float hx = std::fabs(size.x) / 2, hy = std::fabs(size.y) / 2;
                b2Vec2 v[4] = {toBody({offset.x - hx, offset.y - hy}), toBody({offset.x + hx, offset.y - hy}),
                               toBody({offset.x + hx, offset.y + hy}), toBody({offset.x - hx, offset.y + hy})};
                b2PolygonShape shape;
                // Set computes the convex hull itself, so corners whose order was flipped by a
                // mirrored scale still give a valid box.
                shape.Set(v, 4);
                def.shape = &shape;
                body->CreateFixture(&def);
            } else if (type == "PolygonCollider") {
                std::vector<b2Vec2> v;
                for (const json& p : items(col, "points")) v.push_back(toBody({offset.x + p[0].get<float>(), offset.y + p[1].get<float>()}));
                if (v.size() < 3) continue;
                // Set accepts no more than b2_maxPolygonVertices points, so later ones are
                // dropped. It keeps the hull of the rest, which fills in any hollow of the
                // outline.
                if (v.size() > static_cast<size_t>(b2_maxPolygonVertices)) v.resize(b2_maxPolygonVertices);
                b2PolygonShape shape;
                shape.Set(v.data(), static_cast<int32>(v.size()));
                def.shape = &shape;
                body->CreateFixture(&def);
            } else if (type == "EdgeCollider") {
                std::vector<b2Vec2> v;
                for (const json& p : items(col, "points")) {
                    const b2Vec2 q = toBody({offset.x + p[0].get<float>(), offset.y + p[1].get<float>()});
                    // CreateChain asserts that neighbouring vertices are not too close, so a point
                    // within twice the slop of the last kept one is left out.
                    if (v.empty() || (q - v.back()).Length() > 2 * b2_linearSlop) v.push_back(q);
                }
                if (v.size() < 2) continue;
                // Chains collide on one side only, to the right of their direction. Running from
                // right to left makes that side the upper one: points at x 0, 5, 10 are stored as
                // 10, 5, 0.
                if (v.back().x > v.front().x) std::reverse(v.begin(), v.end());
                const size_t n = v.size();
                b2ChainShape shape;
                // The two extra arguments are ghost vertices that prolong the end segments in a
                // straight line: with ends (10, 0) and (5, 0) the first ghost is (15, 0). They
                // take part in smoothing contacts, not in colliding.
                shape.CreateChain(v.data(), static_cast<int32>(n), v[0] + (v[0] - v[1]), v[n - 1] + (v[n - 1] - v[n - 2]));
                def.shape = &shape;
                body->CreateFixture(&def);
            }
        }
    }

    // Gives a dynamic body the mass from the file while keeping the distribution of its shapes,
    // unless the file sets inertia or centre itself.
    void setMass(const json& rb, b2Body* body) {
        if (body->GetType() != b2_dynamicBody) return;
        b2MassData shapes;
        body->GetMassData(&shapes);
        b2MassData data;
        data.mass = rb.value("mass", 1.0f);
        data.center = rb.contains("centerOfMass") ? vec(rb["centerOfMass"]) : shapes.center;
        const float inertia = rb.value("inertia", 0.0f);
        // GetMassData gives inertia about the body's origin, so the shapes' offset is taken off
        // before scaling. Shapes of mass 2, I 3 and centre (1, 0), with a file mass of 4, give (3
        // - 2) * 2 = 2. With no shape mass to scale, it is an eighth of the mass.
        const float atCentre = inertia > 0 ? inertia
                               : shapes.mass > 0 ? (shapes.I - shapes.mass * b2Dot(shapes.center, shapes.center)) * (data.mass / shapes.mass)
                                                 : 0.5f * data.mass * 0.25f;
        // SetMassData expects inertia about the origin again, so the offset is added back with the
        // new mass: 2 + 4 * 1 = 6 in the same example.
        data.I = atCentre + data.mass * b2Dot(data.center, data.center);
        body->SetMassData(&data);
    }

    // Runs after the whole tree is built, and before any step, so the poses noted during the walk
    // still match the bodies.
    void makeJoints() {
        for (const PendingJoint& pj : joints) {
            const json& j = *pj.joint;
            if (!pj.own) continue;
            b2Body* other = nullptr;
            if (auto it = bodiesById.find(j.value("connectedBody", "")); it != bodiesById.end()) other = it->second;
            // A joint to an unknown id is skipped, as is one to its own body, which Box2D does not
            // allow.
            if (!other || other == pj.own) continue;
            const b2Vec2 anchor = pj.pose.apply(vec(j.value("anchor", json()), {0, 0}));
            if (j.value("type", "") == "HingeJoint") {
                b2RevoluteJointDef def;
                // The joint's own body comes second, so a positive motor speed turns it
                // counter-clockwise relative to the connected one.
                def.Initialize(other, pj.own, anchor);
                def.collideConnected = j.value("enableCollision", false);
                def.enableMotor = j.value("useMotor", false);
                def.motorSpeed = j.value("motorSpeed", 0.0f) * kDeg;
                def.maxMotorTorque = j.value("maxMotorTorque", 0.0f);
                raw.world_->CreateJoint(&def);
            } else {
                b2WheelJointDef def;
                const b2Vec2 axis = vec(j.value("axis", json()), {0, 1});
                // Here the joint's own body comes first, because Box2D fixes the axis in the first
                // body; the connected body is the wheel.
                def.Initialize(pj.own, other, anchor, axis);
                def.collideConnected = j.value("enableCollision", false);
                def.enableMotor = j.value("useMotor", false);
                def.motorSpeed = j.value("motorSpeed", 0.0f) * kDeg;
                def.maxMotorTorque = j.value("maxMotorTorque", 0.0f);
                raw.world_->CreateJoint(&def);
            }
        }
        // Looked up last, because object() reads the controller before it visits the children,
        // where the wheel's body may be made.
        if (auto it = bodiesById.find(rearWheelId); it != bodiesById.end()) raw.rearWheel_ = it->second;
    }
};

RawWorld::RawWorld(const json& level, const json& bike, double spawnX, double spawnY) {
    const json physics = loadContent("physics");
    const b2Vec2 gravity = vec(physics.value("gravity", json()), {0, -9.81f});
    velocityIterations_ = physics.value("velocityIterations", 8);
    positionIterations_ = physics.value("positionIterations", 3);
    world_ = std::make_unique<b2World>(gravity);
    filter_ = std::make_unique<RawFilter>();
    // An entry [3, 7] sets ignore[3][7] and ignore[7][3]; a string in second place matches every
    // layer, so it sets the whole row and column.
    for (const json& pair : physics.value("ignore", json::array())) {
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number_integer()) continue;
        const int a = pair[0].get<int>();
        for (int b = 0; b < 32; ++b)
            if (pair[1].is_string() || (pair[1].is_number_integer() && pair[1].get<int>() == b))
                if (a >= 0 && a < 32) filter_->ignore[a][b] = filter_->ignore[b][a] = true;
    }
    world_->SetContactFilter(filter_.get());

    // The return type matters: a copied root would be gone before makeJoints reads the joint
    // pointers into it.
    auto rootOf = [](const json& doc) -> const json& {
        return doc.is_object() && doc.contains("objects") ? doc["objects"][0] : doc;
    };
    // Separate builds keep ids apart: an id used in both files does not clash, and no joint ties
    // the bike to the level.
    Build levelBuild{*this, {}, {}, {}};
    levelBuild.object(rootOf(level), Pose{}, nullptr, 0);
    levelBuild.makeJoints();
    Build bikeBuild{*this, {}, {}, {}};
    Pose at;
    at.p = {static_cast<float>(spawnX), static_cast<float>(spawnY)};
    // A copy, so that the template's own position can be removed and the root lands exactly on the
    // spawn point. It must live until makeJoints is done.
    json placed = rootOf(bike);
    placed.erase("position");
    bikeBuild.object(placed, at, nullptr, 0);
    bikeBuild.makeJoints();
    for (auto& [id, body] : bikeBuild.bodiesById) bikeBodies_.push_back(body);
    // Stays null when the bike's root has no RigidBody, and follow then does nothing.
    if (auto it = bikeBuild.bodiesById.find(placed.value("id", "")); it != bikeBuild.bodiesById.end()) bikeBody_ = it->second;
}

void RawWorld::follow(double x, double y, float angleDegrees, float vx, float vy, float slack) {
    if (!bikeBody_) return;
    const b2Vec2 target{static_cast<float>(x), static_cast<float>(y)};
    if ((bikeBody_->GetPosition() - target).Length() <= slack) return;
    // The bike turned and carried over as one piece about its body's origin.
    const b2Vec2 from = bikeBody_->GetPosition();
    // `from` and `turn` are taken before the loop, since the loop moves bikeBody_ as well. With
    // from (10, 0), a 90 degree turn and target (50, 2), a wheel at (11, 0) goes to (50, 3).
    const float turn = angleDegrees * kDeg - bikeBody_->GetAngle();
    const b2Rot r(turn);
    for (b2Body* b : bikeBodies_) {
        const b2Vec2 offset = b2Mul(r, b->GetPosition() - from);
        b->SetTransform(target + offset, b->GetAngle() + turn);
        b->SetLinearVelocity({vx, vy});
        b->SetAngularVelocity(0);
        // Setting a velocity wakes a body only when it is not zero, so a sleeping bike is woken
        // here.
        b->SetAwake(true);
    }
}

RawWorld::~RawWorld() {
    // filter_ is declared after world_ and so destroyed before it; the world must not be left
    // pointing to it.
    if (world_) world_->SetContactFilter(nullptr);
}

void RawWorld::step() {
    // Box2D clears torques after a step, so this is applied anew before each one. Forward spin is
    // negative: with the defaults, -20 rad/s (-1146 deg/s) still gets torque, -27 rad/s (-1547
    // deg/s) does not.
    if (rearWheel_ && rearWheel_->GetAngularVelocity() / kDeg >= cutOff_) rearWheel_->ApplyTorque(rearTorque_, true);
    world_->Step(kFixedStep, velocityIterations_, positionIterations_);
}

void RawWorld::frame(float seconds) {
    accumulator_ += seconds;
    // The remainder carries over: frames of 1/60 s run 0, 1, 1, 1, 1, 1 steps. The small tolerance
    // keeps rounding from delaying a step that is due, and may leave the accumulator a hair below
    // zero.
    while (accumulator_ + kFixedStep * 1e-6 >= kFixedStep) {
        accumulator_ -= kFixedStep;
        step();
    }
}

size_t RawWorld::bodies() const { return static_cast<size_t>(world_->GetBodyCount()); }
size_t RawWorld::joints() const { return static_cast<size_t>(world_->GetJointCount()); }
// Box2D keeps no fixture count for the world, so the lists are walked. A chain counts as one,
// however many edges it has.
size_t RawWorld::fixtures() const {
    size_t n = 0;
    for (const b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++n;
    return n;
}

bool spawnOf(const json& level, double& x, double& y) {
    const json& root = level.is_object() && level.contains("objects") ? level["objects"][0] : level;
    // Two passes, because the spawn object may come before the controller that names it. On
    // failure x and y are left untouched.
    std::string spawnId;
    for (const json& child : items(root, "children"))
        if (const json* lc = component(child, "LevelController")) spawnId = lc->value("vt", "");
    for (const json& child : items(root, "children"))
        if (!spawnId.empty() && child.value("id", "") == spawnId) {
            const b2Vec2 p = vec(child.value("position", json()), {0, 0});
            x = p.x;
            y = p.y;
            return true;
        }
    return false;
}

}  // namespace bench

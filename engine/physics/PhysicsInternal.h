#pragma once
// Internal to engine/physics: the state behind PhysicsWorld, shared by its .cpp files. Box2D types
// are only named here; the .cpp files include Box2D themselves (before this header, which then
// also offers the vector conversions).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsWorld.h"

class b2World;
class b2Body;
class b2Fixture;
class b2Joint;
class b2DestructionListener;
class b2ContactFilter;

namespace engine {

class Joint;
class Object;
class RigidBody;
class Transform;
class World;

// Beyond these a transform's move is a jump, not a motion to carry through a step.
constexpr float kMaxCarryDistance = 1.5f;               // metres per step
constexpr float kMaxCarryAngle = 80.0f * kDeg2Rad;      // Box2D clamps at 90 degrees per step

float wrapRadians(float a);  // into (-pi, pi]

enum class Motion : uint8_t { None, Driven, Carried };

// A pose in the world: position, and rotation in degrees (accumulated).
struct Pose {
    Vec2 pos;
    float rot = 0;
    bool operator==(const Pose&) const = default;
};

// What carries a dynamic body: the object it rides (its parent, or for a body joined to the
// dynamic body above it, what carries that one), and the frame's motion in the step.
struct Carry {
    Ref<Object> frame;                  // the frame in effect
    bool onFrame = false;               //   (false: a root, nothing carries it)
    uint64_t hierarchyKey = 0;          // Object::hierarchyVersion and
    uint32_t bodiesKey = 0;             //   Impl::bodiesVersion the frame was found for,
    Ref<Object> found;                  //   what was found then,
    RigidBody* frameBody = nullptr;     //   the frame's own RigidBody when it has one,
    int frameRecord = -1;               //   the record of its own body of either kind,
    bool movesInStep = false;           //   and whether a body that moves itself is at or above it
    Vec2 shift;                         // how its parents' moves since the last step moved its
    float turn = 0;                     //   place (radians), taken by the next step
    bool teleported = false;            // moved by code this step: it is where it should be
    bool inStep = false;                // this step carries it, or may have to correct it
    Pose framePose;                     // the frame before the step
    Vec2 before;                        // the body's origin before the step,
    Vec2 place;                         //   its place on the frame then (after the parents' moves)
    float placeTurn = 0;                //   and the turn that took it there (radians)
    Vec2 predicted;                     // the carry given for the step, as a displacement
    float predictedTurn = 0;            //   and a turn (radians)
    Vec2 lastVelocity;                  // what the frame gave it in the last step (per second)
    float lastAngular = 0;
};

void clearCarry(Carry& c);  // rides nothing, holds nothing

// One Box2D body and the transform it is matched with.
struct BodyRecord {
    b2Body* body = nullptr;
    Transform* transform = nullptr;
    RigidBody* rigidBody = nullptr;    // nullptr for a collider's implicit static body
    Collider* implicitOwner = nullptr;
    uint64_t stamp = 0;                // the transform's change stamp when last matched
    Vec2 pos;                          // world pose last matched
    float rot = 0;                     // degrees, accumulated
    float bodyAngle = 0;               // Box2D's angle that goes with `rot`
    Vec3 localPos;                     // the transform's local pose and parent when last matched:
    float localRot = 0;                //   an unchanged local pose under a moved parent means
    const Object* parent = nullptr;    //   that the parent carried it
    int depth = 0;
    Motion motion = Motion::None;
    int layer = 0;                     // of the object: its colliders' filters follow it
    bool bodyAbove = false;            // a body's object is among the parents (cached for
    uint32_t bodyAboveVersion = 0;     //   Impl::bodiesVersion)
    Vec2 scale{1, 1};                  // the transform's lossy scale the shapes were made for
    Vec2 velocity;                     // Driven: the body's own velocity; Carried: what was added
    float angular = 0;                 // likewise, radians per second
    uint64_t movedStep = 0;            // the last step it moved in, and the velocity it moved with
    Vec2 movedVelocity;                //   (what it would hand to a body it carried)
    float movedAngular = 0;
    Carry carry;                       // dynamic bodies under a parent
    bool reportedOutside = false;      // told the log once that it was moved or fell out of the world
    uint16_t stillSteps = 0;           // steps its transform and layer kept still
};

struct PhysicsWorld::Impl {
    explicit Impl(World& world);
    // With the settings of the world it follows: the file is not read again.
    Impl(World& world, const PhysicsSettings& kept);
    ~Impl();
    void makeWorld();  // the Box2D world for `settings`

    World& world;
    PhysicsSettings settings;
    std::unique_ptr<b2World> b2;
    std::unique_ptr<b2DestructionListener> destruction;
    std::unique_ptr<b2ContactFilter> layerFilter;
    ContactTracker contacts;
    b2Body* ground = nullptr;  // the fixed end of joints without a connected body

    std::vector<BodyRecord> records;
    // Per record: a body whose transform kept still is left out of the sync (its transform
    // watched) until a move or a new layer reaches it.
    std::vector<uint8_t> parked;
    size_t parkedCount = 0;
    std::vector<Object*> movedScratch;
    // A record of `order`, with what the write-back needs to pass a body that keeps still
    // without reading its record: most of a long level's bodies sleep.
    struct OrderEntry {
        int index = 0;
        b2Body* body = nullptr;
        bool dynamic = false;  // only these ride a frame (and may have a carry to settle)
        bool nested = false;   // depth > 0
        bool bodyAbove = false;          // the record's hasBodyAbove, as of
        uint32_t bodyAboveVersion = 0;   //   this bodiesVersion
    };
    std::vector<OrderEntry> order;  // records of RigidBodies by depth, parents first (implicit
                                    // static bodies neither move by themselves nor sit under a body)
    uint32_t bodiesVersion = 1;  // bumped when a RigidBody's body comes or goes
    bool orderDirty = false;
    std::vector<int> carried;  // the records of `order` with dynamic bodies, in that order: only
                               // those ride their frames (the others' carries stay cleared)
    std::vector<int> moving;  // records driven or carried in this step
    std::vector<Collider*> scratch;
    std::vector<Collider*> claiming;  // claimColliders' list, kept with its room
    std::vector<Collider*> colliders;        // every collider with fixtures
    std::vector<Collider*> childColliders;   // those on an object below their body's object
    std::vector<Ref<Collider>> pendingColliders;
    std::vector<Ref<RigidBody>> pendingMass;
    std::vector<Ref<Joint>> pendingJoints;
    bool findContacts = false;  // filters or types changed: pair the proxies before the step
    // Room in the lists for every collider built in this frame beyond what they hold now: those
    // on inactive objects, or made mid-ride, attach without growing them.
    void roomForBuiltCollider();
    uint64_t roomFrame = ~uint64_t{0};
    size_t roomAhead = 0;
    uint64_t stepCount = 0;

    // Bodies.
    b2Body* makeBody(const Transform& t, int b2Type);
    // The transform's world pose inside the world's bounds (else an error in the log).
    bool placeable(const Transform& t, const char* what) const;
    int addRecord(b2Body* body, Transform& t, RigidBody* rigidBody, Collider* implicitOwner);
    void removeRecord(int index);
    void matchRecord(BodyRecord& r);  // the record takes the transform as it is now
    void createBody(RigidBody& rb);
    void releaseBody(RigidBody& rb);
    void applyType(RigidBody& rb);
    void queueMass(RigidBody& rb);

    // Colliders.
    void queueCollider(Collider& c);
    void attach(Collider& c);
    // Destroys the fixtures (and an implicit body). `goingAway`: the collider is leaving, its
    // contacts end with events now; otherwise they are rebuilt and netted with the next step.
    void detach(Collider& c, bool goingAway);
    void rebuild(Collider& c);
    void refilter(Collider& c);
    void claimColliders(RigidBody& rb);
    RigidBody* nearestBody(const Collider& c) const;
    Collider::Placement placementOf(const Collider& c) const;
    // Colliders on the record's own object (not those of its children).
    void ownColliders(const BodyRecord& r, std::vector<Collider*>& out) const;
    void refreshColliderStamps(b2Body* body);

    // Joints.
    void queueJoint(Joint& j);
    bool makeJoint(Joint& j);  // false while it must wait
    void destroyJoint(Joint& j);  // the component lets go
    void jointEnded(Joint& j);    // Box2D ended it with a body: wait to be made again

    // The step.
    void flush();
    void makePendingJoints();
    void syncTransforms(float dt);
    void park(size_t index);
    void unpark(int index);
    void unparkBelow(Object& object);
    void followTransform(int index, uint64_t stamp, float dt);
    void checkColliders();
    // Dynamic bodies ride their frames: given the frame's motion for the step (after the
    // transforms are matched), set where the frame actually went after it (parents written).
    void carryBodies(float dt);
    void carryBody(BodyRecord& r, float dt);
    bool settleCarry(BodyRecord& r, float dt);  // true when it moved the body
    const Object* frameOf(const BodyRecord& r, Carry& found);
    // The velocity the frame's own body moved with in the step before this one, at a point.
    void previousVelocity(int frameRecord, Vec2 at, Vec2& velocity, float& angular) const;
    void restoreMotion();
    void writeBack(float dt);
    void sortOrder();
    void stopOutside(BodyRecord& r);
    bool hasBodyAbove(BodyRecord& r);
};

int depthOf(const Transform& t);

// Holds back the contact ends that a rebuild reports, for the next step to net.
struct HoldEnds {
    explicit HoldEnds(ContactTracker& t) : tracker(t), was(t.holdEnds) { t.holdEnds = true; }
    ~HoldEnds() { tracker.holdEnds = was; }
    HoldEnds(const HoldEnds&) = delete;
    HoldEnds& operator=(const HoldEnds&) = delete;
    ContactTracker& tracker;
    bool was;
};

#ifdef B2_MATH_H
inline b2Vec2 toB2(Vec2 v) { return b2Vec2(v.x, v.y); }
inline Vec2 fromB2(const b2Vec2& v) { return Vec2(v.x, v.y); }
#endif

// Maps a collider's local shapes onto its body and makes the fixtures (ShapeBuilder.cpp).
class ShapeBuilder {
public:
    explicit ShapeBuilder(Collider& collider);
    void circle(Vec2 localCenter, float localRadius);
    void polygon(const std::vector<Vec2>& localPoints, float localRadius = 0);  // any outline
    void box(Vec2 localCenter, Vec2 size, float localRadius = 0);
    void chain(const std::vector<Vec2>& localPoints, bool twoSided);
    Vec2 toWorld(Vec2 local) const;
    Vec2 toBody(Vec2 local) const;
    float radiusScale() const { return radiusScale_; }

private:
    void convexPiece(const std::vector<Vec2>& bodyPoints, float radius);
    void addFixture(const void* shape);
    Collider& collider_;
    Vec2 position_, scale_;
    float rotation_ = 0;
    Vec2 bodyPosition_;
    float bodyRotation_ = 0;
    float radiusScale_ = 1;
    bool reportedBadShape_ = false;
    void reportBadShape(const char* what);
    bool massUsable(const void* shape);
};

}  // namespace engine

#include "game/bike/BikeBody.h"

// Until the physics layer lands the bike builds against these stand-ins.
namespace moto::body {

float angularVelocity(const Body&) { return 0; }
mf::Vec2 velocity(const Body&) { return {}; }
void setVelocity(const Body&, mf::Vec2) {}
float rotation(const Body&) { return 0; }
void addTorque(const Body&, float) {}
void addForce(const Body&, mf::Vec2) {}
void addImpulse(const Body&, mf::Vec2) {}
float linearDrag(const Body&) { return 0; }
void setLinearDrag(const Body&, float) {}
void setGravityScale(const Body&, float) {}
float gravityScale(const Body&) { return 0; }
void setMass(const Body&, float) {}
float mass(const Body&) { return 0; }
void setMotorEnabled(const mf::Ref<mf::HingeJoint>&, bool) {}
Body bodyOf(mf::Object&) { return {}; }
mf::Object& objectOf(mf::Collider& c) { return *reinterpret_cast<mf::Object*>(&c); }  // never called without physics
mf::Object* otherObject(mf::Collision&) { return nullptr; }
bool overlapsGround(mf::Vec2, float, int) { return false; }

}  // namespace moto::body

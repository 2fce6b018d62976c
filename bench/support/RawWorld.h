#pragma once
// The reference the benchmarks measure the game against: a plain Box2D 2.4 world built straight
// from a level file and a bike template (every body, collider and joint they hold), with no
// engine around it, stepped at the game's fixed rate. Gas held is a torque on the rear wheel, as
// the bike applies it.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class b2World;
class b2Body;

namespace bench {

class RawWorld {
public:
    // `bike` is placed with its root at `spawn`; the level's own colliders go where the file
    // puts them. Gravity, solver iterations and ignored layer pairs come from assets/physics.json.
    RawWorld(const nlohmann::json& level, const nlohmann::json& bike, double spawnX, double spawnY);
    ~RawWorld();

    // Advances by one frame of `seconds`: as many fixed steps of 1/50 s as the time allows.
    void frame(float seconds);
    void step();  // one fixed step
    // Keeps the bike where the game's bike rides, so that both worlds simulate the same spot of
    // the level: when the raw bike is more than `slack` metres away (it missed a jump the game's
    // bike made, or fell), the whole bike is moved there as it stands, at the given velocity.
    void follow(double x, double y, float angleDegrees, float vx, float vy, float slack = 3);

    const b2World& world() const { return *world_; }
    size_t bodies() const;
    size_t fixtures() const;
    size_t joints() const;

private:
    struct Build;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<class RawFilter> filter_;
    b2Body* rearWheel_ = nullptr;
    b2Body* bikeBody_ = nullptr;
    std::vector<b2Body*> bikeBodies_;
    float rearTorque_ = -50, cutOff_ = -1500;  // N m while the wheel turns slower than cutOff (deg/s)
    double accumulator_ = 0;
    int velocityIterations_ = 8, positionIterations_ = 3;
};

// The spawn point of a level file: the position of the object the LevelController's `vt` names.
bool spawnOf(const nlohmann::json& level, double& x, double& y);

}  // namespace bench

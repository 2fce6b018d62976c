#pragma once
// Moves its object along a path of waypoints when a relay calls MoveDoP: through listVT in
// `time` seconds at constant speed, then (movePro) after timeDelay through listVTpro in timePro;
// or (loopMove) back and forth between the two paths for ever. Each leg ends by stopping every
// tween on the object, its own and any other's.
//
// Content: {"type": "MoveDopath", "time": 2, "timePro": 2, "timeDelay": 0.5,
//           "listVT": [[x, y, z], ...], "listVTpro": [[x, y, z], ...], "movePro": false,
//           "loopMove": false}
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"

namespace game {

class MoveDopath : public engine::Component {
public:
    float time = 0;
    float timePro = 0;
    float timeDelay = 0;
    std::vector<engine::Vec3> listVT;
    std::vector<engine::Vec3> listVTpro;
    bool movePro = false;
    bool loopMove = false;

    void MoveDoP();
    void movePlus();
    // The two legs of the endless shuttle.
    void MoveLoop();
    void MoveLoop1();

private:
    // A path tween through the points in `seconds`; at its end every tween on the object stops
    // and `then` (an operation of this type, or none) is called after timeDelay.
    void pathLeg(const std::vector<engine::Vec3>& points, float seconds, const char* then);
};

}  // namespace game

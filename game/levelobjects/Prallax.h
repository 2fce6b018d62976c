#pragma once
// One layer of a level's background. It follows the camera by a fraction of its travel, so it
// scrolls slower than the track, and steps by one tile width (`length`, the width it is drawn
// at) when the camera has moved far enough, so that copies of the tile placed side by side in
// the level data (as children at -length and +length) repeat it without end. It also eases
// towards a fraction of the camera's height while the camera is below yMaxCam.
//
// The wrap and the height follow run in every physics step. The horizontal placement is a plain
// function of the camera and the anchor, so it is also made every frame after the camera moved:
// frames without a physics step would otherwise leave the layer behind and make it judder.
//
// Content: {"type": "Prallax", "parallaxEffect": 0.5, "parallaxEffect1": 0.8, "Speed1": 4,
//           "Speed2": 4, "yOffSize": 1.5, "yMaxCam": 22}
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"

namespace engine {
class RigidBody;
}

namespace game {

class Prallax : public engine::Component {
public:
    static engine::Ref<Prallax> instance;  // the most recently made layer

    float length = 0;
    float startPosX = 0;
    float startPosY = 0;
    engine::Ref<engine::Object> cam;
    float parallaxEffect = 0.5f;
    float Speed = 0;
    float Speed1 = 0;
    float Speed2 = 0;
    float yOffSize = 1.5f;
    float parallaxEffect1 = 0;
    float yMaxCam = 22;
    engine::Ref<engine::RigidBody> rb;
    bool isSol = false;      // kept with the level data; nothing reads it
    bool notActive = false;  // likewise
    float temp = 0;
    float dist = 0;
    float distY = 0;

    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void lateUpdate() override;
    void onDestroy() override;

    // Vector3 spherical interpolation: the direction turns about the origin, the length changes
    // linearly; t is clamped to 0..1.
    static engine::Vec3 slerp(engine::Vec3 from, engine::Vec3 to, float t);

private:
    void placeAcross(float cameraX);
};

}  // namespace game

#pragma once
// An orthographic world camera. Its object's position is the middle of the view, its rotation
// turns the view; the size is half the view height in world units.
//
// Content: {"type": "Camera", "orthographicSize": 5, "background": "#87C5EA", "main": true}
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/CameraView.h"

namespace engine {

class World;

class Camera : public Component {
public:
    float orthographicSize = 5;
    Color background = Color::hex(0x1d2b3a);
    bool main = false;  // preferred as the main camera when several are enabled

    CameraView view() const;
    // The world's main camera (see RenderModule::mainCamera); nullptr when there is none.
    static Camera* mainCamera(World& world);

    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine

#pragma once
// Engine modules above core (physics, render, audio, ui) plug into the frame through this.
namespace engine {

class Object;
class World;

class System {
public:
    virtual ~System() = default;
    virtual void input() {}                    // frame step 1
    virtual void physicsStep(float /*dt*/) {}  // step 4, after fixedUpdate: simulate, then dispatch contacts
    virtual void afterUpdate() {}              // after step 6 (tweens), before lateUpdate
    virtual void draw() {}                     // step 8 (the headless front end installs no drawer)
    virtual void endOfFrame() {}               // step 9, after deferred destroys
    // A scene load: the old scene is gone, the new one is not built yet.
    virtual void sceneUnloaded() {}
    // A watched transform (Transform::watch) at or below `object` moved, or, for a watch that asks
    // about changes below, one below `object` changed. Called at once, from the change itself.
    virtual void watchedMoved(Object& /*object*/) {}
};

}  // namespace engine

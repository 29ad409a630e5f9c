#pragma once
// An engine module's part in the frame loop (physics stepping, input, sound, drawing). Systems are
// added to the Engine by the application; the core knows none of them by name.

namespace engine {

class Scene;

class System {
  public:
    virtual ~System() = default;
    virtual void sceneLoaded(Scene&) {}
    virtual void sceneUnloading(Scene&) {}
    // Start of a frame, before any hook: input events become pointer presses.
    virtual void beginFrame(Scene&) {}
    // After each fixed step's hooks: the physics step and its contact callbacks.
    virtual void physicsStep(Scene&, float dt) {}
    // After update and timers: sound state, particles.
    virtual void endFrame(Scene&) {}
    // Drawing; the last part of a frame.
    virtual void render(Scene&) {}
    virtual void focusChanged(Scene&, bool focused) {}
};

}  // namespace engine

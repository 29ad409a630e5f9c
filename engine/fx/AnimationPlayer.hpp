#pragma once
// Plays an AnimationClip on its object and children. Scene fields: "clip" (content/animations
// name), "playOnAwake" (= true), "loop" (= true), "speed" (= 1), "unscaledTime" (= false: runs on
// the wall clock, so a pause menu can animate while game time is stopped).
#include <string>

#include "core/Component.hpp"
#include "core/Registry.hpp"

namespace engine {

class AnimationClip;

class AnimationPlayer : public Component {
    TT_COMPONENT(AnimationPlayer)
  public:
    void fields(FieldVisitor& v) override;
    // "Play" and "Stop", for buttons and timers.
    void operations(Operations& ops) override;
    void awake() override;
    void update() override;

    // Chooses the clip (from the start, not yet playing); false when there is no such clip.
    bool setClip(const std::string& name);
    void play();
    bool play(const std::string& clipName) { return setClip(clipName) && (play(), true); }
    void stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    float time() const { return time_; }
    // Applies the clip's values at `t` seconds (clamped or wrapped as the player loops).
    void sample(float t);
    void advance(float dt);

    std::string clip;
    bool playOnAwake = true;
    bool loop = true;
    float speed = 1;
    bool unscaledTime = false;

  private:
    const AnimationClip* clip_ = nullptr;
    bool playing_ = false;
    float time_ = 0;
};

}  // namespace engine

#pragma once
// Plays an AnimationClip on its object and children. Scene fields: "clip" (content/animations
// name), "playOnAwake" (= true), "loop" (= true), "speed" (= 1), "unscaledTime" (= false: runs on
// the wall clock, so a pause menu can animate while game time is stopped).
// A world picture animated in place (a sprite of a known size on the player's own object, with no
// collider at or below it) is only posed while it is near the screen: a long level's hundreds of
// spinning coins far away cost nothing. Its clock runs on all the same, so it comes back into
// view in the pose it would have had.
#include <cstdint>
#include <string>

#include "core/Component.hpp"
#include "core/Registry.hpp"

namespace engine {

class AnimationClip;
class FrameView;
class SpriteRenderer;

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
    static constexpr float MaxSpeed = 100;

  private:
    bool farAway();

    const AnimationClip* clip_ = nullptr;
    // Whether this is a picture animated in place, judged again when the hierarchy changes.
    std::uint64_t judged_ = ~std::uint64_t(0);
    Ref<SpriteRenderer> sprite_;  // when it is
    FrameView* view_ = nullptr;
    bool playing_ = false;
    float time_ = 0;
};

}  // namespace engine

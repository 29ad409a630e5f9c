#pragma once
// The vehicle's looping engine sound as the controllers use it: play, pause, mute and a pitch that
// rises with load. It remembers its own state so the controllers' pitch rules hold (and can be
// checked) whether or not the object carries a playable source.
#include "core/SceneObject.hpp"

namespace game {

class EngineSound {
  public:
    // Finds the object's audio source, when the sound module provides one.
    void bind(engine::SceneObject& object);

    void play();
    void pause();
    bool isPlaying() const { return playing_; }
    void setLoop(bool loop);
    bool loop() const { return loop_; }
    void setMute(bool mute);
    bool mute() const { return mute_; }
    float pitch() const { return pitch_; }
    void setPitch(float pitch);

  private:
    float pitch_ = 1;
    bool playing_ = false;
    bool loop_ = false;
    bool mute_ = false;
};

}  // namespace game

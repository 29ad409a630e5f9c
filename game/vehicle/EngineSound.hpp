#pragma once
// The vehicle's looping engine sound as the controllers use it: play, pause, mute and a pitch that
// rises with load. It drives the object's audio source; a vehicle without one keeps the same state
// here, so the pitch rules hold either way.
#include "core/SceneObject.hpp"

namespace engine {
class AudioSource;
}

namespace game {

class EngineSound {
  public:
    // Takes the object's audio source (none is fine) and its pitch as the starting pitch.
    void bind(engine::SceneObject& object);

    void play();
    void pause();
    bool isPlaying() const;
    void setLoop(bool loop);
    void setMute(bool mute);
    float pitch() const { return pitch_; }
    void setPitch(float pitch);
    engine::AudioSource* source() const { return source_.get(); }

  private:
    engine::Ref<engine::AudioSource> source_;
    float pitch_ = 1;
    bool playing_ = false;
};

}  // namespace game

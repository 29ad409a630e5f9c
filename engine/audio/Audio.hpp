#pragma once
// Sound as a whole: the global pause that the in-level menu and the flip lesson use, and the list
// of every live audio source (of any scene) that the audio system advances each frame.
#include <cstddef>
#include <vector>

namespace engine {

class AudioSource;

class Audio {
  public:
    // Pauses every source at once; lifting the pause resumes exactly the sources that were
    // playing, not those paused on their own or stopped meanwhile. Sources that ignore the pause
    // (a menu's click) are left alone. Stays set across scene loads until lifted.
    static void setPaused(bool paused);
    static bool isPaused() { return paused_; }

    // Moves every source on by `dt` seconds of unscaled frame time: delayed plays start, one-shots
    // end. The audio system calls it once per frame.
    static void advance(float dt);

    static std::size_t sourceCount() { return sources().size(); }
    static std::size_t playingCount();

  private:
    friend class AudioSource;
    static void attach(AudioSource* s);
    static void detach(AudioSource* s);
    static std::vector<AudioSource*>& sources();
    static inline bool paused_ = false;
};

}  // namespace engine

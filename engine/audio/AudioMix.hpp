#pragma once
// The player's two volumes: music (clips named "music...") and every other sound. A source plays
// at its own volume times its group's; a change reaches the sources already playing on their next
// frame.
#include <string>

namespace engine {

class AudioMix {
  public:
    static void set(float effects, float music);
    static float effects() { return state().effects; }
    static float music() { return state().music; }
    // The group volume of a clip.
    static float gainFor(const std::string& clipName);
    // Counts the changes, so a source knows when to take the new volumes.
    static unsigned generation() { return state().generation; }

  private:
    struct State {
        float effects = 1, music = 1;
        unsigned generation = 0;
    };
    static State& state();
};

}  // namespace engine

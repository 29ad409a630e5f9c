/*
 * Keeps one process-wide pair of volumes, clamped to 0..1, and raises a counter on each set, even
 * when the values stay the same.
 */
#include "audio/AudioMix.hpp"

#include <algorithm>

namespace engine {

AudioMix::State& AudioMix::state() {
    static State s;
    return s;
}

void AudioMix::set(float effects, float music) {
    State& s = state();
    s.effects = std::clamp(effects, 0.f, 1.f);
    s.music = std::clamp(music, 0.f, 1.f);
    ++s.generation;
}

float AudioMix::gainFor(const std::string& clipName) {
    return clipName.rfind("music", 0) == 0 ? state().music : state().effects;
}

}  // namespace engine

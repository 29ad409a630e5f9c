#include "audio/Audio.hpp"

#include <algorithm>

#include "audio/AudioSource.hpp"

namespace engine {

std::vector<AudioSource*>& Audio::sources() {
    static std::vector<AudioSource*> list;
    return list;
}

void Audio::attach(AudioSource* s) {
    sources().push_back(s);
}

void Audio::detach(AudioSource* s) {
    auto& list = sources();
    list.erase(std::remove(list.begin(), list.end(), s), list.end());
}

void Audio::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    for (AudioSource* s : sources()) s->listenerPauseChanged();
}

void Audio::advance(float dt) {
    if (!(dt > 0)) return;  // also refuses NaN
    // Sources only change their own state here; none is made or destroyed while the list is
    // walked.
    for (AudioSource* s : sources()) s->advance(dt);
}

std::size_t Audio::playingCount() {
    auto& list = sources();
    return std::size_t(std::count_if(list.begin(), list.end(),
                                     [](const AudioSource* s) { return s->isPlaying(); }));
}

}  // namespace engine

/*
 * Wraps an optional audio source: calls are forwarded when one is bound, while pitch and the
 * playing state are also kept here. Call bind first, or the calls change only the local state.
 */
#include "vehicle/EngineSound.hpp"

#include "audio/AudioSource.hpp"

namespace game {

void EngineSound::bind(engine::SceneObject& object) {
    source_ = object.get<engine::AudioSource>();
    if (source_) pitch_ = source_->pitch();
}

void EngineSound::play() {
    playing_ = true;
    if (source_) source_->play();
}

void EngineSound::pause() {
    playing_ = false;
    if (source_) source_->pause();
}

bool EngineSound::isPlaying() const {
    // The source's own answer wins; playing_ counts only without one.
    return source_ ? source_->isPlaying() : playing_;
}

void EngineSound::setLoop(bool loop) {
    if (source_) source_->setLoop(loop);
}

void EngineSound::setMute(bool mute) {
    if (source_) source_->setMute(mute);
}

void EngineSound::setPitch(float pitch) {
    pitch_ = pitch;
    if (source_) source_->setPitch(pitch);
}

}  // namespace game

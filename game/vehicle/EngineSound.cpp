#include "vehicle/EngineSound.hpp"

namespace game {

void EngineSound::bind(engine::SceneObject&) {}

void EngineSound::play() {
    playing_ = true;
}

void EngineSound::pause() {
    playing_ = false;
}

void EngineSound::setLoop(bool loop) {
    loop_ = loop;
}

void EngineSound::setMute(bool mute) {
    mute_ = mute;
}

void EngineSound::setPitch(float pitch) {
    pitch_ = pitch;
}

}  // namespace game

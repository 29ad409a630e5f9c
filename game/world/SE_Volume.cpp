/*
 * Polls the shared mute flag on each update, so a change reaches the source found at start.
 */
#include "world/SE_Volume.hpp"

#include "audio/AudioSource.hpp"
#include "core/SceneObject.hpp"
#include "state/RaceSignals.hpp"

namespace game {

void SE_Volume::start() {
    AS = object().get<engine::AudioSource>();
}

void SE_Volume::update() {
    if (AS) AS->setMute(signals::GameCanvas.Mute_SE);
}

}  // namespace game

/*
 * Passes unscaled frame time to Audio::advance; the scene plays no part.
 */
#include "audio/AudioSystem.hpp"

#include "audio/Audio.hpp"
#include "core/Time.hpp"

namespace engine {

void AudioSystem::endFrame(Scene&) {
    Audio::advance(Time::unscaledDeltaTime);
}

}  // namespace engine

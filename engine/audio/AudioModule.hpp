#pragma once
// The audio module's entry points for the application: the AudioSource component type by name,
// and the system that moves sources on each frame.
#include <memory>

#include "core/Registry.hpp"
#include "core/System.hpp"

namespace engine {

// AudioSource; also adds the "audio" section of the report.
void registerAudio(Registry& registry);
std::unique_ptr<System> makeAudioSystem();

}  // namespace engine

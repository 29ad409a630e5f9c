/*
 * Connects the audio code to the application: it registers the source component, adds a report
 * section on the device, sources and clips, and makes the system that drives them.
 */
#include "audio/AudioModule.hpp"

#include "audio/Audio.hpp"
#include "audio/AudioDevice.hpp"
#include "audio/AudioSource.hpp"
#include "audio/AudioSystem.hpp"
#include "audio/ClipLibrary.hpp"
#include "core/Report.hpp"

namespace engine {

void registerAudio(Registry& registry) {
    registry.add<AudioSource>();
    // Each registry gets the component, but the report section is added only once per program run.
    static bool reported = false;
    if (reported) return;
    reported = true;
    Report::add("audio", [] {
        // Asking for the instance opens the default output if nothing has been opened yet.
        AudioDevice& device = AudioDevice::instance();
        return nlohmann::json{
            {"device", device.description()},
            {"silent", device.silent()},
            {"voices", device.voiceCount()},
            {"sources", Audio::sourceCount()},
            {"playing", Audio::playingCount()},
            {"paused", Audio::isPaused()},
            {"clipsMade", ClipLibrary::madeCount()},
            {"clipMakingMs", ClipLibrary::makingSeconds() * 1000.0},
        };
    });
}

std::unique_ptr<System> makeAudioSystem() {
    return std::make_unique<AudioSystem>();
}

}  // namespace engine

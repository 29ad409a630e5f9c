#pragma once
// What the player set in the settings panel, kept in settings.json in the data folder under
// "player" (beside the window's part, never in the progress store):
//   {"player": {"language": "fr", "effectsVolume": 0.8, "musicVolume": 0.5, "leftHanded": false,
//               "farLookAhead": false, "vibration": true, "batterySaver": false}}
// A stored value that is missing, of the wrong type or out of range is ignored with a log line
// naming the file and the field; the rest still counts.
#include <optional>
#include <string>

namespace engine {

struct PlayerSettings {
    std::optional<std::string> language;       // unset until the player picks one
    float effectsVolume = 1, musicVolume = 1;  // 0 .. 1
    bool leftHanded = false;
    bool farLookAhead = false;
    bool vibration = true;
    bool batterySaver = false;
    // The battery saver's frame cap in play and share of particles.
    static constexpr int SaverFps = 30;
    static constexpr float SaverParticles = 0.5f;

    static PlayerSettings load(const std::string& file);
    // Writes the player's part of `file`, keeping whatever else it holds; false (with a log line)
    // when it cannot be written.
    bool save(const std::string& file) const;

    // The settings of this run, and the file they came from (empty: they are not kept).
    static PlayerSettings& current();
    static const std::string& currentFile();
    static void setCurrent(const PlayerSettings& s, const std::string& file);
    // Keeps current() in its file.
    static bool saveCurrent();

    bool operator==(const PlayerSettings&) const = default;
};

}  // namespace engine

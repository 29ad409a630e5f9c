#pragma once
// A run kept in a file of its own (`<level>-<vehicle>-<time>.ttrun`), to be handed to a friend
// and raced as a second ghost. A header (mark, format version, level, vehicle, its upgrade levels,
// time, the game's version) and the drive, coded small: every value as a whole number of
// thousandths of a unit (hundredths of a degree for angles), written as the change of its change
// from the sample before, in as few bytes as it takes. A checksum over all of it comes last.
//
// A file is never trusted: decode() refuses anything that is not a whole run of this game, saying
// why, and nothing is made of it.
#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "state/GhostTrack.hpp"

namespace game {

struct RunFile {
    static constexpr int Version = 1;
    // Larger than any run a level allows; what is larger is refused before it is read.
    static constexpr std::size_t MaxBytes = 4u << 20;
    static constexpr const char* Extension = ".ttrun";

    std::string level;              // "F0"
    std::string vehicle;            // "Jeep"
    std::array<int, 4> upgrades{};  // boost, suspension, motor, jump levels 0..9
    float seconds = 0;              // the run's time
    std::string gameVersion;        // of the game that wrote it
    GhostTrack drive;

    // "F0-Jeep-51.36.ttrun"
    std::string fileName() const;
    std::string encode() const;
    // The run `bytes` hold, or none with the reason in `why` (wrong mark, version or checksum, a
    // level or vehicle this game does not have, a cut or padded drive, a value that is no place).
    static std::optional<RunFile> decode(const std::string& bytes, std::string& why);
    // decode() of the file at `path`, refusing one over MaxBytes without reading it; `why` names
    // the file.
    static std::optional<RunFile> read(const std::string& path, std::string& why);
    // Writes encode() to `path`; false with the reason in `why`.
    bool write(const std::string& path, std::string& why) const;
};

// Whether `level` names a race level of the game's four worlds ("F0".."F9", "C0".."C8", ...).
bool isRaceLevel(const std::string& level);
// The game's version, as run files carry it.
const char* gameVersion();

}  // namespace game

#pragma once
// Best times per level and vehicle, each with the drive that set it, and whether the ghost of that
// drive is shown. They live in the store's records (never under a key of the key catalogue):
// "best/<level>/<vehicle>" holds the time in seconds and the recorded drive, "settings/ghostShown"
// 1 or 0 (absent: shown).
#include <optional>
#include <string>

#include "state/GhostTrack.hpp"

namespace engine {
class Store;
}

namespace game {

struct BestRun {
    float seconds = 0;
    GhostTrack ghost;
};

namespace bestruns {

std::string recordKey(const std::string& level, const std::string& vehicle);

// The stored best of a level and vehicle. A damaged record is dropped from the store with one log
// line and reads as none: a time that is not a positive finite number, that is not the length of
// its drive (give or take a step), or that is below `leastSeconds` (the least time in which the
// level can be driven at all); a drive that does not decode.
std::optional<BestRun> load(engine::Store& store, const std::string& level,
                            const std::string& vehicle, float leastSeconds = 0);
// load() of any record that holds a time and its drive (an imported run), by its key.
std::optional<BestRun> loadRecord(engine::Store& store, const std::string& key,
                                  float leastSeconds = 0);
// The best time alone, without decoding the drive; none for a record whose time load() would drop
// for itself or for the length of its drive (not dropped here).
std::optional<float> seconds(engine::Store& store, const std::string& level,
                             const std::string& vehicle);
// The best time of a level in any of the ten vehicles.
std::optional<float> levelBest(engine::Store& store, const std::string& level);

// Stores `run` as the best when it beats the stored one (or there is none) and load() would take
// it; true when it did.
bool offer(engine::Store& store, const std::string& level, const std::string& vehicle,
           const BestRun& run, float leastSeconds = 0);

bool ghostShown(engine::Store& store);
void setGhostShown(engine::Store& store, bool shown);

}  // namespace bestruns
}  // namespace game

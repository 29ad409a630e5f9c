#pragma once
// Runs imported from run files, raced as a second ghost. One per level and vehicle, in the store's
// records under "imported/<level>/<vehicle>" (the time and its drive, as a best is kept); a newer
// import of the same level and vehicle replaces it.
#include <optional>
#include <string>

#include "state/BestRuns.hpp"

namespace engine {
class Store;
}

namespace game {

struct RunFile;

namespace importedruns {

std::string recordKey(const std::string& level, const std::string& vehicle);
// The imported run of a level and vehicle; a damaged record is dropped as a damaged best is.
std::optional<BestRun> load(engine::Store& store, const std::string& level,
                            const std::string& vehicle, float leastSeconds = 0);
void keep(engine::Store& store, const RunFile& run);
void remove(engine::Store& store, const std::string& level, const std::string& vehicle);
bool has(engine::Store& store, const std::string& level, const std::string& vehicle);

}  // namespace importedruns
}  // namespace game

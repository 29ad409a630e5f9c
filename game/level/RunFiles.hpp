#pragma once
// Run files of the player's best runs: what goes into one, where a desktop keeps them, and the
// developer options that export and import one (--export-run, --import-run).
#include <optional>
#include <string>

#include "state/RunFile.hpp"

namespace engine {
class Store;
}

namespace game::runfiles {

// The vehicle the store has chosen ("Jeep" when none or out of range).
std::string chosenVehicle(engine::Store& store);
// The best run of `level` in `vehicle` as a run file, with the vehicle's upgrade levels as they
// are now; none without a best.
std::optional<RunFile> bestOf(engine::Store& store, const std::string& level,
                              const std::string& vehicle);
// The folder beside the progress store that exported runs go to ("<data folder>/runs").
std::string exportFolder(engine::Store& store);
// Writes the best of `level` in the chosen vehicle into exportFolder(); the file's path, or none
// with the reason in `why`.
std::optional<std::string> exportBest(engine::Store& store, const std::string& level,
                                      std::string& why);
// Reads, checks and keeps the run in `path` as the imported run of its level and vehicle; false
// with the reason in `why`, and nothing kept.
bool importFile(engine::Store& store, const std::string& path, std::string& why);

// The last file handed to the game by a drop or the browser's picker: how many so far, whether it
// was kept, its file name.
struct ImportNote {
    int count = 0;
    bool kept = false;
    std::string name;
};
const ImportNote& lastImport();
// Imports a file dropped on the window or picked in the browser, noting how it went.
void importGiven(const std::string& path);

void addOptions();

}  // namespace game::runfiles

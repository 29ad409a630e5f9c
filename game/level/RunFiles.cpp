/*
 * Moves best runs between the progress store and run files. An export gathers the stored best, the
 * chosen vehicle and its upgrade levels into a RunFile and writes it; an import reads a file and
 * hands it to importedruns. Buttons, dropped files and command line options share bestOf and
 * importFile, and a given file also leaves its outcome in lastImport_ for the panel to poll.
 * addOptions has to run before dropped files or the two options have any effect.
 */
#include "level/RunFiles.hpp"

#include <filesystem>
#include <memory>
#include <system_error>

#include "app/Application.hpp"
#include "core/ContentError.hpp"
#include "core/Engine.hpp"
#include "core/Log.hpp"
#include "core/Scene.hpp"
#include "core/System.hpp"
#include "platform/FileTransfer.hpp"
#include "platform/Store.hpp"
#include "state/BestRuns.hpp"
#include "state/ImportedRuns.hpp"
#include "state/StoreKeys.hpp"
#include "state/UpgradeCode.hpp"

namespace game::runfiles {

namespace {

namespace fs = std::filesystem;

// Writes the best run of the last level played to a file when the program ends (--export-run).
class ExportAtExit : public engine::System {
  public:
    // The raw store pointer is used again in the destructor, so the store must outlive this
    // system.
    ExportAtExit(engine::Store* store, std::string path) : store_(store), path_(std::move(path)) {}
    ~ExportAtExit() override {
        if (!store_ || level_.empty()) return;
        std::optional<RunFile> run = bestOf(*store_, level_, chosenVehicle(*store_));
        std::string why;
        if (!run)
            engine::log("--export-run: no best run of " + level_ + " to write");
        else if (!run->write(path_, why))
            engine::log("--export-run: " + why);
    }
    // Scenes that are not race levels leave level_ alone, so quitting from a menu still exports
    // the level played before it.
    void sceneLoaded(engine::Scene& scene) override {
        if (isRaceLevel(scene.name())) level_ = scene.name();
    }

  private:
    engine::Store* store_;
    std::string path_, level_;
};

ImportNote lastImport_;

// Reads the file and discards the result, so a bad path or file is reported without touching the
// store; importFile does the keeping.
bool checkImport(const std::string& path, std::string& why) {
    if (RunFile::read(path, why)) return true;
    why = "--import-run refused " + why;
    return false;
}

}  // namespace

std::string chosenVehicle(engine::Store& store) {
    const int index = store.getInt(keys::Vehicle);
    // The index comes from saved data, so it is checked at both ends before the cast to size_t,
    // which would turn -1 into a huge index.
    if (index < 0 || index >= static_cast<int>(keys::VehicleKeys.size()))
        return keys::VehicleKeys[0];
    return keys::VehicleKeys[static_cast<std::size_t>(index)];
}

std::optional<RunFile> bestOf(engine::Store& store, const std::string& level,
                              const std::string& vehicle) {
    std::optional<BestRun> best = bestruns::load(store, level, vehicle);
    if (!best) return std::nullopt;
    RunFile run;
    run.level = level;
    run.vehicle = vehicle;
    // The vehicle's name is itself a store key; its number packs the upgrade levels, and levelAt
    // picks one out by position.
    const int code = store.getInt(vehicle);
    const int positions[4] = {UpgradePosition::Boost, UpgradePosition::Suspension,
                              UpgradePosition::Motor, UpgradePosition::Jump};
    // This fixes the order of the file's upgrades: boost, suspension, motor, jump. Reordering
    // positions would change what each slot means.
    for (int i = 0; i < 4; ++i) run.upgrades[i] = levelAt(code, positions[i]);
    run.seconds = best->seconds;
    run.gameVersion = gameVersion();
    run.drive = std::move(best->ghost);
    return run;
}

std::string exportFolder(engine::Store& store) {
    const fs::path db = store.path();
    // A store at data/progress.db gives data/runs; a bare file name has no parent path and gives
    // ./runs.
    const fs::path dir = db.has_parent_path() ? db.parent_path() : fs::path(".");
    return (dir / "runs").string();
}

std::optional<std::string> exportBest(engine::Store& store, const std::string& level,
                                      std::string& why) {
    std::optional<RunFile> run = bestOf(store, level, chosenVehicle(store));
    if (!run) {
        why = "no best run of " + level + " in this vehicle yet";
        return std::nullopt;
    }
    std::error_code error;
    // The error code keeps this call from throwing. It is not examined, because a folder that
    // could not be made shows up as a failed write below.
    fs::create_directories(exportFolder(store), error);
    const std::string path = (fs::path(exportFolder(store)) / run->fileName()).string();
    if (!run->write(path, why)) return std::nullopt;
    return path;
}

bool importFile(engine::Store& store, const std::string& path, std::string& why) {
    std::optional<RunFile> run = RunFile::read(path, why);
    if (!run) return false;
    importedruns::keep(store, *run);
    engine::log("imported the run " + run->fileName() + " (game " + run->gameVersion + ")");
    return true;
}

// A file dropped on the window (or picked in the browser) is imported at once; the level's ghosts
// pick it up the next time the level starts.
void importGiven(const std::string& path) {
    engine::Store* store = engine::Store::current();
    std::string why;
    const bool kept = store && importFile(*store, path, why);
    if (!kept) engine::log("refused the run file " + why);
    // Refused files count too: RunExport::update reacts to a changed count, and this lets it
    // report a refusal or the same file given twice.
    lastImport_.count += 1;
    lastImport_.kept = kept;
    lastImport_.name = std::filesystem::path(path).filename().string();
}

const ImportNote& lastImport() {
    return lastImport_;
}

void addOptions() {
    engine::platform::setFileHandler(importGiven);
    engine::addGameOption("--export-run", [](engine::Engine& engine, const std::string& path) {
        engine.addSystem(std::make_unique<ExportAtExit>(engine::Store::current(), path));
    });
    engine::addGameOption(
        "--import-run",
        [](engine::Engine&, const std::string& path) {
            engine::Store* store = engine::Store::current();
            std::string why;
            if (!store) throw engine::ContentError("--import-run: there is no progress store");
            // Unlike importGiven, which logs a refusal and goes on, the option throws, so a
            // requested import cannot fail unnoticed.
            if (!importFile(*store, path, why))
                throw engine::ContentError("--import-run refused " + why);
        },
        checkImport);
}

}  // namespace game::runfiles

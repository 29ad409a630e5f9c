/*
 * Keeps imported runs in the store under a key prefix of their own, apart from the player's bests,
 * and leaves checking them on reading to bestruns.
 */
#include "state/ImportedRuns.hpp"

#include "platform/Store.hpp"
#include "state/RunFile.hpp"

namespace game::importedruns {

std::string recordKey(const std::string& level, const std::string& vehicle) {
    return "imported/" + level + "/" + vehicle;
}

std::optional<BestRun> load(engine::Store& store, const std::string& level,
                            const std::string& vehicle, float leastSeconds) {
    return bestruns::loadRecord(store, recordKey(level, vehicle), leastSeconds);
}

// Writes without checking the run or the record it replaces; load() does the checking.
void keep(engine::Store& store, const RunFile& run) {
    store.setRecord(recordKey(run.level, run.vehicle), {run.seconds, run.drive.encode()});
}

void remove(engine::Store& store, const std::string& level, const std::string& vehicle) {
    store.eraseRecord(recordKey(level, vehicle));
}

// Looks only for a record, so it can be true where load() would drop a damaged one.
bool has(engine::Store& store, const std::string& level, const std::string& vehicle) {
    return store.findRecordNumber(recordKey(level, vehicle)).has_value();
}

}  // namespace game::importedruns

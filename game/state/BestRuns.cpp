#include "state/BestRuns.hpp"

#include <cmath>

#include "core/Log.hpp"
#include "platform/Store.hpp"
#include "state/StoreKeys.hpp"

namespace game::bestruns {

namespace {

constexpr const char* GhostShownKey = "settings/ghostShown";

bool usableSeconds(double s) {
    // Zero is refused as well, because a stored 0 could not be beaten by any real time.
    return std::isfinite(s) && s > 0;
}

// A won run's time is the length of its drive: a sample at every step from the start, the last at
// the finish. A time further off than a step is not the time of the drive kept with it.
bool matchesDrive(double seconds, const GhostTrack::Length& drive) {
    return std::fabs(seconds - drive.duration) <= drive.interval + 1e-3;
}

// Why the time of `record` cannot be a best of a level won in no less than `leastSeconds`; empty
// when nothing is wrong with it (its drive may still fail to decode).
std::string timeProblem(const engine::Store::Record& record, float leastSeconds) {
    const std::string time = "a best time of " + std::to_string(record.number) + " s";
    if (!usableSeconds(record.number)) return time;
    const std::optional<GhostTrack::Length> drive = GhostTrack::lengthOfStored(record.bytes);
    if (drive && !matchesDrive(record.number, *drive))
        return time + " beside a drive of " + std::to_string(drive->duration) + " s";
    if (record.number < leastSeconds)
        return time + ", below the least the level can be driven in (" +
               std::to_string(leastSeconds) + " s)";
    return {};
}

void drop(engine::Store& store, const std::string& key, const std::string& why) {
    engine::log("best runs: dropped the damaged record \"" + key + "\": " + why);
    store.eraseRecord(key);
}

}  // namespace

std::string recordKey(const std::string& level, const std::string& vehicle) {
    return "best/" + level + "/" + vehicle;
}

std::optional<BestRun> load(engine::Store& store, const std::string& level,
                            const std::string& vehicle, float leastSeconds) {
    const std::string key = recordKey(level, vehicle);
    std::optional<engine::Store::Record> record = store.findRecord(key);
    if (!record) return std::nullopt;
    std::string why = timeProblem(*record, leastSeconds);
    std::optional<GhostTrack> ghost;
    if (why.empty()) ghost = GhostTrack::decode(record->bytes, why);
    if (!ghost) {
        drop(store, key, why);
        return std::nullopt;
    }
    return BestRun{static_cast<float>(record->number), std::move(*ghost)};
}

std::optional<float> seconds(engine::Store& store, const std::string& level,
                             const std::string& vehicle) {
    std::optional<engine::Store::Record> record = store.findRecord(recordKey(level, vehicle));
    if (!record || !timeProblem(*record, 0).empty() || !GhostTrack::lengthOfStored(record->bytes))
        return std::nullopt;
    return static_cast<float>(record->number);
}

std::optional<float> levelBest(engine::Store& store, const std::string& level) {
    std::optional<float> best;
    for (const char* vehicle : keys::VehicleKeys) {
        std::optional<float> s = seconds(store, level, vehicle);
        // Vehicles without a usable time are passed over: 42, none and 39.5 give 39.5, and the
        // result stays empty if no vehicle has one.
        if (s && (!best || *s < *best)) best = s;
    }
    return best;
}

bool offer(engine::Store& store, const std::string& level, const std::string& vehicle,
           const BestRun& run, float leastSeconds) {
    // Nothing is kept that load() would drop.
    const engine::Store::Record record{run.seconds, run.ghost.encode()};
    if (!timeProblem(record, leastSeconds).empty()) return false;
    // A damaged stored best is no best to keep: load() drops it.
    std::optional<BestRun> stored = load(store, level, vehicle, leastSeconds);
    if (stored && stored->seconds <= run.seconds) return false;
    store.setRecord(recordKey(level, vehicle), record);
    return true;
}

bool ghostShown(engine::Store& store) {
    // Any stored number other than 0 counts as shown.
    return store.findRecordNumber(GhostShownKey).value_or(1) != 0;
}

void setGhostShown(engine::Store& store, bool shown) {
    store.setRecord(GhostShownKey, {shown ? 1.0 : 0.0, {}});
}

}  // namespace game::bestruns

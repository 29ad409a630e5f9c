/*
 * Keeps best drives as store records and checks them when they are read. load() validates time and
 * drive and erases a damaged record; offer() relies on it to compare and replace. seconds() and
 * levelBest() look at the time alone and leave the store unchanged.
 */
#include "state/BestRuns.hpp"

#include <cmath>

#include "platform/Log.hpp"
#include "platform/Store.hpp"
#include "state/StoreKeys.hpp"

namespace game::bestruns {

namespace {

constexpr const char* GhostShownKey = "settings/ghostShown";

bool usableSeconds(double s) {
    // Zero is refused as well, because a stored 0 could not be beaten by any real time.
    return std::isfinite(s) && s > 0;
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
                            const std::string& vehicle) {
    const std::string key = recordKey(level, vehicle);
    std::optional<engine::Store::Record> record = store.findRecord(key);
    if (!record) return std::nullopt;
    if (!usableSeconds(record->number)) {
        drop(store, key, "a best time of " + std::to_string(record->number) + " s");
        return std::nullopt;
    }
    std::string why;
    std::optional<GhostTrack> ghost = GhostTrack::decode(record->bytes, why);
    // A drive that does not decode costs the record its time too, even a usable one.
    if (!ghost) {
        drop(store, key, why);
        return std::nullopt;
    }
    return BestRun{static_cast<float>(record->number), std::move(*ghost)};
}

std::optional<float> seconds(engine::Store& store, const std::string& level,
                             const std::string& vehicle) {
    std::optional<double> s = store.findRecordNumber(recordKey(level, vehicle));
    if (!s || !usableSeconds(*s)) return std::nullopt;
    return static_cast<float>(*s);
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
           const BestRun& run) {
    if (!usableSeconds(run.seconds)) return false;
    // A damaged stored best is no best to keep: load() drops it.
    std::optional<BestRun> stored = load(store, level, vehicle);
    // A tie keeps the older drive: with 31.5 stored, another 31.5 is refused and 31.4 replaces it.
    if (stored && stored->seconds <= run.seconds) return false;
    store.setRecord(recordKey(level, vehicle), {run.seconds, run.ghost.encode()});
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

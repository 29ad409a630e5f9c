/*
 * Reads and writes the best distances, with one range test guarding both directions.
 * offerDistance() compares through bestDistance(), so a damaged record is cleared first and cannot
 * block a new one.
 */
#include "endless/EndlessRecords.hpp"

#include <cctype>
#include <cmath>

#include "core/Log.hpp"
#include "platform/Store.hpp"

namespace game::endless {

namespace {

bool usable(double distance) {
    return std::isfinite(distance) && distance >= 0 && distance <= FurthestDistance;
}

}  // namespace

std::string recordKey(const std::string& track, const std::string& vehicle) {
    return "endless/" + track + "/" + vehicle;
}

std::string dailyTrack(const std::string& world, const std::string& date) {
    std::string day;
    // The cast matters because isalnum() is undefined for negative char values. "2027-01-03"
    // becomes "20270103".
    for (char c : date)
        if (std::isalnum(static_cast<unsigned char>(c))) day += c;
    return world + "Daily" + day;
}

std::optional<double> bestDistance(engine::Store& store, const std::string& track,
                                   const std::string& vehicle) {
    const std::string key = recordKey(track, vehicle);
    std::optional<double> stored = store.findRecordNumber(key);
    if (!stored) return std::nullopt;
    if (!usable(*stored)) {
        engine::log("endless: dropped the damaged record \"" + key + "\": a distance of " +
                    std::to_string(*stored));
        // Erasing it means the next read finds nothing, so the log line does not repeat.
        store.eraseRecord(key);
        return std::nullopt;
    }
    return stored;
}

bool offerDistance(engine::Store& store, const std::string& track, const std::string& vehicle,
                   double distance) {
    if (!usable(distance)) return false;
    std::optional<double> best = bestDistance(store, track, vehicle);
    // A tie is not a new best: offering 1200 against a stored 1200 returns false and writes
    // nothing.
    if (best && *best >= distance) return false;
    store.setRecord(recordKey(track, vehicle), {distance, {}});
    return true;
}

}  // namespace game::endless

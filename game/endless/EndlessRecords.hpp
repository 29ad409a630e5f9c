#pragma once
// Best distances of the endless drives per track and vehicle, in the store's records beside the
// best times (never under a key of the key catalogue): "endless/<track>/<vehicle>" holds the
// distance in units. A track is a world's own ("Forest") or its track of one day
// ("ForestDaily20270103"), each with its own best.
#include <optional>
#include <string>

namespace engine {
class Store;
}

namespace game::endless {

// No vehicle drives further than this in a run; a larger record is damaged.
constexpr double FurthestDistance = 1e7;

std::string recordKey(const std::string& track, const std::string& vehicle);
// A world's track of the day named by the date's short text (only its letters and digits kept).
std::string dailyTrack(const std::string& world, const std::string& date);

// The stored best; a damaged one (not a finite number from 0 to FurthestDistance) is dropped from
// the store with one log line and reads as none.
std::optional<double> bestDistance(engine::Store& store, const std::string& track,
                                   const std::string& vehicle);
// Keeps `distance` when it beats the stored best (or there is none); true when it did.
bool offerDistance(engine::Store& store, const std::string& track, const std::string& vehicle,
                   double distance);

}  // namespace game::endless

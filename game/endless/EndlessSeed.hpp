#pragma once
// The seeds of the endless tracks: one fixed seed per world, and one per world and day made from
// the date's text alone, so every player drives the same track on the same day, offline.
#include <cstdint>
#include <string>

namespace game::endless {

std::uint64_t worldSeed(const std::string& world);
std::uint64_t dailySeed(const std::string& world, const std::string& date);

}  // namespace game::endless

#pragma once

#include <array>

// Every key of the saved progress store. The literals are the stored names and must never change,
// misspellings included ("FirstLunch", "H_LearnedTOPLay?"): changing one loses players' progress.
namespace game::keys {

// --- Garage
inline constexpr const char* Vehicle = "vehicle";  // int: chosen vehicle index 0..9, absent = Jeep

// int upgrade codes, one per vehicle, in vehicle index order. Each is also the exact name of the
// vehicle's template and garage card.
inline constexpr std::array<const char*, 10> VehicleKeys = {
    "Jeep",      "Trucktor", "Army",         "Buggy",        "RedCar",
    "SuperJeep", "Electric", "SuperCharger", "MonsterTruck", "Train"};

// --- Gold and first launch
inline constexpr const char* GoldCount = "GoldCount";     // int: balance, never below 0
inline constexpr const char* FirstLaunch = "FirstLunch";  // int: 1 once first launch has run
inline constexpr const char* Date =
    "Date";  // string: short date of first launch / last reward advert
inline constexpr const char* Hours = "hours";  // float: hour of day 0..24 of the last reward advert

// --- Worlds: int, highest open level index of the world (level 0 is always open)
inline constexpr const char* ForestLevelReached = "ForestLVLReached";
inline constexpr const char* CaveLevelReached = "CaveLVLReached";
inline constexpr const char* IceLevelReached = "IceLVLReached";
inline constexpr const char* DesertLevelReached = "DesertLVLReached";

// The level-reached key of a world by its letter in level names (F, C, I, D); null for any other.
constexpr const char* levelReachedKey(char world) {
    switch (world) {
        case 'F':
            return ForestLevelReached;
        case 'C':
            return CaveLevelReached;
        case 'I':
            return IceLevelReached;
        case 'D':
            return DesertLevelReached;
        default:
            return nullptr;
    }
}

// --- One-time flags: int, 0 until set to 1, never reset
inline constexpr const char* LearnedToPlay = "H_LearnedTOPLay?";
inline constexpr const char* RateUs = "Rateus";

// --- Lifetime statistics
inline constexpr const char* TimeSpent = "TimeSpent";            // float: minutes played
inline constexpr const char* Attempts = "Attempts";              // int
inline constexpr const char* MaxSpeed = "MaxSpeed";              // float: best x velocity, units/s
inline constexpr const char* FrontFlipCount = "FrontFlipCount";  // int
inline constexpr const char* BackFlipCount = "BackFlipsCount";   // int

}  // namespace game::keys

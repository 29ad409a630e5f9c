/*
 * Computes the garage's bar fills, level labels and prices from plain arguments and the constant
 * tables, without touching the store or the UI.
 */
#include "garage/GarageRules.hpp"

#include <cctype>
#include <cstdint>
#include <limits>

namespace game::garage {

StatFills statFills(int index, int motorLevel, int suspensionLevel) {
    const StatBarRow& row = StatBarTable[static_cast<std::size_t>(index)];
    StatFills fills;
    fills.topSpeed =
        (float(motorLevel) * float(row.speedFactor) / 100.0f + float(row.speedBase)) / 822.5f;
    fills.stability = row.stability;
    // The Jeep's bracket keeps its fraction; every other vehicle's is whole-number arithmetic, so
    // a low suspension level can leave its bar where it was (Trucktor: 3 * 26 / 100 is 0).
    float bracket = index == 0 ? float(row.suspensionC) -
                                     float(suspensionLevel) * float(row.suspensionD) / 100.0f
                               : float(row.suspensionC - suspensionLevel * row.suspensionD / 100);
    // Never a division by zero: the smallest bracket in the table is the MonsterTruck's at level
    // 9, 7 - 126 / 100 = 6.
    fills.suspension = 4.0f / bracket;
    return fills;
}

std::string levelLabel(int storedLevel) {
    return std::to_string(shownLevel(storedLevel)) + "/10";
}

// Priced on the shown level, so stored level 2 of Motor costs 3 * 3 * 310 = 2790.
int upgradePrice(const UpgradeKind& kind, int storedLevel) {
    const int l = shownLevel(storedLevel);
    return l * l * kind.priceFactor;
}

std::optional<int> parsePrice(const std::string& text) {
    std::size_t from = 0, to = text.size();
    while (from < to && std::isspace(static_cast<unsigned char>(text[from]))) ++from;
    while (to > from && std::isspace(static_cast<unsigned char>(text[to - 1]))) --to;
    if (from == to) return std::nullopt;
    std::int64_t value = 0;
    for (std::size_t i = from; i < to; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Checked after every digit, so the 64-bit value stays far from overflow however long the
        // text is. Leading zeros are accepted.
        if (value > std::numeric_limits<int>::max()) return std::nullopt;
    }
    return static_cast<int>(value);
}

}  // namespace game::garage

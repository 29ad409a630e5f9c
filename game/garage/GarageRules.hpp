#pragma once
// The garage's numbers: the stat bars of each vehicle, the four upgrades with their prices, and
// the price labels of the lock overlays. Pure functions, so a table of cases can pin each one.
#include <array>
#include <optional>
#include <string>

namespace game::garage {

inline constexpr int VehicleCount = 10;

// --- Stat bars (m = motor level, s = suspension level, both 0..9)

struct StatBarRow {
    int speedFactor;  // A: top-speed fill = (m * A / 100 + B) / 822.5
    int speedBase;    // B
    float stability;  // the stability bar's constant fill
    int suspensionC;  // suspension fill = 4 / (C - s * D / 100)
    int suspensionD;
};

// In vehicle index order.
inline constexpr std::array<StatBarRow, VehicleCount> StatBarTable = {{
    {1050, 70, 0.6f, 12, 24},   // Jeep
    {900, 60, 0.8f, 13, 26},    // Trucktor
    {1200, 80, 0.4f, 12, 24},   // Army
    {1425, 95, 0.6f, 12, 24},   // Buggy
    {1875, 125, 0.5f, 11, 22},  // RedCar
    {2700, 180, 0.6f, 10, 20},  // SuperJeep
    {3300, 220, 0.05f, 8, 16},  // Electric
    {3450, 230, 0.3f, 9, 18},   // SuperCharger
    {4500, 300, 0.2f, 7, 14},   // MonsterTruck
    {6750, 450, 0.9f, 20, 40},  // Train
}};

struct StatFills {
    float topSpeed;
    float stability;
    float suspension;
};

// The three fills as computed, before an image clamps them to 0..1 (the Train's top speed passes
// 1 from motor level 6 up). `index` must be 0..9.
StatFills statFills(int index, int motorLevel, int suspensionLevel);

// --- Upgrades

struct UpgradeKind {
    const char* action;  // the purchase operation
    const char* button;  // the upgrade panel's button field, also the button's object name
    int position;        // the level's position in the upgrade code
    int priceFactor;     // price of the next level = L * L * factor, L = shown level 1..10
};

inline constexpr UpgradeKind Boost{"UpgradeBoost", "BoostUpg", 1, 575};
inline constexpr UpgradeKind Suspension{"UpgradeSuspension", "SuspensionUpg", 2, 250};
inline constexpr UpgradeKind Motor{"UpgradeMotor", "MotorUpg", 3, 310};
inline constexpr UpgradeKind Jump{"UpgradeJump", "GripUpg", 4, 300};
inline constexpr std::array<UpgradeKind, 4> UpgradeKinds = {Boost, Suspension, Motor, Jump};

// The level shown to the player, 1..10, for a stored level 0..9.
inline int shownLevel(int storedLevel) {
    return storedLevel + 1;
}
// "3/10" for a stored level of 2.
std::string levelLabel(int storedLevel);
// The price of the next level as the button shows it (shown level 10 still shows a price).
int upgradePrice(const UpgradeKind& kind, int storedLevel);

// --- Vehicle prices

// A price label's text as a price: a plain decimal integer 0..2^31-1, blanks around it allowed.
// Anything else (empty, a sign, a fraction, letters, too large) is no price.
std::optional<int> parsePrice(const std::string& text);

}  // namespace game::garage

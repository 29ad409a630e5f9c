// The garage's stat bars rank the ten vehicles; driven headless on made-up tracks with the same
// measurements as the vehicle table program, the vehicles must rank the same way. Rankings only:
// no figure here is a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "VehicleLab.hpp"
#include "garage/GarageRules.hpp"
#include "state/StoreKeys.hpp"

using game::garage::StatBarTable;
using game::keys::VehicleKeys;
using vehiclelab::Figures;
using vehiclelab::Plan;
using vehiclelab::VehicleLab;

namespace {

constexpr int LevelZero = 10000, FullUpgrades = 19999;
// Box2D moves a body at most 2 units a step: 100 units/s at 50 steps a second.
constexpr float TranslationCap = 100;

struct Measured {
    int index;
    Figures figures;
};

// Every vehicle at `code`, measured only in what `plan` asks for.
std::vector<Measured> measureAll(int code, Plan plan) {
    VehicleLab lab;
    std::vector<Measured> all;
    for (int i = 0; i < static_cast<int>(VehicleKeys.size()); ++i)
        all.push_back({i, lab.measure(VehicleKeys[i], code, plan)});
    return all;
}

Plan only(bool Plan::*what) {
    Plan p;
    p.topSpeed = p.acceleration = p.climb = p.drop = p.tip = p.air = false;
    p.*what = true;
    return p;
}

// Each pair whose stat-table value differs must be measured in the same order; `value` reads the
// table, `measure` the figures. Pairs with equal table values are free.
template <class Value, class Measure>
void expectRankedLike(const std::vector<Measured>& all, Value value, Measure measure,
                      const char* what) {
    for (const Measured& a : all)
        for (const Measured& b : all)
            if (value(a.index) < value(b.index))
                EXPECT_LT(measure(a.figures), measure(b.figures))
                    << what << ": " << VehicleKeys[a.index] << " should rank below "
                    << VehicleKeys[b.index];
}

TEST(VehicleRankingTest, FlatTopSpeedsRiseWithTheSpeedBaseAndStayWellUnderBox2DsCap) {
    std::vector<Measured> all = measureAll(LevelZero, only(&Plan::topSpeed));
    std::sort(all.begin(), all.end(), [](const Measured& a, const Measured& b) {
        return StatBarTable[a.index].speedBase < StatBarTable[b.index].speedBase;
    });
    for (std::size_t k = 1; k < all.size(); ++k)
        EXPECT_GE(all[k].figures.topSpeed, 1.02f * all[k - 1].figures.topSpeed)
            << VehicleKeys[all[k].index] << " is not 2 % faster than "
            << VehicleKeys[all[k - 1].index];
    EXPECT_GE(all.back().figures.topSpeed, 1.8f * all.front().figures.topSpeed);
    for (const Measured& m : all) EXPECT_LT(m.figures.topSpeed, 0.8f * TranslationCap);
}

TEST(VehicleRankingTest, ResistanceToTippingOverRisesWithTheStabilityFill) {
    expectRankedLike(
        measureAll(LevelZero, only(&Plan::tip)), [](int i) { return StatBarTable[i].stability; },
        [](const Figures& f) { return f.tipAngle; }, "tip angle");
}

TEST(VehicleRankingTest, SuspensionSoftensAsTheSuspensionConstantFalls) {
    // A larger C draws a shorter suspension bar: a stiffer spring.
    expectRankedLike(
        measureAll(LevelZero, only(&Plan::tip)), [](int i) { return StatBarTable[i].suspensionC; },
        [](const Figures& f) { return f.suspensionFrequency; }, "suspension frequency");
}

TEST(VehicleRankingTest, FullMotorUpgradesClimbASlopeThatLevelZeroCannot) {
    VehicleLab lab;
    for (const char* key : VehicleKeys) {
        SCOPED_TRACE(key);
        // The steepest slope level 0 climbs, to within a degree and a half: it climbs `lo`, not
        // `hi`.
        float lo = 2, hi = 50;
        for (int i = 0; i < 5; ++i) {
            const float mid = (lo + hi) / 2;
            (lab.climbs(key, LevelZero, mid) ? lo : hi) = mid;
        }
        ASSERT_LT(hi, 50) << "level 0 climbs every slope tried";
        EXPECT_TRUE(lab.climbs(key, FullUpgrades, hi)) << hi << " degrees";
    }
}

}  // namespace

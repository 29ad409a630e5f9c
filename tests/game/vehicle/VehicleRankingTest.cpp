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

constexpr int LevelZero = 10000, FullUpgrades = 19999, FullMotor = 10090;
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

// The bar as the garage draws it for `code`: an image clamps its fill to 0..1.
float shownFill(float fill) {
    return std::clamp(fill, 0.0f, 1.0f);
}
game::garage::StatFills barsAt(int index, int code) {
    const int s = code / 100 % 10, m = code / 10 % 10;
    game::garage::StatFills f = game::garage::statFills(index, m, s);
    return {shownFill(f.topSpeed), shownFill(f.stability), shownFill(f.suspension)};
}

// Each pair whose bars differ must be measured in the same order; `bar` reads the garage's bar,
// `measure` the figures. Bars within 2 % of each other look the same to a player and are free
// (with full suspension upgrades the Jeep's bar is 1.6 % above the Army's, the Buggy's and the
// RedCar's).
template <class Bar, class Measure>
void expectRankedLike(const std::vector<Measured>& all, Bar bar, Measure measure,
                      const char* what) {
    for (const Measured& a : all)
        for (const Measured& b : all)
            if (bar(a.index) * 1.02f < bar(b.index))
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

// The three bars against what they promise, with no upgrade and with every upgrade at 10/10.
class VehicleBarsTest : public ::testing::TestWithParam<int> {};

TEST_P(VehicleBarsTest, TopSpeedsRankLikeTheTopSpeedBar) {
    const int code = GetParam();
    expectRankedLike(
        measureAll(code, only(&Plan::topSpeed)), [&](int i) { return barsAt(i, code).topSpeed; },
        [](const Figures& f) { return f.topSpeed; }, "top speed");
}

TEST_P(VehicleBarsTest, TippingAndSuspensionRankLikeTheirBars) {
    const int code = GetParam();
    const std::vector<Measured> all = measureAll(code, only(&Plan::tip));
    expectRankedLike(
        all, [&](int i) { return barsAt(i, code).stability; },
        [](const Figures& f) { return f.tipAngle; }, "tip angle");
    // A longer suspension bar is a softer spring.
    expectRankedLike(
        all, [&](int i) { return barsAt(i, code).suspension; },
        [](const Figures& f) { return -f.suspensionFrequency; }, "suspension softness");
}

INSTANTIATE_TEST_SUITE_P(Codes, VehicleBarsTest, ::testing::Values(LevelZero, FullUpgrades),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == LevelZero ? std::string("LevelZero")
                                                            : std::string("FullUpgrades");
                         });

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
        // The motor's levels alone: a softer suspension can let a strong car rear up on the
        // ramp.
        EXPECT_TRUE(lab.climbs(key, FullMotor, hi)) << hi << " degrees";
    }
}

}  // namespace

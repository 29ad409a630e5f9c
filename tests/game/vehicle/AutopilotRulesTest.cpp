// The autopilot's choices from what it sees, on tracks made of a few straight pieces.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/CaseName.hpp"
#include "vehicle/AutopilotRules.hpp"

using namespace game::autopilot;

namespace {

// A track is a function from x to ground height, which is all the rules get to see of the terrain.
std::function<float(float)> flatGround() {
    return [](float) { return 0.0f; };
}

// Flat to x = 20, a hole 30 wide and 20 deep, flat again.
std::function<float(float)> gapAt20() {
    return [](float x) { return x > 20 && x < 50 ? -20.0f : 0.0f; };
}

// Flat to x = 20, then 30 units lower for good.
std::function<float(float)> stepDownAt20() {
    return [](float x) { return x > 20 ? -30.0f : 0.0f; };
}

// Places the vehicle at x = 14, 6 units before the edge at x = 20 that the gap and the step share.
View onTheGround(std::function<float(float)> track, float speed) {
    View v;
    v.position = {14, 1.4f};
    v.velocity = {speed, 0};
    v.grounded = true;
    v.groundAt = std::move(track);
    return v;
}

// In the air 30 units above flat ground, moving forward at 20 with no vertical speed. Tests that
// need a longer or shorter fall change position.y afterwards.
View flying(float angle, float angularVelocity) {
    View v;
    v.position = {0, 30};
    v.velocity = {20, 0};
    v.angle = angle;
    v.angularVelocity = angularVelocity;
    v.groundAt = flatGround();
    return v;
}

// Feeds five airborne frames into the memory before the decision that counts. Their angle lies one
// 0.02 s step behind, so the last call sees a change that matches the spin: at 200 degrees per
// second, 4 degrees.
Pedals decideAfterTakeOff(const View& v, Memory& m) {
    View before = v;
    before.angle = v.angle - v.angularVelocity * 0.02f;
    for (int i = 0; i < 5; ++i) decide(before, m);
    return decide(v, m);
}

// Positive angles are nose up and positive angular velocity raises the nose further. In the air
// gas turns the nose up and reverse turns it down.
struct AirCase {
    const char* name;
    float angle, angularVelocity;
    bool gas, reverse;
};

class AutopilotInTheAir : public ::testing::TestWithParam<AirCase> {};

// Flat ground below: level the vehicle, leading the turn by its present speed.
TEST_P(AutopilotInTheAir, TurnsTowardsTheGroundsSlope) {
    const AirCase& c = GetParam();
    Memory m;
    m.airFrames = 10;
    m.airborne = true;  // well into the flight: no flip is begun
    m.lastAngle = c.angle;
    Pedals p = decide(flying(c.angle, c.angularVelocity), m);
    EXPECT_EQ(p.gas, c.gas);
    EXPECT_EQ(p.reverse, c.reverse);
    EXPECT_FALSE(p.boost);
}

// The pedals follow where the turn is heading, not the angle alone: at 20 degrees with -200 the
// nose is already coming down, so both are released. At 170 degrees, turning down through 170 is
// shorter than going on up through 190.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutopilotInTheAir,
    ::testing::Values(AirCase{"NoseUpTurnsNoseDown", 40, 0, false, true},
                      AirCase{"NoseDownTurnsNoseUp", -40, 0, true, false},
                      AirCase{"LevelAndStillLetsGo", 0, 0, false, false},
                      AirCase{"NoseUpButTurningDownFastEnoughLetsGo", 20, -200, false, false},
                      AirCase{"LevelButSpinningBackCounters", 0, 200, false, true},
                      AirCase{"UpsideDownTurnsTheShortWay", 170, 0, false, true}),
    enginetest::CaseName());

TEST(AutopilotRules, FlightTimeComesFromSpeedGravityAndTheGroundBelow) {
    View v = flying(0, 0);
    v.velocity = {10, 0};
    // Filled in by timeToLand with the x of the landing: about 1.69 s of fall at speed 10 gives
    // roughly 16.9.
    float x = 0;
    // 30 - 1.4 units to fall at 20 units/s^2.
    float t = timeToLand(v, x);
    EXPECT_NEAR(t, std::sqrt(2 * 28.6f / 20), 0.05f);
    EXPECT_NEAR(x, 10 * t, 0.5f);
}

// From a height of 90 the fall lasts about 3 s, from 6 only about 0.7 s. The flip starts with gas
// because gas lifts the nose.
TEST(AutopilotRules, ALongFlightFromLevelBeginsABackFlipAndAShortOneDoesNot) {
    Memory high;
    View v = flying(0, 0);
    v.position.y = 90;  // three seconds of fall
    v.velocity.y = 0;
    EXPECT_TRUE(decideAfterTakeOff(v, high).gas);
    EXPECT_TRUE(high.flipping);

    Memory low;
    View hop = flying(0, 0);
    hop.position.y = 6;
    decideAfterTakeOff(hop, low);
    EXPECT_FALSE(low.flipping);
}

// The three angles bracket the limits without fixing them: gas at 0, none by 60 and reverse by 80.
TEST(AutopilotRules, GasOnTheGroundAndNoneWhenTheNoseIsTooHigh) {
    Memory m;
    View v = onTheGround(flatGround(), 20);
    EXPECT_TRUE(decide(v, m).gas);
    v.angle = 60;
    EXPECT_FALSE(decide(v, m).gas);
    v.angle = 80;
    EXPECT_TRUE(decide(v, m).reverse);
}

TEST(AutopilotRules, JumpsAGapTooWideForItsSpeedButNotAStepDown) {
    // At speed 8 the 30 wide hole takes 3.75 s to cross, at 60 only half a second. The step down
    // has no far side to reach, so it does not count as a gap.
    EXPECT_TRUE(gapAhead(onTheGround(gapAt20(), 8)));
    EXPECT_FALSE(gapAhead(onTheGround(gapAt20(), 60)));  // it flies over on its speed
    EXPECT_FALSE(gapAhead(onTheGround(stepDownAt20(), 8)));
    EXPECT_FALSE(gapAhead(onTheGround(flatGround(), 8)));
}

TEST(AutopilotRules, AJumpIsHeldForAFewFramesThenLetGoToFire) {
    Memory m;
    View v = onTheGround(gapAt20(), 8);
    int held = 0;
    bool released = false;
    // Frames before the charge begins do not count as a release, because held is still 0. The
    // charge and its release must both fit within 12 frames.
    for (int f = 0; f < 12 && !released; ++f) {
        if (decide(v, m).jump)
            ++held;
        else if (held > 0)
            released = true;
        v.jumpReady = held == 0;  // the meter empties once charging begins
    }
    EXPECT_TRUE(released);
    EXPECT_GE(held, 3);
}

// The boost output is a press of a toggle, not the wanted state, so it is true only when boostOn
// differs from what the slope calls for. All four combinations are checked.
TEST(AutopilotRules, BoostIsToggledOnUpASlopeAndOffOnTheFlat) {
    Memory m;
    View climb = onTheGround([](float x) { return x * 0.5f; }, 15);
    climb.angle = 20;
    EXPECT_TRUE(decide(climb, m).boost);  // off, wanted on
    climb.boostOn = true;
    EXPECT_FALSE(decide(climb, m).boost);
    View flat = onTheGround(flatGround(), 30);
    flat.boostOn = true;
    EXPECT_TRUE(decide(flat, m).boost);  // on, wanted off
    flat.boostOn = false;
    EXPECT_FALSE(decide(flat, m).boost);
}

}  // namespace

namespace {

// Flat to x = 30, then a sheer step `h` up.
std::function<float(float)> stepUpAt30(float h) {
    return [h](float x) { return x >= 30 ? h : 0.0f; };
}

// A hole from x = 20 to 34, 14 deep, its floor climbing out from x = 22 to a lip 2.5 high at 34.
std::function<float(float)> holeAt20() {
    return [](float x) {
        if (x <= 20 || x >= 34) return 0.0f;
        return x < 22 ? -14.0f : -14 + 11.5f * (x - 22) / 12;
    };
}

// Bumps 16 units long and 2.2 high from x = 10 on.
std::function<float(float)> washboardFrom10() {
    return
        [](float x) { return x < 10 ? 0.0f : 1.1f * (1 - std::cos(2 * 3.14159f * (x - 10) / 16)); };
}

}  // namespace

TEST(AutopilotRules, ALedgeTooHighForTheWheelsIsSeenWithItsHeightAndAHoleWallIsNot) {
    Ledge high = ledgeAhead(onTheGround(stepUpAt30(2.5f), 20));
    EXPECT_NEAR(high.distance, 16, 1);
    EXPECT_NEAR(high.height, 2.5f, 0.1f);
    EXPECT_FALSE(ledgeAhead(onTheGround(stepUpAt30(0.8f), 20)));  // the wheels roll up it
    EXPECT_FALSE(ledgeAhead(onTheGround(holeAt20(), 20)));        // a gap, not a ledge
    View inTheHole = onTheGround(holeAt20(), 2);
    inTheHole.position = {30, -4.9f};
    EXPECT_NEAR(ledgeAhead(inTheHole).height, 2.5f, 0.5f);  // climbing out of it is one
    EXPECT_GT(jumpFramesFor(3), jumpFramesFor(1.5f));
}

TEST(AutopilotRules, AJumpForALedgeIsChargedInTimeAndOnlyWithMeterEnoughToLiftIt) {
    for (float speed : {5.0f, 20.0f, 40.0f}) {
        Memory m;
        View v = onTheGround(stepUpAt30(2.5f), speed);
        v.position.x = 30 - 50;
        int firstJump = -1;
        for (int f = 0; f < 1000 && firstJump < 0; ++f) {
            if (decide(v, m).jump) firstJump = f;
            v.position.x += speed / 50;
        }
        ASSERT_GE(firstJump, 0) << speed;
        // It starts before the front wheel gets there, early enough for the charge and the lift.
        float left = (30 - v.position.x - 4) / speed;
        EXPECT_GT(left, 0) << speed;
        EXPECT_LE(left, jumpFramesFor(2.5f) / 50.0f + 0.6f) << speed;
    }
    Memory m;
    View low = onTheGround(stepUpAt30(2.5f), 5);
    low.position.x = 24;
    low.jumpMeter = 0.35f;  // ready, but it would run dry half way up
    EXPECT_FALSE(decide(low, m).jump);
}

TEST(AutopilotRules, WashboardIsTakenBelowFullSpeedAndFlatGroundIsNot) {
    Memory m;
    View fast = onTheGround(washboardFrom10(), 35);
    EXPECT_TRUE(bumpyAhead(fast));
    EXPECT_FALSE(decide(fast, m).gas);
    View slow = onTheGround(washboardFrom10(), 12);
    EXPECT_TRUE(decide(slow, m).gas);
    EXPECT_FALSE(bumpyAhead(onTheGround(flatGround(), 35)));
}

TEST(AutopilotRules, StuckWithTheGasDownItBacksOffForARunUpThenGoesAgain) {
    Memory m;
    View still = onTheGround(flatGround(), 0);
    int reversed = 0, gasAfter = 0;
    for (int f = 0; f < 200; ++f) {
        Pedals p = decide(still, m);
        if (p.reverse) ++reversed;
        if (reversed > 0 && p.gas) ++gasAfter;
    }
    EXPECT_GT(reversed, 20);
    EXPECT_GT(gasAfter, 0);
}

TEST(AutopilotRules, UnderALowRoofItCrawlsAndNeitherJumpsNorBoosts) {
    Memory m;
    View v = onTheGround(stepUpAt30(2.5f), 30);
    v.position.x = 24;
    v.roofAt = [](float x) { return x > 10 && x < 60 ? 7.0f : 1e4f; };
    EXPECT_TRUE(roofAhead(v));
    Pedals p = decide(v, m);
    EXPECT_FALSE(p.gas);
    EXPECT_FALSE(p.jump);
    EXPECT_FALSE(p.boost);
    View open = onTheGround(flatGround(), 30);
    open.roofAt = [](float) { return 12.0f; };  // high enough to fly under
    EXPECT_FALSE(roofAhead(open));
}

// A recorded drive: interpolation by game time, progress along the track, and its stored bytes.
#include "state/GhostTrack.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using game::GhostPose;
using game::GhostTrack;

namespace {

// A chassis driving x = 2 per sample (with one step back at sample 3), one wheel 1.5 behind it.
GhostTrack sampleDrive() {
    GhostTrack track(1, 0.02f);
    const float xs[] = {0, 2, 4, 3, 6, 8};
    for (int i = 0; i < 6; ++i)
        track.add({{xs[i], 1.0f + i, 10.0f * i}, {xs[i] - 1.5f, 0.5f, 90.0f * i}});
    return track;
}

TEST(GhostTrackTest, PlaybackIsLinearBetweenSamplesAndHeldAtTheEnds) {
    const GhostTrack track = sampleDrive();
    struct Case {
        float t;
        int part;
        GhostPose expected;
    } cases[] = {
        {0.0f, 0, {0, 1, 0}},          {0.02f, 0, {2, 2, 10}},
        {0.01f, 0, {1, 1.5f, 5}},      {0.035f, 0, {3.5f, 2.75f, 17.5f}},
        {0.08f, 1, {4.5f, 0.5f, 360}}, {-1.0f, 0, {0, 1, 0}},
        {5.0f, 0, {8, 6, 50}},         {0.1f, 1, {6.5f, 0.5f, 450}},
    };
    for (const Case& c : cases) {
        const GhostPose p = track.at(c.t, c.part);
        EXPECT_NEAR(p.x, c.expected.x, 1e-4) << "t " << c.t << " part " << c.part;
        EXPECT_NEAR(p.y, c.expected.y, 1e-4) << "t " << c.t << " part " << c.part;
        EXPECT_NEAR(p.angle, c.expected.angle, 1e-3) << "t " << c.t << " part " << c.part;
    }
    EXPECT_EQ(track.samples(), 6u);
    EXPECT_NEAR(track.duration(), 0.1f, 1e-6);
}

// Angles arrive wrapped to 0..360; the track keeps them turning the short way, so a wheel going
// past 360 does not spin back through a whole turn between two samples.
TEST(GhostTrackTest, AnglesStayContinuousAcrossTheWrap) {
    GhostTrack track(0, 0.02f);
    for (float a : {350.0f, 10.0f, 40.0f, 300.0f}) track.add({{0, 0, a}});
    EXPECT_FLOAT_EQ(track.sample(1, 0).angle, 370);
    EXPECT_FLOAT_EQ(track.sample(2, 0).angle, 400);
    EXPECT_FLOAT_EQ(track.sample(3, 0).angle, 300);  // back 100 degrees, not on 260
    EXPECT_NEAR(track.at(0.01f, 0).angle, 360, 1e-3);
}

TEST(GhostTrackTest, TimeAtAPlaceIsWhenTheChassisFirstGotThatFar) {
    const GhostTrack track = sampleDrive();
    struct Case {
        float x, t;
    } cases[] = {
        {-5, 0},  // behind the start
        {0, 0},     {1, 0.01f},
        {2, 0.02f}, {3.5f, 0.035f},  // reached on the way to 4, before the step back
        {5, 0.07f},                  // new ground again only after the step back: between 4 and 6
        {8, 0.1f},  {20, 0.1f},      // beyond the end: the whole drive
    };
    for (const Case& c : cases) EXPECT_NEAR(track.timeAt(c.x), c.t, 1e-5) << "x " << c.x;
}

TEST(GhostTrackTest, TheStoredBytesGiveTheSameTrackBack) {
    const GhostTrack track = sampleDrive();
    std::string why;
    auto back = GhostTrack::decode(track.encode(), why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->wheels(), 1);
    EXPECT_EQ(back->samples(), track.samples());
    EXPECT_FLOAT_EQ(back->interval(), 0.02f);
    for (std::size_t i = 0; i < track.samples(); ++i)
        for (int part = 0; part < 2; ++part) {
            EXPECT_EQ(back->sample(i, part).x, track.sample(i, part).x);
            EXPECT_EQ(back->sample(i, part).angle, track.sample(i, part).angle);
        }
    EXPECT_NEAR(back->timeAt(5), 0.07f, 1e-5);
}

std::string withFloatAt(std::string bytes, std::size_t at, float value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
    return bytes;
}

std::string withIntAt(std::string bytes, std::size_t at, std::uint32_t value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
    return bytes;
}

TEST(GhostTrackTest, DamagedBytesAreRefusedWithAReason) {
    const std::string good = sampleDrive().encode();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"only a header", good.substr(0, 16)},
        {"cut short", good.substr(0, good.size() - 1)},
        {"a byte too many", good + "x"},
        {"another mark", "XXXX" + good.substr(4)},
        {"text", "not a ghost at all, just words in a blob"},
        {"a NaN x", withFloatAt(good, 16, nan)},
        {"an infinite angle", withFloatAt(good, 16 + 5 * 4, inf)},
        {"a place far off every track", withFloatAt(good, 16 + 4, 3e9f)},
        {"too many wheels", withIntAt(good, 4, 99)},
        {"no interval", withFloatAt(good, 8, 0)},
        {"a NaN interval", withFloatAt(good, 8, nan)},
        {"no samples", withIntAt(good, 12, 0)},
        {"more samples than bytes", withIntAt(good, 12, 7)},
        {"a count that overflows the size", withIntAt(good, 12, 0xffffffffu)},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(GhostTrack::decode(c.bytes, why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
}

}  // namespace

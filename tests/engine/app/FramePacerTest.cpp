// The frame pacer against a clock the test owns: frames take a set time to make and present, the
// pacer's waits move the clock, and nothing real is slept or measured.
#include "app/FramePacer.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/CaseName.hpp"

namespace {

using engine::FramePacer;

struct FakeClock {
    double now = 100;
    double slept = 0;
    FramePacer::Clock clock() {
        return {[this] { return now; },
                [this](double s) {
                    now += s;
                    slept += s;
                }};
    }
};

// Runs the loop for `seconds` of wall time: each frame costs `work` seconds (making it, and
// presenting it, which with a working vsync lasts until the refresh) and then the pacer's turn.
// Returns the frames started.
int framesIn(FakeClock& c, FramePacer& pacer, double seconds, double work, bool idle) {
    double end = c.now + seconds;
    int frames = 0;
    while (c.now < end) {
        c.now += work;
        pacer.endFrame(idle);
        ++frames;
    }
    return frames;
}

struct Case {
    const char* name;
    double refreshHz;
    bool vsyncClaimed;
    double work;  // seconds a frame takes to make and present
    bool idle;
    int framesPerSecond;  // expected, within 2
};

class FramePacing : public testing::TestWithParam<Case> {};

TEST_P(FramePacing, KeepsTheRateForTheFrameKind) {
    const Case& k = GetParam();
    FakeClock c;
    FramePacer pacer(c.clock());
    pacer.setRefreshRate(k.refreshHz);
    pacer.setVsync(k.vsyncClaimed);
    framesIn(c, pacer, 1, k.work, k.idle);  // settles (a claimed vsync is tested meanwhile)
    int frames = framesIn(c, pacer, 4, k.work, k.idle);
    EXPECT_NEAR(frames / 4.0, k.framesPerSecond, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FramePacing,
    testing::Values(
        // No vsync: the limiter holds a quick frame to the refresh, 60 when it is unknown.
        Case{"PlayWithoutVsyncAtTheRefresh", 60, false, 0.002, false, 60},
        Case{"PlayAtAFastDisplaysRefresh", 144, false, 0.002, false, 144},
        Case{"UnknownRefreshCountsAs60", 0, false, 0.002, false, 60},
        // Vsync that works: presenting waits for the refresh and the pacer adds nothing.
        Case{"PlayWithWorkingVsync", 60, true, 1 / 60.0, false, 60},
        // Vsync claimed but presenting returns at once: the pacer finds out and limits.
        Case{"ClaimedVsyncThatDoesNotWait", 60, true, 0.001, false, 60},
        // Menus and paused screens: at most 30 frames a second, with or without vsync.
        Case{"IdleWithoutVsync", 60, false, 0.002, true, 30},
        Case{"IdleWithWorkingVsync", 60, true, 1 / 60.0, true, 30},
        Case{"IdleOnA144HzDisplay", 144, false, 0.002, true, 30},
        // A frame slower than the refresh is never held back further.
        Case{"SlowPlayFramesRunFlatOut", 60, false, 0.025, false, 40}),
    enginetest::CaseName());

TEST(FramePacer, NeverWaitsInPlayWhileVsyncPacesTheFrames) {
    FakeClock c;
    FramePacer pacer(c.clock());
    pacer.setVsync(true);
    framesIn(c, pacer, 3, 1 / 60.0, false);
    EXPECT_EQ(c.slept, 0);
    EXPECT_FALSE(pacer.limiting());
}

TEST(FramePacer, AStallIsNotMadeUpWithARushOfFrames) {
    FakeClock c;
    FramePacer pacer(c.clock());
    pacer.setVsync(false);
    framesIn(c, pacer, 1, 0.002, false);
    c.now += 0.5;  // a window drag, a breakpoint
    pacer.endFrame(false);
    // After the stall, frames start a refresh apart again at once .
    std::vector<double> starts;
    for (int i = 0; i < 10; ++i) {
        starts.push_back(c.now);
        c.now += 0.002;
        pacer.endFrame(false);
    }
    for (std::size_t i = 1; i < starts.size(); ++i)
        EXPECT_NEAR(starts[i] - starts[i - 1], 1 / 60.0, 1e-3) << "frame " << i;
}

TEST(FramePacer, ALevelInPlayGoesBackToTheFullRateAfterAMenu) {
    FakeClock c;
    FramePacer pacer(c.clock());
    pacer.setVsync(false);
    EXPECT_NEAR(framesIn(c, pacer, 2, 0.002, true) / 2.0, 30, 2);
    EXPECT_NEAR(framesIn(c, pacer, 2, 0.002, false) / 2.0, 60, 2);
}

}  // namespace

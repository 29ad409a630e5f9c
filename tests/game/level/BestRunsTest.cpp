// Best times with their drives in the store's records: kept only when beaten, damage dropped.
#include "state/BestRuns.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/LogCapture.hpp"
#include "game/app/GameProcess.hpp"
#include "platform/Store.hpp"

using game::BestRun;
using game::GhostTrack;
namespace bestruns = game::bestruns;

namespace {

// A won run of `seconds`: a sample at every step of 0.02 s from the start, the last at the finish.
// `wheelsStart` tells runs of the same time apart.
BestRun runOf(float seconds, float wheelsStart = 0) {
    GhostTrack track(2, 0.02f);
    const auto samples = static_cast<int>(std::lround(seconds / 0.02f)) + 1;
    for (int i = 0; i < samples; ++i)
        track.add({{float(i), 1, 0}, {float(i) - 1, wheelsStart, 0}, {float(i) + 1, 0, 0}});
    return {seconds, track};
}

// Members are destroyed in reverse order, so dir must stay declared before store: the store opens
// inside it and has to be gone before the directory object is.
struct BestRunsTest : ::testing::Test {
    gametest::TempDir dir;
    std::unique_ptr<engine::Store> store = engine::Store::open(dir.str());
};

TEST_F(BestRunsTest, OnlyAFasterRunReplacesTheStoredBestAndItsDrive) {
    EXPECT_TRUE(bestruns::offer(*store, "F0", "Jeep", runOf(53)));
    EXPECT_TRUE(bestruns::offer(*store, "F0", "Jeep", runOf(51)));
    EXPECT_FALSE(bestruns::offer(*store, "F0", "Jeep", runOf(52)));
    EXPECT_FALSE(bestruns::offer(*store, "F0", "Jeep", runOf(51, 7))) << "a tie keeps the first";
    auto best = bestruns::load(*store, "F0", "Jeep");
    ASSERT_TRUE(best);
    EXPECT_FLOAT_EQ(best->seconds, 51);
    EXPECT_EQ(best->ghost.encode(), runOf(51).ghost.encode());
    // Each vehicle has a best of its own; the level's best is the fastest of them.
    EXPECT_FALSE(bestruns::load(*store, "F0", "Buggy"));
    EXPECT_TRUE(bestruns::offer(*store, "F0", "Buggy", runOf(49.5f)));
    EXPECT_EQ(bestruns::levelBest(*store, "F0"), 49.5f);
    EXPECT_EQ(bestruns::levelBest(*store, "F1"), std::nullopt);
    // Nothing of it is a key of the catalogue.
    EXPECT_TRUE(store->entries().empty());
}

TEST_F(BestRunsTest, ADamagedRecordIsDroppedWithOneLogLineAndABetterRunTakesItsPlace) {
    const std::string key = bestruns::recordKey("F0", "Jeep");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::string drive = runOf(53).ghost.encode();
    struct Case {
        const char* what;
        engine::Store::Record record;
        float least;  // the least time the level can be driven in
    } cases[] = {
        {"a drive cut short", {50, runOf(50).ghost.encode().substr(0, 40)}, 0},
        {"no drive at all", {50, ""}, 0},
        {"a NaN time", {nan, drive}, 0},
        {"a negative time", {-3, drive}, 0},
        {"an infinite time", {std::numeric_limits<double>::infinity(), drive}, 0},
        // A time that is not its drive's could never be beaten, or be beaten by a slower run.
        {"a thousandth of a second beside a 53 s drive", {0.001, drive}, 0},
        {"the smallest time beside a 53 s drive", {1e-300, drive}, 0},
        {"half the drive's time", {26.5, drive}, 0},
        {"more than the drive's time", {54, drive}, 0},
        // A whole drive, but shorter than the level can be driven.
        {"a drive faster than the level allows", {0.04, runOf(0.04f).ghost.encode()}, 20},
        {"53 s where 54 s is the least", {53, drive}, 54},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store->setRecord(key, c.record);
        EXPECT_EQ(bestruns::seconds(*store, "F0", "Jeep").has_value(), c.least > 0)
            << "the time alone is believed only as far as its drive's length goes";
        {
            enginetest::LogCapture log;
            EXPECT_FALSE(bestruns::load(*store, "F0", "Jeep", c.least));
            ASSERT_EQ(log.lines.size(), 1u);
            EXPECT_NE(log.lines[0].find(key), std::string::npos) << log.lines[0];
        }
        EXPECT_FALSE(store->findRecord(key)) << "the record stays after the drop";
        store->setRecord(key, c.record);
        // Even a damaged best of 1 s is no reason to refuse a new one.
        EXPECT_TRUE(bestruns::offer(*store, "F0", "Jeep", runOf(60), c.least));
        EXPECT_FLOAT_EQ(bestruns::load(*store, "F0", "Jeep", c.least)->seconds, 60);
        store->eraseRecord(key);
    }
}

// The time of a drive may differ from its length by less than a step, and the level's least time
// is no reason to drop a drive that takes longer.
TEST_F(BestRunsTest, ABestWithinAStepOfItsDrivesLengthIsKept) {
    const std::string key = bestruns::recordKey("F0", "Jeep");
    const std::string drive = runOf(53).ghost.encode();
    for (double seconds : {53.0, 53.015, 52.985}) {
        SCOPED_TRACE(seconds);
        store->setRecord(key, {seconds, drive});
        enginetest::LogCapture log;
        ASSERT_TRUE(bestruns::load(*store, "F0", "Jeep", 30));
        EXPECT_EQ(bestruns::seconds(*store, "F0", "Jeep"), static_cast<float>(seconds));
        EXPECT_TRUE(log.lines.empty());
    }
    EXPECT_FALSE(bestruns::offer(*store, "F1", "Jeep", runOf(10), 20))
        << "a run the level's least refuses is not kept either";
    EXPECT_FALSE(store->findRecord(bestruns::recordKey("F1", "Jeep")));
}

TEST_F(BestRunsTest, TheGhostIsShownUntilHiddenAndStaysSoAcrossAReopen) {
    EXPECT_TRUE(bestruns::ghostShown(*store));
    bestruns::setGhostShown(*store, false);
    // Closed before reopening: in a plain assignment the new store would be opened while the old
    // one still existed.
    store.reset();
    store = engine::Store::open(dir.str());
    EXPECT_FALSE(bestruns::ghostShown(*store));
    bestruns::setGhostShown(*store, true);
    EXPECT_TRUE(bestruns::ghostShown(*store));
    EXPECT_TRUE(store->entries().empty()) << "the setting is not a key of the catalogue";
}

}  // namespace

// Best times with their drives in the store's records: kept only when beaten, damage dropped.
#include "state/BestRuns.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/LogCapture.hpp"
#include "game/app/GameProcess.hpp"
#include "platform/Store.hpp"

using game::BestRun;
using game::GhostTrack;
namespace bestruns = game::bestruns;

namespace {

// The sample count works as a label: the tests give rival runs different counts, so
// ghost.samples() on the loaded best tells whose drive was kept.
BestRun runOf(float seconds, int samples) {
    GhostTrack track(2, 0.02f);
    for (int i = 0; i < samples; ++i)
        track.add({{float(i), 1, 0}, {float(i) - 1, 0, 0}, {float(i) + 1, 0, 0}});
    return {seconds, track};
}

// Members are destroyed in reverse order, so dir must stay declared before store: the store opens
// inside it and has to be gone before the directory object is.
struct BestRunsTest : ::testing::Test {
    gametest::TempDir dir;
    std::unique_ptr<engine::Store> store = engine::Store::open(dir.str());
};

TEST_F(BestRunsTest, OnlyAFasterRunReplacesTheStoredBestAndItsDrive) {
    EXPECT_TRUE(bestruns::offer(*store, "F0", "Jeep", runOf(53, 30)));
    EXPECT_TRUE(bestruns::offer(*store, "F0", "Jeep", runOf(51, 20)));
    EXPECT_FALSE(bestruns::offer(*store, "F0", "Jeep", runOf(52, 10)));
    EXPECT_FALSE(bestruns::offer(*store, "F0", "Jeep", runOf(51, 10))) << "a tie keeps the first";
    auto best = bestruns::load(*store, "F0", "Jeep");
    ASSERT_TRUE(best);
    EXPECT_FLOAT_EQ(best->seconds, 51);
    // 20 samples belong to the 51 s run. The beaten 53 s drive would show 30, and either refused
    // one 10.
    EXPECT_EQ(best->ghost.samples(), 20u);
    // Each vehicle has a best of its own; the level's best is the fastest of them.
    EXPECT_FALSE(bestruns::load(*store, "F0", "Buggy"));
    EXPECT_TRUE(bestruns::offer(*store, "F0", "Buggy", runOf(49.5f, 5)));
    EXPECT_EQ(bestruns::levelBest(*store, "F0"), 49.5f);
    EXPECT_EQ(bestruns::levelBest(*store, "F1"), std::nullopt);
    // Nothing of it is a key of the catalogue.
    EXPECT_TRUE(store->entries().empty());
}

TEST_F(BestRunsTest, ADamagedRecordIsDroppedWithOneLogLineAndABetterRunTakesItsPlace) {
    const std::string key = bestruns::recordKey("F0", "Jeep");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each case breaks one part only: the first two pair a plausible 50 s with a bad drive, the
    // others a whole drive with an impossible time. A stored -3 would otherwise beat every real
    // run, and any comparison with NaN is false.
    struct Case {
        const char* what;
        engine::Store::Record record;
    } cases[] = {
        {"a drive cut short", {50, runOf(50, 4).ghost.encode().substr(0, 40)}},
        {"no drive at all", {50, ""}},
        {"a NaN time", {nan, runOf(50, 4).ghost.encode()}},
        {"a negative time", {-3, runOf(50, 4).ghost.encode()}},
        {"an infinite time",
         {std::numeric_limits<double>::infinity(), runOf(50, 4).ghost.encode()}},
    };
    for (const Case& c : cases) {
        store->setRecord(key, c.record);
        {
            // The capture lives in its own block, so the single line it must hold comes from this
            // load and not from the offer further down.
            enginetest::LogCapture log;
            EXPECT_FALSE(bestruns::load(*store, "F0", "Jeep")) << c.what;
            ASSERT_EQ(log.lines.size(), 1u) << c.what;
            EXPECT_NE(log.lines[0].find(key), std::string::npos) << log.lines[0];
        }
        EXPECT_FALSE(store->findRecord(key)) << c.what << ": the record stays after the drop";
        // The load above removed the record, so it is put back for offer to meet the damage
        // itself. Compared by time alone, 60 s would lose to the stored 50.
        store->setRecord(key, c.record);
        // Even a damaged best of 1 s is no reason to refuse a new one.
        EXPECT_TRUE(bestruns::offer(*store, "F0", "Jeep", runOf(60, 3))) << c.what;
        EXPECT_FLOAT_EQ(bestruns::load(*store, "F0", "Jeep")->seconds, 60) << c.what;
    }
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

// Best distances in the store's records: kept only when beaten, damage dropped with one line.
#include "endless/EndlessRecords.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "engine/LogCapture.hpp"
#include "game/app/GameProcess.hpp"
#include "platform/Store.hpp"

namespace endless = game::endless;

struct EndlessRecordsTest : ::testing::Test {
    gametest::TempDir dir;
    std::unique_ptr<engine::Store> store = engine::Store::open(dir.str());
};

TEST_F(EndlessRecordsTest, OnlyAFurtherRunReplacesTheBestOfItsTrackAndVehicle) {
    EXPECT_FALSE(endless::bestDistance(*store, "Forest", "Jeep"));
    EXPECT_TRUE(endless::offerDistance(*store, "Forest", "Jeep", 1200));
    EXPECT_FALSE(endless::offerDistance(*store, "Forest", "Jeep", 900));
    EXPECT_FALSE(endless::offerDistance(*store, "Forest", "Jeep", 1200)) << "a tie keeps the first";
    EXPECT_TRUE(endless::offerDistance(*store, "Forest", "Jeep", 1500.5));
    EXPECT_EQ(endless::bestDistance(*store, "Forest", "Jeep"), 1500.5);
    // Each vehicle, world and day has a best of its own.
    EXPECT_FALSE(endless::bestDistance(*store, "Forest", "Buggy"));
    EXPECT_FALSE(endless::bestDistance(*store, "Cave", "Jeep"));
    const std::string today = endless::dailyTrack("Forest", "1/3/2027");
    EXPECT_EQ(today, "ForestDaily132027");
    EXPECT_FALSE(endless::bestDistance(*store, today, "Jeep"));
    EXPECT_TRUE(endless::offerDistance(*store, today, "Jeep", 10));
    EXPECT_EQ(endless::bestDistance(*store, "Forest", "Jeep"), 1500.5);
    // Nothing of it is a key of the catalogue.
    EXPECT_TRUE(store->entries().empty());
}

TEST_F(EndlessRecordsTest, ADamagedRecordIsDroppedWithOneLogLineAndAnyRunTakesItsPlace) {
    const std::string key = endless::recordKey("Ice", "Jeep");
    // (SQLite keeps no NaN: it reads back as no number at all.)
    const double cases[] = {std::numeric_limits<double>::infinity(), -1, 1e12};
    for (double damaged : cases) {
        SCOPED_TRACE(damaged);
        store->setRecord(key, {damaged, {}});
        {
            enginetest::LogCapture log;
            EXPECT_FALSE(endless::bestDistance(*store, "Ice", "Jeep"));
            ASSERT_EQ(log.lines.size(), 1u);
            EXPECT_NE(log.lines[0].find(key), std::string::npos) << log.lines[0];
        }
        EXPECT_FALSE(store->findRecord(key));
        store->setRecord(key, {damaged, {}});
        EXPECT_TRUE(endless::offerDistance(*store, "Ice", "Jeep", 3));
        EXPECT_EQ(endless::bestDistance(*store, "Ice", "Jeep"), 3);
        store->eraseRecord(key);
    }
    EXPECT_FALSE(endless::offerDistance(*store, "Ice", "Jeep", -5)) << "no such distance is kept";
}

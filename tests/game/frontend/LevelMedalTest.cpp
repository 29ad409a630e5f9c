// Medals on the level buttons: the best time against the level's par time.
#include "frontend/LevelMedal.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "core/Content.hpp"
#include "engine/LogCapture.hpp"
#include "game/app/GameProcess.hpp"

using game::LevelMedal;
using Kind = game::LevelMedal::Kind;

namespace {

// Both limits are inclusive. For a par of 50, silver ends at 50 * 1.15 = 57.5 and bronze at 50 *
// 1.35 = 67.5; a tenth more drops to the next medal. A missing best, a missing par or a par of 0
// gives none.
TEST(LevelMedalTest, GoldAtParSilverWithinFifteenPercentBronzeWithinThirtyFive) {
    struct Case {
        std::optional<float> best, par;
        Kind expected;
    } cases[] = {
        {40, 50, Kind::Gold},      {50, 50, Kind::Gold},           {50.5f, 50, Kind::Silver},
        {57.5f, 50, Kind::Silver}, {57.6f, 50, Kind::Bronze},      {67.5f, 50, Kind::Bronze},
        {67.6f, 50, Kind::None},   {std::nullopt, 50, Kind::None}, {40, std::nullopt, Kind::None},
        {40, 0, Kind::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelMedal::medalFor(c.best, c.par), c.expected)
            << "best " << c.best.value_or(-1) << " par " << c.par.value_or(-1);
}

TEST(LevelMedalTest, EveryLevelOfTheGameHasAParTime) {
    engine::Content content(engine::Content::defaultRoot());
    // The forest has ten levels, F0 to F9; the other worlds have nine, 0 to 8.
    for (const char* world : {"F", "C", "I", "D"})
        for (int i = 0; i < (world[0] == 'F' ? 10 : 9); ++i) {
            std::string level = world + std::to_string(i);
            auto par = LevelMedal::parTime(content, level);
            // Stops here when the time is missing, because the next line dereferences it.
            ASSERT_TRUE(par) << level;
            EXPECT_GT(*par, 10) << level;
        }
}

TEST(LevelMedalTest, ABrokenParFileGivesNoMedalsAndSaysWhichFileAndWhere) {
    struct Case {
        const char* what;
        const char* text;
        const char* named;
    } cases[] = {
        {"not json", "{ par", "par_times.json"},
        {"no seconds", "{\"F0\": 40}", "seconds"},
        {"a text for a time", "{\"seconds\": {\"F0\": \"fast\"}}", "F0"},
        {"a negative time", "{\"seconds\": {\"F0\": -4}}", "F0"},
    };
    for (const Case& c : cases) {
        gametest::TempDir dir;
        std::filesystem::create_directories(dir.path / "settings");
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the content reads it.
        std::ofstream(dir.path / "settings" / "par_times.json") << c.text;
        engine::Content content(dir.str());
        enginetest::LogCapture log;
        EXPECT_EQ(LevelMedal::parTime(content, "F0"), std::nullopt) << c.what;
        // One problem gives exactly one log line; asserting the count first also makes lines[0]
        // valid.
        ASSERT_EQ(log.lines.size(), 1u) << c.what;
        EXPECT_NE(log.lines[0].find(c.named), std::string::npos) << log.lines[0];
    }
}

}  // namespace

// The player's settings in the data folder's settings file, beside the window's part.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/LogCapture.hpp"
#include "platform/PlayerSettings.hpp"
#include "platform/WindowSettings.hpp"

using engine::PlayerSettings;

namespace {

// Gives each test its own new folder. The path comes from WindowSettings, so both kinds of
// settings meet in one file.
struct PlayerFolder : ::testing::Test {
    std::filesystem::path dir;
    std::string file;
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/tt-player-XXXXXX";
        dir = mkdtemp(tmpl);
        file = engine::WindowSettings::fileIn(dir.string());
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(PlayerFolder, WhatIsSavedComesBackBesideTheWindowsPart) {
    // The unnamed stream closes at the end of the statement, so the text is on disk before save()
    // runs.
    std::ofstream(file) << R"({"window": {"width": 1024, "height": 600}})";
    PlayerSettings s;
    s.language = "pt_BR";
    s.effectsVolume = 0.25f;
    // Zero is a valid volume and must not come back as the default 1.
    s.musicVolume = 0;
    s.leftHanded = s.farLookAhead = s.batterySaver = true;
    s.vibration = false;
    ASSERT_TRUE(s.save(file));
    EXPECT_EQ(PlayerSettings::load(file), s);
    EXPECT_EQ(engine::WindowSettings::load(file).width, 1024) << "the window's part is kept";
}

TEST_F(PlayerFolder, BadStoredValuesAreIgnoredWithALineNamingTheFieldAndTheRestCounts) {
    struct Case {
        const char* stored;
        const char* says;
    };
    // Each row pairs one bad field with a good leftHanded, which must still be read. Clamping 1.5
    // to 1 or taking 1 as true would give the same values as the defaults, so only the logged line
    // proves the refusal.
    for (const Case& c : {Case{R"({"player": {"effectsVolume": 1.5, "leftHanded": true}})",
                               "player.effectsVolume: 1.5 is not a volume from 0 to 1"},
                          {R"({"player": {"musicVolume": "loud", "leftHanded": true}})",
                           "player.musicVolume: \"loud\" is not a volume"},
                          {R"({"player": {"vibration": 1, "leftHanded": true}})",
                           "player.vibration: 1 is not true or false"},
                          {R"({"player": {"language": "", "leftHanded": true}})",
                           "player.language: \"\" is not a language's code"},
                          {R"({"player": {"language": [1, 2], "leftHanded": true}})",
                           "player.language: [1,2] is not a language's code"}}) {
        // Opening the stream empties the file, so nothing of the previous row remains.
        std::ofstream(file) << c.stored;
        // New for each row, so the count of one below covers this load alone.
        enginetest::LogCapture log;
        PlayerSettings s = PlayerSettings::load(file);
        EXPECT_TRUE(s.leftHanded) << c.stored;
        EXPECT_EQ(s.effectsVolume, 1) << c.stored;
        EXPECT_EQ(s.musicVolume, 1) << c.stored;
        EXPECT_TRUE(s.vibration) << c.stored;
        EXPECT_FALSE(s.language) << c.stored;
        ASSERT_EQ(log.lines.size(), 1u) << c.stored;
        EXPECT_NE(log.lines[0].find(c.says), std::string::npos) << log.lines[0];
    }
    // With an array in place of the object there are no fields to save: everything falls back to
    // the defaults, with one line for the whole part.
    std::ofstream(file) << R"({"player": [true]})";
    enginetest::LogCapture log;
    EXPECT_EQ(PlayerSettings::load(file), PlayerSettings{});
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("player: expected an object"), std::string::npos);
}

}  // namespace

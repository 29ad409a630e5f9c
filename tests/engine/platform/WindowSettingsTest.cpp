// The window's remembered size and full-screen state in the data folder's settings file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/LogCapture.hpp"
#include "platform/WindowSettings.hpp"

using engine::WindowSettings;

namespace {

// Checks how window settings are read from and written to a JSON file, with each test working in a
// temporary folder of its own. The fixture makes the folder and works out the settings path but
// creates no file there, so a test that writes nothing sees a first start. Tests put raw JSON in
// place with write(), load it back and compare the optional fields, where an empty one means
// nothing usable was stored. A LogCapture made just before a load shows what that load reported.
struct Folder : ::testing::Test {
    std::filesystem::path dir;
    std::string file;
    void SetUp() override {
        // A writable array, because mkdtemp replaces the X's in place.
        char tmpl[] = "/tmp/tt-window-XXXXXX";
        dir = mkdtemp(tmpl);
        file = WindowSettings::fileIn(dir.string());
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The temporary stream closes at the end of the statement, so the text is in the file before a
    // load follows. Opening it truncates, so each call replaces the earlier content.
    void write(const std::string& text) { std::ofstream(file) << text; }
};

TEST_F(Folder, WhatIsSavedComesBackAndTheRestOfTheFileIsKept) {
    write(R"({"other": {"kept": 1}})");
    WindowSettings s;
    s.width = 1600;
    s.height = 900;
    s.fullscreen = true;
    ASSERT_TRUE(s.save(file));
    EXPECT_EQ(WindowSettings::load(file), s);
    std::ifstream in(file);
    EXPECT_EQ(nlohmann::json::parse(in)["other"]["kept"], 1);
    EXPECT_FALSE(std::filesystem::exists(file + ".part"));
}

TEST_F(Folder, AFirstStartHasNothingStoredAndSaysNothing) {
    enginetest::LogCapture log;
    WindowSettings s = WindowSettings::load(file);
    // These test whether a value is present, not what it is: a stored fullscreen of false would
    // fail here too.
    EXPECT_FALSE(s.width || s.height || s.fullscreen);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(Folder, BadStoredValuesAreIgnoredWithALineNamingTheField) {
    // There is no height column because a size counts only as a pair: a height of 10 also discards
    // the good width of 1024. Full screen is judged apart, so it stays true beside a width of
    // 99999.
    struct Case {
        const char* stored;
        std::optional<int> width;
        std::optional<bool> fullscreen;
        const char* says;  // nullptr: no log line
    };
    // The first row names Case so that the list's element type can be deduced; the other rows then
    // need only braces.
    for (const Case& c :
         {Case{R"({"window": {"width": 1024, "height": 600, "fullscreen": false}})", 1024, false,
               nullptr},
          {R"({"window": {"width": 99999, "height": 600, "fullscreen": true}})",
           {},
           true,
           "window.width: 99999"},
          {R"({"window": {"width": 1024, "height": 10}})", {}, {}, "window.height: 10"},
          {R"({"window": {"width": 1024.5, "height": 600}})", {}, {}, "window.width: 1024.5"},
          {R"({"window": {"width": "1024", "height": 600}})", {}, {}, "window.width"},
          {R"({"window": {"width": -800, "height": 600}})", {}, {}, "window.width"},
          {R"({"window": {"width": 1024}})", {}, {}, nullptr},  // half a size is no size
          {R"({"window": {"fullscreen": "yes"}})", {}, {}, "window.fullscreen"},
          {R"({"window": [1024, 600]})", {}, {}, "window: expected an object"},
          {R"({"window": )", {}, {}, "not a JSON object"},
          {R"(42)", {}, {}, "not a JSON object"}}) {
        SCOPED_TRACE(c.stored);
        write(c.stored);
        enginetest::LogCapture log;
        WindowSettings s = WindowSettings::load(file);
        EXPECT_EQ(s.width, c.width);
        EXPECT_EQ(bool(s.height), bool(c.width));
        EXPECT_EQ(s.fullscreen, c.fullscreen);
        if (!c.says) {
            EXPECT_TRUE(log.lines.empty());
            continue;
        }
        // Stops the test here if nothing was logged, since the next checks index the first line.
        ASSERT_FALSE(log.lines.empty());
        EXPECT_NE(log.lines[0].find(file), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find(c.says), std::string::npos) << log.lines[0];
    }
}

// A file that is nested too deep, or holds a value of kilobytes, is read with the limits of content
// files: the start goes on, and the one line about it stays short.
TEST_F(Folder, ADeepOrHugeStoredValueNeitherStopsTheStartNorFloodsTheLog) {
    // Gives depth opening brackets and as many closing ones: nested(2) is [[]].
    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    struct Case {
        const char* name;
        std::string width;  // the stored "width"
    };
    // Even the row within the limit must be refused, as an array is no width.
    for (const Case& c : {Case{"nested far too deep to print", nested(200000)},
                          {"nested deeper than content may", nested(2000)},
                          {"nested within the limit", nested(500)},
                          {"a string of 20000 characters", '"' + std::string(20000, 'x') + '"'},
                          {"bytes that are not UTF-8", "\"\xff\xfe\""}}) {
        SCOPED_TRACE(c.name);
        write(R"({"window": {"height": 600, "fullscreen": true, "width": )" + c.width + "}}");
        enginetest::LogCapture log;
        WindowSettings s = WindowSettings::load(file);
        EXPECT_FALSE(s.width || s.height);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(file), std::string::npos) << log.lines[0];
        // The bound covers the whole line, file path included, so a 20000-character value can't be
        // quoted in full.
        EXPECT_LT(log.lines[0].size(), 400u) << log.lines[0].substr(0, 400);
    }
}

// The player's frame cap sits beside the window and outlives the window's own saves.
TEST_F(Folder, TheFrameCapIsThirtySixtyOrNoneAndSurvivesTheWindowsSave) {
    struct Case {
        const char* stored;
        // Zero is a stored choice of no cap and differs from empty, which means no valid cap was
        // found.
        std::optional<int> cap;
        const char* says;
    } cases[] = {{R"({"maxFps": 30})", 30, nullptr},
                 {R"({"maxFps": 60, "window": {"fullscreen": true}})", 60, nullptr},
                 {R"({"maxFps": 0})", 0, nullptr},
                 {R"({"maxFps": 45})", {}, "maxFps: 45"},
                 {R"({"maxFps": "30"})", {}, "maxFps"},
                 {R"({"maxFps": 30.5})", {}, "maxFps"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        write(c.stored);
        enginetest::LogCapture log;
        EXPECT_EQ(WindowSettings::load(file).maxFps, c.cap);
        EXPECT_EQ(log.lines.size(), c.says ? 1u : 0u);
        // The count check above doesn't end the test on failure, so emptiness is tested again
        // before indexing.
        if (c.says && !log.lines.empty())
            EXPECT_NE(log.lines[0].find(c.says), std::string::npos) << log.lines[0];
    }
    // The saved settings never set maxFps, so the 30 must survive from the file itself.
    write(R"({"maxFps": 30})");
    WindowSettings s;
    s.width = 800;
    s.height = 600;
    ASSERT_TRUE(s.save(file));
    EXPECT_EQ(WindowSettings::load(file).maxFps, 30);
}

}  // namespace

// The desktop window remembers its size and full-screen state in the data folder's settings, run
// through the real executable with a real window on SDL's dummy video driver.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>

#include "game/app/GameProcess.hpp"

using gametest::runGame;
using gametest::TempDir;

namespace {

// The size of the PNG a run left: the window's drawable size.
std::pair<int, int> pictureSize(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    auto word = [&](int at) {
        return int(header[at]) << 24 | int(header[at + 1]) << 16 | int(header[at + 2]) << 8 |
               int(header[at + 3]);
    };
    return {word(16), word(20)};
}

nlohmann::json storedWindow(const TempDir& dir) {
    std::ifstream in(dir.path / "settings.json");
    return in ? nlohmann::json::parse(in, nullptr, false)["window"] : nlohmann::json();
}

TEST(WindowProcessTest, TheWindowComesBackAtTheSizeAndFullScreenStateItWasLeftIn) {
    TempDir dir;
    const std::string shot = (dir.path / "shot.png").string();
    const std::string common = "--scene F0 --frames 20 --data-dir " + dir.str();
    auto run = [&](const std::string& args) {
        auto r = runGame(common + " " + args, false);
        EXPECT_EQ(r.exitCode, 0) << r.errors;
        return r;
    };
    run("--size 900x500");
    EXPECT_EQ(storedWindow(dir),
              (nlohmann::json{{"width", 900}, {"height", 500}, {"fullscreen", false}}));
    run("--screenshot " + shot);
    EXPECT_EQ(pictureSize(shot), std::make_pair(900, 500));
    // --size wins over the stored size, and is what is remembered next.
    run("--size 640x400 --screenshot " + shot);
    EXPECT_EQ(pictureSize(shot), std::make_pair(640, 400));
    // F11 goes full screen and stays so; the windowed size is kept to come back to.
    run("--keys 5:F11");
    EXPECT_EQ(storedWindow(dir),
              (nlohmann::json{{"width", 640}, {"height", 400}, {"fullscreen", true}}));
    run("--keys '5:+Left Alt,6:Return,9:-Left Alt' --screenshot " + shot);
    EXPECT_EQ(storedWindow(dir)["fullscreen"], false);
    EXPECT_EQ(pictureSize(shot), std::make_pair(640, 400));
}

TEST(WindowProcessTest, BadStoredValuesAreIgnoredWithALogLine) {
    TempDir dir;
    std::ofstream(dir.path / "settings.json")
        << R"({"window": {"width": 99999, "height": 500, "fullscreen": "no"}})";
    const std::string shot = (dir.path / "shot.png").string();
    auto r =
        runGame("--scene F0 --frames 20 --data-dir " + dir.str() + " --screenshot " + shot, false);
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(pictureSize(shot), std::make_pair(1280, 720));
    EXPECT_NE(r.errors.find("window.width: 99999"), std::string::npos) << r.errors;
    EXPECT_NE(r.errors.find("window.fullscreen"), std::string::npos) << r.errors;
}

}  // namespace

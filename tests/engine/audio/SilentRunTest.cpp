// The whole game on a machine without sound: the executable runs the showcase with a sound driver
// that cannot open, and must finish, say it ran silent, and leave the game in the same state as a
// run with a device.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace {

struct GameRun {
    int exitCode = -1;
    nlohmann::json report;
    std::string log;
};

GameRun runShowcase(const std::string& drivers) {
    char dir[] = "/tmp/tt-audio-run-XXXXXX";
    std::string data = mkdtemp(dir);
    // A windowed run on SDL's dummy display: headless runs keep the sound device silent on purpose,
    // and this test is about the device the player's game opens. Unpaced: the frames' timing is
    // not what it compares, and waiting on it was most of the test's time.
    std::string cmd = "ALSOFT_DRIVERS=" + drivers + " SDL_VIDEODRIVER=dummy '" + TT_GAME_BINARY +
                      "' --report --unpaced --scene Showcase --frames 90 --fixed-frame-time 0.02"
                      " --data-dir " +
                      data + " 2>&1";
    GameRun r;
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        int status = pclose(p);
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::filesystem::remove_all(data);
    std::size_t start = out.rfind("\n{");
    start =
        start == std::string::npos ? (out.rfind('{', 0) == 0 ? 0 : std::string::npos) : start + 1;
    if (start != std::string::npos)
        r.report =
            nlohmann::json::parse(out.substr(start, out.find('\n', start) - start), nullptr, false);
    r.log = out;
    return r;
}

TEST(SilentRun, TheGameRunsTheSameWithoutASoundDevice) {
    GameRun silent = runShowcase("no-such-driver");
    ASSERT_EQ(silent.exitCode, 0) << silent.log;
    ASSERT_TRUE(silent.report.is_object()) << silent.log;
    EXPECT_NE(silent.log.find("audio: no sound device; the game runs silent"), std::string::npos);
    nlohmann::json quiet = silent.report["audio"];
    EXPECT_TRUE(quiet["silent"].get<bool>());
    EXPECT_EQ(quiet["voices"], 0);

    GameRun heard = runShowcase("null");
    ASSERT_EQ(heard.exitCode, 0) << heard.log;
    nlohmann::json loud = heard.report["audio"];
    EXPECT_FALSE(loud["silent"].get<bool>()) << loud.dump();
    // Sources report the same state either way, and so does the rest of the game.
    EXPECT_EQ(quiet["sources"], loud["sources"]);
    EXPECT_EQ(quiet["playing"], loud["playing"]);
    EXPECT_GT(loud["playing"].get<int>(), 0) << "the showcase plays no sound to compare";
    nlohmann::json a = silent.report, b = heard.report;
    // The frames' wall and CPU times are the machine's, not the game's.
    for (const char* own : {"audio", "frames"}) {
        a.erase(own);
        b.erase(own);
    }
    EXPECT_EQ(a, b);
}

}  // namespace

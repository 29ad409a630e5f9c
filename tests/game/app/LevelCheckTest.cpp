// The level checker as a build step sees it: its table, and an exit status that fails the build
// when a level is not won.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

// The -1 stays when the shell cannot be started or the run dies of a signal, so such a run never
// matches the 0, 1 or 2 the tests expect.
struct Checked {
    int exitCode = -1;
    std::string output;
};

Checked levelcheck(const std::string& args) {
    // The binary's path is quoted and may hold spaces; args is not, so the shell splits it into
    // separate options. Errors join the same pipe, which lets one string answer for both streams.
    std::string cmd = std::string("SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null '") +
                      TT_LEVELCHECK_BINARY + "' " + args + " 2>&1";
    Checked c;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return c;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, p)) c.output += buf;
    // pclose waits for the command and gives a wait status, not the exit code, so it has to be
    // unpacked first.
    int status = pclose(p);
    c.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return c;
}

TEST(LevelCheckTest, AWonLevelIsOneLineOfTheTableAndTheRunPasses) {
    Checked c = levelcheck("--levels F0 --vehicle Jeep --upgrades 0000");
    EXPECT_EQ(c.exitCode, 0) << c.output;
    EXPECT_NE(c.output.find("F0     Jeep         0000     won"), std::string::npos) << c.output;
    EXPECT_NE(c.output.find("1 levels checked in "), std::string::npos) << c.output;
}

// /bin/true exits with 0 and prints nothing, so this also shows that a game's good exit status
// alone does not count as a win.
TEST(LevelCheckTest, ALevelThatIsNotWonFailsTheRun) {
    // A game that never gets to the finish: no report at all.
    Checked c = levelcheck("--levels F0,C1 --game /bin/true");
    EXPECT_EQ(c.exitCode, 1) << c.output;
    EXPECT_NE(c.output.find("no report"), std::string::npos) << c.output;
    EXPECT_NE(c.output.find("0 won, 2 not won"), std::string::npos) << c.output;
}

TEST(LevelCheckTest, ABadCommandLineIsRefusedWithItsReason) {
    struct Case {
        const char* args;
        const char* says;
    };
    for (Case c : {Case{"--levels X4", "'X4' is neither a level"},
                   Case{"--vehicle Tank", "'Tank' is none of the ten vehicles"},
                   Case{"--upgrades 12a4", "four digits"}, Case{"--jobs 0", "1 to 64"},
                   Case{"--levels", "needs a value"}, Case{"--fast 1", "unknown option"}}) {
        SCOPED_TRACE(c.args);
        Checked r = levelcheck(c.args);
        // A refused command line gives 2, distinct from the 1 of a level not won.
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
}

}  // namespace

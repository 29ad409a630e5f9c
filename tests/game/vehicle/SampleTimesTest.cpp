// The vehicle table's sample times: reading the level checker's lines (a level not won counts
// its whole time allowed, so a crash is never a fast run) and the rule that no vehicle whose
// speed bar is longer than the free Jeep's is slower than it.
#include <gtest/gtest.h>

#include "SampleTimes.hpp"

using vehiclelab::SampleRow;
using vehiclelab::SampleTotal;

namespace {

TEST(SampleTimesTest, CheckerLinesAddTheTimeUsedOrForALevelNotWonTheTimeAllowed) {
    struct Case {
        const char* line;
        bool counted;
        double seconds;
        int lost;
    };
    const Case cases[] = {
        {"F0     Jeep         0000     won              54.7     90.0     35.3    250      0", true,
         54.7, 0},
        {"C2     Trucktor     0000     Driver Down      28.5     81.0     52.5    140      1", true,
         81.0, 1},
        {"D2     RedCar       0000     TIMES UP         78.0     78.0      0.0    110      0", true,
         78.0, 1},
        {"level  vehicle      upgrades result         used s  allowed  spare s   gold  flips",
         false, 0, 0},
        {"12 levels checked in 0.5 s wall time, 12 jobs at once: 12 won, 0 not won", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        SampleTotal total;
        EXPECT_EQ(vehiclelab::addCheckerLine(c.line, total), c.counted);
        EXPECT_DOUBLE_EQ(total.seconds, c.seconds);
        EXPECT_EQ(total.lost, c.lost);
    }
}

SampleRow row(const char* key, double at0, double at9) {
    SampleRow r;
    r.key = key;
    r.at[0].seconds = at0;
    r.at[1].seconds = at9;
    return r;
}

TEST(SampleTimesTest, AFasterBarMoreThanTwoPercentSlowerThanTheJeepIsOutOfOrder) {
    // The Trucktor's speed bar is shorter than the Jeep's: it may be slower.
    const std::vector<SampleRow> rows = {row("Jeep", 100, 90), row("Trucktor", 130, 120),
                                         row("Army", 99, 92), row("Buggy", 102.5, 80),
                                         row("RedCar", 101.9, 91.7)};
    const std::vector<std::string> faults = vehiclelab::orderingFaults(rows);
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0], "Army at 9999 is slower than the Jeep");
    EXPECT_EQ(faults[1], "Buggy at 0000 is slower than the Jeep");
}

TEST(SampleTimesTest, TheReportSaysWhetherEachBeatsEveryCheaperOne) {
    const std::string t = vehiclelab::sampleReport(
        "F0", {row("Jeep", 100, 90), row("Trucktor", 101, 85), row("Army", 99, 88)});
    EXPECT_NE(t.find("| Trucktor     |  101.0 | 0 | tie |   85.0 | 0 | yes |"), std::string::npos)
        << t;
    EXPECT_NE(t.find("| Army         |   99.0 | 0 | yes |   88.0 | 0 | no  |"), std::string::npos)
        << t;
}

}  // namespace

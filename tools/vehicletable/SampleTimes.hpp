#pragma once
// The autopilot's times over a sample of race levels, per vehicle, through the level checker (a
// headless game per level, with a fresh store): what the garage's prices promise, measured the
// way the levels' par times are.
#include <string>
#include <vector>

namespace vehiclelab {

// The first three levels of each world: the ones made for the free Jeep at upgrade level 0.
inline constexpr const char* SampleLevels = "F0,F1,F2,C0,C1,C2,I0,I1,I2,D0,D1,D2";

struct SampleTotal {
    double seconds = 0;  // a level not won counts its whole time allowed
    int lost = 0;
};

struct SampleRow {
    std::string key;
    SampleTotal at[2];  // upgrades 0000 and 9999
};

// Runs the level checker on `levels` for one vehicle; false (with `error`) when it did not run.
bool sampleTimes(const std::string& key, const std::string& upgrades, const std::string& levels,
                 int jobs, SampleTotal& out, std::string& error);

// Adds one level-checker line ("F0 Jeep 0000 won 54.7 90.0 35.3 250 0") to `total`; false for a
// line that is not a level's.
bool addCheckerLine(const std::string& line, SampleTotal& total);

// A markdown table of `rows` (in garage order, which is price order): each vehicle's totals and
// whether it beats every cheaper one.
std::string sampleReport(const std::string& levels, const std::vector<SampleRow>& rows);

// Every vehicle whose top-speed bar is longer than the free Jeep's (rows[0], rows in garage
// order) and that is slower than the Jeep over the sample by more than 2 %, at either upgrade
// level.
std::vector<std::string> orderingFaults(const std::vector<SampleRow>& rows);

}  // namespace vehiclelab

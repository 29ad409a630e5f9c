// Prints the measured vehicle table: each vehicle driven headless on made-up tracks, at upgrade
// level 0 and with every upgrade at 9. See README.md beside this file.
#include <cstdio>
#include <string>
#include <vector>

#include "VehicleLab.hpp"
#include "core/Log.hpp"
#include "state/StoreKeys.hpp"

namespace {
void row(const char* key, const char* level, const vehiclelab::Figures& f) {
    char to30[16], drop[16];
    if (f.secondsTo30 < 0)
        std::snprintf(to30, sizeof to30, "never");
    else
        std::snprintf(to30, sizeof to30, "%.1f s", f.secondsTo30);
    if (f.lowestFlippingDrop <= 0)
        std::snprintf(drop, sizeof drop, "> %.0f", vehiclelab::VehicleLab::TallestDrop);
    else
        std::snprintf(drop, sizeof drop, "%.1f", f.lowestFlippingDrop);
    std::printf("| %-12s | %-4s | %6.1f | %7s | %6.1f | %6s | %5.1f | %6.0f | %5.2f |\n", key,
                level, f.topSpeed, to30, f.steepestClimb, drop, f.tipAngle, f.airRotation,
                f.suspensionFrequency);
    std::fflush(stdout);
}
}  // namespace

int main(int argc, char** argv) {
    engine::setLogSink([](const std::string&) {});
    vehiclelab::VehicleLab lab;
    std::printf(
        "| vehicle      | upg. | top speed | 0 to 30 | climb (deg) | flipping drop | tip angle "
        "(deg) | air rotation (deg/s) | suspension (Hz) |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|\n");
    // Named templates only (any under content/templates/vehicles), or all ten.
    std::vector<std::string> keys(argv + 1, argv + argc);
    if (keys.empty()) keys.assign(game::keys::VehicleKeys.begin(), game::keys::VehicleKeys.end());
    for (const std::string& key : keys) {
        row(key.c_str(), "0", lab.measure(key, 10000));
        row(key.c_str(), "full", lab.measure(key, 19999));
    }
    return 0;
}

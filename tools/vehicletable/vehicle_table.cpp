// Prints the measured vehicle table: each vehicle driven headless on made-up tracks, at upgrade
// level 0 and with every upgrade at 9. With --sample, the autopilot's times over a sample of race
// levels instead, through the level checker. See README.md beside this file.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "SampleTimes.hpp"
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

int figuresTable(const std::vector<std::string>& keys) {
    engine::setLogSink([](const std::string&) {});
    vehiclelab::VehicleLab lab;
    std::printf(
        "| vehicle      | upg. | top speed | 0 to 30 | climb (deg) | flipping drop | tip angle "
        "(deg) | air rotation (deg/s) | suspension (Hz) |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|\n");
    for (const std::string& key : keys) {
        row(key.c_str(), "0", lab.measure(key, 10000));
        row(key.c_str(), "full", lab.measure(key, 19999));
    }
    return 0;
}

// --sample [LEVELS] [--check] [--jobs N]
int sampleTable(int argc, char** argv) {
    std::string levels = vehiclelab::SampleLevels;
    bool check = false;
    int jobs = 6;
    for (int i = 2; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--check"))
            check = true;
        else if (!std::strcmp(argv[i], "--jobs") && i + 1 < argc)
            jobs = std::max(1, std::atoi(argv[++i]));
        else
            levels = argv[i];
    }
    // Each vehicle and upgrade level is one level-checker run of its own, `jobs` at once, each
    // playing its levels one after the other.
    const auto& keys = game::keys::VehicleKeys;
    std::vector<vehiclelab::SampleRow> rows(keys.size());
    std::vector<std::string> errors(2 * keys.size());
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < jobs; ++w)
        workers.emplace_back([&] {
            for (std::size_t i; (i = next++) < errors.size();) {
                const std::size_t k = i / 2;
                const int u = static_cast<int>(i % 2);
                rows[k].key = keys[k];
                vehiclelab::sampleTimes(keys[k], u == 0 ? "0000" : "9999", levels, 1, rows[k].at[u],
                                        errors[i]);
            }
        });
    for (auto& t : workers) t.join();
    for (const std::string& e : errors)
        if (!e.empty()) {
            std::fprintf(stderr, "vehicle_table: %s\n", e.c_str());
            return 2;
        }
    std::printf("%s", vehiclelab::sampleReport(levels, rows).c_str());
    if (!check) return 0;
    const std::vector<std::string> faults = vehiclelab::orderingFaults(rows);
    for (const std::string& f : faults) std::printf("out of order: %s\n", f.c_str());
    return faults.empty() ? 0 : 1;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && !std::strcmp(argv[1], "--sample")) return sampleTable(argc, argv);
    // Named templates only (any under content/templates/vehicles), or all ten.
    std::vector<std::string> keys(argv + 1, argv + argc);
    if (keys.empty()) keys.assign(game::keys::VehicleKeys.begin(), game::keys::VehicleKeys.end());
    return figuresTable(keys);
}

/*
 * Gathers the wall time between frame starts and the process CPU time, then boils them down to a
 * JSON summary.
 */
#include "app/FrameTimes.hpp"

#include <algorithm>
#include <ctime>

#include <sys/resource.h>

namespace engine {

void FrameTimes::frameStarted(double sinceLastMs, double cpuMs) {
    // The last warm-up frame leaves its CPU reading behind as the baseline for the average.
    if (++started_ <= warmUp_) {
        firstCpuMs_ = cpuMs;
        return;
    }
    intervals_.push_back(sinceLastMs);
    lastCpuMs_ = cpuMs;
}

nlohmann::json FrameTimes::summary() const {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Dividing by 1024 gives megabytes where ru_maxrss is in kilobytes, as on Linux.
    nlohmann::json out = {
        {"counted", intervals_.size()}, {"peakRssMb", double(usage.ru_maxrss) / 1024.0},
        {"intervalMedianMs", nullptr},  {"intervalP95Ms", nullptr},
        {"intervalMaxMs", nullptr},     {"cpuMsPerFrame", nullptr}};
    if (intervals_.empty()) return out;
    std::vector<double> sorted = intervals_;
    std::sort(sorted.begin(), sorted.end());
    auto at = [&](double part) {
        // With 10 intervals the median is index 5 and the 95th percentile index 9; the min keeps
        // the index inside the list.
        return sorted[std::min(sorted.size() - 1, std::size_t(part * double(sorted.size())))];
    };
    out["intervalMedianMs"] = at(0.5);
    out["intervalP95Ms"] = at(0.95);
    out["intervalMaxMs"] = sorted.back();
    // From the last uncounted frame's start to the last counted one's: as many frames as
    // intervals.
    out["cpuMsPerFrame"] = (lastCpuMs_ - firstCpuMs_) / double(intervals_.size());
    return out;
}

double FrameTimes::processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

}  // namespace engine

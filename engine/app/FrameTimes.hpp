#pragma once
// How a run's frames went, for the report's "frames" section: the wall time from one frame's
// start to the next (a paced window's steadiness: its 95th percentile is what a player sees as
// stutter) and the CPU time of the whole process per frame (every thread, so picture workers and
// an emulated GPU's helpers count). The first frames of a run load and make pictures, so counting
// starts after `warmUp` frames.
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class FrameTimes {
  public:
    explicit FrameTimes(int warmUp = 60) : warmUp_(warmUp) {}
    // A frame starts `sinceLastMs` after the previous one did, with `cpuMs` of process CPU used
    // so far.
    void frameStarted(double sinceLastMs, double cpuMs);
    // {"counted", "peakRssMb", "intervalMedianMs", "intervalP95Ms", "intervalMaxMs",
    // "cpuMsPerFrame"}; the frames' figures are null until a frame is counted. The peak memory is
    // this process's own (not that of a child it ran, as a waiting parent sees it).
    nlohmann::json summary() const;
    // CPU time of every thread of this process so far, in ms.
    static double processCpuMs();

  private:
    int warmUp_;
    long started_ = 0;
    std::vector<double> intervals_;
    double firstCpuMs_ = 0, lastCpuMs_ = 0;
};

}  // namespace engine

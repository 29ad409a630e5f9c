#include "app/FramePacer.hpp"

#include <SDL.h>

#include <algorithm>

namespace engine {

namespace {
// A claimed vsync is disproved by this many frames in a row presented in under half a refresh.
constexpr int QuickFramesToDisprove = 20;
}  // namespace

FramePacer::Clock FramePacer::systemClock() {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    return {[freq] { return static_cast<double>(SDL_GetPerformanceCounter()) / freq; },
            [](double seconds) {
                if (seconds > 0) SDL_Delay(static_cast<Uint32>(seconds * 1000));
            }};
}

FramePacer::FramePacer(Clock clock) : clock_(std::move(clock)) {}

void FramePacer::setRefreshRate(double hz) {
    refreshPeriod_ = 1.0 / (hz > 0 ? hz : 60);
}

void FramePacer::setVsync(bool claimed) {
    limiter_ = !claimed;
    quickFrames_ = 0;
}

double FramePacer::period(bool idle) const {
    return idle ? std::max(refreshPeriod_, 1.0 / IdleRate) : refreshPeriod_;
}

void FramePacer::noteFrameLength(double seconds) {
    if (limiter_) return;
    quickFrames_ = seconds < 0.5 * refreshPeriod_ ? quickFrames_ + 1 : 0;
    if (quickFrames_ >= QuickFramesToDisprove) limiter_ = true;
}

void FramePacer::endFrame(bool idle) {
    double now = clock_.now();
    if (!started_) {
        started_ = true;
        deadline_ = now;
    } else {
        noteFrameLength(now - frameStart_);
    }
    if (limiter_ || idle) {
        double p = period(idle);
        // Deadlines follow one another, so a wait that oversleeps a little is made up by the
        // next; after a stall the pacer starts afresh instead of rushing frames to catch up.
        deadline_ += p;
        if (deadline_ < now - p) deadline_ = now;
        if (deadline_ > now) {
            // Sleeps come in whole milliseconds and tend to overshoot: the last part of a wait is
            // left to the frame's own start-up rather than risk a late frame.
            double wait = deadline_ - now;
            if (wait > 0.001) clock_.sleep(wait - 0.0005);
        }
    } else {
        deadline_ = now;
    }
    frameStart_ = clock_.now();
}

}  // namespace engine

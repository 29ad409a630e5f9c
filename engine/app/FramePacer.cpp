#include "app/FramePacer.hpp"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace engine {

namespace {
// A claimed vsync is disproved by this many frames in a row presented in under half a refresh.
constexpr int QuickFramesToDisprove = 20;
// Sleeps come in whole milliseconds and tend to overshoot: the last part of a wait is left to the
// frame's own start-up rather than risk a late frame.
constexpr double WaitMargin = 0.0005;
// While events that do not wake the loop are queued (a hovering pointer), waiting for any event
// would return at once: the wait looks again this often instead.
constexpr int QueuedPollMs = 5;
// Queued events looked at for one that wakes the loop; a longer queue wakes it anyway.
constexpr int EventsLookedAt = 64;

// Window events that change what the window shows: the pointer crossing it, its moves and its
// focus do not.
bool windowNeedsDrawing(Uint8 event) {
    switch (event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_CLOSE:
            return true;
        default:
            return false;
    }
}

double processCpuSeconds() {
    timespec t{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0) return 0;
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

bool wakingEventQueued() {
    SDL_Event queued[EventsLookedAt];
    const int n =
        SDL_PeepEvents(queued, EventsLookedAt, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    return n >= EventsLookedAt || std::any_of(queued, queued + std::max(n, 0), FramePacer::wakes);
}

bool waitForEvents(double seconds) {
    const double freq = double(SDL_GetPerformanceFrequency());
    const double end = double(SDL_GetPerformanceCounter()) / freq + seconds;
    for (;;) {
        SDL_PumpEvents();
        if (wakingEventQueued()) return true;
        const int ms = int((end - double(SDL_GetPerformanceCounter()) / freq) * 1000);
        if (ms <= 0) return false;
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
            SDL_Delay(Uint32(std::min(ms, QueuedPollMs)));
        } else {
            SDL_WaitEventTimeout(nullptr, ms);
            // Waiting marks the end of a poll cycle in the queue; left there, it would end the
            // frame's own poll before the event that woke it.
            SDL_FlushEvent(SDL_POLLSENTINEL);
        }
    }
}
}  // namespace

FramePacer::Clock FramePacer::systemClock() {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    return {[freq] { return static_cast<double>(SDL_GetPerformanceCounter()) / freq; },
            processCpuSeconds,
            [](double seconds) {
                if (seconds > 0) SDL_Delay(static_cast<Uint32>(seconds * 1000));
            },
            waitForEvents};
}

bool FramePacer::wakes(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION:
            return e.motion.state != 0;  // a drag
        case SDL_CONTROLLERAXISMOTION:
            // The triggers are pedals; the sticks steer nothing on a menu.
            return e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ||
                   e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        case SDL_WINDOWEVENT:
            return windowNeedsDrawing(e.window.event);
        case SDL_JOYAXISMOTION:  // a pad's own events come as the controller's too
        case SDL_JOYBALLMOTION:
        case SDL_SENSORUPDATE:
        case SDL_CONTROLLERSENSORUPDATE:
            return false;
        default:
            return true;
    }
}

FramePacer::FramePacer(Clock clock) : clock_(std::move(clock)) {}

void FramePacer::setRefreshRate(double hz) {
    refreshPeriod_ = 1.0 / (hz > 0 ? hz : 60);
    fitCap();
}

void FramePacer::setFrameCap(double hz) {
    cap_ = hz > 0 ? hz : 0;
    fitCap();
}

void FramePacer::fitCap() {
    // The tolerance keeps a 60 Hz display capped at 60 (59.94 Hz reported as 60) at every refresh.
    const double refreshes = cap_ > 0 ? 1.0 / (refreshPeriod_ * cap_) : 1;
    refreshesPerFrame_ = std::max(1, int(std::ceil(refreshes - 0.01)));
}

void FramePacer::setVsync(bool claimed) {
    limiter_ = !claimed;
    quickFrames_ = 0;
}

double FramePacer::period(bool idle) const {
    const double play = refreshPeriod_ * refreshesPerFrame_;
    return idle ? std::max(play, 1.0 / idleRate_) : play;
}

double FramePacer::longestFrameTime(bool idle) const {
    return std::max(StallTime, 1.5 * period(idle));
}

void FramePacer::noteFrameLength(double seconds) {
    if (limiter_) return;
    quickFrames_ = seconds < 0.5 * refreshPeriod_ ? quickFrames_ + 1 : 0;
    if (quickFrames_ >= QuickFramesToDisprove) limiter_ = true;
}

void FramePacer::endFrame(bool idle, bool drawn) {
    double now = clock_.now();
    if (!started_) {
        started_ = true;
        deadline_ = now;
    } else {
        noteFrameLength(now - frameStart_);
        if (idle) budget_.noteTurn(now, now - lastEnd_, drawn, clock_.cpu() - frameCpu_);
    }
    lastEnd_ = now;
    idleRate_ = now < livelyUntil_ ? IdleRate : budget_.rate(IdleRate);
    if (!limiter_ && !idle && refreshesPerFrame_ > 1) {
        // Presenting waits for the refresh: waking a refresh before the one this frame is due
        // at leaves the frame time to be drawn and shown on it.
        deadline_ = now;
        clock_.sleep((refreshesPerFrame_ - 1) * refreshPeriod_ - WaitMargin);
    } else if (limiter_ || idle) {
        double p = period(idle);
        // Deadlines follow one another, so a wait that oversleeps a little is made up by the
        // next; after a stall the pacer starts afresh instead of rushing frames to catch up.
        deadline_ += p;
        if (deadline_ < now - p) deadline_ = now;
        double wait = deadline_ - now;
        if (idle)
            waitIdle(wait);
        else if (wait > 0.001)
            clock_.sleep(wait - WaitMargin);
    } else {
        deadline_ = now;
    }
    frameStart_ = clock_.now();
    frameCpu_ = clock_.cpu();
}

void FramePacer::waitIdle(double seconds) {
    if (!clock_.waitForInput(std::max(0.0, seconds - WaitMargin))) return;
    // The input is served on the next turn, and the turns after it keep up with what it starts.
    const double now = clock_.now();
    livelyUntil_ = now + LivelyAfterInput;
    idleRate_ = IdleRate;
    deadline_ = now;
}

}  // namespace engine

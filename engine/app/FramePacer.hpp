#pragma once
// When the next frame may start. A level in play runs at the display's refresh: presenting waits
// for it where vsync works, and where it does not (software paths, some virtual displays) the
// pacer's own limiter holds the loop to the refresh rate. Menus and paused screens need no more
// than 30 frames a second, and fewer where their frames are costly (see DrawBudget); there a
// press, a touch or a key ends the wait at once, and what it sets moving moves at the full rate
// for a moment. The pacer only waits; game time still follows the wall clock, and fixed physics
// steps are taken from it as before.
#include <functional>

#include <SDL.h>

#include "app/DrawBudget.hpp"

namespace engine {

class FramePacer {
  public:
    // Tests pass their own.
    struct Clock {
        std::function<double()> now;  // seconds on a steady clock
        std::function<double()> cpu;  // CPU seconds the whole process has used, every thread
        std::function<void(double)> sleep;
        // Waits so many seconds, or less when an event that wakes the loop (see `wakes`) is or
        // comes in; true then. Events stay queued for the frame.
        std::function<bool(double)> waitForInput;
    };
    static Clock systemClock();

    explicit FramePacer(Clock clock);

    // Refresh rate in Hz; 0 or less (unknown) counts as 60.
    void setRefreshRate(double hz);
    // Whether the renderer presents in step with the refresh. A claim the frames disprove
    // (presenting takes no time at all) turns the pacer's own limiter on.
    void setVsync(bool claimed);
    // At most this many frames a second in play (30 or 60 saves a battery); 0: the refresh rate.
    // A frame then lasts a whole number of refreshes, the fewest that keep within the cap, so
    // every frame shows for as long as the last (a 144 Hz display capped at 60 runs at 48).
    void setFrameCap(double hz);
    // Refreshes each frame in play is shown for.
    int refreshesPerFrame() const { return refreshesPerFrame_; }

    // Called once the frame is presented, or found unchanged and not drawn; waits until the next
    // may start. `idle`: a menu or a paused screen.
    void endFrame(bool idle, bool drawn = true);

    // Seconds between frame starts that the pacer keeps to now, for a frame of this kind.
    double period(bool idle) const;
    // The most wall time a frame counts as game time: a frame much longer than the pacer's wait
    // before it was a stall.
    double longestFrameTime(bool idle) const;
    bool limiting() const { return limiter_; }
    const DrawBudget& budget() const { return budget_; }

    // Whether a queued event ends the wait before a menu's next frame: the player's presses,
    // drags and keys, and what the window needs (shown again, resized, closed). A pointer that
    // only hovers and a stick's drift do not.
    static bool wakes(const SDL_Event& e);

    // A frame longer than this and than the pacer's wait is a stall (window drag, breakpoint).
    static constexpr double StallTime = 0.1;
    // Menus and paused screens run at most this fast.
    static constexpr double IdleRate = 30;
    // Seconds that such a screen runs at IdleRate after input: a button's bounce, a panel
    // opening.
    static constexpr double LivelyAfterInput = 1;

  private:
    void noteFrameLength(double seconds);
    void fitCap();
    void waitIdle(double seconds);

    Clock clock_;
    DrawBudget budget_;
    double refreshPeriod_ = 1.0 / 60;
    double cap_ = 0;
    int refreshesPerFrame_ = 1;
    double idleRate_ = IdleRate;
    bool limiter_ = true;
    int quickFrames_ = 0;
    bool started_ = false;
    double frameStart_ = 0, frameCpu_ = 0, lastEnd_ = 0, deadline_ = 0;
    double livelyUntil_ = -1;
};

}  // namespace engine

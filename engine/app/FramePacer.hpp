#pragma once
// When the next frame may start. A level in play runs at the display's refresh: presenting waits
// for it where vsync works, and where it does not (software paths, some virtual displays) the
// pacer's own limiter holds the loop to the refresh rate. Menus and paused screens need no more
// than 30 frames a second. The pacer only waits; game time still follows the wall clock, and
// fixed physics steps are taken from it as before.
#include <functional>

namespace engine {

class FramePacer {
  public:
    // Seconds on a steady clock, and a wait of so many seconds; tests pass their own.
    struct Clock {
        std::function<double()> now;
        std::function<void(double)> sleep;
    };
    static Clock systemClock();

    explicit FramePacer(Clock clock);

    // Refresh rate in Hz; 0 or less (unknown) counts as 60.
    void setRefreshRate(double hz);
    // Whether the renderer presents in step with the refresh. A claim the frames disprove
    // (presenting takes no time at all) turns the pacer's own limiter on.
    void setVsync(bool claimed);

    // Called once the frame is presented; waits until the next may start. `idle`: a menu or a
    // paused screen.
    void endFrame(bool idle);

    // Seconds between frame starts that the pacer keeps to, for a frame of this kind.
    double period(bool idle) const;
    bool limiting() const { return limiter_; }

    // Menus and paused screens run at most this fast.
    static constexpr double IdleRate = 30;

  private:
    void noteFrameLength(double seconds);

    Clock clock_;
    double refreshPeriod_ = 1.0 / 60;
    bool limiter_ = true;
    int quickFrames_ = 0;
    bool started_ = false;
    double frameStart_ = 0, deadline_ = 0;
};

}  // namespace engine

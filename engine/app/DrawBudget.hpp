#pragma once
// How fast a screen that is not a level in play (a menu, the garage, a paused screen) may go so
// that drawing it takes only a small share of one core. What a drawn frame costs is learnt from
// the CPU time of the whole process over the loop turns that drew one: where the GPU is emulated
// on the CPU its helper threads count, and a frame there costs many times what it costs on a
// real GPU. Turns that drew nothing cost next to nothing and are not held back by the cost.
#include <array>
#include <deque>

namespace engine {

class DrawBudget {
  public:
    // A share of one core that drawing such a screen keeps within.
    static constexpr double Share = 0.055;
    // Frames a second such a screen runs at however costly its frames, so that what moves on it
    // is still seen to move.
    static constexpr double MinRate = 2;
    // Drawn frames whose cost is kept; their median is the estimate, so one slow frame (a scene's
    // first, pictures being made) does not slow the screen for long.
    static constexpr int CostSamples = 7;
    // Seconds of turns over which the share of time spent on frames that changed is taken: longer
    // than the pulse of an animation that moves for part of its cycle.
    static constexpr double Window = 4;

    // One turn of the loop on such a screen: when it ended, how long it was from the last turn's
    // end, whether it drew a frame, and the process's CPU seconds while it ran.
    void noteTurn(double now, double length, bool drawn, double cpuSeconds);

    // Frames a second such a screen may start, from MinRate to `maxRate`.
    double rate(double maxRate) const;
    // The CPU seconds a drawn frame costs, by the recent ones; 0 before any was drawn.
    double frameCost() const;
    // The part of the recent turns' time that drew a frame, from 0 to 1.
    double drawnPart() const;

  private:
    struct Turn {
        double end, length;
        bool drawn;
    };
    std::array<double, CostSamples> costs_{};
    int costCount_ = 0, nextCost_ = 0;
    std::deque<Turn> turns_;
};

}  // namespace engine

#pragma once
// Scripted drags for tests and screenshots (the developer option "--drag STEP", repeatable).
// A step is FRAME:X,Y:X,Y:FRAMES[:mouse]: at the start of frame FRAME (counted from the run's
// first frame, across scene loads) a finger goes down at the first point, moves in a straight
// line to the second over FRAMES frames and lifts in the frame after; points are fractions of
// the screen (0..1). ":mouse" drags with the mouse's left button instead of a finger. Sent as
// window events, so a drag meets what a finger would.
#include <string>
#include <vector>

#include "core/Math.hpp"
#include "core/System.hpp"

namespace engine {

class DragScript : public System {
  public:
    // Frames after the last lift before the run counts the drags as done.
    static constexpr long SettleFrames = 60;

    struct Drag {
        long frame = 0;
        Vec2 from, to;
        long frames = 1;
        bool mouse = false;
    };

    // False with a message for a step that cannot run.
    static bool parse(const std::string& text, Drag& out, std::string& error);

    explicit DragScript(std::vector<Drag> drags);
    void beginFrame(Scene& scene) override;
    // Every drag has lifted and had time to settle.
    bool done() const;

  private:
    void send(const Drag& drag, std::size_t index, unsigned type, Vec2 at) const;

    std::vector<Drag> drags_;
    long frame_ = 0;
    long last_ = 0;  // the frame of the last lift
};

}  // namespace engine

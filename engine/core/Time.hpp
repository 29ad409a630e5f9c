#pragma once
// Game time, read by every script. The engine's frame loop is the only writer.

namespace engine {

struct Time {
    static inline float deltaTime = 0;  // frame time on game time; the fixed step inside steps
    static inline float unscaledDeltaTime =
        0;  // frame time of the wall clock (or --fixed-frame-time)
    static inline float smoothDeltaTime = 0;     // frame time smoothed over recent frames
    static inline float fixedDeltaTime = 0.02f;  // physics step length
    static inline float timeScale = 1;           // 0 freezes steps, timers and level time
    static inline double time = 0;               // game time since the program started
    static inline double timeSinceLevelLoad = 0;
    static inline long frameCount = 0;
    static inline bool inFixedStep = false;
    // How far the frame's time has gone past the last fixed step, in steps (0..1): what moves in
    // steps is drawn that far between its last two step poses.
    static inline float stepFraction = 0;

    // Back to the values of a fresh program run (tests).
    static void reset();
};

}  // namespace engine

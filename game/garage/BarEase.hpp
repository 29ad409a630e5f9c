#pragma once
// A stat bar's fill on its way to a new value: eased over a short time, so the player sees what an
// upgrade bought. Plain arithmetic, stepped by its owner.
#include <algorithm>

namespace game::garage {

struct BarEase {
    static constexpr float Seconds = 0.3f;

    float from = 0;
    float to = 0;
    float elapsed = Seconds;

    void start(float current, float target) {
        from = current;
        to = target;
        elapsed = 0;
    }
    // Lands at once (a new selection shows its own bars, not a change).
    void jump(float target) {
        from = to = target;
        elapsed = Seconds;
    }
    bool running() const { return elapsed < Seconds; }
    void step(float dt) { elapsed = std::min(Seconds, elapsed + std::max(0.0f, dt)); }
    // Smoothstep: leaves and lands gently.
    float value() const {
        const float t = std::clamp(elapsed / Seconds, 0.0f, 1.0f);
        return from + (to - from) * t * t * (3 - 2 * t);
    }
};

}  // namespace game::garage

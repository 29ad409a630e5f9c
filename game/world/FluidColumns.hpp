#pragma once
// The spring columns of a fluid surface: nodes about one world unit apart, each pulled back to the
// rest height and coupled to its neighbours. Velocities are per physics step, so the surface's
// speed follows the step rate and no frame time enters it.
#include <vector>

namespace game {

struct FluidColumns {
    static constexpr float springconstant = 0.04f;
    static constexpr float damping = 0.05f;
    static constexpr float spread = 0.01f;
    static constexpr int SpreadPasses = 8;

    std::vector<float> xpositions, ypositions, velocities, accelerations;
    float baseheight = 0, left = 0, bottom = 0;

    // Edge count: the width rounded to the nearest whole number, halves to even.
    static int edgeCount(float width);
    // n = edgeCount + 1 nodes from `left` to `left + width`, all at rest at `top`.
    void build(float left, float width, float top, float bottom);
    int nodeCount() const { return static_cast<int>(xpositions.size()); }
    // Integration sweep; `afterIntegrate` sees the heights before spreading (the line shows those).
    template <class Fn>
    void step(Fn afterIntegrate) {
        integrate();
        afterIntegrate();
        spreadWaves();
    }
    void step() {
        step([] {});
    }
    // The node nearest world x, halves to even; -1 outside [x[0], x[n-1]] (both ends inside).
    int nodeAt(float xpos) const;

  private:
    void integrate();
    void spreadWaves();
    std::vector<float> leftDeltas_, rightDeltas_;  // kept between steps to spare allocations
};

}  // namespace game

/*
 * Simulates a fluid surface as a row of damped springs. build lays the nodes out at rest, and each
 * step then integrates every spring before spreading height differences to the neighbours. nodeAt
 * turns a world x into an index, so that a caller can disturb one node's velocity. The sweeps rely
 * on all the vectors having one entry per node.
 */
#include "world/FluidColumns.hpp"

#include <algorithm>
#include <cmath>

namespace game {

int FluidColumns::edgeCount(float width) {
    return static_cast<int>(std::nearbyint(width));  // the default rounding sends halves to even
}

void FluidColumns::build(float l, float width, float top, float b) {
    int e = edgeCount(width);
    int n = e + 1;
    baseheight = top;
    left = l;
    bottom = b;
    xpositions.assign(n, 0);
    ypositions.assign(n, top);
    velocities.assign(n, 0);
    accelerations.assign(n, 0);
    // The spacing is stretched so that the last node lands on the far end: a width of 12.4 gives
    // 12 edges about 1.033 apart. With no edges the single node sits at l, without a division by
    // zero.
    for (int i = 0; i < n; ++i) xpositions[i] = l + (e > 0 ? i * width / e : 0);
    leftDeltas_.assign(n, 0);
    rightDeltas_.assign(n, 0);
}

void FluidColumns::integrate() {
    for (std::size_t i = 0; i < ypositions.size(); ++i) {
        // The height moves by the old velocity before that is updated. A resting node given
        // velocity -1 gets acceleration 0.05, drops by 1 and goes on at -0.95.
        accelerations[i] =
            -(damping * velocities[i] + springconstant * (ypositions[i] - baseheight));
        ypositions[i] += velocities[i];
        velocities[i] += accelerations[i];
    }
}

void FluidColumns::spreadWaves() {
    const int n = nodeCount();
    std::fill(leftDeltas_.begin(), leftDeltas_.end(), 0.0f);
    std::fill(rightDeltas_.begin(), rightDeltas_.end(), 0.0f);
    float* y = ypositions.data();
    float* v = velocities.data();
    float* L = leftDeltas_.data();
    float* R = rightDeltas_.data();
    for (int pass = 0; pass < SpreadPasses; ++pass) {
        // Deltas from the heights of the last pass; the heights move only once all are known.
        for (int i = 0; i < n; ++i) {
            if (i > 0) {
                // Positive when this node stands higher, which lifts the neighbour. The
                // neighbour's own delta is the opposite, so a difference of 1 raises one by 0.01
                // and lowers the other by 0.01 per pass.
                L[i] = spread * (y[i] - y[i - 1]);
                v[i - 1] += L[i];
            }
            if (i < n - 1) {
                R[i] = spread * (y[i] - y[i + 1]);
                v[i + 1] += R[i];
            }
        }
        for (int i = 0; i < n; ++i) {
            if (i > 0) y[i - 1] += L[i];
            if (i < n - 1) y[i + 1] += R[i];
        }
    }
}

int FluidColumns::nodeAt(float xpos) const {
    const int n = nodeCount();
    // The empty test comes first because front and back need at least one node.
    if (n == 0 || xpos < xpositions.front() || xpos > xpositions.back()) return -1;
    // A single node has a span of zero, which the division below could not take.
    if (n == 1) return 0;
    float span = xpositions.back() - xpositions.front();
    float k = std::nearbyint((xpos - xpositions.front()) / span * float(n - 1));
    return std::clamp(static_cast<int>(k), 0, n - 1);
}

}  // namespace game

#pragma once
// The endless track's dice: splitmix64 in whole numbers, so a seed throws the same numbers on
// every machine and compiler the game builds for (the standard library's engines and
// distributions are not pinned down across libraries).
#include <cstdint>

namespace game::endless {

struct EndlessRandom {
    std::uint64_t state = 0;

    explicit EndlessRandom(std::uint64_t seed) : state(seed) {}
    // Two numbers mixed into one seed (a course's seed and a piece's index).
    static std::uint64_t mix(std::uint64_t a, std::uint64_t b) {
        EndlessRandom r(a ^ (b * 0x9E3779B97F4A7C15ull));
        r.next();
        return r.next();
    }
    std::uint64_t next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // [0, 1) from the top 53 bits: exact in a double.
    double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }
    bool chance(double p) { return unit() < p; }
};

}  // namespace game::endless

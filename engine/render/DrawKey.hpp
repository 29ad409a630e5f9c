#pragma once
// What a cached drawing shows and where: a fingerprint of everything that sets its look, and the
// screen positions (pixels) of what is in it. Positions are compared with a small tolerance:
// things that ride with the camera wobble by a hair from frame to frame.
#include <cmath>
#include <vector>

#include "core/Math.hpp"
#include "render/Fingerprint.hpp"

namespace engine {

struct DrawKey {
    Fingerprint look;
    std::vector<float> places;
    bool cacheable = true;  // false: something in it cannot say what it draws

    void place(Vec2 p) {
        places.push_back(p.x);
        places.push_back(p.y);
    }
    bool matches(const DrawKey& o, float tolerance) const {
        if (!cacheable || !o.cacheable || look.value != o.look.value ||
            places.size() != o.places.size())
            return false;
        for (std::size_t i = 0; i < places.size(); ++i)
            if (std::abs(places[i] - o.places[i]) > tolerance) return false;
        return true;
    }
    void clear() {
        look = {};
        places.clear();
        cacheable = true;
    }
};

}  // namespace engine

/*
 * Measures how loud a clip is, as an average and as a maximum, each in one pass; an empty clip
 * gives 0.
 */
#include "audio/AudioClip.hpp"

#include <cmath>

namespace engine {

float AudioClip::rms() const {
    if (samples.empty()) return 0;
    double sum = 0;
    for (float s : samples) sum += double(s) * s;
    return float(std::sqrt(sum / double(samples.size())));
}

float AudioClip::peak() const {
    float p = 0;
    for (float s : samples) p = std::max(p, std::fabs(s));
    return p;
}

}  // namespace engine

#pragma once
// A sound ready to play: mono samples in -1..1 at a sample rate. Clips are made once (see
// ClipLibrary) and never change, so sources and the device may keep pointers to them.
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int rate = 22050;
    std::vector<float> samples;

    float length() const { return samples.empty() ? 0.f : float(samples.size()) / float(rate); }
    // Root mean square of the samples: 0 for silence, about 0.7 for a full-scale sine.
    float rms() const;
    float peak() const;
};

}  // namespace engine

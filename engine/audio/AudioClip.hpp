#pragma once
// A sound ready to play: mono samples in -1..1 at a sample rate. Clips are made once (see
// ClipLibrary) and never change, so sources and the device may keep pointers to them.
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int rate = 22050;
    std::vector<float> samples;
    // A clip made while no device plays anything keeps its length alone, in samples.
    std::size_t silentFrames = 0;

    bool hasSamples() const { return !samples.empty(); }
    float length() const {
        std::size_t n = samples.empty() ? silentFrames : samples.size();
        return float(n) / float(rate);
    }
    // Root mean square of the samples: 0 for silence, about 0.7 for a full-scale sine.
    float rms() const;
    float peak() const;
};

}  // namespace engine

#pragma once
// Measures of a sampled signal for the audio tests: loudness and the frequency of a plain tone.
#include <cmath>
#include <cstddef>
#include <vector>

#include "audio/AudioClip.hpp"
#include "audio/ClipLibrary.hpp"

namespace enginetest {

inline float rmsOf(const std::vector<float>& s, std::size_t begin = 0, std::size_t end = ~0u) {
    end = std::min(end, s.size());
    if (begin >= end) return 0;
    double sum = 0;
    for (std::size_t i = begin; i < end; ++i) sum += double(s[i]) * s[i];
    return float(std::sqrt(sum / double(end - begin)));
}

// Upward zero crossings per second: the frequency of a tone without strong overtones.
inline float toneHz(const std::vector<float>& s, int rate) {
    int crossings = 0;
    std::size_t first = 0, last = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        if (s[i - 1] < 0 && s[i] >= 0) {
            if (crossings++ == 0) first = i;
            last = i;
        }
    if (crossings < 2) return 0;
    return float(crossings - 1) * float(rate) / float(last - first);
}

// Every second value of interleaved stereo.
inline std::vector<float> leftChannel(const std::vector<float>& stereo) {
    std::vector<float> left(stereo.size() / 2);
    for (std::size_t i = 0; i < left.size(); ++i) left[i] = stereo[2 * i];
    return left;
}

// A clip made in the test rather than from a recipe: `seconds` of a sine at `hz`.
inline void addSineClip(const std::string& name, float seconds, float hz, float amplitude = 0.5f,
                        int rate = 22050) {
    engine::AudioClip clip;
    clip.name = name;
    clip.rate = rate;
    clip.samples.resize(std::size_t(std::lround(seconds * rate)));
    for (std::size_t i = 0; i < clip.samples.size(); ++i)
        clip.samples[i] = amplitude * std::sin(6.2831853f * hz * float(i) / float(rate));
    engine::ClipLibrary::add(std::move(clip));
}

}  // namespace enginetest

#include "audio/Synthesiser.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530718f;
// Decay and release fall by 60 dB (e^-6.9) over their time; the rest is cut, inaudibly.
constexpr float kFallNepers = 6.9f;
// Mixes louder than this are scaled down rather than clipped.
constexpr float kHeadroom = 0.98f;

// The fractional part; std::floor is a library call on baseline x86-64, too slow per sample.
float frac(float x) {
    float f = x - float(long(x));
    return f < 0 ? f + 1.f : f;
}

// sin(2 pi x) by table: the synthesiser's hot loop calls it per sample and layer.
float sine01(float x) {
    constexpr int N = 1024;
    static const std::array<float, N + 1> table = [] {
        std::array<float, N + 1> t{};
        for (int i = 0; i <= N; ++i) t[i] = std::sin(kTwoPi * float(i) / N);
        return t;
    }();
    float pos = frac(x) * N;
    int i = std::min(int(pos), N - 1);
    float f = pos - float(i);
    return table[i] + (table[i + 1] - table[i]) * f;
}

// Band-limited step correction (PolyBLEP): keeps square and saw from aliasing at 22 kHz.
float blep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.f;
    }
    if (t > 1.f - dt) {
        t = (t - 1.f) / dt;
        return t * t + t + t + 1.f;
    }
    return 0.f;
}

class Oscillator {
  public:
    Oscillator(const ClipRecipe::Layer& layer, int rate)
        : layer_(layer), rate_(float(rate)), rng_(layer.seed * 2654435761u + 1u) {
        if (layer.lowpass > 0) lowpassA_ = 1.f - std::exp(-kTwoPi * layer.lowpass / rate_);
        value_ = random();
    }

    // One sample at frequency `freq` (Hz).
    float next(float freq) {
        float dt = std::clamp(freq / rate_, 0.f, 0.5f);
        float s = 0;
        switch (layer_.wave) {
            case ClipRecipe::Wave::Sine:
                s = sine01(phase_);
                break;
            case ClipRecipe::Wave::Saw:
                s = 2.f * phase_ - 1.f - blep(phase_, dt);
                break;
            case ClipRecipe::Wave::Square: {
                float d = layer_.duty;
                float fall = phase_ + 1.f - d;
                if (fall >= 1.f) fall -= 1.f;
                // A pulse of duty d averages 2d - 1: take that off so the wave centres on zero
                // (an offset costs headroom and thumps when a source starts or stops).
                s = (phase_ < d ? 1.f : -1.f) + blep(phase_, dt) - blep(fall, dt) - (2.f * d - 1.f);
                break;
            }
            case ClipRecipe::Wave::Triangle:
                s = 1.f - 4.f * std::fabs(phase_ - 0.5f);
                break;
            case ClipRecipe::Wave::Noise:
                s = noise(freq);
                break;
        }
        phase_ += dt;
        if (phase_ >= 1.f) phase_ -= 1.f;
        if (lowpassA_ > 0) s = filtered_ += lowpassA_ * (s - filtered_);
        return s;
    }

  private:
    // White noise; with a frequency, a value held until the next period (a coarser rumble).
    float noise(float freq) {
        if (freq <= 0) return random();
        held_ += freq / rate_;
        if (held_ >= 1.f) {
            held_ = frac(held_);
            value_ = random();
        }
        return value_;
    }
    float random() {
        rng_ ^= rng_ << 13;
        rng_ ^= rng_ >> 17;
        rng_ ^= rng_ << 5;
        return float(rng_) / 2147483648.f - 1.f;
    }

    const ClipRecipe::Layer& layer_;
    float rate_;
    std::uint32_t rng_;
    float phase_ = 0;
    float held_ = 0;
    float value_ = 0;
    float lowpassA_ = 0;
    float filtered_ = 0;
};

// ADSR level per sample, stepped along so the hot loop needs no exp().
class EnvelopeRun {
  public:
    EnvelopeRun(const ClipRecipe::Envelope& e, long holdSamples, float rate)
        : e_(e),
          hold_(holdSamples),
          attack_(long(e.attack * rate)),
          decayEnd_(attack_ + long(e.decay * rate)) {
        decayStep_ = e.decay > 0 ? std::exp(-kFallNepers / (e.decay * rate)) : 0.f;
        releaseStep_ = e.release > 0 ? std::exp(-kFallNepers / (e.release * rate)) : 0.f;
        // With no sustain a long note is silent once decayed: no need to compute its rest.
        bool silentWhileHeld = e.sustain <= 0 && hold_ >= decayEnd_;
        length_ = silentWhileHeld ? decayEnd_ : hold_ + long(e.release * rate);
    }
    long length() const { return length_; }

    float next() {
        long i = i_++;
        if (i >= hold_) return level_ *= releaseStep_;
        if (i < attack_) return level_ = float(i) / float(attack_);
        if (i < decayEnd_) {
            float above = 1.f - e_.sustain;
            level_ = e_.sustain + above * decayPart_;
            decayPart_ *= decayStep_;
            return level_;
        }
        return level_ = e_.sustain;
    }

  private:
    ClipRecipe::Envelope e_;
    long hold_;
    long attack_;
    long decayEnd_;
    long length_;
    float decayStep_;
    float releaseStep_;
    float decayPart_ = 1.f;
    float level_ = 0;
    long i_ = 0;
};

float targetFrequency(const ClipRecipe::Sweep& s, float from) {
    return s.toHz ? s.to : from * std::exp2(s.semitones / 12.f);
}

// A periodic factor by table: vibrato and tremolo are looked up per sample, not computed.
class WobbleTable {
  public:
    static constexpr int N = 512;
    template <class Shape>
    WobbleTable(float rate, int sampleRate, Shape shape) : step_(double(rate) / sampleRate) {
        for (int i = 0; i <= N; ++i) table_[i] = shape(float(i) / N);
    }
    bool active() const { return step_ > 0; }
    float at(long k) const {
        double x = step_ * double(k);
        float pos = float(x - double(long(x))) * N;
        int i = std::min(int(pos), N - 1);
        return table_[i] + (table_[i + 1] - table_[i]) * (pos - float(i));
    }

  private:
    double step_;
    std::array<float, N + 1> table_{};
};

// The frequency of one event per sample: the sweep stepped along its held time.
class FrequencyRun {
  public:
    FrequencyRun(const ClipRecipe::Sweep& s, float from, long hold)
        : f_(from), hold_(hold), exponential_(s.exponential && from > 0) {
        if (!s.active || hold <= 0) return;
        float to = targetFrequency(s, from);
        if (exponential_)
            step_ = std::pow(to / from, 1.f / float(hold));
        else
            step_ = (to - from) / float(hold);
        sweeping_ = true;
    }
    float next() {
        float f = f_;
        if (sweeping_ && k_++ < hold_) f_ = exponential_ ? f_ * step_ : std::max(0.f, f_ + step_);
        return f;
    }

  private:
    float f_;
    long hold_;
    bool exponential_;
    bool sweeping_ = false;
    float step_ = 0;
    long k_ = 0;
};

class LayerRenderer {
  public:
    LayerRenderer(const ClipRecipe::Layer& layer, int rate, bool loop, std::vector<float>& out)
        : layer_(layer),
          rate_(rate),
          loop_(loop),
          out_(out),
          vibrato_(layer.vibrato.amount > 0 ? layer.vibrato.rate : 0, rate,
                   [a = layer.vibrato.amount](float x) { return std::exp2(a * sine01(x) / 12.f); }),
          tremolo_(layer.tremolo.amount > 0 ? layer.tremolo.rate : 0, rate,
                   [d = layer.tremolo.amount](float x) {
                       return 1.f - d * (0.5f - 0.5f * sine01(x + 0.25f));
                   }) {}

    void event(const ClipRecipe::Event& e) {
        Oscillator osc(layer_, rate_);
        long n = long(out_.size());
        long first = std::lround(e.start * rate_);
        long hold = std::lround(e.hold * rate_);
        if (layer_.drone) {
            // Run once round the loop first so a filter has settled when the kept pass starts.
            FrequencyRun warmUp(layer_.sweep, e.freq, hold);
            for (long k = 0; k < n; ++k) osc.next(frequency(warmUp, k));
            FrequencyRun freq(layer_.sweep, e.freq, hold);
            for (long k = 0; k < n; ++k)
                out_[k] += layer_.gain * tremolo(k) * osc.next(frequency(freq, k));
            return;
        }
        EnvelopeRun env(layer_.envelope, hold, float(rate_));
        FrequencyRun freq(layer_.sweep, e.freq, hold);
        for (long k = 0, len = env.length(); k < len; ++k) {
            long i = first + k;
            if (i >= n) {
                if (!loop_) break;
                i %= n;
            }
            float s = osc.next(frequency(freq, k));
            out_[i] += layer_.gain * env.next() * tremolo(k) * s;
        }
    }

  private:
    float frequency(FrequencyRun& run, long k) const {
        float f = run.next();
        return vibrato_.active() ? f * vibrato_.at(k) : f;
    }
    float tremolo(long k) const { return tremolo_.active() ? tremolo_.at(k) : 1.f; }

    const ClipRecipe::Layer& layer_;
    int rate_;
    bool loop_;
    std::vector<float>& out_;
    WobbleTable vibrato_;
    WobbleTable tremolo_;
};

void limit(std::vector<float>& samples, float gain) {
    float peak = 0;
    for (float& s : samples) {
        s *= gain;
        peak = std::max(peak, std::fabs(s));
    }
    if (peak <= kHeadroom) return;
    float scale = kHeadroom / peak;
    for (float& s : samples) s *= scale;
}

}  // namespace

std::size_t Synthesiser::frames(const ClipRecipe& recipe) {
    return std::size_t(std::max(1L, std::lround(recipe.duration() * float(recipe.rate))));
}

AudioClip Synthesiser::measure(const ClipRecipe& recipe, const std::string& name) {
    AudioClip clip;
    clip.name = name;
    clip.rate = recipe.rate;
    clip.silentFrames = frames(recipe);
    return clip;
}

AudioClip Synthesiser::render(const ClipRecipe& recipe, const std::string& name) {
    AudioClip clip;
    clip.name = name;
    clip.rate = recipe.rate;
    clip.samples.assign(frames(recipe), 0.f);
    for (const auto& layer : recipe.layers) {
        LayerRenderer r(layer, recipe.rate, recipe.loop, clip.samples);
        for (const auto& e : layer.events) r.event(e);
    }
    limit(clip.samples, recipe.gain);
    return clip;
}

}  // namespace engine

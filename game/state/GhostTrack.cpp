/*
 * Records a drive as a flat row of floats, plays it back between samples, and turns it into bytes
 * and back. add() appends one sample and extendReach() then notes the furthest chassis x so far,
 * which is what timeAt() searches; at() reads the samples by time. encode() writes a header and
 * the raw floats but not the reach, so decode() has to rebuild it. lengthOfStored() and decode()
 * both go through readHeader(), so they accept the same headers and lengths.
 */
#include "state/GhostTrack.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/Assert.hpp"

namespace game {

namespace {

// The bytes are the machine's own floats and integers: every build of the game (x86, ARM, the
// browser) is little-endian, and a file copied between them stays readable.
static_assert(std::endian::native == std::endian::little);

constexpr char Mark[4] = {'T', 'T', 'G', '1'};
constexpr std::size_t HeaderSize = sizeof Mark + 3 * 4;  // mark, wheels, interval, samples
// Longer than any level's time allowed at the finest interval a track is made with.
constexpr std::uint32_t MaxSamples = 1u << 20;
// Far beyond any track: a number past this is damage, not a place.
constexpr float MaxCoordinate = 1e7f;

template <class T>
void put(std::string& out, T value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.append(bytes, sizeof(T));
}

// Copies through memcpy because a number inside the string need not be aligned for its type. The
// caller must have checked that the bytes are there.
template <class T>
T take(const std::string& in, std::size_t at) {
    T value;
    std::memcpy(&value, in.data() + at, sizeof(T));
    return value;
}

struct Header {
    std::uint32_t wheels = 0;
    float interval = 0;
    std::uint32_t samples = 0;
    std::size_t floats() const { return std::size_t{samples} * (wheels + 1) * 3; }
};

// The header of `bytes` when they are as long as the track it announces, saying why not in `why`.
std::optional<Header> readHeader(const std::string& bytes, std::string& why) {
    if (bytes.size() < HeaderSize || std::memcmp(bytes.data(), Mark, sizeof Mark) != 0) {
        why = "not a recorded drive (" + std::to_string(bytes.size()) + " bytes)";
        return std::nullopt;
    }
    const Header h{take<std::uint32_t>(bytes, 4), take<float>(bytes, 8),
                   take<std::uint32_t>(bytes, 12)};
    // The interval test is written as a negation so that NaN fails it too. These limits come
    // before the size is computed, which keeps that product small enough not to overflow.
    if (h.wheels > GhostTrack::MaxWheels || !(h.interval > 0.0f && h.interval <= 1.0f) ||
        h.samples == 0 || h.samples > MaxSamples) {
        why = "wheels " + std::to_string(h.wheels) + ", interval " + std::to_string(h.interval) +
              ", samples " + std::to_string(h.samples) + " out of range";
        return std::nullopt;
    }
    // Two wheels and 10 samples make 10 * 3 * 3 = 90 floats, so 16 + 360 = 376 bytes.
    const std::size_t size = HeaderSize + h.floats() * sizeof(float);
    if (bytes.size() != size) {
        why = std::to_string(bytes.size()) + " bytes where " + std::to_string(h.samples) +
              " samples take " + std::to_string(size);
        return std::nullopt;
    }
    return h;
}

// The first sample is at time 0, so 101 samples at 0.02 s last 2 s.
float lengthOf(std::size_t samples, float interval) {
    return samples > 1 ? static_cast<float>(samples - 1) * interval : 0;
}

}  // namespace

GhostTrack::GhostTrack(int wheels, float interval) : wheels_(wheels), interval_(interval) {
    TT_ASSERT(wheels >= 0 && wheels <= MaxWheels && interval > 0,
              "a ghost track holds 0 to MaxWheels wheels sampled at a positive interval");
}

float GhostTrack::duration() const {
    return lengthOf(samples(), interval_);
}

float GhostTrack::value(std::size_t index, int part, int field) const {
    return values_[(index * parts() + part) * 3 + field];
}

GhostPose GhostTrack::sample(std::size_t index, int part) const {
    return {value(index, part, 0), value(index, part, 1), value(index, part, 2)};
}

void GhostTrack::add(const std::vector<GhostPose>& poses) {
    TT_ASSERT(static_cast<int>(poses.size()) == parts(),
              "add one pose per part: the chassis, then each wheel the track was made for");
    const std::size_t previous = samples();
    for (int part = 0; part < parts(); ++part) {
        float angle = poses[part].angle;
        if (previous > 0) {
            const float last = value(previous - 1, part, 2);
            // After 710, a new reading of 5 differs by -705, whose remainder is 15, so 725 is
            // stored. A part that turns more than half a turn between two samples is therefore
            // taken the other way round.
            angle = last + std::remainder(angle - last, 360.0f);
        }
        values_.insert(values_.end(), {poses[part].x, poses[part].y, angle});
    }
    extendReach(previous);
}

// The running maximum does not fall when the vehicle rolls back: x of 0, 5, 3, 8 gives 0, 5, 5, 8.
// timeAt() needs that order for its binary search.
void GhostTrack::extendReach(std::size_t index) {
    const float x = value(index, 0, 0);
    reach_.push_back(reach_.empty() ? x : std::max(reach_.back(), x));
}

GhostPose GhostTrack::at(float t, int part) const {
    // Has to come first: with no samples, the unsigned samples() - 1 below would wrap around.
    if (empty()) return {};
    // At an interval of 0.1 s, t = 0.25 gives position 2.5, halfway between samples 2 and 3.
    const float position = std::clamp(t / interval_, 0.0f, static_cast<float>(samples() - 1));
    const auto below = static_cast<std::size_t>(position);
    if (below + 1 >= samples()) return sample(samples() - 1, part);
    const float f = position - static_cast<float>(below);
    const GhostPose a = sample(below, part), b = sample(below + 1, part);
    return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.angle + (b.angle - a.angle) * f};
}

float GhostTrack::timeAt(float x) const {
    if (reach_.empty() || x <= reach_.front()) return 0;
    if (x > reach_.back()) return duration();
    // With a reach of 0, 5, 5, 8 at 0.1 s, x = 6.5 finds i = 3 and f = 0.5, so 0.25 s; x = 5 finds
    // the first 5, so 0.1 s.
    const auto first = std::lower_bound(reach_.begin(), reach_.end(), x);
    const auto i = static_cast<std::size_t>(first - reach_.begin());
    // reach_[i - 1] < x <= reach_[i], and the sample i is where the chassis got that far.
    const float from = reach_[i - 1], to = reach_[i];
    const float f = to > from ? (x - from) / (to - from) : 1.0f;
    return (static_cast<float>(i - 1) + f) * interval_;
}

std::string GhostTrack::encode() const {
    std::string out(Mark, sizeof Mark);
    // readHeader() takes these three fields at offsets 4, 8 and 12, so their order and widths must
    // change in both places.
    put<std::uint32_t>(out, static_cast<std::uint32_t>(wheels_));
    put<float>(out, interval_);
    put<std::uint32_t>(out, static_cast<std::uint32_t>(samples()));
    out.reserve(out.size() + values_.size() * sizeof(float));
    for (float v : values_) put<float>(out, v);
    return out;
}

std::optional<GhostTrack::Length> GhostTrack::lengthOfStored(const std::string& bytes) {
    std::string why;
    const std::optional<Header> h = readHeader(bytes, why);
    if (!h) return std::nullopt;
    return Length{lengthOf(h->samples, h->interval), h->interval};
}

std::optional<GhostTrack> GhostTrack::decode(const std::string& bytes, std::string& why) {
    const std::optional<Header> h = readHeader(bytes, why);
    if (!h) return std::nullopt;
    const std::size_t floats = h->floats();
    GhostTrack track(static_cast<int>(h->wheels), h->interval);
    track.values_.resize(floats);
    std::memcpy(track.values_.data(), bytes.data() + HeaderSize, floats * sizeof(float));
    for (float v : track.values_) {
        if (!std::isfinite(v) || std::fabs(v) > MaxCoordinate) {
            why = "a sample holds " + std::to_string(v);
            return std::nullopt;
        }
    }
    for (std::size_t i = 0; i < h->samples; ++i) track.extendReach(i);
    return track;
}

}  // namespace game

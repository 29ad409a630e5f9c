#pragma once
// A recorded drive: the pose of a vehicle's chassis and of each of its wheels, sampled at a fixed
// interval of game time from the start of the level. Kept with the best time of a level and
// vehicle, and played back as that vehicle's ghost.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace game {

// Where one part of the vehicle is: world position and z angle in degrees. Angles of a track run
// on without wrapping, so a wheel turning many times reads 720, 1080, ...
struct GhostPose {
    float x = 0, y = 0, angle = 0;
};

class GhostTrack {
  public:
    // Parts of a sample: 0 is the chassis, 1..wheels the wheels in the vehicle's joint order.
    static constexpr int MaxWheels = 16;

    GhostTrack() = default;
    GhostTrack(int wheels, float interval);

    int wheels() const { return wheels_; }
    int parts() const { return wheels_ + 1; }
    float interval() const { return interval_; }  // seconds of game time between samples
    std::size_t samples() const { return parts() ? values_.size() / (3 * parts()) : 0; }
    bool empty() const { return values_.empty(); }
    // Game time of the last sample.
    float duration() const;

    // Appends the next sample; `poses` holds parts() poses, chassis first. An angle is taken the
    // short way round from the part's previous one, so a wheel's turning stays continuous.
    void add(const std::vector<GhostPose>& poses);
    GhostPose sample(std::size_t index, int part) const;
    // Part `part` at game time `t`, linear between the samples around it, held at the ends.
    GhostPose at(float t, int part) const;
    // The game time at which the chassis first got as far as `x`, linear between samples: 0 for a
    // point behind its start, duration() for a point beyond anywhere it went.
    float timeAt(float x) const;

    // The bytes kept in the store, and back. decode() refuses anything that is not a whole track
    // of finite numbers (wrong length, unknown mark, a wheel count or interval out of range),
    // saying why in `why`.
    std::string encode() const;
    static std::optional<GhostTrack> decode(const std::string& bytes, std::string& why);
    // The duration() and interval() of the track `bytes` hold, from their header alone (none where
    // decode() would refuse the header or the length); the samples themselves are not checked.
    struct Length {
        float duration = 0;
        float interval = 0;
    };
    static std::optional<Length> lengthOfStored(const std::string& bytes);

  private:
    float value(std::size_t index, int part, int field) const;
    // Adds sample `index` (the next one) to reach_.
    void extendReach(std::size_t index);

    int wheels_ = 0;
    float interval_ = 0;
    std::vector<float> values_;  // per sample and part: x, y, angle
    std::vector<float> reach_;   // the furthest chassis x up to each sample
};

}  // namespace game

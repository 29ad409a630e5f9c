#pragma once
// Keyframed values over time, from content/animations/<name>.json:
//   {"length": 1.0,
//    "tracks": [{"path": "" | "Child/Grandchild", "property": "position" | "rotation" |
//                "turnY" | "scale" | "color" | "fillAmount",
//                "keys": [[time, values...], ...]}]}
// Values per key: position [x, y] (a UI element's anchored position, else the local position),
// rotation [degrees], turnY [degrees about the vertical axis: a card turning over, drawn as a
// horizontal squeeze; it replaces the object's rotation], scale [x, y], color [r, g, b, a] or
// ["#rrggbbaa"], fillAmount [v]. Values between keys are interpolated linearly and hold before the
// first and after the last key.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class AnimationClip {
  public:
    enum class Property { Position, Rotation, TurnY, Scale, Color, FillAmount };
    struct Key {
        float time;
        float value[4];
    };
    struct Track {
        std::string path;
        Property property;
        std::vector<Key> keys;  // sorted by time
        int width = 1;          // how many of value[] are used
    };

    // Throws ContentError naming `name` on bad data.
    static AnimationClip fromJson(const nlohmann::json& doc, const std::string& name);
    // The content's clip (cached); nullptr (and a log line) when it is missing or broken.
    static const AnimationClip* load(const std::string& name);

    // The track's values at time t.
    static void sample(const Track& track, float t, float out[4]);

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    const std::vector<Track>& tracks() const { return tracks_; }

  private:
    std::string name_;
    float length_ = 0;
    std::vector<Track> tracks_;
};

}  // namespace engine

/*
 * Turns a clip's JSON into checked tracks sorted by time, and reads values out of them at a given
 * moment. load serves clips from a cache that lasts as long as the program; on a miss it has
 * fromJson parse the document, which throws at the first fault, and load turns that into a log
 * line and a null result. sample needs what the parsing ensures: at least one key per track, in
 * time order.
 */
#include "fx/AnimationClip.hpp"

#include <algorithm>
#include <map>

#include "core/Content.hpp"
#include "core/ContentError.hpp"
#include "core/Excerpt.hpp"
#include "core/Log.hpp"
#include "render/ColorUtil.hpp"

namespace engine {

using nlohmann::json;

namespace {
// Animated values end up in transforms, rectangles on the screen and fills: each property is held
// to a range far past anything the clips use (positions within 140 units, scales within 1.2),
// so an animated UI scale can never carry the screen-rectangle maths past an int.
struct PropertyInfo {
    const char* name;
    AnimationClip::Property property;
    // How many values follow the time in a key; 4 also marks the property that may be written as a
    // hex colour.
    int width;
    float lowest, highest;
};
const PropertyInfo Properties[] = {{"position", AnimationClip::Property::Position, 2, -1e4f, 1e4f},
                                   {"rotation", AnimationClip::Property::Rotation, 1, -1e5f, 1e5f},
                                   {"turnY", AnimationClip::Property::TurnY, 1, -1e5f, 1e5f},
                                   {"scale", AnimationClip::Property::Scale, 2, -100, 100},
                                   {"color", AnimationClip::Property::Color, 4, 0, 1},
                                   {"fillAmount", AnimationClip::Property::FillAmount, 1, 0, 1}};
// Ten minutes: the longest clip runs four seconds.
constexpr float LongestClip = 600;

void requireRange(const std::string& where, const char* what, float value, float lowest,
                  float highest) {
    // Written as a negated "within" so that a NaN, which fails both comparisons, is refused as
    // well.
    if (!(value >= lowest && value <= highest))
        throw ContentError(where + ": " + what + " " + json(value).dump() + " is not within " +
                           json(lowest).dump() + ".." + json(highest).dump());
}

AnimationClip::Key readKey(const json& k, const PropertyInfo& info, const std::string& where) {
    // Zeroed because sample copies and interpolates all four values, including those a narrower
    // property leaves unset.
    AnimationClip::Key key{};
    if (!k.is_array() || k.empty() || !k[0].is_number())
        throw ContentError(where + ": a key is [time, values...]");
    key.time = k[0].get<float>();
    requireRange(where, "key time", key.time, 0, LongestClip);
    const int width = info.width;
    // A time and one text make a hex colour. A colour given in numbers goes on to the count check
    // below and needs five elements.
    if (width == 4 && k.size() == 2 && k[1].is_string()) {
        Color c;
        if (!parseHexColor(k[1].get<std::string>(), c))
            throw ContentError(where + ": colour " + excerpt(k[1]) + " is not \"#rrggbb[aa]\"");
        key.value[0] = c.r, key.value[1] = c.g, key.value[2] = c.b, key.value[3] = c.a;
        return key;
    }
    if (int(k.size()) != width + 1)
        throw ContentError(where + ": a key needs the time and " + std::to_string(width) +
                           " value(s)");
    for (int i = 0; i < width; ++i) {
        if (!k[i + 1].is_number()) throw ContentError(where + ": key values are numbers");
        key.value[i] = k[i + 1].get<float>();
        requireRange(where, info.name, key.value[i], info.lowest, info.highest);
    }
    return key;
}

// A missing field reads as empty text. The type is checked first because value() would throw the
// JSON library's own error, which does not say which track is at fault.
std::string textField(const json& t, const char* field, const std::string& where) {
    if (t.contains(field) && !t[field].is_string())
        throw ContentError(where + ": \"" + field + "\" must be a string");
    return t.value(field, "");
}
}  // namespace

AnimationClip AnimationClip::fromJson(const json& doc, const std::string& name) {
    AnimationClip clip;
    clip.name_ = name;
    std::string where = "animation '" + excerpt(name) + "'";
    if (!doc.is_object() || !doc.contains("tracks") || !doc["tracks"].is_array())
        throw ContentError(where + ": expected {\"length\": s, \"tracks\": [...]}");
    float latest = 0;
    for (std::size_t i = 0; i < doc["tracks"].size(); ++i) {
        const json& t = doc["tracks"][i];
        std::string tw = where + ", track " + std::to_string(i);
        if (!t.is_object()) throw ContentError(tw + ": a track is an object");
        std::string prop = textField(t, "property", tw);
        auto info = std::find_if(std::begin(Properties), std::end(Properties),
                                 [&](const PropertyInfo& p) { return prop == p.name; });
        // A track with no property reads as "" and ends here too, since no name in the table is
        // empty.
        if (info == std::end(Properties))
            throw ContentError(tw + ": unknown property '" + excerpt(prop) +
                               "' (position, rotation, scale, color, fillAmount)");
        Track track{textField(t, "path", tw), info->property, {}, info->width};
        if (!t.contains("keys") || !t["keys"].is_array() || t["keys"].empty())
            throw ContentError(tw + ": \"keys\" must list at least one key");
        for (auto& k : t["keys"]) track.keys.push_back(readKey(k, *info, tw));
        // Stable, so keys that share a time keep their file order and make a jump: with 0 and then
        // 5 both at 1 s, the track runs towards 0 before 1 s and gives 5 from 1 s on.
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](const Key& a, const Key& b) { return a.time < b.time; });
        latest = std::max(latest, track.keys.back().time);
        clip.tracks_.push_back(std::move(track));
    }
    if (doc.contains("length") && !doc["length"].is_number())
        throw ContentError(where + ": \"length\" must be a number");
    // Without a length the clip ends at the latest key of all its tracks. A single key at 0 gives
    // length 0, which is accepted, so users of the length must not divide by it unchecked.
    clip.length_ = doc.value("length", latest);
    requireRange(where, "length", clip.length_, 0, LongestClip);
    return clip;
}

const AnimationClip* AnimationClip::load(const std::string& name) {
    // A map's entries stay where they are as others are added, and none is erased, so the pointers
    // handed out remain valid.
    static std::map<std::string, AnimationClip> clips;
    auto it = clips.find(name);
    if (it != clips.end()) return &it->second;
    Content* c = Content::current();
    // The name becomes part of a path below, so it is checked first.
    if (!c || !Content::isSafeName(name)) {
        engine::log("fx: no animation '" + excerpt(name) + "'");
        return nullptr;
    }
    try {
        // The right side runs before clips[name] makes an entry, so a clip that throws leaves
        // nothing in the cache; asking for it again reads and logs it again.
        return &(clips[name] = fromJson(c->json("animations/" + name + ".json"), name));
    } catch (const std::exception& e) {
        engine::log(std::string("fx: ") + e.what());
        return nullptr;
    }
}

void AnimationClip::sample(const Track& track, float t, float out[4]) {
    const auto& keys = track.keys;
    // Finds the first key later than t, so a key exactly at t counts as reached. With keys at 0, 1
    // and 2 and t = 1.5, next is the key at 2 and f becomes 0.5.
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](float v, const Key& k) { return v < k.time; });
    if (next == keys.begin() || next == keys.end()) {
        const Key& k = next == keys.begin() ? keys.front() : keys.back();
        std::copy(k.value, k.value + 4, out);
        return;
    }
    const Key& a = *(next - 1);
    const Key& b = *next;
    float span = b.time - a.time;
    // Here a.time <= t < b.time, so span is above 0 even among keys that share a time; the test
    // only guards the division.
    float f = span > 0 ? (t - a.time) / span : 1;
    for (int i = 0; i < 4; ++i) out[i] = lerp(a.value[i], b.value[i], f);
}

}  // namespace engine

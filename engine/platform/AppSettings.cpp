/*
 * Holds one settings object for the whole process, handed out by get and replaced whole by set or
 * load. load starts from a fresh object with defaults, fills it from a JSON file and installs it
 * only when the reading ends without an exception, so a half-read file never takes effect.
 * Problems with the file are logged and the program goes on.
 */
#include "platform/AppSettings.hpp"

#include <fstream>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "core/ContentError.hpp"
#include "core/Excerpt.hpp"
#include "core/JsonFile.hpp"
#include "core/Log.hpp"

namespace engine {

namespace {
// Made on first use. set and load assign to this same object, so a reference from get sees the new
// values.
AppSettings& instance() {
    static AppSettings s;
    return s;
}

template <class T>
void readInto(const nlohmann::json& j, const char* key, T& out) {
    // A missing key keeps the default; a value of the wrong type throws, and load then drops the
    // whole file.
    if (j.contains(key)) out = j[key].get<T>();
}

// A number past its range keeps the default: a float past an int's range converted to one is
// undefined, and a delay of years would never let an advert load.
template <class T>
void readWithin(const nlohmann::json& j, const char* key, T& out, double lowest, double highest,
                const std::string& file) {
    if (!j.contains(key)) return;
    const nlohmann::json& v = j[key];
    // For an integer field 2.5 is refused rather than cut to 2, and so is 2.0, which the JSON
    // library holds as a float.
    const bool whole = !std::is_integral_v<T> || v.is_number_integer();
    if (v.is_number() && whole && v.get<double>() >= lowest && v.get<double>() <= highest) {
        out = v.get<T>();
        return;
    }
    // Unlike in readInto, only this one value falls back and the rest of the file still counts.
    log("settings: " + file + ": ads." + key + ": " + excerpt(v) + " is not a number from " +
        std::to_string(lowest) + " to " + std::to_string(highest) + "; using " +
        std::to_string(out));
}

constexpr double LongestDelay = 3600;  // seconds
constexpr double LargestReward = 1e6;  // gold
}  // namespace

const AppSettings& AppSettings::get() {
    return instance();
}
void AppSettings::set(const AppSettings& s) {
    instance() = s;
}

void AppSettings::load(const std::string& file) {
    if (!std::ifstream(file)) {
        log("settings: cannot open " + file + "; using defaults");
        return;
    }
    try {
        nlohmann::json j = jsonfile::read(file);
        AppSettings s;
        readInto(j, "appId", s.appId);
        readInto(j, "storeHost", s.storeHost);
        readInto(j, "privacyPolicyUrl", s.privacyPolicyUrl);
        readInto(j, "renderer", s.renderer);
        if (j.contains("ads")) {
            const auto& a = j["ads"];
            readInto(a, "appId", s.ads.appId);
            readInto(a, "rewardedUnitId", s.ads.rewardedUnitId);
            readInto(a, "interstitialUnitId", s.ads.interstitialUnitId);
            readInto(a, "bannerUnitId", s.ads.bannerUnitId);
            readWithin(a, "loadDelaySeconds", s.ads.loadDelaySeconds, 0, LongestDelay, file);
            readInto(a, "loadSucceeds", s.ads.loadSucceeds);
            readInto(a, "failureMessage", s.ads.failureMessage);
            readWithin(a, "rewardAmount", s.ads.rewardAmount, 0, LargestReward, file);
            readInto(a, "rewardType", s.ads.rewardType);
            readWithin(a, "headlessAutoCloseSeconds", s.ads.headlessAutoCloseSeconds, 0,
                       LongestDelay, file);
        }
        instance() = s;
    } catch (const ContentError& e) {
        log(std::string("settings: ") + e.what() + "; using defaults");
    } catch (const nlohmann::json::exception& e) {
        log("settings: " + file + ": " + e.what() + "; using defaults");
    }
}

}  // namespace engine

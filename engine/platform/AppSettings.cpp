/*
 * Holds one process-wide settings object that starts at the defaults and is replaced as a whole by
 * load() or set(). get() hands out a reference to that same object, so a reference kept by a
 * caller sees later replacements.
 */
#include "platform/AppSettings.hpp"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/Log.hpp"

namespace engine {

namespace {
AppSettings& instance() {
    static AppSettings s;
    return s;
}

template <class T>
void readInto(const nlohmann::json& j, const char* key, T& out) {
    // A missing key leaves the default in place. A value of the wrong type, null included, makes
    // get throw, which ends the whole load.
    if (j.contains(key)) out = j[key].get<T>();
}
}  // namespace

const AppSettings& AppSettings::get() {
    return instance();
}
void AppSettings::set(const AppSettings& s) {
    instance() = s;
}

void AppSettings::load(const std::string& file) {
    std::ifstream in(file);
    if (!in) {
        log("settings: cannot open " + file + "; using defaults");
        return;
    }
    try {
        auto j = nlohmann::json::parse(in);
        // Filled separately and assigned only at the end, so an error halfway leaves the current
        // settings untouched. Starting from defaults also means that keys absent from a second
        // file do not carry over from the first.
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
            readInto(a, "loadDelaySeconds", s.ads.loadDelaySeconds);
            readInto(a, "loadSucceeds", s.ads.loadSucceeds);
            readInto(a, "failureMessage", s.ads.failureMessage);
            readInto(a, "rewardAmount", s.ads.rewardAmount);
            readInto(a, "rewardType", s.ads.rewardType);
            readInto(a, "headlessAutoCloseSeconds", s.ads.headlessAutoCloseSeconds);
        }
        instance() = s;
    } catch (const nlohmann::json::exception& e) {
        log("settings: " + file + ": " + e.what() + "; using defaults");
    }
}

}  // namespace engine

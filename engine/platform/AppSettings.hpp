#pragma once
// The app's per-build settings (content/settings/app.json): identifiers and addresses that belong
// to a build, never to code.
#include <string>

namespace engine {

struct AdSettings {
    std::string appId;
    std::string rewardedUnitId, interstitialUnitId, bannerUnitId;
    float loadDelaySeconds = 2;  // how long the stand-in takes to "load" an advert
    bool loadSucceeds = true;    // false: every load reports a failure
    std::string failureMessage = "No fill";
    int rewardAmount = 10;
    std::string rewardType = "coins";
    float headlessAutoCloseSeconds = 2;  // nobody can press close in a headless run
};

struct AppSettings {
    std::string appId;
    std::string storeHost;
    std::string privacyPolicyUrl;
    AdSettings ads;
    // The window's renderer: "auto", "software" or "accelerated" (see GraphicsOptions).
    std::string renderer = "auto";

    // Reads the settings file; missing values keep their defaults, a broken file is logged.
    static const AppSettings& get();
    static void load(const std::string& file);
    static void set(const AppSettings& s);  // tests
};

}  // namespace engine

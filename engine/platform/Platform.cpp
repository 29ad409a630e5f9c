/*
 * Gives the game its clock, address opening, sharing and rumble through SDL, the C library and, in
 * a page, the browser. The state lives in file-level variables: a clock set by setClock replaces
 * local time in both time functions, and the dry-run flag keeps openAddress, share and vibrate
 * from touching the system while they still record what was asked.
 */
#include "platform/Platform.hpp"

#include <SDL.h>

#include <chrono>
#include <ctime>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "core/Log.hpp"
#include "platform/AppSettings.hpp"

namespace engine::platform {

namespace {
int vibrated = 0;
bool dryRun = false;
std::string lastOpened;
std::function<ClockReading()> clockOverride;
ShareSheet sheet;

std::tm localNow() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}
}  // namespace

std::string shortDate() {
    if (clockOverride) return clockOverride().date;
    std::tm tm = localNow();
    char buf[16];
    std::strftime(buf, sizeof buf, "%m/%d/%Y", &tm);
    return buf;
}

float hoursOfDay() {
    if (clockOverride) return clockOverride().hours;
    std::tm tm = localNow();
    // 18:30:36 gives 18 + 0.5 + 0.01 = 18.51.
    return tm.tm_hour + tm.tm_min / 60.0f + tm.tm_sec / 3600.0f;
}

void setClock(std::function<ClockReading()> clock) {
    clockOverride = std::move(clock);
}

std::string ratingAddress() {
    return "market://details?id=" + AppSettings::get().appId;
}

std::string storePageAddress() {
    const AppSettings& s = AppSettings::get();
    return "https://" + s.storeHost + "/store/apps/details?id=" + s.appId;
}

bool openAddress(const std::string& address) {
    const AppSettings& s = AppSettings::get();
    std::string target;
    if (address == ratingAddress())
        target = storePageAddress();  // desktops have no store app: its web page instead
    else if (address == storePageAddress() || address == s.privacyPolicyUrl)
        target = address;
    // An empty privacy policy setting equals an empty address; that match leaves target empty, so
    // it is refused here.
    if (target.empty() || address.empty()) {
        log("refused to open an address the settings do not hold: " + address);
        return false;
    }
    // Keeps the address as asked, not the web page put in its place, and before the attempt, so a
    // failed open is recorded too.
    lastOpened = address;
    if (dryRun) {
        debugLog("would open " + target);
        return true;
    }
    if (SDL_OpenURL(target.c_str()) != 0) {
        log(std::string("cannot open ") + target + ": " + SDL_GetError());
        return false;
    }
    return true;
}

std::string share(const std::string& chooserTitle, const std::string& text) {
    sheet = {true, chooserTitle, text, false};
    // SDL's clipboard needs the video subsystem. Without it the text is only logged and the result
    // is empty, while a dry run returns the text.
    if (!dryRun && SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(text.c_str()) == 0) {
        sheet.copied = true;
        log(chooserTitle + ": the link is on the clipboard: " + text);
        return text;
    }
    log(chooserTitle + ": " + text);
    return dryRun ? text : std::string();
}

const ShareSheet& shareSheet() {
    return sheet;
}

void closeShareSheet() {
    sheet.open = false;
}

void vibrate(int milliseconds) {
    ++vibrated;
    if (dryRun) return;
#ifdef __EMSCRIPTEN__
    EM_ASM(
        {
            if (navigator.vibrate) navigator.vibrate($0);
        },
        milliseconds);
#else
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    // Looking up by instance ID finds only controllers already opened; others give null and are
    // skipped. 0xC000 of 0xFFFF is about three quarters strength on both motors.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_GameController* pad =
                SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i)))
            SDL_GameControllerRumble(pad, 0xC000, 0xC000, Uint32(milliseconds));
#endif
}

int vibrations() {
    return vibrated;
}

void setDryRun(bool on) {
    dryRun = on;
}
const std::string& lastOpenedAddress() {
    return lastOpened;
}

}  // namespace engine::platform

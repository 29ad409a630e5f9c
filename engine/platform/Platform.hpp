#pragma once
// Services of the device: the clock, opening an address, sharing.
#include <functional>
#include <string>

namespace engine::platform {

// Today's date as short text; the same day always gives the same text.
std::string shortDate();
// Hours since local midnight, with fraction (0..24).
float hoursOfDay();

// What a clock says: the short date text and the hours since midnight.
struct ClockReading {
    std::string date;
    float hours = 0;
};
// Replaces the device's clock (tests of rules that hang on the time of day); an empty function
// gives the device's clock back.
void setClock(std::function<ClockReading()> clock);

// Opens one of the addresses the app's settings know (its store page, its rating page, its
// privacy page). Any other address is refused with a log line: nothing from outside decides what
// is opened. Returns whether it was handed to the system.
bool openAddress(const std::string& address);
// The store's rating page of this app ("market://details?id=<app id>").
std::string ratingAddress();
// The store's web page of this app ("https://<store host>/store/apps/details?id=<app id>").
std::string storePageAddress();

// Desktop stand-in of the phone's share sheet: opens the chooser (drawn over the game until it
// is closed) and puts the text on the clipboard. Returns the text shared, or "" when nothing
// could take it.
std::string share(const std::string& chooserTitle, const std::string& text);

// The chooser the last share opened, while it is open.
struct ShareSheet {
    bool open = false;
    std::string title, text;
    bool copied = false;  // the text is on the clipboard
};
const ShareSheet& shareSheet();
void closeShareSheet();

// A short buzz where the device has one: each game controller's rumble (SDL's), the phone's
// vibration in a page (the browser's). Counted, for the report, also where nothing buzzes.
void vibrate(int milliseconds);
int vibrations();

// Headless runs and tests record instead of opening windows or browsers.
void setDryRun(bool on);
const std::string& lastOpenedAddress();

}  // namespace engine::platform

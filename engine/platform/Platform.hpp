#pragma once
// Services of the device: the clock, opening an address, sharing.
#include <string>

namespace engine::platform {

// Today's date as short text; the same day always gives the same text.
std::string shortDate();
// Hours since local midnight, with fraction (0..24).
float hoursOfDay();

// Opens one of the addresses the app's settings know (its store page, its rating page, its
// privacy page). Any other address is refused with a log line: nothing from outside decides what
// is opened. Returns whether it was handed to the system.
bool openAddress(const std::string& address);
// The store's rating page of this app ("market://details?id=<app id>").
std::string ratingAddress();
// The store's web page of this app ("https://<store host>/store/apps/details?id=<app id>").
std::string storePageAddress();

// Desktop stand-in of the phone's share sheet: puts the text on the clipboard and says so.
// Returns the text shared, or "" when nothing could take it.
std::string share(const std::string& chooserTitle, const std::string& text);

// Headless runs and tests record instead of opening windows or browsers.
void setDryRun(bool on);
const std::string& lastOpenedAddress();

}  // namespace engine::platform

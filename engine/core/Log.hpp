#pragma once

#include <functional>
#include <string>

namespace engine {

// Receives each log line without the prefix.
using LogSink = std::function<void(const std::string& line)>;

// Writes one line to the log: stderr with a "[torque-trails] " prefix, or the sink if one is set.
// For warnings and errors, which every start shows.
void log(const std::string& line);

// A developer's line (counters, status dumps, advert events): written as log() does only while
// the debug level is on, so a player's start stays quiet.
void debugLog(const std::string& line);

// Turns the debug level on or off (off at start; `--log debug` or TORQUE_TRAILS_LOG=debug turn it
// on); returns the previous setting so a test can put it back.
bool setDebugLog(bool on);
bool debugLogOn();

// Sends log lines to `sink` instead of stderr (an empty sink restores stderr); returns the previous
// sink so a test can put it back. The sink runs under the log's lock and must not log itself.
LogSink setLogSink(LogSink sink);

}  // namespace engine

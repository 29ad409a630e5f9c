#pragma once

#include <functional>
#include <string>

namespace engine {

// Receives each log line without the prefix.
using LogSink = std::function<void(const std::string& line)>;

// Writes one line to the debug log: stderr with a "[torque-trails] " prefix, or the sink if one is
// set.
void log(const std::string& line);

// Sends log lines to `sink` instead of stderr (an empty sink restores stderr); returns the previous
// sink so a test can put it back. The sink runs under the log's lock and must not log itself.
LogSink setLogSink(LogSink sink);

}  // namespace engine

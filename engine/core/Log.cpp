/*
 * Sends log lines to a replaceable sink or to stderr. One mutex covers both writing and swapping
 * the sink, so a swap waits for a line in progress. The debug switch is a separate atomic, so a
 * suppressed debugLog call takes no lock.
 */
#include "core/Log.hpp"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <utility>

namespace engine {
namespace {

// Sound and loading threads may log too, so the sink is guarded.
std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

LogSink& sinkSlot() {
    static LogSink sink;
    return sink;
}

std::atomic<bool>& debugSlot() {
    static std::atomic<bool> on{false};
    return on;
}

}  // namespace

void log(const std::string& line) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    if (sinkSlot()) {
        sinkSlot()(line);
        return;
    }
    std::fprintf(stderr, "[torque-trails] %s\n", line.c_str());
}

void debugLog(const std::string& line) {
    if (debugLogOn()) log(line);
}

bool setDebugLog(bool on) {
    // exchange sets the new value and returns the old one in a single step.
    return debugSlot().exchange(on);
}

bool debugLogOn() {
    return debugSlot().load();
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    return std::exchange(sinkSlot(), std::move(sink));
}

}  // namespace engine

#pragma once
// Collects the log lines written while it lives, for tests that check what a refusal said.
#include <string>
#include <vector>

#include "core/Log.hpp"

namespace enginetest {

class LogCapture {
  public:
    LogCapture()
        : previous_(engine::setLogSink([this](const std::string& l) { lines.push_back(l); })) {}
    ~LogCapture() { engine::setLogSink(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines;

  private:
    engine::LogSink previous_;
};

}  // namespace enginetest

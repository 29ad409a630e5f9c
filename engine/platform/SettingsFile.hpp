#pragma once
// settings.json in the data folder: one JSON object whose parts (the window as the player left
// it, what draws the accelerated renderer) are each read and written by their owner, keeping the
// rest of the file as it is.
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

struct SettingsFile {
    // The file's object; an empty one when the file is not there (`present` false) or is not a
    // JSON object (with a log line saying that `part` is not restored).
    static nlohmann::json read(const std::string& file, bool& present, const std::string& part);
    // Replaces the file with `doc`, written aside and moved over so that a crash mid-write never
    // leaves half a file; false (with a log line) when it cannot be written.
    static bool write(const std::string& file, const nlohmann::json& doc);
};

}  // namespace engine

/*
 * Moves the window's settings between a JSON file and optionals. Loading judges each value by
 * itself: a bad one becomes an empty optional and a log line, and the others are still read.
 * Saving reads the document again and replaces one entry in it, so the other entries go back as
 * they were read.
 */
#include "platform/WindowSettings.hpp"

#include <nlohmann/json.hpp>

#include "core/Excerpt.hpp"
#include "core/Log.hpp"
#include "platform/SettingsFile.hpp"

namespace engine {

namespace {
std::optional<int> readSize(const nlohmann::json& window, const std::string& file,
                            const char* field) {
    if (!window.contains(field)) return std::nullopt;
    const nlohmann::json& v = window[field];
    // A float such as 1600.0 does not count as an integer here and is refused, not rounded.
    if (v.is_number_integer()) {
        // Taken as 64 bits so the range test comes before narrowing: 4294967360 would become 64 as
        // a 32-bit int and pass.
        long long n = v.get<long long>();
        if (n >= WindowSettings::MinSize && n <= WindowSettings::MaxSize) return int(n);
    }
    log("settings: " + file + ": window." + field + ": " + excerpt(v) + " is not a size from " +
        std::to_string(WindowSettings::MinSize) + " to " + std::to_string(WindowSettings::MaxSize) +
        "; ignored");
    return std::nullopt;
}

std::optional<int> readMaxFps(const nlohmann::json& doc, const std::string& file) {
    if (!doc.contains("maxFps")) return std::nullopt;
    const nlohmann::json& v = doc["maxFps"];
    // The type test matters because the JSON library finds 30.0 equal to 30.
    if (v.is_number_integer() && (v == 0 || v == 30 || v == 60)) return v.get<int>();
    log("settings: " + file + ": maxFps: " + v.dump() + " is not 30, 60 or 0; ignored");
    return std::nullopt;
}
}  // namespace

WindowSettings WindowSettings::load(const std::string& file) {
    WindowSettings s;
    bool present = false;
    nlohmann::json doc = SettingsFile::read(file, present, "the window's size");
    // Read before the early return below, since the cap counts even without a "window" entry.
    if (present) s.maxFps = readMaxFps(doc, file);
    if (!present || !doc.contains("window")) return s;
    const nlohmann::json& window = doc["window"];
    if (!window.is_object()) {
        log("settings: " + file + ": window: expected an object; ignored");
        return s;
    }
    std::optional<int> w = readSize(window, file, "width"), h = readSize(window, file, "height");
    // A width of 1600 beside a height of 20 leaves both empty.
    if (w && h) {
        s.width = w;
        s.height = h;
    }
    if (window.contains("fullscreen")) {
        if (window["fullscreen"].is_boolean())
            s.fullscreen = window["fullscreen"].get<bool>();
        else
            log("settings: " + file + ": window.fullscreen: " + excerpt(window["fullscreen"]) +
                " is not true or false; ignored");
    }
    return s;
}

bool WindowSettings::save(const std::string& file) const {
    bool present = false;
    nlohmann::json doc = SettingsFile::read(file, present, "the window's size");
    nlohmann::json window = nlohmann::json::object();
    if (width && height) {
        window["width"] = *width;
        window["height"] = *height;
    }
    if (fullscreen) window["fullscreen"] = *fullscreen;
    // Assigns the whole entry, so a field that is empty here also disappears from the file.
    doc["window"] = window;
    return SettingsFile::write(file, doc);
}

}  // namespace engine

#include "platform/WindowSettings.hpp"

#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "core/ContentError.hpp"
#include "core/Excerpt.hpp"
#include "core/JsonFile.hpp"
#include "platform/Log.hpp"

namespace engine {

namespace {
// With the limits of content files: a value nested deeper than any content may would stop every
// windowed start before the player could reach anything.
nlohmann::json readFile(const std::string& file, bool& present) {
    present = std::ifstream(file).good();
    if (!present) return nlohmann::json::object();
    try {
        nlohmann::json doc = jsonfile::read(file);
        if (doc.is_object()) return doc;
        log("settings: " + file + ": not a JSON object; the window's size is not restored");
    } catch (const ContentError& e) {
        log(std::string("settings: ") + e.what() +
            "; not a JSON object; the window's size is not restored");
    }
    return nlohmann::json::object();
}

std::optional<int> readSize(const nlohmann::json& window, const std::string& file,
                            const char* field) {
    if (!window.contains(field)) return std::nullopt;
    const nlohmann::json& v = window[field];
    if (v.is_number_integer()) {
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
    if (v.is_number_integer() && (v == 0 || v == 30 || v == 60)) return v.get<int>();
    log("settings: " + file + ": maxFps: " + v.dump() + " is not 30, 60 or 0; ignored");
    return std::nullopt;
}
}  // namespace

WindowSettings WindowSettings::load(const std::string& file) {
    WindowSettings s;
    bool present = false;
    nlohmann::json doc = readFile(file, present);
    if (present) s.maxFps = readMaxFps(doc, file);
    if (!present || !doc.contains("window")) return s;
    const nlohmann::json& window = doc["window"];
    if (!window.is_object()) {
        log("settings: " + file + ": window: expected an object; ignored");
        return s;
    }
    std::optional<int> w = readSize(window, file, "width"), h = readSize(window, file, "height");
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
    nlohmann::json doc = readFile(file, present);
    nlohmann::json window = nlohmann::json::object();
    if (width && height) {
        window["width"] = *width;
        window["height"] = *height;
    }
    if (fullscreen) window["fullscreen"] = *fullscreen;
    doc["window"] = window;
    // Written aside and moved over, so a crash mid-write never leaves half a file.
    const std::string part = file + ".part";
    {
        std::ofstream out(part, std::ios::trunc);
        out << doc.dump(1) << "\n";
        if (!out) {
            log("settings: cannot write " + part);
            return false;
        }
    }
    if (std::rename(part.c_str(), file.c_str()) != 0) {
        log("settings: cannot replace " + file);
        std::remove(part.c_str());
        return false;
    }
    return true;
}

}  // namespace engine

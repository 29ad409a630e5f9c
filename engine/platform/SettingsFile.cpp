#include "platform/SettingsFile.hpp"

#include <cstdio>
#include <fstream>

#include "core/ContentError.hpp"
#include "core/JsonFile.hpp"
#include "core/Log.hpp"

namespace engine {

// With the limits of content files: a value nested deeper than any content may would stop every
// windowed start before the player could reach anything.
nlohmann::json SettingsFile::read(const std::string& file, bool& present, const std::string& part) {
    present = std::ifstream(file).good();
    if (!present) return nlohmann::json::object();
    try {
        nlohmann::json doc = jsonfile::read(file);
        if (doc.is_object()) return doc;
        log("settings: " + file + ": not a JSON object; " + part + " is not restored");
    } catch (const ContentError& e) {
        log(std::string("settings: ") + e.what() + "; not a JSON object; " + part +
            " is not restored");
    }
    return nlohmann::json::object();
}

bool SettingsFile::write(const std::string& file, const nlohmann::json& doc) {
    const std::string aside = file + ".part";
    {
        std::ofstream out(aside, std::ios::trunc);
        out << doc.dump(1) << "\n";
        if (!out) {
            log("settings: cannot write " + aside);
            return false;
        }
    }
    if (std::rename(aside.c_str(), file.c_str()) != 0) {
        log("settings: cannot replace " + file);
        std::remove(aside.c_str());
        return false;
    }
    return true;
}

}  // namespace engine

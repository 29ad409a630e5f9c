#include "platform/SettingsFile.hpp"

#include <cstdio>
#include <fstream>

#include "platform/Log.hpp"

namespace engine {

nlohmann::json SettingsFile::read(const std::string& file, bool& present, const std::string& part) {
    std::ifstream in(file);
    present = bool(in);
    if (!in) return nlohmann::json::object();
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        log("settings: " + file + ": not a JSON object; " + part + " is not restored");
        return nlohmann::json::object();
    }
    return doc;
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

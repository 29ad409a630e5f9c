/*
 * Loads and saves the player's choices as one object inside the shared settings file, and holds
 * the copy used in this run. load starts from the defaults and lets each reader overwrite its
 * field only with a valid value, so one bad entry costs just that entry. setCurrent pairs settings
 * with their file, and saveCurrent writes them back there through save.
 */
#include "platform/PlayerSettings.hpp"

#include <nlohmann/json.hpp>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "core/Excerpt.hpp"
#include "core/Log.hpp"
#include "platform/SettingsFile.hpp"

namespace engine {

namespace {

constexpr const char* Part = "player";

void ignored(const std::string& file, const char* field, const nlohmann::json& v,
             const char* expected) {
    log("settings: " + file + ": " + Part + "." + field + ": " + excerpt(v) + " is not " +
        expected + "; ignored");
}

// Only JSON true and false count: a stored 1 is logged and leaves the default in `to`.
void readFlag(const nlohmann::json& part, const std::string& file, const char* field, bool& to) {
    if (!part.contains(field)) return;
    if (part[field].is_boolean())
        to = part[field].get<bool>();
    else
        ignored(file, field, part[field], "true or false");
}

void readVolume(const nlohmann::json& part, const std::string& file, const char* field, float& to) {
    if (!part.contains(field)) return;
    const nlohmann::json& v = part[field];
    // The type test comes first because get<double> throws on a string. 0 and 1 pass; 1.5 is
    // logged and the default stays.
    if (v.is_number() && v.get<double>() >= 0 && v.get<double>() <= 1)
        to = v.get<float>();
    else
        ignored(file, field, v, "a volume from 0 to 1");
}

void readLanguage(const nlohmann::json& part, const std::string& file,
                  std::optional<std::string>& to) {
    if (!part.contains("language")) return;
    const nlohmann::json& v = part["language"];
    if (v.is_string() && !v.get<std::string>().empty() && v.get<std::string>().size() <= 16)
        to = v.get<std::string>();
    else
        ignored(file, "language", v, "a language's code");
}

struct Current {
    PlayerSettings settings;
    std::string file;
};

Current& current() {
    static Current c;
    return c;
}

}  // namespace

PlayerSettings PlayerSettings::load(const std::string& file) {
    PlayerSettings s;
    bool present = false;
    nlohmann::json doc = SettingsFile::read(file, present, "the player's settings");
    if (!present || !doc.contains(Part)) return s;
    const nlohmann::json& part = doc[Part];
    if (!part.is_object()) {
        log("settings: " + file + ": " + Part + ": expected an object; ignored");
        return s;
    }
    readLanguage(part, file, s.language);
    readVolume(part, file, "effectsVolume", s.effectsVolume);
    readVolume(part, file, "musicVolume", s.musicVolume);
    readFlag(part, file, "leftHanded", s.leftHanded);
    readFlag(part, file, "farLookAhead", s.farLookAhead);
    readFlag(part, file, "vibration", s.vibration);
    readFlag(part, file, "batterySaver", s.batterySaver);
    return s;
}

bool PlayerSettings::save(const std::string& file) const {
    bool present = false;
    // Read again so that the other owners' parts go back out beside the new player part.
    nlohmann::json doc = SettingsFile::read(file, present, "the player's settings");
    // The floats become doubles in the JSON: 0.8f is written as 0.800000011920929 and loads back
    // as the same float.
    nlohmann::json part = {{"effectsVolume", effectsVolume}, {"musicVolume", musicVolume},
                           {"leftHanded", leftHanded},       {"farLookAhead", farLookAhead},
                           {"vibration", vibration},         {"batterySaver", batterySaver}};
    // The old player object is replaced whole below, so an unset language leaves no entry behind.
    if (language) part["language"] = *language;
    doc[Part] = part;
    const bool written = SettingsFile::write(file, doc);
#ifdef __EMSCRIPTEN__
    // The page keeps the data folder in its own storage, saved when asked.
    EM_ASM({
        if (Module.ttSaveProgress) Module.ttSaveProgress();
    });
#endif
    return written;
}

PlayerSettings& PlayerSettings::current() {
    // The engine:: qualifier is needed: a plain current() here would name this method and call
    // itself.
    return engine::current().settings;
}

const std::string& PlayerSettings::currentFile() {
    return engine::current().file;
}

void PlayerSettings::setCurrent(const PlayerSettings& s, const std::string& file) {
    // Assigns into the one static object, so references handed out earlier by current() see the
    // new values.
    engine::current() = {s, file};
}

bool PlayerSettings::saveCurrent() {
    const Current& c = engine::current();
    return !c.file.empty() && c.settings.save(c.file);
}

}  // namespace engine

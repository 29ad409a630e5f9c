/*
 * Looks up named surface settings in a process-wide table that fills itself from the content
 * folder on first use. Lookups and definitions go through loaded(), which reads the file when
 * nothing is loaded or the content root differs. Unknown names fall back to one shared default and
 * are logged once until the next reload.
 */
#include "physics/PhysicsMaterial.hpp"

#include <map>
#include <set>

#include "core/Content.hpp"
#include "platform/Log.hpp"

namespace engine {

namespace {
struct Library {
    std::map<std::string, PhysicsMaterial> materials;
    std::string loadedFrom;  // content root the file came from
    bool loaded = false;
    std::set<std::string> reported;
};

Library& library() {
    static Library lib;
    return lib;
}

const std::string MaterialsFile = "physics/materials.json";

void loadFile(Library& lib, Content& content) {
    std::string file = content.path(MaterialsFile);
    if (!Content::fileExists(file)) return;
    try {
        const nlohmann::json& doc = content.json(MaterialsFile);
        const nlohmann::json& list = doc.at("materials");
        for (auto& [name, v] : list.items()) {
            PhysicsMaterial m;
            m.name = name;
            m.friction = v.value("friction", m.friction);
            m.bounciness = v.value("bounciness", m.bounciness);
            lib.materials[name] = m;
        }
    } catch (const std::exception& e) {
        log(file + ": " + e.what() + "; materials from it are missing");
    }
}

Library& loaded() {
    Library& lib = library();
    Content* content = Content::current();
    std::string root = content ? content->root() : std::string();
    if (lib.loaded && lib.loadedFrom == root) return lib;
    // Set before reading, so a missing or broken file is tried once rather than at every lookup.
    lib.loaded = true;
    lib.loadedFrom = root;
    if (content) loadFile(lib, *content);
    return lib;
}
}  // namespace

const PhysicsMaterial& PhysicsMaterial::find(const std::string& name) {
    static const PhysicsMaterial fallback;
    if (name.empty()) return fallback;
    Library& lib = loaded();
    auto it = lib.materials.find(name);
    // The reference points into the map: adding materials leaves it valid, reload() does not.
    if (it != lib.materials.end()) return it->second;
    if (lib.reported.insert(name).second)
        log("physics material '" + name + "' is not in " + MaterialsFile + "; using the default");
    return fallback;
}

bool PhysicsMaterial::exists(const std::string& name) {
    return name.empty() || loaded().materials.count(name) > 0;
}

void PhysicsMaterial::define(const PhysicsMaterial& material) {
    // Loading first keeps a later first lookup from overwriting this definition with the file's
    // entry of the same name.
    loaded().materials[material.name] = material;
}

void PhysicsMaterial::reload() {
    Library& lib = library();
    lib.materials.clear();
    lib.reported.clear();
    lib.loaded = false;
}

}  // namespace engine

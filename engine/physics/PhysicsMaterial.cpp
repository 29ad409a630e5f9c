#include "physics/PhysicsMaterial.hpp"

#include <map>
#include <set>

#include "core/Content.hpp"
#include "core/ContentError.hpp"
#include "core/Excerpt.hpp"
#include "core/Log.hpp"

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

// Box2D mixes two frictions as sqrt(a * b): a negative one makes it NaN, and a huge one infinite,
// and either stalls the solver. A bounciness above 1 adds energy at every touch. Real materials
// lie far inside these.
constexpr float MaxFriction = 100;
constexpr float MaxBounciness = 1;

// One material's value; throws ContentError naming the material and the field.
float readValue(const nlohmann::json& material, const std::string& name, const char* field,
                float fallback, float highest) {
    if (!material.contains(field)) return fallback;
    const nlohmann::json& v = material[field];
    if (!v.is_number() || !(v.get<double>() >= 0 && v.get<double>() <= highest))
        throw ContentError("material '" + excerpt(name) + "': field '" + field +
                           "': " + excerpt(v) + " is not a number from 0 to " +
                           nlohmann::json(highest).dump());
    return v.get<float>();
}

PhysicsMaterial readMaterial(const std::string& name, const nlohmann::json& v) {
    if (!v.is_object())
        throw ContentError("material '" + excerpt(name) + "': expected {\"friction\": f, " +
                           "\"bounciness\": b}");
    PhysicsMaterial m;
    m.name = name;
    m.friction = readValue(v, name, "friction", m.friction, MaxFriction);
    m.bounciness = readValue(v, name, "bounciness", m.bounciness, MaxBounciness);
    return m;
}

// A material with a bad value is left out (its colliders take the default) and said once; the
// others still load.
void loadFile(Library& lib, Content& content) {
    std::string file = content.path(MaterialsFile);
    if (!Content::fileExists(file)) return;
    try {
        const nlohmann::json& doc = content.json(MaterialsFile);
        if (!doc.is_object() || !doc.contains("materials") || !doc["materials"].is_object())
            throw ContentError(file + ": expected {\"materials\": {\"Name\": {...}}}");
        for (auto& [name, v] : doc["materials"].items()) {
            try {
                lib.materials[name] = readMaterial(name, v);
            } catch (const ContentError& e) {
                log(file + ": " + e.what() + "; it is left out");
            }
        }
    } catch (const std::exception& e) {
        log(std::string(e.what()) + "; materials from it are missing");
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
    if (it != lib.materials.end()) return it->second;
    if (lib.reported.insert(name).second)
        log("physics material '" + excerpt(name) + "' is not in " + MaterialsFile +
            "; using the default");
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

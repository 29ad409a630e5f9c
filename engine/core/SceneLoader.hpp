#pragma once
// Builds scene objects from scene and template files.
//
// An object entry: {"name", "tag", "layer" (index or name), "active", "position" [x,y,z],
// "rotation" (z degrees, or [x,y,z]), "scale", "components": [{"type": "...", <fields>}],
// "children": [...]}. A template placement: {"template": "vehicles/Jeep", "name"?, "position"?,
// "rotation"?, "overrides": {"<child path, \"\" for the root>": {"name"?, "tag"?, "active"?,
// "position"?,
// "<ComponentType>": {<fields>}, "components+": [...], "children+": [...]}}}.
// References: {"ref": "A/B"} (relative to the enclosing template's root, or the scene root in a
// scene file; "/A/B" from the scene root, ".." one level up), optionally "component": "Type" and
// "index": n (the n-th component of that type on the object, 0 = first); templates
// {"template": "name"}. Nesting is limited (see core/Nesting.hpp): a file, a field's value and a
// chain of children each have a depth beyond which the file is refused.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Math.hpp"

namespace engine {

class Scene;
class SceneObject;

class SceneLoader {
  public:
    // Builds every object of a scene file and runs the creation hooks in file order.
    // Throws ContentError naming file, object path and field.
    static void buildScene(Scene& scene, const nlohmann::json& doc, const std::string& file);
    // Builds one template copy (named "<name>(Clone)") and runs its creation hooks.
    static SceneObject* buildTemplate(Scene& scene, const std::string& templateName, Vec3 position,
                                      Quat rotation, SceneObject* parent);
};

}  // namespace engine

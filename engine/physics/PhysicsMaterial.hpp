#pragma once
// Shared physics materials by name, from content/physics/materials.json:
// {"materials": {"Ice": {"friction": 0.02, "bounciness": 0}, ...}}.
// Friction of two touching colliders mixes as sqrt(a * b), bounciness as the larger of the two.
#include <string>

namespace engine {

struct PhysicsMaterial {
    std::string name = "Default";
    float friction = 0.4f;  // = 0.4
    float bounciness = 0;   // = 0

    // The material of that name; the default material (and a log line) for an unknown name.
    // An empty name is the default material.
    static const PhysicsMaterial& find(const std::string& name);
    static bool exists(const std::string& name);
    // Adds or replaces a material (tests, tools).
    static void define(const PhysicsMaterial& material);
    // Forgets loaded materials, so the next lookup reads the current content folder again.
    static void reload();
};

}  // namespace engine

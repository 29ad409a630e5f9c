#pragma once
// The "vehicle" section of the --report line: where the vehicle root (the parent of the object
// tagged "BackWheel") is, how it moves, whether its wheels are still on, and its x when created.
#include <nlohmann/json.hpp>

#include "core/Scene.hpp"

namespace game {

struct VehicleReport {
    // The controllers call this when their vehicle is created.
    static void vehicleCreated(const engine::SceneObject& root);
    // null when the scene holds no vehicle.
    static nlohmann::json describe(const engine::Scene* scene);
    static engine::SceneObject* findVehicle(const engine::Scene& scene);
    static void addToReport();

    static inline float startX = 0;
};

}  // namespace game

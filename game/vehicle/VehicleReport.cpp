/*
 * Finds the vehicle in a scene and turns its state into JSON for the report. addToReport registers
 * callbacks that look up the engine and scene when they run, so a later scene change is followed.
 * startX is shared static state: each vehicleCreated call overwrites it, and it stays after the
 * vehicle is gone.
 */
#include "vehicle/VehicleReport.hpp"

#include <cmath>

#include "core/Engine.hpp"
#include "core/Report.hpp"
#include "physics/RigidBody.hpp"
#include "physics/WheelJoint.hpp"
#include "vehicle/MotoPhysics.hpp"
#include "vehicle/TrainMotor.hpp"

namespace game {

namespace {
bool isController(engine::Component* c) {
    return dynamic_cast<MotoPhysics*>(c) || dynamic_cast<TrainMotor*>(c);
}

// Every wheel joint of the root still holds its wheel.
bool wheelsAttached(const engine::SceneObject& root) {
    auto joints = root.getAll<engine::WheelJoint>();
    // Without this a root with no joints would pass the loop and count as attached.
    if (joints.empty()) return false;
    for (auto* j : joints)
        if (!j->connectedBody()) return false;
    return true;
}

float wrappedDegrees(float deg) {
    // Gives the nearest equivalent turn within -180..180: 350 becomes -10 and 270 becomes -90.
    return std::remainder(deg, 360.0f);
}
}  // namespace

void VehicleReport::vehicleCreated(const engine::SceneObject& root) {
    startX = root.position().x;
}

// A tagged wheel without a parent does not end the search; it goes on to the live controllers, and
// null comes back if neither way finds one.
engine::SceneObject* VehicleReport::findVehicle(const engine::Scene& scene) {
    if (engine::SceneObject* wheel = scene.findWithTag("BackWheel"))
        if (wheel->parent()) return wheel->parent();
    // A lost run has taken the wheels off: the controller's object is still the vehicle.
    for (engine::Component* c : scene.liveComponents())
        if (isController(c)) return &c->object();
    return nullptr;
}

nlohmann::json VehicleReport::describe(const engine::Scene* scene) {
    engine::SceneObject* root = scene ? findVehicle(*scene) : nullptr;
    if (!root) return nullptr;
    nlohmann::json j;
    j["name"] = root->name;
    j["x"] = root->position().x;
    j["y"] = root->position().y;
    // Where the last frame drew it, between its last two physics steps.
    const engine::Vec3 drawn = scene->drawnPoses().position(*root);
    j["drawnX"] = drawn.x;
    j["drawnY"] = drawn.y;
    engine::Vec2 v;
    if (auto* rb = root->get<engine::RigidBody>()) v = rb->velocity();
    j["vx"] = v.x;
    j["vy"] = v.y;
    j["angle"] = wrappedDegrees(root->eulerZ());
    j["wheelsAttached"] = wheelsAttached(*root);
    j["startX"] = startX;
    return j;
}

void VehicleReport::addToReport() {
    auto scene = [] {
        engine::Engine* e = engine::Engine::current();
        return e ? e->scene() : nullptr;
    };
    engine::Report::add("vehicle", [scene] { return describe(scene()); });
    engine::Report::add("startX", [] { return startX; });
}

}  // namespace game

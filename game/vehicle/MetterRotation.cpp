/*
 * Drives the speed gauge from the body of the vehicle that owns the back wheel. Start finds that
 * vehicle by tag, takes its top speed from the controller it carries and writes the scale labels.
 * Each physics step then turns the horizontal velocity into a needle angle, so the body and top
 * speed found at start serve the whole run.
 */
#include "vehicle/MetterRotation.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Log.hpp"
#include "core/Scene.hpp"
#include "core/SceneObject.hpp"
#include "physics/RigidBody.hpp"
#include "ui/Text.hpp"
#include "ui/UIRect.hpp"
#include "vehicle/MotoPhysics.hpp"
#include "vehicle/TrainMotor.hpp"

namespace game {

namespace {

// Where the four labels sit on the dial, in its own units.
constexpr engine::Vec2 LabelPlaces[4] = {
    {-33.3f, -24.8f}, {-33.3f, 17.4f}, {31.17f, 17.4f}, {31.17f, -24.8f}};

int topSpeedOf(const engine::SceneObject& vehicle) {
    if (vehicle.name == "Train") {
        auto* train = vehicle.get<TrainMotor>();
        return train ? train->MotorcycleTopSpeed : 0;
    }
    auto* moto = vehicle.get<MotoPhysics>();
    return moto ? moto->MotorcycleTopSpeed : 0;
}

void place(engine::SceneObject& label, engine::Vec2 at) {
    if (auto* rect = label.get<engine::UIRect>())
        rect->anchoredPosition = at;
    else
        label.setLocalPosition({at.x, at.y, 0});
}

}  // namespace

void MetterRotation::fields(engine::FieldVisitor& v) {
    v("AngleToRotate", AngleToRotate);
    v("Speeds", Speeds);
    v("TopSpeed", TopSpeed);
}

std::vector<int> MetterRotation::scaleFor(int topSpeed) {
    // A top speed of 90 gives 22.5 and 67.5, which round to the even neighbours: the labels read
    // 0, 22, 68 and 90.
    return {0, int(std::nearbyint(topSpeed * 0.25)), int(std::nearbyint(topSpeed * 0.75)),
            topSpeed};
}

void MetterRotation::start() {
    engine::SceneObject* wheel = scene().findWithTag("BackWheel");
    engine::SceneObject* vehicle = wheel ? wheel->parent() : nullptr;
    if (vehicle) {
        TopSpeed = topSpeedOf(*vehicle);
        vehicleBody_ = vehicle->get<engine::RigidBody>();
    }
    if (vehicle && TopSpeed <= 0)
        engine::log("MetterRotation: vehicle '" + vehicle->name +
                    "' has no positive MotorcycleTopSpeed; the needle stays at rest");
    std::vector<int> scale = scaleFor(TopSpeed);
    // Stops at four because the scale and LabelPlaces hold four entries. An empty label is skipped
    // without shifting the others.
    for (std::size_t i = 0; i < Speeds.size() && i < 4; ++i) {
        if (!Speeds[i]) continue;
        Speeds[i]->text = std::to_string(scale[i]);
        place(Speeds[i]->object(), LabelPlaces[i]);
    }
}

bool MetterRotation::driverSeated() const {
    engine::SceneObject* driver = scene().findWithTag("Player");
    // The driver counts as seated while at least two ancestors are above it.
    return driver && driver->parent() && driver->parent()->parent();
}

void MetterRotation::fixedUpdate() {
    float vx = vehicleBody_ ? vehicleBody_->velocity().x : 0;
    // The TopSpeed test also keeps the division below from dividing by zero.
    if (!driverSeated() || vx < 0 || TopSpeed <= 0) {
        object().setLocalRotation({});
        return;
    }
    // At 45 of 90 the target is -120 degrees; from rest the needle reaches -12 after one step and
    // -22.8 after two. Speeds above the top are held at -240.
    AngleToRotate = std::clamp(vx / float(TopSpeed) * FullSweep, FullSweep, 0.0f);
    object().setLocalRotation(
        engine::Quat::slerp(object().localRotation(), engine::Quat::fromZ(AngleToRotate), Easing));
}

}  // namespace game

#include "level/GhostRun.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "audio/AudioSource.hpp"
#include "core/Scene.hpp"
#include "core/SceneObject.hpp"
#include "core/Time.hpp"
#include "level/FriendGhost.hpp"
#include "level/ReplayDirector.hpp"
#include "level/WinFlag.hpp"
#include "level/lose.hpp"
#include "physics/Joint.hpp"
#include "physics/PhysicsWorld.hpp"
#include "physics/RigidBody.hpp"
#include "physics/WheelJoint.hpp"
#include "platform/Store.hpp"
#include "ui/Language.hpp"
#include "ui/Text.hpp"
#include "vehicle/VehicleReport.hpp"

namespace game {

namespace {

engine::Store* store() {
    return engine::Store::current();
}

std::string fixed(float value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
    return text;
}

void setShown(engine::SceneObject* o, bool shown) {
    if (o && o->activeSelf() != shown) o->setActive(shown);
}

GhostPose poseOf(const engine::SceneObject& o) {
    const engine::Vec3 p = o.position();
    return {p.x, p.y, o.eulerZ()};
}

}  // namespace

void GhostRun::fields(engine::FieldVisitor& v) {
    v("GhostDiff", GhostDiff);
    v("BestTime", BestTime);
    v("NewBest", NewBest);
    v("GhostOn", GhostOn);
    v("GhostTint", GhostTint);
    v("AheadColor", AheadColor);
    v("BehindColor", BehindColor);
    v("GhostOrder", GhostOrder);
}

void GhostRun::operations(engine::Operations& ops) {
    ops("ToggleGhost", [this] { ToggleGhost(); });
}

// --- Level start ------------------------------------------------------------------------------

void GhostRun::start() {
    current_ = this;
    level_ = scene().name();
    shown_ = !store() || bestruns::ghostShown(*store());
    setShown(GhostOn.get(), shown_);
    setShown(NewBest.get(), false);
    if (BestTime) setShown(&BestTime->object(), false);
    setDifferenceShown(false);
}

void GhostRun::onDestroy() {
    if (current_ == this) current_ = nullptr;
}

// The vehicle and its wheel joints are all in place by the first physics step.
void GhostRun::begin() {
    begun_ = true;
    engine::SceneObject* vehicle = VehicleReport::findVehicle(scene());
    if (!vehicle) return;
    vehicleObject_ = vehicle;
    vehicle_ = vehicle->name;
    std::vector<const engine::SceneObject*> wheels;
    for (engine::SceneObject* wheel : wheelsOf(*vehicle)) {
        wheels.push_back(wheel);
        wheels_.emplace_back(wheel);
    }
    drive_ = GhostTrack(static_cast<int>(wheels.size()), engine::Time::fixedDeltaTime);
    least_ = leastSecondsFrom(*vehicle);
    if (store()) best_ = bestruns::load(*store(), level_, vehicle_, least_);
    // A best kept with another count of wheels belongs to an older build of the vehicle.
    if (best_ && best_->ghost.wheels() != drive_.wheels()) best_.reset();
    if (best_) car_.build(scene(), *vehicle, wheels, GhostTint, GhostOrder);
    car_.setShown(shown_);
}

std::vector<engine::SceneObject*> GhostRun::wheelsOf(const engine::SceneObject& vehicle) {
    std::vector<engine::SceneObject*> wheels;
    for (engine::WheelJoint* joint : vehicle.getAll<engine::WheelJoint>()) {
        engine::RigidBody* wheel = joint->connectedBody();
        if (!wheel || static_cast<int>(wheels.size()) == GhostTrack::MaxWheels) continue;
        wheels.push_back(&wheel->object());
    }
    return wheels;
}

// The way from the vehicle's start to the finish flag, less what a long vehicle and the flag's
// trigger take off it, covered no faster than a body moves in a physics step.
float GhostRun::leastSecondsFrom(const engine::SceneObject& vehicle) const {
    constexpr float Allowance = 50;
    const WinFlag* flag = WinFlag::current();
    if (!flag) return 0;
    const float way = flag->object().position().x - vehicle.position().x - Allowance;
    const float topSpeed = engine::PhysicsWorld::MaxStepTravel / engine::Time::fixedDeltaTime;
    return way > 0 && topSpeed > 0 ? way / topSpeed : 0;
}

// --- Each physics step ------------------------------------------------------------------------

void GhostRun::fixedUpdate() {
    if (!begun_) begin();
    if (!decided_ && !WinFlag::WIN && !lose::Lose) record();
    ++steps_;
}

// One sample: where the vehicle is after the steps so far. A drive that missed a sample (a wheel
// gone) takes no more: it can no longer be played back in step with the game's time.
void GhostRun::record() {
    engine::SceneObject* vehicle = vehicleObject_.get();
    if (!vehicle || drive_.samples() != static_cast<std::size_t>(steps_)) return;
    poses_.assign(1, poseOf(*vehicle));
    for (const engine::ObjectRef& wheel : wheels_) {
        if (!wheel) return;
        poses_.push_back(poseOf(*wheel));
    }
    drive_.add(poses_);
}

float GhostRun::driveTime() const {
    return static_cast<float>(steps_) * engine::Time::fixedDeltaTime;
}

// The live vehicle is drawn between its last two step poses; the ghost keeps level with it.
float GhostRun::drawnDriveTime() const {
    if (!engine::DrawnPoses::enabled || steps_ == 0) return driveTime();
    const float behind = 1 - std::clamp(engine::Time::stepFraction, 0.0f, 1.0f);
    return std::max(0.0f, driveTime() - behind * engine::Time::fixedDeltaTime);
}

// --- Each frame -------------------------------------------------------------------------------

void GhostRun::update() {
    if (!begun_) return;
    if (best_) {
        car_.place(best_->ghost, drawnDriveTime());
        car_.setShown(shown_);
    }
    if (decided_) return;
    if (WinFlag::WIN) {
        finishWon();
    } else if (lose::Lose) {
        decided_ = true;
        keepForReplay();
        showBest(best_ ? std::optional<float>(best_->seconds) : std::nullopt);
    } else {
        showDifference();
    }
}

void GhostRun::showDifference() {
    engine::SceneObject* vehicle = vehicleObject_.get();
    const bool shown = best_ && shown_ && vehicle && GhostDiff;
    setDifferenceShown(shown);
    if (!shown) return;
    const float behind = driveTime() - best_->ghost.timeAt(vehicle->position().x);
    // Tenths change a few times a second: the label is only touched when its text does.
    const int tenths = static_cast<int>(std::lround(behind * 10));
    if (tenths == shownTenths_) return;
    shownTenths_ = tenths;
    GhostDiff->text = engine::Language::decimal(differenceText(behind));
    GhostDiff->color = GhostDiff->text[0] == '-' ? AheadColor : BehindColor;
}

// Right after the finish flag's payout, in the frame the finish was reached.
void GhostRun::finishWon() {
    decided_ = true;
    std::optional<float> best = best_ ? std::optional<float>(best_->seconds) : std::nullopt;
    const float seconds = driveTime();
    record();  // where the vehicle crossed the finish
    // Only a drive kept whole to the finish is a ghost worth racing.
    const bool whole = drive_.samples() == static_cast<std::size_t>(steps_) + 1;
    if (store() && whole &&
        bestruns::offer(*store(), level_, vehicle_, BestRun{seconds, drive_}, least_)) {
        newBest_ = true;
        best = seconds;
    }
    setShown(NewBest.get(), newBest_);
    showBest(best);
    keepForReplay();
}

void GhostRun::keepForReplay() {
    if (drive_.samples() >= 2) ReplayDirector::keepLastRun({level_, vehicle_, drive_});
}

void GhostRun::showBest(std::optional<float> seconds) {
    if (!BestTime || !seconds) return;
    BestTime->text = bestText(*seconds);
    setShown(&BestTime->object(), true);
}

void GhostRun::setDifferenceShown(bool shown) {
    if (GhostDiff) setShown(&GhostDiff->object(), shown);
}

// --- Actions ----------------------------------------------------------------------------------

void GhostRun::ToggleGhost() {
    if (auto* click = object().get<engine::AudioSource>()) click->play();
    shown_ = !shown_;
    if (store()) bestruns::setGhostShown(*store(), shown_);
    setShown(GhostOn.get(), shown_);
    car_.setShown(shown_);
    if (!decided_) setDifferenceShown(shown_ && best_);
}

// --- Texts and report -------------------------------------------------------------------------

std::string GhostRun::differenceText(float seconds) {
    const std::string magnitude = fixed(std::fabs(seconds), 1);
    // A lead too small to show reads as even, never as "-0.0".
    return (seconds < 0 && magnitude != "0.0" ? "-" : "+") + magnitude;
}

std::string GhostRun::bestText(float seconds) {
    return engine::trf("Best: %s", engine::Language::decimal(fixed(seconds, 2)));
}

nlohmann::json GhostRun::describe() {
    GhostRun* run = current();
    if (!run || run->vehicle_.empty()) return nullptr;
    std::optional<BestRun> stored;
    if (store()) stored = bestruns::load(*store(), run->level_, run->vehicle_, run->least_);
    return {{"level", run->level_},
            {"vehicle", run->vehicle_},
            {"time", stored ? nlohmann::json(std::round(stored->seconds * 1000.0) / 1000.0)
                            : nlohmann::json(nullptr)},
            {"ghostSamples", stored ? stored->ghost.samples() : 0},
            {"newBest", run->newBest_},
            {"importedGhost", FriendGhost::describe()}};
}

}  // namespace game

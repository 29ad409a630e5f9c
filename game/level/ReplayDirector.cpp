#include "level/ReplayDirector.hpp"

#include <algorithm>
#include <cmath>

#include "audio/AudioSource.hpp"
#include "core/Engine.hpp"
#include "core/Scene.hpp"
#include "core/SceneObject.hpp"
#include "core/Time.hpp"
#include "level/GhostRun.hpp"
#include "level/InLevelMenu.hpp"
#include "level/LevelName.hpp"
#include "level/WinFlag.hpp"
#include "physics/RigidBody.hpp"
#include "ui/ScrollBar.hpp"
#include "ui/Text.hpp"
#include "vehicle/BackWheel.hpp"
#include "vehicle/GasOnTouch.hpp"
#include "vehicle/RayCaster.hpp"
#include "vehicle/VehicleReport.hpp"

namespace game {

namespace {

constexpr int SpeedCount = static_cast<int>(std::size(ReplayDirector::Speeds));

std::string speedText(float speed) {
    return speed < 1 ? "0.25x" : std::to_string(static_cast<int>(speed)) + "x";
}

}  // namespace

void ReplayDirector::fields(engine::FieldVisitor& v) {
    v("Panel", Panel);
    v("Bar", Bar);
    v("SpeedLabel", SpeedLabel);
    v("PauseLabel", PauseLabel);
    v("Hidden", Hidden);
    v("Silenced", Silenced);
    v("PauseText", PauseText);
    v("PlayText", PlayText);
    v("LeaveScene", LeaveScene);
    v("GroundedProbe", GroundedProbe);
}

void ReplayDirector::operations(engine::Operations& ops) {
    ops("Replay", [this] { Replay(); });
    ops("ToggleReplayPause", [this] { ToggleReplayPause(); });
    ops("NextReplaySpeed", [this] { NextReplaySpeed(); });
    ops("LeaveReplay", [this] { LeaveReplay(); });
}

// --- Level start ------------------------------------------------------------------------------

void ReplayDirector::start() {
    current_ = this;
    if (pending_ && pending_->level == scene().name()) run_ = std::move(pending_);
    pending_.reset();
    if (Panel) Panel->setActive(run_.has_value());
    if (run_) begin();
}

void ReplayDirector::onDestroy() {
    if (current_ == this) current_ = nullptr;
}

// The vehicle follows the drive instead of its physics: bodies that nothing pushes, and that
// static triggers (coins, the finish) and the ground's contacts do not see.
void ReplayDirector::begin() {
    silence();
    for (const engine::ObjectRef& o : Hidden)
        if (o) o->setActive(false);
    engine::SceneObject* vehicle = VehicleReport::findVehicle(scene());
    if (!vehicle) return;
    std::vector<engine::SceneObject*> wheels = GhostRun::wheelsOf(*vehicle);
    parts_.emplace_back(vehicle);
    // A drive of another build of the vehicle moves the chassis alone.
    if (static_cast<int>(wheels.size()) == run_->drive.wheels())
        for (engine::SceneObject* wheel : wheels) parts_.emplace_back(wheel);
    for (const engine::ObjectRef& part : parts_)
        if (auto* body = part->get<engine::RigidBody>()) body->setKinematic(true);
    if (Bar)
        Bar->addListener([this](float value) {
            if (settingBar_ || !run_) return;
            t_ = value * run_->drive.duration();
            seeked_ = true;
        });
    pose();
    showControls();
}

void ReplayDirector::silence() {
    for (engine::Component* c : scene().liveComponents()) {
        if (c == this) continue;
        if (std::find(Silenced.begin(), Silenced.end(), c->typeName()) != Silenced.end())
            c->setEnabled(false);
    }
}

// --- Each frame -------------------------------------------------------------------------------

void ReplayDirector::update() {
    if (!run_) return;
    // On the wall clock's frame time: the replay's own clock runs at its speed, paused or not.
    if (!paused_) t_ += engine::Time::unscaledDeltaTime * Speeds[speed_];
    const float end = run_->drive.duration();
    if (t_ >= end) t_ = end;
    finished_ = t_ >= end;
    pose();
    if (seeked_) snapCamera();
    seeked_ = false;
    showClock();
    if (Bar) {
        settingBar_ = true;
        Bar->setValue(end > 0 ? t_ / end : 1);
        settingBar_ = false;
    }
}

// Every part where the drive has it now, moving as it moved then (the dust, the gauge and the
// wheels' spin read the bodies' speeds).
void ReplayDirector::pose() {
    const GhostTrack& drive = run_->drive;
    const float step = drive.interval();
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        engine::SceneObject* part = parts_[i].get();
        if (!part) continue;
        const GhostPose now = drive.at(t_, static_cast<int>(i));
        const GhostPose next = drive.at(t_ + step, static_cast<int>(i));
        auto* body = part->get<engine::RigidBody>();
        if (!body) continue;
        body->setPosition({now.x, now.y});
        body->setRotation(now.angle);
        body->setVelocity({(next.x - now.x) / step, (next.y - now.y) / step});
        body->setAngularVelocity((next.angle - now.angle) / step);
    }
    // The wheels' dust rises as it did: with the vehicle pulling on the ground. Kinematic wheels
    // touch nothing, so the ground is where the rear probe finds it.
    const GhostPose chassis = drive.at(t_, 0), ahead = drive.at(t_ + step, 0);
    GasOnTouch::GasOn = !paused_ && !finished_ && ahead.x - chassis.x > 0.002f;
    BackWheel::BWIsCollided = RayCaster::Distance < GroundedProbe;
}

// A moment picked on the bar may be far along the track: the camera is there at once rather than
// easing across the level.
void ReplayDirector::snapCamera() {
    engine::SceneObject* camera = scene().findWithTag("MainCamera");
    if (!camera || !run_) return;
    const GhostPose chassis = run_->drive.at(t_, 0);
    const engine::Vec3 at = camera->position();
    camera->setPosition({chassis.x, chassis.y, at.z});
}

void ReplayDirector::showClock() {
    WinFlag* flag = WinFlag::current();
    if (!flag || !flag->TimeText) return;
    flag->AcctualTime = std::max(0.0f, flag->TimeAlowed - t_ / 60.0f);
    const std::string text = levelname::oneDecimal(flag->AcctualTime);
    if (flag->TimeText->text != text) flag->TimeText->text = text;
}

void ReplayDirector::showControls() {
    if (SpeedLabel) SpeedLabel->text = speedText(Speeds[speed_]);
    if (PauseLabel) PauseLabel->text = paused_ ? PlayText : PauseText;
}

// --- Actions ----------------------------------------------------------------------------------

// Leaving the run for its replay counts it in the statistics, as any other way out does.
void ReplayDirector::Replay() {
    if (auto* click = object().get<engine::AudioSource>()) click->play();
    if (!last_) return;
    if (auto* menu = object().get<InLevelMenu>()) menu->countRun();
    play(*last_);
}

void ReplayDirector::ToggleReplayPause() {
    if (auto* click = object().get<engine::AudioSource>()) click->play();
    // Played to its end, play starts it again.
    if (paused_ && finished_) t_ = 0;
    paused_ = !paused_;
    showControls();
}

void ReplayDirector::NextReplaySpeed() {
    if (auto* click = object().get<engine::AudioSource>()) click->play();
    speed_ = (speed_ + 1) % SpeedCount;
    showControls();
}

void ReplayDirector::LeaveReplay() {
    if (auto* click = object().get<engine::AudioSource>()) click->play();
    GasOnTouch::GasOn = false;
    if (engine::Engine* e = engine::Engine::current()) e->loadScene(LeaveScene);
}

// --- Class-wide -------------------------------------------------------------------------------

void ReplayDirector::keepLastRun(ReplayRun run) {
    last_ = std::move(run);
}

bool ReplayDirector::play(ReplayRun run) {
    engine::Engine* e = engine::Engine::current();
    if (!e || run.drive.samples() < 2) return false;
    const std::string level = run.level;
    pending_ = std::move(run);
    engine::Time::timeScale = 1;
    if (e->loadScene(level)) return true;
    pending_.reset();
    return false;
}

nlohmann::json ReplayDirector::describe() {
    if (!replaying()) return nullptr;
    const ReplayDirector& d = *current_;
    const GhostPose chassis = d.run_->drive.at(d.t_, 0);
    return {{"level", d.run_->level},
            {"time", d.t_},
            {"duration", d.run_->drive.duration()},
            {"speed", Speeds[d.speed_]},
            {"paused", d.paused_},
            {"finished", d.finished_},
            {"x", chassis.x},
            {"y", chassis.y}};
}

}  // namespace game

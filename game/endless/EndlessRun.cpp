/*
 * Drives one endless run from a full tank to its ending. update() measures the distance, looks for
 * a crash and drains the tank; once that is empty, coast() lets the vehicle roll out. Both ways
 * lead to end(), which sets ending_, offers the distance as a record and pays gold if the fuel ran
 * out. From then on update() returns early, so a run is recorded and paid once. lateUpdate()
 * writes the labels from this state.
 */
#include "endless/EndlessRun.hpp"

#include <algorithm>
#include <cmath>

#include "core/Scene.hpp"
#include "core/SceneObject.hpp"
#include "core/Time.hpp"
#include "endless/EndlessRecords.hpp"
#include "endless/EndlessTrack.hpp"
#include "level/MainCamera.hpp"
#include "level/StuckWatch.hpp"
#include "level/WinFlag.hpp"
#include "level/lose.hpp"
#include "physics/RigidBody.hpp"
#include "platform/Store.hpp"
#include "state/Gold.hpp"
#include "state/StoreKeys.hpp"
#include "ui/Button.hpp"
#include "ui/Image.hpp"
#include "ui/Language.hpp"
#include "ui/Text.hpp"
#include "vehicle/BoostPedal.hpp"
#include "vehicle/GasOnTouch.hpp"
#include "vehicle/reverseTouch.hpp"

namespace game {

namespace {

constexpr float StillSpeed = 0.5f;  // units a second: the vehicle has rolled to a stop
constexpr float StillSeconds = 1;   // ... for this long
constexpr float LongestCoast = 8;   // a vehicle rocking in a dip stops counting as rolling
// A share of the tank, not units: with a capacity of 100 the bar changes colour below 25.
constexpr float LowFuel = 0.25f;
constexpr float PanelDelay = 1;  // as after a crash

// Falls back to the first vehicle when there is no store or the stored index is out of range.
std::string vehicleKey() {
    engine::Store* store = engine::Store::current();
    const int index = store ? store->getInt(keys::Vehicle) : 0;
    if (index < 0 || index >= static_cast<int>(keys::VehicleKeys.size()))
        return keys::VehicleKeys[0];
    return keys::VehicleKeys[index];
}

// Null when the wheel, its parent or the body is missing; coast() takes that as standing still.
engine::RigidBody* vehicleBody(engine::Scene& scene) {
    engine::SceneObject* wheel = scene.findWithTag("BackWheel");
    engine::SceneObject* root = wheel ? wheel->parent() : nullptr;
    return root ? root->get<engine::RigidBody>() : nullptr;
}

void setText(engine::Text* label, const std::string& text) {
    if (label && label->text != text) label->text = text;
}

}  // namespace

void EndlessRun::fields(engine::FieldVisitor& v) {
    v("Capacity", Capacity);
    v("IdleDrain", IdleDrain);
    v("ThrottleDrain", ThrottleDrain);
    v("CanRefill", CanRefill);
    v("UnitsPerGold", UnitsPerGold);
    v("FuelBar", FuelBar);
    v("LowFuelColor", LowFuelColor);
    v("DistanceText", DistanceText);
    v("OutOfFuelText", OutOfFuelText);
    v("DistanceLabel", DistanceLabel);
    v("BestLabel", BestLabel);
    v("NewBestText", NewBestText);
    v("GoldLabel", GoldLabel);
    v("Unit", Unit);
}

void EndlessRun::start() {
    current_ = this;
    // At least 1, so a full tank is not empty at once. Below, zero is the floor: a negative drain
    // would fill the tank while driving.
    tank_.capacity = std::max(Capacity, 1.0f);
    tank_.idleDrain = std::max(IdleDrain, 0.0f);
    tank_.throttleDrain = std::max(ThrottleDrain, 0.0f);
    tank_.canRefill = std::max(CanRefill, 0.0f);
    tank_.fill();
    // Remembered before showHud() can paint the bar in the low-fuel colour.
    if (FuelBar) fullColor_ = FuelBar->color;
    // Kept for the whole run, so end() offers the distance under the same key the best was read
    // with.
    vehicle_ = vehicleKey();
    EndlessTrack* track = EndlessTrack::current();
    if (engine::Store* store = engine::Store::current(); store && track) {
        best_ = endless::bestDistance(*store, track->trackName(), vehicle_);
        // Needs the course that EndlessTrack makes in its awake().
        if (best_) track->placeBestMarker(*best_);
    }
    showHud();
}

void EndlessRun::operations(engine::Operations& ops) {
    ops("ShowPanel", [this] { ShowPanel(); });
}

void EndlessRun::ShowPanel() {
    if (WinFlag* flag = WinFlag::current()) flag->enableLosePanel();
}

// A vehicle rolling out with an empty tank is not stuck: its run is ending.
void EndlessRun::stopStuckWatch() {
    engine::SceneObject* canvas = scene().findWithTag("GameCanvas");
    StuckWatch* watch = canvas ? canvas->get<StuckWatch>() : nullptr;
    if (!watch) return;
    // A prompt already on screen is hidden here, before the watch is switched off.
    if (watch->Prompt) watch->Prompt->setActive(false);
    watch->setEnabled(false);
}

void EndlessRun::onDestroy() {
    // Another run may have become current by now; its reference must stay.
    if (current_ == this) current_ = nullptr;
}

// A can touched during the roll-out or after the end changes neither the tank nor the count, so an
// empty tank stays final.
void EndlessRun::refuel() {
    if (ending_ != Ending::None || tank_.empty()) return;
    tank_.refill();
    ++cans_;
}

// Each step too: a press that came in this frame drives no step of an empty tank.
void EndlessRun::fixedUpdate() {
    if (tank_.empty() && ending_ != Ending::Crash) cutPedals();
}

void EndlessRun::update() {
    if (ending_ != Ending::None) {
        // The controls can be set again after the end, so they are cleared each frame.
        if (ending_ == Ending::OutOfFuel) cutPedals();
        return;
    }
    if (engine::SceneObject* body = scene().findWithTag("VehicleBody")) {
        const EndlessTrack* track = EndlessTrack::current();
        const double from = track ? track->startX() : 0;
        // The furthest point reached: after 120 units, reversing to 90 leaves the distance at 120.
        distance_ = std::max(distance_, static_cast<double>(body->position().x) - from);
    }
    // Comes after the distance, so the last frame still counts, and before the fuel, so a crash in
    // the frame the tank would run dry pays nothing.
    if (lose::Lose || WinFlag::WIN) {
        end(Ending::Crash);
        return;
    }
    const bool throttle = GasOnTouch::GasOn || reverseTouch::Reverse || BoostPedal::BoostValue > 0;
    tank_.drain(engine::Time::deltaTime, throttle);
    if (tank_.empty()) coast();
}

// After every update: the finish flag writes its clock into the label the distance takes over.
void EndlessRun::lateUpdate() {
    showHud();
    if (ending_ != Ending::None) showEnd();
}

void EndlessRun::cutPedals() {
    GasOnTouch::GasOn = false;
    reverseTouch::Reverse = false;
    BoostPedal::BoostValue = 0;
}

void EndlessRun::coast() {
    cutPedals();
    // Zero until some coasting time has been counted, so the watch is stopped as the roll-out
    // begins.
    if (coastFor_ == 0) stopStuckWatch();
    const float dt = engine::Time::deltaTime;
    coastFor_ += dt;
    engine::RigidBody* rb = vehicleBody(scene());
    const bool still = !rb || std::hypot(rb->velocity().x, rb->velocity().y) < StillSpeed;
    // The quiet time must be unbroken: 0.9 seconds of standing followed by one faster frame starts
    // again from 0. The separate coastFor_ is never reset, so a rocking vehicle still ends after 8
    // seconds.
    stillFor_ = still ? stillFor_ + dt : 0;
    if (stillFor_ >= StillSeconds || coastFor_ >= LongestCoast) end(Ending::OutOfFuel);
}

void EndlessRun::end(Ending how) {
    ending_ = how;
    EndlessTrack* track = EndlessTrack::current();
    engine::Store* store = engine::Store::current();
    if (store && track)
        newBest_ = endless::offerDistance(*store, track->trackName(), vehicle_, distance_);
    if (how == Ending::OutOfFuel) {
        // The floor of 1 keeps a zero setting from dividing by zero. At 10 units per gold, a
        // distance of 1239 pays 123 on top of the gold collected.
        const double perGold = std::max(UnitsPerGold, 1.0f);
        paid_ = static_cast<long long>(WinFlag::GoldCollected) +
                static_cast<long long>(std::floor(distance_ / perGold));
        if (store) addGold(*store, paid_);
        // Not a crash: the vehicle stays whole, the finish flag's panel shows a second later.
        maincamera::switchOffFollow(scene());
        invoke("ShowPanel", PanelDelay);
    }
    // Hidden for both endings.
    if (WinFlag* flag = WinFlag::current())
        if (flag->NextButton) flag->NextButton->object().setActive(false);
}

std::string EndlessRun::metres(double d) const {
    // Rounds down, so 12.9 shows as 12, and a negative distance shows as 0.
    return std::to_string(static_cast<long long>(std::floor(std::max(d, 0.0)))) + " " + Unit;
}

void EndlessRun::showHud() {
    setText(DistanceText.get(), metres(distance_));
    if (!FuelBar) return;
    FuelBar->fillAmount = tank_.fraction();
    FuelBar->color = tank_.fraction() < LowFuel ? LowFuelColor : fullColor_;
}

// Every frame once the run is over; after a crash from the frame the finish flag has handled
// it and written its own texts on.
void EndlessRun::showEnd() {
    WinFlag* flag = WinFlag::current();
    if (!flag || (ending_ == Ending::Crash && !flag->once)) return;
    // Taken once, before our lines replace the flag's text; read again each frame, it would
    // contain our own lines and the label would keep growing.
    if (!title_)
        title_ = ending_ == Ending::OutOfFuel || !flag->Status ? std::string()
                                                               : flag->Status->text + "\n";
    std::string lines = *title_ + engine::tr(DistanceLabel) + ": " + metres(distance_);
    if (newBest_)
        lines += "\n" + engine::tr(NewBestText);
    else if (best_)
        lines += "\n" + engine::tr(BestLabel) + ": " + metres(*best_);
    if (ending_ == Ending::OutOfFuel) {
        setText(flag->MissionStatusText.get(), OutOfFuelText);
        lines += "\n" + engine::tr(GoldLabel) + ": " + std::to_string(paid_);
    }
    setText(flag->Status.get(), lines);
}

}  // namespace game

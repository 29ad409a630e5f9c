/*
 * Races a friend's stored run beside the live vehicle, taking clock, vehicle and visibility from
 * the level's GhostRun. In the first frame after GhostRun has begun, begin() loads the run and
 * builds its car; from then on update() places the car and, while the race is undecided, writes
 * the time difference. With run_ empty, update() only keeps the label hidden.
 */
#include "level/FriendGhost.hpp"

#include <cmath>

#include "audio/AudioSource.hpp"
#include "core/Scene.hpp"
#include "core/SceneObject.hpp"
#include "level/GhostRun.hpp"
#include "level/WinFlag.hpp"
#include "level/lose.hpp"
#include "platform/Store.hpp"
#include "state/ImportedRuns.hpp"
#include "ui/Language.hpp"
#include "ui/Text.hpp"

namespace game {

void FriendGhost::fields(engine::FieldVisitor& v) {
    v("FriendDiff", FriendDiff);
    v("RemoveButton", RemoveButton);
    v("Label", Label);
    v("FriendTint", FriendTint);
    v("AheadColor", AheadColor);
    v("BehindColor", BehindColor);
    v("GhostOrder", GhostOrder);
}

void FriendGhost::operations(engine::Operations& ops) {
    ops("RemoveFriend", [this] { RemoveFriend(); });
}

void FriendGhost::start() {
    if (RemoveButton) RemoveButton->setActive(false);
}

// Once the ghost run has found the vehicle and its wheels (its first physics step).
void FriendGhost::begin() {
    // Set before the early returns, so a level without a vehicle, store or stored run is not tried
    // again every frame.
    begun_ = true;
    const GhostRun* ghost = GhostRun::current();
    engine::Store* store = engine::Store::current();
    engine::SceneObject* vehicle = ghost ? ghost->vehicle() : nullptr;
    if (!vehicle || !store) return;
    run_ = importedruns::load(*store, ghost->level(), ghost->vehicleName(), ghost->leastSeconds());
    // A run of the same vehicle with another count of wheels cannot ride on its pictures.
    if (run_ && run_->ghost.wheels() != static_cast<int>(ghost->wheels().size())) run_.reset();
    if (!run_) return;
    std::vector<const engine::SceneObject*> wheels;
    for (const engine::ObjectRef& wheel : ghost->wheels())
        if (wheel) wheels.push_back(wheel.get());
    // Wheels are matched to recorded parts by position, so one missing wheel would shift those
    // after it; the run is given up instead.
    if (wheels.size() != ghost->wheels().size()) {
        run_.reset();
        return;
    }
    car_.build(scene(), *vehicle, wheels, FriendTint, GhostOrder);
    if (RemoveButton) RemoveButton->setActive(true);
}

void FriendGhost::update() {
    const GhostRun* ghost = GhostRun::current();
    if (!begun_ && ghost && ghost->begun()) begin();
    if (!run_ || !ghost) {
        showDifference(false);
        return;
    }
    // The car follows the drawn time, up to one step behind, to stay level with the vehicle on
    // screen; the difference below uses the full step time.
    car_.place(run_->ghost, ghost->drawnDriveTime());
    car_.setShown(ghost->ghostShown());
    const engine::SceneObject* vehicle = ghost->vehicle();
    const bool racing = !WinFlag::WIN && !lose::Lose && vehicle && ghost->ghostShown();
    showDifference(racing);
    if (!racing || !FriendDiff) return;
    // Positive when the vehicle is later at this x than the friend: 12.4 s against 11.1 s gives
    // 1.3, shown as "+1.3".
    const float behind = ghost->driveTime() - run_->ghost.timeAt(vehicle->position().x);
    const int tenths = static_cast<int>(std::lround(behind * 10));
    // The start value of shownTenths_ is far from any real difference, so the first one is
    // written.
    if (tenths == shownTenths_) return;
    shownTenths_ = tenths;
    const std::string difference = GhostRun::differenceText(behind);
    FriendDiff->text = engine::tr(Label) + " " + difference;
    // The text starts with its sign; a lead that rounds to 0.0 carries "+" and so takes
    // BehindColor.
    FriendDiff->color = difference[0] == '-' ? AheadColor : BehindColor;
}

void FriendGhost::RemoveFriend() {
    const GhostRun* ghost = GhostRun::current();
    engine::Store* store = engine::Store::current();
    if (auto* click = object().get<engine::AudioSource>()) click->play();
    // Dropping run_ alone would let the next level start load the run again.
    if (store && ghost) importedruns::remove(*store, ghost->level(), ghost->vehicleName());
    run_.reset();
    car_.setShown(false);
    showDifference(false);
    if (RemoveButton) RemoveButton->setActive(false);
}

void FriendGhost::showDifference(bool shown) {
    if (!FriendDiff) return;
    engine::SceneObject& label = FriendDiff->object();
    if (label.activeSelf() != shown) label.setActive(shown);
}

nlohmann::json FriendGhost::describe() {
    const GhostRun* ghost = GhostRun::current();
    engine::Store* store = engine::Store::current();
    if (!ghost || !store || ghost->vehicleName().empty()) return nullptr;
    // Being static, this has no run_ to look at, so it asks the store with the same keys as
    // begin().
    std::optional<BestRun> run =
        importedruns::load(*store, ghost->level(), ghost->vehicleName(), ghost->leastSeconds());
    if (!run) return nullptr;
    return {{"time", std::round(run->seconds * 1000.0) / 1000.0},
            {"samples", run->ghost.samples()}};
}

}  // namespace game

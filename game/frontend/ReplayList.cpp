/*
 * Drives the list of runs that can be watched for one level. open() stores the level name, and the
 * button actions and refresh() then work from it, so open() has to come first. The chosen vehicle
 * is not kept: each action reads it from the store again, and the runs are looked up by level and
 * vehicle together. Without a store no run is offered, played or removed.
 */
#include "frontend/ReplayList.hpp"

#include "audio/AudioSource.hpp"
#include "core/SceneObject.hpp"
#include "level/LevelName.hpp"
#include "level/ReplayDirector.hpp"
#include "level/RunFiles.hpp"
#include "platform/Store.hpp"
#include "state/BestRuns.hpp"
#include "state/ImportedRuns.hpp"
#include "ui/Language.hpp"
#include "ui/Text.hpp"

namespace game {

namespace {

// Calls setActive only when the state really changes, and accepts a null object, so the scene may
// leave a button out.
void setShown(engine::SceneObject* o, bool shown) {
    if (o && o->activeSelf() != shown) o->setActive(shown);
}

// Plays `run` of the chosen vehicle, if there is one.
void watch(const std::string& level, const std::optional<BestRun>& run) {
    engine::Store* store = engine::Store::current();
    if (!store || !run) return;
    ReplayDirector::play({level, runfiles::chosenVehicle(*store), run->ghost});
}

}  // namespace

void ReplayList::fields(engine::FieldVisitor& v) {
    v("Title", Title);
    v("BestButton", BestButton);
    v("FriendButton", FriendButton);
    v("RemoveButton", RemoveButton);
    v("TitleText", TitleText);
}

void ReplayList::operations(engine::Operations& ops) {
    ops("ReplayBest", [this] { ReplayBest(); });
    ops("ReplayFriend", [this] { ReplayFriend(); });
    ops("RemoveFriendRun", [this] { RemoveFriendRun(); });
    ops("CloseReplays", [this] { CloseReplays(); });
}

bool ReplayList::hasReplays(const std::string& level) {
    engine::Store* store = engine::Store::current();
    if (!store) return false;
    const std::string vehicle = runfiles::chosenVehicle(*store);
    return bestruns::seconds(*store, level, vehicle) || importedruns::has(*store, level, vehicle);
}

// The level is stored before refresh(), which reads it to decide on the buttons. The title counts
// from one while levelNumber counts from zero, so a number of 3 shows as 4; a name without a
// number leaves the title's text as it was.
void ReplayList::open(const std::string& level) {
    level_ = level;
    object().setActive(true);
    int number = 0;
    if (Title && levelname::levelNumber(level, number))
        Title->text = engine::tr(TitleText) + " " + std::to_string(number + 1);
    refresh();
}

// One lookup decides both friend buttons, since watching and removing need the same imported run.
// With no store all three buttons are hidden.
void ReplayList::refresh() {
    engine::Store* store = engine::Store::current();
    const std::string vehicle = store ? runfiles::chosenVehicle(*store) : std::string();
    const bool best = store && bestruns::seconds(*store, level_, vehicle);
    const bool friends = store && importedruns::has(*store, level_, vehicle);
    setShown(BestButton.get(), best);
    setShown(FriendButton.get(), friends);
    setShown(RemoveButton.get(), friends);
}

void ReplayList::click() {
    if (auto* sound = object().get<engine::AudioSource>()) sound->play();
}

void ReplayList::ReplayBest() {
    click();
    engine::Store* store = engine::Store::current();
    if (store) watch(level_, bestruns::load(*store, level_, runfiles::chosenVehicle(*store)));
}

void ReplayList::ReplayFriend() {
    click();
    engine::Store* store = engine::Store::current();
    if (store) watch(level_, importedruns::load(*store, level_, runfiles::chosenVehicle(*store)));
}

// The list stays open after the removal; refresh() asks the store again, so the friend's two
// buttons go once the run is gone.
void ReplayList::RemoveFriendRun() {
    click();
    if (engine::Store* store = engine::Store::current())
        importedruns::remove(*store, level_, runfiles::chosenVehicle(*store));
    refresh();
}

void ReplayList::CloseReplays() {
    click();
    object().setActive(false);
}

}  // namespace game

/*
 * Runs the garage around one stored number, the selected vehicle. A tap enters through select,
 * which hops the body, writes the new selection and lets the bars, sounds, exhaust and play
 * control follow. Most steps read the selection or code back from the store instead of taking it
 * as an argument, so a write has to come before whatever displays it. Cards have no list of their
 * own: they are reached as the parents of the bodies in RB. In update the mutes, hop cooldowns and
 * bar easing advance.
 */
#include "garage/MotoSelect.hpp"

#include <algorithm>

#include "audio/AudioSource.hpp"
#include "core/Log.hpp"
#include "core/SceneObject.hpp"
#include "core/Time.hpp"
#include "fx/ParticleEffect.hpp"
#include "garage/GarageRules.hpp"
#include "garage/Purchase.hpp"
#include "garage/Shop.hpp"
#include "garage/Upgrades.hpp"
#include "physics/RigidBody.hpp"
#include "platform/Store.hpp"
#include "state/LevelReached.hpp"
#include "state/RaceSignals.hpp"
#include "state/StoreKeys.hpp"
#include "state/UpgradeCode.hpp"
#include "ui/Button.hpp"
#include "ui/Image.hpp"
#include "ui/ScrollBar.hpp"

namespace game {
namespace {

constexpr int TrucktorIndex = 1;
constexpr float HopCooldown = 3;
constexpr float HopForce = 1000;
constexpr float EngineDelay = 0.5f;

// A list entry, or the zero value when the scene gave fewer entries than vehicles.
template <class T>
T* entry(const std::vector<engine::Ref<T>>& list, int index) {
    // The sign test comes before the cast, which would turn -1 into a huge index. An entry that
    // exists can still hold null, so callers test the result.
    return index >= 0 && index < static_cast<int>(list.size()) ? list[std::size_t(index)].get()
                                                               : nullptr;
}

// Without a store this reads 0, the Jeep. A stored number is returned unchecked, so callers that
// index a fixed table with it test the range first.
int storedVehicle() {
    engine::Store* store = engine::Store::current();
    return store ? store->getInt(keys::Vehicle) : 0;
}

int storedCode(const char* key) {
    engine::Store* store = engine::Store::current();
    return store ? store->getInt(key) : 0;
}

void setActive(engine::SceneObject* object, bool on) {
    if (object) object->setActive(on);
}

void play(const engine::Ref<engine::AudioSource>& source) {
    if (source) source->play();
}

}  // namespace

void MotoSelect::fields(engine::FieldVisitor& v) {
    v("SelectMotoBar", SelectMotoBar);
    v("MotoSelected_SE_AS", MotoSelected_SE_AS);
    v("EngineStart", EngineStart);
    v("TopSpeedBar", TopSpeedBar);
    v("StabilityBar", StabilityBar);
    v("SuspensionBar", SuspensionBar);
    v("RB", RB);
    v("UpgradeButton", UpgradeButton);
    v("PlayButton_Status", PlayButton_Status);
    v("A_sources", A_sources);
    v("i", i);
    v("Cd", Cd);
    v("Upg_panel", Upg_panel);
    v("Ps", Ps);
}

void MotoSelect::operations(engine::Operations& ops) {
    ops("SetGarage", [this] { SetGarage(); });
    ops("CheckBars", [this] { CheckBars(); });
    ops("EaseBars", [this] { EaseBars(); });
    // k is captured by value because each operation outlives the loop. The bound name is the row's
    // action, which can differ from its store key: row 8 binds "MonterTruck" but reads
    // "MonsterTruck".
    for (int k = 0; k < garage::VehicleCount; ++k)
        ops(garage::Selectors[std::size_t(k)].action, [this, k] { select(k); });
}

// --- Start ------------------------------------------------------------------------------------

void MotoSelect::start() {
    // Runs before the resize below, so that the log gives the size the scene supplied for Cd.
    checkLists();
    // Added entries start at 0, which means ready to hop.
    Cd.resize(garage::VehicleCount, 0.0f);
    Ps_static = Ps;
    // Comes before SetGarage and CheckBars, so both already read the rewarded code.
    rewardTrucktor();
    SetGarage();
    CheckBars();
}

void MotoSelect::checkLists() const {
    auto check = [this](const char* field, std::size_t size) {
        if (size != garage::VehicleCount)
            engine::log("MotoSelect: " + object().path() + ": field " + field + " holds " +
                        std::to_string(size) + " entries, not one per vehicle (10)");
    };
    check("RB", RB.size());
    check("A_sources", A_sources.size());
    check("Ps", Ps.size());
    check("Cd", Cd.size());
    if (PlayButton_Status.size() != 2)
        engine::log("MotoSelect: " + object().path() +
                    ": field PlayButton_Status needs two entries (test drive, play)");
}

// Levels reached add up to more than 2: the Trucktor is the player's. A Trucktor bought or shared
// before keeps its code and its upgrades.
void MotoSelect::rewardTrucktor() {
    engine::Store* store = engine::Store::current();
    if (!store) return;
    // The sum counts, not any single value: 1 + 1 + 1 + 0 = 3 gives the vehicle, while 2 + 0 + 0 +
    // 0 does not.
    const int reached = levelReached(*store, 'F') + levelReached(*store, 'C') +
                        levelReached(*store, 'I') + levelReached(*store, 'D');
    if (reached <= 2) return;
    garage::giveVehicle(*store, keys::VehicleKeys[TrucktorIndex]);
    if (engine::SceneObject* c = card(TrucktorIndex)) setActive(c->child(1), false);
    // The card's own start may have run first and shown the selected Trucktor as locked.
    if (storedVehicle() == TrucktorIndex) showPlayStatus(PlayButton_Status, UpgradeButton, true);
}

void MotoSelect::SetGarage() {
    const int v = storedVehicle();
    if (SelectMotoBar && v >= 0 &&
        v < static_cast<int>(signals::MainMenuCanvas.ScrollBarValue.size()))
        SelectMotoBar->setValue(signals::MainMenuCanvas.ScrollBarValue[std::size_t(v)]);
    refreshCards();
    // Has to follow refreshCards, where the selected card's Shop sets the same control from its
    // code. The Jeep shows play whatever its code holds, as its alwaysBought flag does on a tap.
    if (v == 0) showPlayStatus(PlayButton_Status, UpgradeButton, true);
    // Index 6 is the Electric, the one row of Selectors without an exhaust. An index outside the
    // list just leaves every exhaust off.
    showExhaust(v, v != 6);
    play(EngineStart);
    if (engine::AudioSource* engine = entry(A_sources, v)) engine->playDelayed(EngineDelay);
}

// What was stored elsewhere since the garage last showed (a share from the main menu, a reward)
// shows on the cards: no card keeps a lock, a price and a BUY for a vehicle that is owned.
void MotoSelect::refreshCards() {
    for (int k = 0; k < garage::VehicleCount; ++k) {
        engine::SceneObject* c = card(k);
        if (Shop* shop = c ? c->get<Shop>() : nullptr) shop->Refresh();
    }
}

void MotoSelect::CheckBars() {
    setBars(false);
}

void MotoSelect::EaseBars() {
    setBars(true);
}

void MotoSelect::setBars(bool ease) {
    const int v = storedVehicle();
    if (v < 0 || v >= garage::VehicleCount) return;
    const char* key = keys::VehicleKeys[std::size_t(v)];
    const garage::StatFills fills =
        garage::statFills(v, levelAt(storedCode(key), UpgradePosition::Motor),
                          levelAt(storedCode(key), UpgradePosition::Suspension));
    // Images, targets and bars_ share one order, repeated in stepBars; change them together.
    const engine::Image* images[] = {TopSpeedBar.get(), StabilityBar.get(), SuspensionBar.get()};
    const float targets[] = {fills.topSpeed, fills.stability, fills.suspension};
    for (std::size_t b = 0; b < bars_.size(); ++b) {
        // An image shows 0..1; the Train's speed bar computes past 1 from motor level 6 up.
        const float target = std::clamp(targets[b], 0.0f, 1.0f);
        // Starting from the fill on screen lets a second purchase during an ease carry on from
        // there without a jump back.
        if (ease && images[b])
            bars_[b].start(images[b]->fillAmount, target);
        else
            bars_[b].jump(target);
    }
    // Needed for jumped bars, because update writes the images only while a bar is easing.
    stepBars();
}

void MotoSelect::stepBars() {
    engine::Image* images[] = {TopSpeedBar.get(), StabilityBar.get(), SuspensionBar.get()};
    for (std::size_t b = 0; b < bars_.size(); ++b)
        if (images[b]) images[b]->fillAmount = bars_[b].value();
}

// --- Per frame --------------------------------------------------------------------------------

void MotoSelect::update() {
    const bool mute = signals::GameCanvas.Mute_SE;
    for (engine::AudioSource* s : {MotoSelected_SE_AS.get(), EngineStart.get()})
        if (s) s->setMute(mute);
    for (const auto& s : A_sources)
        if (s) s->setMute(mute);
    // A cooldown that went below zero reads exactly 0 one frame later; only then can it hop.
    for (float& cd : Cd) cd = cd > 0 ? cd - engine::Time::deltaTime : 0;
    bool easing = false;
    for (garage::BarEase& bar : bars_) {
        // Read before the step, so the frame in which a bar finishes still writes its final value.
        easing = easing || bar.running();
        bar.step(engine::Time::deltaTime);
    }
    if (easing) stepBars();
}

// The list outlives the scene; nothing may reach the exhausts once they are gone.
void MotoSelect::onDestroy() {
    // Clears only while the published list still equals this one, so a list published since by
    // another garage survives.
    if (Ps_static == Ps) Ps_static.clear();
}

// --- The ten selectors ------------------------------------------------------------------------

void MotoSelect::select(int index) {
    if (index < 0 || index >= garage::VehicleCount) return;
    const garage::Selector& s = garage::Selectors[std::size_t(index)];
    if (s.selectionSound) play(MotoSelected_SE_AS);
    // Hops on a re-tap too, since only switchVehicle stops when the selection is unchanged.
    hop(index);
    if (s.closePanelFirst) closeUpgradePanel(index);
    switchVehicle(index, s);
    if (!s.closePanelFirst) closeUpgradePanel(index);
    showPlayStatus(PlayButton_Status, UpgradeButton,
                   s.alwaysBought || isUnlocked(storedCode(s.key)));
}

void MotoSelect::hop(int index) {
    // The exact comparison works because update assigns a literal 0. A tap during the cooldown
    // returns here without flipping i.
    if (index >= static_cast<int>(Cd.size()) || Cd[std::size_t(index)] != 0) return;
    engine::RigidBody* body = entry(RB, index);
    // From i = 0 the first hop takes the else branch, (1000, -1000), and the next goes straight
    // up, (0, 1000); after that they alternate. A missing body still flips i and starts the
    // cooldown.
    if (i == 1) {
        if (body) body->addForce({0, HopForce});
        i = -1;
    } else {
        if (body) body->addForce({HopForce, -HopForce});
        i = 1;
    }
    Cd[std::size_t(index)] = HopCooldown;
}

void MotoSelect::switchVehicle(int index, const garage::Selector& selector) {
    if (storedVehicle() == index) return;
    // Stored before CheckBars, which reads the selection back from the store to pick the vehicle.
    if (engine::Store* store = engine::Store::current()) store->setInt(keys::Vehicle, index);
    CheckBars();
    for (const auto& s : A_sources)
        if (s) s->stop();
    if (engine::AudioSource* engine = entry(A_sources, index)) engine->playDelayed(EngineDelay);
    play(EngineStart);
    play(MotoSelected_SE_AS);
    showExhaust(index, selector.exhaust);
}

void MotoSelect::closeUpgradePanel(int index) {
    if (!Upg_panel || !Upg_panel->activeInHierarchy()) return;
    engine::SceneObject* c = card(index);
    if (Upgrades* upgrades = c ? c->get<Upgrades>() : nullptr) upgrades->CLose_UPgPanel();
}

void MotoSelect::showExhaust(int index, bool exhaust) {
    // This switches the whole object, while the upgrade panel changes only emitting. Closing the
    // panel sets emitting on every exhaust, yet those of unselected vehicles stay inactive.
    for (const auto& p : Ps)
        if (p) p->object().setActive(false);
    if (!exhaust) return;
    if (engine::ParticleEffect* p = entry(Ps, index)) p->object().setActive(true);
}

engine::SceneObject* MotoSelect::card(int index) const {
    engine::RigidBody* body = entry(RB, index);
    // Relies on each body being a direct child of its card; with another object between them, the
    // Shop and Upgrades lookups would search the wrong object.
    return body ? body->object().parent() : nullptr;
}

void MotoSelect::showPlayStatus(const std::vector<engine::ObjectRef>& pair,
                                const engine::Ref<engine::Button>& upgradeButton, bool bought) {
    // Shop calls this with an empty pair when it has no garage reference; both entries are then
    // null and only the button changes.
    setActive(entry(pair, 0), !bought);
    setActive(entry(pair, 1), bought);
    if (upgradeButton) upgradeButton->interactable = bought;
}

}  // namespace game

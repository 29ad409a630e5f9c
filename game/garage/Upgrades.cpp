/*
 * Drives the upgrade panel that the garage cards share. A press on an upgrade button reaches buy()
 * on each listening card, and ownsPanel() decides which card may go on. Levels are not kept here:
 * they are taken out of the stored code by each kind's position, and Update_Lvls() derives the
 * price fields and labels from them. It runs for the owning card at start, when the panel opens
 * and after each purchase, so the labels follow the store.
 */
#include "garage/Upgrades.hpp"

#include "audio/AudioSource.hpp"
#include "core/Scene.hpp"
#include "core/SceneObject.hpp"
#include "frontend/MainMenuCanvas.hpp"
#include "fx/ParticleEffect.hpp"
#include "garage/MotoSelect.hpp"
#include "garage/Purchase.hpp"
#include "level/GameCanvas.hpp"
#include "platform/Log.hpp"
#include "platform/Store.hpp"
#include "state/StoreKeys.hpp"
#include "state/UpgradeCode.hpp"
#include "ui/Button.hpp"
#include "ui/ScrollBar.hpp"
#include "ui/Text.hpp"
#include "ui/UIRect.hpp"

namespace game {
namespace {

// How far below its card the panel opens, in canvas units.
constexpr float PanelDrop = 400;

// A missing button, child or text component is passed over, so an incomplete panel can still sell.
void setLabel(engine::SceneObject* button, std::size_t child, const std::string& text) {
    engine::SceneObject* label = button ? button->child(child) : nullptr;
    if (auto* t = label ? label->get<engine::Text>() : nullptr) t->text = text;
}

}  // namespace

void Upgrades::fields(engine::FieldVisitor& v) {
    v("Upg_panel", Upg_panel);
    v("SB", SB);
    v("MotorUpg", MotorUpg);
    v("GripUpg", GripUpg);
    v("SuspensionUpg", SuspensionUpg);
    v("BoostUpg", BoostUpg);
    v("MotorUpg_Price", MotorUpg_Price);
    v("Jump_Price", Jump_Price);
    v("SuspensionUpg_Price", SuspensionUpg_Price);
    v("BoostUpg_Price", BoostUpg_Price);
    v("Button_AS", Button_AS);
    v("LevelUp_AS", LevelUp_AS);
}

void Upgrades::operations(engine::Operations& ops) {
    ops("Upgrade", [this] { Upgrade(); });
    ops("UpgradeBoost", [this] { UpgradeBoost(); });
    ops("UpgradeSuspension", [this] { UpgradeSuspension(); });
    ops("UpgradeMotor", [this] { UpgradeMotor(); });
    ops("UpgradeJump", [this] { UpgradeJump(); });
    ops("Update_Lvls", [this] { Update_Lvls(); });
    ops("CLose_UPgPanel", [this] { CLose_UPgPanel(); });
}

void Upgrades::start() {
    if (Upg_panel) Upg_panel->setActive(false);
    engine::SceneObject* cam = scene().findWithTag("MainCamera");
    mainMenuCanvas = cam ? cam->get<MainMenuCanvas>() : nullptr;
    // The labels are shared, so a card that does not own the panel must not write its own
    // vehicle's levels into them.
    if (ownsPanel()) Update_Lvls();
    // The listener keeps a reference to the kind, which is an element of UpgradeKinds. That table
    // has to outlive the buttons, so it must not become a local or a temporary.
    for (const garage::UpgradeKind& kind : garage::UpgradeKinds) {
        engine::SceneObject* b = button(kind);
        if (auto* control = b ? b->get<engine::Button>() : nullptr)
            control->addListener([this, &kind] { buy(kind); });
    }
}

void Upgrades::update() {
    for (engine::AudioSource* s : {Button_AS.get(), LevelUp_AS.get()})
        if (s) s->setMute(GameCanvas::Mute_SE);
}

void Upgrades::Upgrade() {
    if (!ownsPanel()) return;
    if (Upg_panel && Upg_panel->activeInHierarchy()) {
        Update_Lvls();
        CLose_UPgPanel();
        return;
    }
    if (!Upg_panel) return;
    Upg_panel->setActive(true);
    // The panel keeps the card's x and drops 400 in y: a card at (120, 50) puts it at (120, -350).
    auto* panel = Upg_panel->get<engine::UIRect>();
    auto* card = object().get<engine::UIRect>();
    if (panel && card)
        panel->anchoredPosition = {card->anchoredPosition.x, card->anchoredPosition.y - PanelDrop};
    // The list may be shorter than the row of cards; a card beyond its end leaves the scroller
    // where it is.
    const int v = object().siblingIndex();
    if (SB && v < static_cast<int>(MainMenuCanvas::ScrollBarValue.size()))
        SB->setValue(MainMenuCanvas::ScrollBarValue[std::size_t(v)]);
    setExhaust(false);
    Update_Lvls();
}

void Upgrades::Update_Lvls() {
    // One read serves all four kinds, so the labels describe a single state of the store.
    const int c = code();
    for (const garage::UpgradeKind& kind : garage::UpgradeKinds) {
        const int level = levelAt(c, kind.position);
        // The price field is written first because the price label below is made from it.
        priceField(kind) = garage::upgradePrice(kind, level);
        setLabel(button(kind), 1, garage::levelLabel(level));
        setLabel(button(kind), 0, std::to_string(priceField(kind)));
    }
}

// Only an open panel switches an exhaust off, so none stays off once it closes: a selector closes
// the panel through the tapped card, which need not be the card that opened it.
void Upgrades::CLose_UPgPanel() {
    for (const auto& p : MotoSelect::Ps_static)
        if (p) p->emitting = true;
    if (Upg_panel) Upg_panel->setActive(false);
}

// --- Buying a level ---------------------------------------------------------------------------

void Upgrades::buy(const garage::UpgradeKind& kind) {
    // Played ahead of the ownership check, so it says nothing about whether a purchase follows.
    if (Button_AS) Button_AS->play();
    engine::Store* store = engine::Store::current();
    if (!store || !ownsPanel()) return;
    const int before = code();
    // Charged is the price of the level the stored code holds now: the one the button shows
    // after the panel's opening or the last purchase, and never a price left from before.
    const int price = garage::upgradePrice(kind, levelAt(before, kind.position));
    priceField(kind) = price;
    // Any result other than Bought stops here, without the level-up sound and with the labels as
    // they were.
    if (garage::buyLevel(*store, object().name, kind.position, price) != garage::Purchase::Bought)
        return;
    // The number logged is the code as read before the purchase, not the one stored now.
    if (kind.position == garage::Boost.position || kind.position == garage::Motor.position)
        engine::log(std::to_string(before));
    if (LevelUp_AS) LevelUp_AS->play();
    if (mainMenuCanvas) mainMenuCanvas->Gold();
    // Reads the code again, so the labels move on to the level just bought and the price of the
    // one after it.
    Update_Lvls();
}

// --- Helpers ----------------------------------------------------------------------------------

bool Upgrades::ownsPanel() const {
    engine::Store* store = engine::Store::current();
    // The store is tested first, so the 0 that code() gives without a store is not judged here.
    return store && isUnlocked(code()) && store->getInt(keys::Vehicle) == object().siblingIndex();
}

int Upgrades::code() const {
    engine::Store* store = engine::Store::current();
    return store ? store->getInt(object().name) : 0;
}

// Each kind's price field and button, in the order of the kinds.
struct Upgrades::Slot {
    // Pointers to members name a field without naming a card, so one table serves every card and
    // this->* picks the field of the card at hand.
    int Upgrades::*price;
    engine::ObjectRef Upgrades::*button;
};

const Upgrades::Slot& Upgrades::slot(const garage::UpgradeKind& kind) {
    static const Slot slots[] = {{&Upgrades::BoostUpg_Price, &Upgrades::BoostUpg},
                                 {&Upgrades::SuspensionUpg_Price, &Upgrades::SuspensionUpg},
                                 {&Upgrades::MotorUpg_Price, &Upgrades::MotorUpg},
                                 {&Upgrades::Jump_Price, &Upgrades::GripUpg}};
    // The row is the distance from Boost's position, so the rows must stay in position order
    // without gaps: Motor's position is Boost's plus 2 and picks row 2. Jump is the row whose
    // button field has another name, GripUpg.
    return slots[kind.position - garage::Boost.position];
}

int& Upgrades::priceField(const garage::UpgradeKind& kind) {
    // Returned by reference because buy() and Update_Lvls() assign through it.
    return this->*slot(kind).price;
}

engine::SceneObject* Upgrades::button(const garage::UpgradeKind& kind) const {
    return (this->*slot(kind).button).get();
}

void Upgrades::setExhaust(bool on) const {
    // Exhausts are listed by card position; a card without an entry changes nothing.
    const int index = object().siblingIndex();
    if (index < 0 || index >= static_cast<int>(MotoSelect::Ps_static.size())) return;
    if (engine::ParticleEffect* p = MotoSelect::Ps_static[std::size_t(index)].get())
        p->emitting = on;
}

}  // namespace game

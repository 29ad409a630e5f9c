#include "garage/Upgrades.hpp"

#include <algorithm>

#include "audio/AudioSource.hpp"
#include "core/Log.hpp"
#include "core/Scene.hpp"
#include "core/SceneObject.hpp"
#include "fx/ParticleEffect.hpp"
#include "garage/GarageNotice.hpp"
#include "garage/MotoSelect.hpp"
#include "garage/Purchase.hpp"
#include "platform/Store.hpp"
#include "render/Screen.hpp"
#include "state/RaceSignals.hpp"
#include "state/StoreKeys.hpp"
#include "state/UpgradeCode.hpp"
#include "ui/Button.hpp"
#include "ui/ScrollBar.hpp"
#include "ui/Text.hpp"
#include "ui/UILayout.hpp"
#include "ui/UIRect.hpp"

namespace game {
namespace {

// Canvas units between the panel and the card it opens beside.
constexpr float PanelGap = 16;

float screenLeft(const engine::UINode& n) {
    float x = n.screenCorner(0).x;
    for (int i = 1; i < 4; ++i) x = std::min(x, n.screenCorner(i).x);
    return x;
}

float screenRight(const engine::UINode& n) {
    float x = n.screenCorner(0).x;
    for (int i = 1; i < 4; ++i) x = std::max(x, n.screenCorner(i).x);
    return x;
}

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
    v("Moto_Select", Moto_Select);
    v("Notice", Notice);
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
    mainMenuCanvas = cam ? cam->get<GarageMenu>() : nullptr;
    if (ownsPanel()) Update_Lvls();
    for (const garage::UpgradeKind& kind : garage::UpgradeKinds) {
        engine::SceneObject* b = button(kind);
        if (auto* control = b ? b->get<engine::Button>() : nullptr)
            control->addListener([this, &kind] { buy(kind); });
    }
}

void Upgrades::update() {
    for (engine::AudioSource* s : {Button_AS.get(), LevelUp_AS.get()})
        if (s) s->setMute(signals::GameCanvas.Mute_SE);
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
    const float before = SB ? SB->value : 0;
    const int v = object().siblingIndex();
    if (SB && v < static_cast<int>(signals::MainMenuCanvas.ScrollBarValue.size()))
        SB->setValue(signals::MainMenuCanvas.ScrollBarValue[std::size_t(v)]);
    placePanel(SB ? SB->value - before : 0);
    setExhaust(false);
    Update_Lvls();
}

// A level at 10/10 has nothing left to sell: its button says so and cannot be pressed.
// Beside its card, never over it (its name, its vehicle, what it says): on the right, or on the
// left for the right-most cards, whichever fits once the cards scroll to show the two together
// (the opening scrolled them by `scrolled` already). The panel shares the cards' anchors, so their
// positions compare directly.
void Upgrades::placePanel(float scrolled) {
    auto* panel = Upg_panel ? Upg_panel->get<engine::UIRect>() : nullptr;
    auto* card = object().get<engine::UIRect>();
    if (!panel || !card) return;
    const float offset = card->sizeDelta.x / 2 + PanelGap + panel->sizeDelta.x / 2;
    const engine::Vec2 right{card->anchoredPosition.x + offset, card->anchoredPosition.y};
    const engine::Vec2 left{card->anchoredPosition.x - offset, card->anchoredPosition.y};
    panel->anchoredPosition = right;
    auto& layout = scene().service<engine::UILayout>();
    layout.compute(engine::Screen::width, engine::Screen::height);
    const engine::UINode* c = layout.node(&object());
    engine::SceneObject* content = object().parent();
    const engine::UINode* view =
        content && content->parent() ? layout.node(content->parent()) : nullptr;
    if (!c || !view || !SB) return;
    const float scale = c->toScreen.scaleX();
    const float perValue = SB->overflow() * scale;
    const float shift = scrolled * perValue;
    const float cardLeft = screenLeft(*c) - shift, cardRight = screenRight(*c) - shift;
    const float viewLeft = std::max(0.0f, screenLeft(*view));
    const float viewRight = std::min(float(engine::Screen::width), screenRight(*view));
    const float need = (PanelGap + panel->sizeDelta.x) * scale;
    // The bar value that centres the card and the panel together, and whether they fit there.
    auto centring = [&](float from, float to, float& value) {
        const float off = (from + to) / 2 - (viewLeft + viewRight) / 2;
        value = perValue > 0 ? std::clamp(SB->value + off / perValue, 0.0f, 1.0f) : SB->value;
        const float moved = (value - SB->value) * perValue;
        return from - moved >= viewLeft - 0.5f && to - moved <= viewRight + 0.5f;
    };
    // Nor past the row's ends, where it would stretch the row the bar scrolls.
    auto* row = content->get<engine::UIRect>();
    auto inRow = [&](engine::Vec2 at) {
        const float half = panel->sizeDelta.x / 2;
        return !row || (at.x - half >= 0 && at.x + half <= row->sizeDelta.x);
    };
    float onRight = 0, onLeft = 0;
    const bool rightFits = centring(cardLeft, cardRight + need, onRight) && inRow(right);
    const bool leftFits = centring(cardLeft - need, cardRight, onLeft) && inRow(left);
    const bool useLeft = !rightFits && leftFits;
    panel->anchoredPosition = useLeft ? left : right;
    SB->setValue(useLeft ? onLeft : onRight);
}

void Upgrades::Update_Lvls() {
    const int c = code();
    for (const garage::UpgradeKind& kind : garage::UpgradeKinds) {
        const int level = levelAt(c, kind.position);
        priceField(kind) = garage::upgradePrice(kind, level);
        engine::SceneObject* b = button(kind);
        setLabel(b, 1, garage::levelLabel(level));
        setLabel(b, 0, priceLabel(kind, level));
        if (auto* control = b ? b->get<engine::Button>() : nullptr)
            control->interactable = level < MaxUpgradeLevel;
    }
}

std::string Upgrades::priceLabel(const garage::UpgradeKind& kind, int storedLevel) {
    if (storedLevel >= MaxUpgradeLevel) return "MAX";
    return std::to_string(garage::upgradePrice(kind, storedLevel));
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
    if (Button_AS) Button_AS->play();
    engine::Store* store = engine::Store::current();
    if (!store || !ownsPanel()) return;
    const int before = code();
    // Charged is the price of the level the stored code holds now: the one the button shows
    // after the panel's opening or the last purchase, and never a price left from before.
    const int price = garage::upgradePrice(kind, levelAt(before, kind.position));
    priceField(kind) = price;
    const garage::Purchase result = garage::buyLevel(*store, object().name, kind.position, price);
    if (result == garage::Purchase::NotEnoughGold && Notice)
        Notice->NotEnoughGold(price, button(kind));
    if (result != garage::Purchase::Bought) return;
    if (kind.position == garage::Boost.position || kind.position == garage::Motor.position)
        engine::debugLog(std::to_string(before));
    if (LevelUp_AS) LevelUp_AS->play();
    if (mainMenuCanvas) mainMenuCanvas->Gold();
    Update_Lvls();
    if (Moto_Select) Moto_Select->EaseBars();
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

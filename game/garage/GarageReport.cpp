/*
 * Builds a JSON picture of the garage by reading the live scene objects, changing none of them.
 * addToReport() registers a callback that finds the current scene on each run and hands it to
 * describe(), which starts from the first enabled MotoSelect and follows its references to bars,
 * cards and buttons. Parts that are absent mostly become null rather than an error.
 */
#include "garage/GarageReport.hpp"

#include "core/Engine.hpp"
#include "core/Report.hpp"
#include "core/Scene.hpp"
#include "core/SceneObject.hpp"
#include "garage/GarageNotice.hpp"
#include "garage/MotoSelect.hpp"
#include "physics/RigidBody.hpp"
#include "ui/Button.hpp"
#include "ui/Image.hpp"
#include "ui/ScrollBar.hpp"
#include "ui/ScrollDrag.hpp"
#include "ui/Text.hpp"

namespace game {

namespace {

// Returns the first live component of the type that is active and enabled, so a hidden panel
// counts as absent.
template <class T>
T* shown(engine::Scene& scene) {
    for (engine::Component* c : scene.liveComponents())
        if (auto* t = dynamic_cast<T*>(c); t && t->isActiveAndEnabled()) return t;
    return nullptr;
}

nlohmann::json fill(const engine::Ref<engine::Image>& bar) {
    return bar ? nlohmann::json(bar->fillAmount) : nlohmann::json();
}

// Entry 1 is the play button and entry 0 the test drive. Play is checked first and wins if both
// are active; null means neither shows.
nlohmann::json playControl(const MotoSelect& garage) {
    const auto& pair = garage.PlayButton_Status;
    if (pair.size() > 1 && pair[1] && pair[1]->activeSelf()) return "play";
    if (!pair.empty() && pair[0] && pair[0]->activeSelf()) return "testDrive";
    return nullptr;
}

}  // namespace

nlohmann::json GarageReport::describe(engine::Scene* scene) {
    MotoSelect* garage = scene ? shown<MotoSelect>(*scene) : nullptr;
    if (!garage) return nullptr;
    nlohmann::json centred = nullptr;
    // The drag component sits on the parent of the scroller's content, so the centred card is
    // reached through that viewport; a gap anywhere along the way leaves the value null.
    engine::SceneObject* content =
        garage->SelectMotoBar ? garage->SelectMotoBar->content.get() : nullptr;
    engine::SceneObject* viewport = content ? content->parent() : nullptr;
    if (auto* drag = viewport ? viewport->get<engine::ScrollDrag>() : nullptr)
        if (engine::SceneObject* card = drag->centred()) centred = card->name;
    nlohmann::json locked = nlohmann::json::array();
    // Each vehicle's body is a direct child of its card, and the card's child 1 is the lock
    // overlay. This relies on the order of the children in the scene: moving the overlay would
    // make the list wrong.
    for (const auto& body : garage->RB) {
        engine::SceneObject* card = body ? body->object().parent() : nullptr;
        engine::SceneObject* overlay = card ? card->child(1) : nullptr;
        if (overlay && overlay->activeSelf()) locked.push_back(card->name);
    }
    nlohmann::json notice = nullptr;
    if (GarageNotice* n = shown<GarageNotice>(*scene); n && n->Label) notice = n->Label->text;
    return {{"bars",
             {{"topSpeed", fill(garage->TopSpeedBar)},
              {"stability", fill(garage->StabilityBar)},
              {"suspension", fill(garage->SuspensionBar)}}},
            {"locked", locked},
            {"play", playControl(*garage)},
            {"upgrade", garage->UpgradeButton && garage->UpgradeButton->interactable},
            {"centred", centred},
            {"scroll", garage->SelectMotoBar ? nlohmann::json(garage->SelectMotoBar->value)
                                             : nlohmann::json()},
            {"notice", notice}};
}

void GarageReport::addToReport() {
    engine::Report::add("garage", [] {
        engine::Engine* e = engine::Engine::current();
        return describe(e ? e->scene() : nullptr);
    });
}

}  // namespace game

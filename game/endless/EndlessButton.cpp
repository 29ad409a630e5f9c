/*
 * Decides whether a world's endless drive is open and loads its scene. open() reads the store,
 * start() uses the answer once to set up the button and its lock, and Play() asks again before
 * leaving the scene.
 */
#include "endless/EndlessButton.hpp"

#include "ads/AdvertScript.hpp"
#include "core/Content.hpp"
#include "core/Engine.hpp"
#include "core/Scene.hpp"
#include "core/SceneObject.hpp"
#include "core/Log.hpp"
#include "platform/Store.hpp"
#include "state/StoreKeys.hpp"
#include "ui/Button.hpp"

namespace game {

void EndlessButton::fields(engine::FieldVisitor& v) {
    v("World", World);
    v("Daily", Daily);
    v("advertScript", advertScript);
}

void EndlessButton::operations(engine::Operations& ops) {
    ops("Play", [this] { Play(); });
}

void EndlessButton::start() {
    const bool isOpen = open();
    if (auto* button = object().get<engine::Button>()) button->interactable = isOpen;
    for (std::size_t i = 0; i < object().childCount(); ++i)
        if (engine::SceneObject* c = object().child(i); c && c->name == "Lock")
            c->setActive(!isOpen);
}

bool EndlessButton::open() const {
    // The key is chosen by the world's first letter, so an empty name must be caught before
    // World[0] is read. A null key or a missing store counts as closed.
    const char* key = World.empty() ? nullptr : keys::levelReachedKey(World[0]);
    engine::Store* store = engine::Store::current();
    return key && store && store->getInt(key) > 0;
}

std::string EndlessButton::sceneName() const {
    return "Endless" + World + (Daily ? "Daily" : "");
}

void EndlessButton::Play() {
    if (!open()) return;
    engine::Engine* e = engine::Engine::current();
    engine::Content* content = scene().content();
    if (!e) return;
    if (content && !content->isKnownScene(sceneName())) {
        engine::log("EndlessButton: no scene " + sceneName());
        return;
    }
    // Done only after the scene name has passed its check, so a refused Play leaves the menu's
    // banner in place.
    if (advertScript) advertScript->Destroy_Baner();
    e->loadScene(sceneName());
}

}  // namespace game

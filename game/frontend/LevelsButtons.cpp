/*
 * Drives one level button from its object's name: the first letter picks the world and the digits
 * after it give the level index. That index is compared with the world's stored level-reached
 * value, and the level counts as open when the value is at least the index. Start uses this to
 * swap the lock for the open face, and a press uses it to choose between the locked feedback and
 * loading the scene. The state is read from the store afresh on each call, so no cached copy can
 * go stale.
 */
#include "frontend/LevelsButtons.hpp"

#include <charconv>

#include "ads/AdvertScript.hpp"
#include "audio/AudioSource.hpp"
#include "core/Content.hpp"
#include "core/Engine.hpp"
#include "core/Log.hpp"
#include "core/Scene.hpp"
#include "fx/AnimationPlayer.hpp"
#include "platform/Store.hpp"
#include "state/LevelReached.hpp"
#include "state/RaceSignals.hpp"
#include "state/StoreKeys.hpp"

namespace game {

void LevelsButtons::fields(engine::FieldVisitor& v) {
    v("advertScript", advertScript);
}

void LevelsButtons::operations(engine::Operations& ops) {
    ops("LockEffect", [this] { LockEffect(); });
    ops("CheckLocks", [this] { CheckLocks(); });
}

void LevelsButtons::start() {
    Anim = object().get<engine::AnimationPlayer>();
    engine::SceneObject* lock = object().child(1);
    LockedAS = lock ? lock->get<engine::AudioSource>() : nullptr;
    // The '?' stands in for the letter of an empty name, whose first character must not be used as
    // a world.
    if (index() < 0 || reachedIn(object().name.empty() ? '?' : object().name[0]) < 0)
        engine::log(object().path() +
                    ": a level button is named like its scene (F0..F9, C0..C8, "
                    "I0..I8, D0..D8), not '" +
                    object().name + "'");
    CheckLocks();
}

void LevelsButtons::update() {
    if (LockedAS) LockedAS->setMute(signals::GameCanvas.Mute_SE);
}

int LevelsButtons::reachedIn(char world) const {
    const std::string& name = object().name;
    const char* key = keys::levelReachedKey(world);
    engine::Store* store = engine::Store::current();
    if (!key || name.empty() || name[0] != world || !store) return -1;
    return levelReached(*store, world);
}

int LevelsButtons::index() const {
    const std::string& name = object().name;
    int i = -1;
    if (name.size() < 2) return -1;
    auto [end, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), i);
    // The whole rest of the name must be a number: "F3" gives 3, while "F", "F3x" and "F-1" give
    // -1.
    return ec == std::errc() && end == name.data() + name.size() && i >= 0 ? i : -1;
}

bool LevelsButtons::hasScene() const {
    engine::Content* content = scene().content();
    // Without a content source the scene counts as present, so the check cannot block a load.
    return !content || content->isKnownScene(object().name);
}

bool LevelsButtons::isOpen() const {
    const std::string& name = object().name;
    int reached = name.empty() ? -1 : reachedIn(name[0]);
    return index() >= 0 && reached >= index();
}

nlohmann::json LevelsButtons::describe(const engine::Scene* scene) {
    nlohmann::json out = nlohmann::json::object();
    if (!scene) return out;
    for (engine::Component* c : scene->liveComponents())
        if (auto* b = dynamic_cast<LevelsButtons*>(c))
            out[b->object().name] = {{"open", b->isOpen()}, {"scene", b->hasScene()}};
    return out;
}

void LevelsButtons::CheckLocks() {
    int i = index();
    if (i < 0 || !hasScene()) return;  // stays as the scene made it: locked
    for (char world : {'F', 'C', 'I', 'D'}) {
        int reached = reachedIn(world);
        // With a stored value of 2 in the forest world, F0 to F2 pass and F3 stays locked. This
        // method only opens; it never puts the lock back.
        if (reached < 0 || reached < i) continue;
        if (engine::SceneObject* lock = object().child(1)) lock->setActive(false);
        if (engine::SceneObject* open = object().child(0)) open->setActive(true);
    }
}

void LevelsButtons::LockEffect() {
    // The two calls test opposite conditions for the button's own world, so a press gives either
    // the feedback or the load, not both.
    CheckStatus();
    LoadLVL();
}

void LevelsButtons::CheckStatus() {
    int i = index();
    for (char world : {'F', 'C', 'I', 'D'}) {
        int reached = reachedIn(world);
        // A value of -1 means another world's letter or no store, not a locked level, so it gives
        // no feedback.
        if (reached < 0) continue;
        // A level without a scene yet answers like a locked one, as it looks.
        if (reached < i || i < 0 || !hasScene()) {
            if (Anim) Anim->play();
            if (LockedAS) LockedAS->play();
        }
    }
    engine::Store* store = engine::Store::current();
    engine::debugLog(std::to_string(store ? store->getInt(keys::DesertLevelReached) : 0));
    engine::debugLog(std::to_string(i));
}

void LevelsButtons::LoadLVL() {
    int i = index();
    for (char world : {'F', 'C', 'I', 'D'}) {
        int reached = reachedIn(world);
        if (reached < 0 || i < 0 || reached < i) continue;
        if (!hasScene()) {
            engine::debugLog("LevelsButtons: " + object().name + " has no scene yet");
            continue;
        }
        // The banner goes before the load is requested, while this scene's advert script is still
        // at hand.
        if (advertScript) advertScript->Destroy_Baner();
        if (engine::Engine::current()) engine::Engine::current()->loadScene(object().name);
    }
}

}  // namespace game

/*
 * Raises the blocker in whatever scene it starts in; in the main menu it also starts the attention
 * animation while the stored LearnedToPlay is 0.
 */
#include "level/LearnToPlay_Lesson.hpp"

#include "core/Scene.hpp"
#include "fx/AnimationPlayer.hpp"
#include "platform/Store.hpp"
#include "state/StoreKeys.hpp"

namespace game {

void LearnToPlay_Lesson::fields(engine::FieldVisitor& v) {
    v("LearnRoationPanel", LearnRoationPanel);
    v("Blocker", Blocker);
    v("LearnFlip", LearnFlip);
    v("JumperArrow", JumperArrow);
    v("BoostArrow", BoostArrow);
}

void LearnToPlay_Lesson::start() {
    CurrentScene = scene().name();
    if (Blocker) Blocker->setActive(true);
    if (CurrentScene != "MainMenu") return;
    engine::Store* store = engine::Store::current();
    auto* attention = object().get<engine::AnimationPlayer>();
    // Without a store nothing plays, and an animation already running is not started again.
    if (store && attention && store->getInt(keys::LearnedToPlay) == 0 && !attention->isPlaying())
        attention->play();
}

}  // namespace game

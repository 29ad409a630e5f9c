/*
 * Serves two kinds of scene, told apart by the name taken at start. In MainMenu it plays an
 * attention animation while the store's LearnedToPlay is 0. In another scene it makes the
 * vehicle's bodies kinematic at start, and LearnRoation_GotIt later frees them and sets time and
 * sound going again. Each frame it also hides the hint arrow of a pedal that is in use.
 */
#include "level/LearnToPlay_Lesson.hpp"

#include "audio/Audio.hpp"
#include "audio/AudioSource.hpp"
#include "core/Scene.hpp"
#include "core/SceneObject.hpp"
#include "core/Time.hpp"
#include "fx/AnimationPlayer.hpp"
#include "level/GameCanvas.hpp"
#include "level/WheelDust.hpp"
#include "level/lose.hpp"
#include "physics/RigidBody.hpp"
#include "platform/Store.hpp"
#include "state/RaceSignals.hpp"
#include "state/StoreKeys.hpp"
#include "vehicle/JumpPedal.hpp"

namespace game {

namespace {

void setKinematic(engine::SceneObject* o, bool kinematic) {
    // Lookups by tag may find nothing, so callers can pass their results in unchecked.
    if (!o) return;
    if (auto* rb = o->get<engine::RigidBody>()) rb->setKinematic(kinematic);
}

}  // namespace

void LearnToPlay_Lesson::fields(engine::FieldVisitor& v) {
    v("LearnRoationPanel", LearnRoationPanel);
    v("Blocker", Blocker);
    v("LearnFlip", LearnFlip);
    v("JumperArrow", JumperArrow);
    v("BoostArrow", BoostArrow);
    v("ForestDust", ForestDust);
    v("jumpPedal", jumpPedal);
}

void LearnToPlay_Lesson::operations(engine::Operations& ops) {
    ops("LearnRoation_GotIt", [this] { LearnRoation_GotIt(); });
    ops("CheckTerain", [this] { CheckTerain(); });
}

void LearnToPlay_Lesson::start() {
    CurrentScene = scene().name();
    if (Blocker) Blocker->setActive(true);
    if (CurrentScene != "MainMenu") {
        AS = object().get<engine::AudioSource>();
        // The vehicle hangs still where it is until the first lesson is confirmed.
        setVehicleKinematic(true, false);
        return;
    }
    engine::Store* store = engine::Store::current();
    auto* attention = object().get<engine::AnimationPlayer>();
    // An animation that is already running is left to go on rather than started again.
    if (store && attention && store->getInt(keys::LearnedToPlay) == 0 && !attention->isPlaying())
        attention->play();
}

void LearnToPlay_Lesson::update() {
    if (CurrentScene != "MainMenu" && AS) {
        AS->setMute(GameCanvas::Mute_Music);
        if (lose::Lose) AS->stop();
    }
    if (jumpPedal && jumpPedal->JumpValue != 0 && JumperArrow) JumperArrow->setActive(false);
    if (signals::BoostPedal.BoostValue != 0 && BoostArrow) BoostArrow->setActive(false);
}

// Confirms the opening lesson and the flip lesson alike, so it undoes both the held vehicle and
// the frozen game.
void LearnToPlay_Lesson::LearnRoation_GotIt() {
    if (LearnRoationPanel) LearnRoationPanel->setActive(false);
    setVehicleKinematic(false, true);
    // The flip lesson froze the game and its sound; this is the only way back.
    engine::Time::timeScale = 1;
    engine::Audio::setPaused(false);
    if (LearnFlip) LearnFlip->setActive(false);
    if (Blocker) Blocker->setActive(false);
}

// The body above the wheels is reached as the front wheel's parent, so without a front wheel it
// keeps its state. The hold at start leaves the object tagged Player alone, while the release
// passes withDriver and makes that body non-kinematic too.
void LearnToPlay_Lesson::setVehicleKinematic(bool kinematic, bool withDriver) {
    engine::SceneObject* front = scene().findWithTag("FrontWheel");
    setKinematic(scene().findWithTag("BackWheel"), kinematic);
    setKinematic(front, kinematic);
    if (withDriver) setKinematic(scene().findWithTag("Player"), kinematic);
    setKinematic(front ? front->parent() : nullptr, kinematic);
}

void LearnToPlay_Lesson::CheckTerain() {
    attachWheelDust(scene(), ForestDust.name);
}

}  // namespace game

/*
 * Decides from the vehicle's x position and the frame time whether to offer a restart. Each update
 * passes both to observe, which keeps the furthest x and the time since it last grew, and shows or
 * hides the prompt by the answer.
 */
#include "level/StuckWatch.hpp"

#include "core/FieldLimits.hpp"
#include "core/Scene.hpp"
#include "core/SceneObject.hpp"
#include "core/Time.hpp"
#include "level/WinFlag.hpp"
#include "level/lose.hpp"

namespace game {

void StuckWatch::fields(engine::FieldVisitor& v) {
    v("Prompt", Prompt);
    v("StuckSeconds", StuckSeconds);
    v("ProgressStep", ProgressStep);
    engine::requireWithin("StuckWatch.StuckSeconds", StuckSeconds, 0.1f, 600.0f);
    engine::requireWithin("StuckWatch.ProgressStep", ProgressStep, 0.01f, 100.0f);
}

void StuckWatch::start() {
    PromptShown = false;
    showPrompt(false);
}

void StuckWatch::onDestroy() {
    // Another scene (the menu, the test drive) has no prompt to have shown.
    PromptShown = false;
}

// With ProgressStep 1 and a start at 10, x = 11 is no headway yet; 11.5 is, and the next must pass
// 12.5. Comparing with the furthest point lets slow creeping add up, while rocking back and forth
// does not count.
bool StuckWatch::observe(float x, float dt) {
    if (!begun_) {
        begun_ = true;
        startX_ = bestX_ = x;
    }
    if (x > bestX_ + ProgressStep) {
        bestX_ = x;
        stillFor_ = 0;
        moved_ = moved_ || x > startX_ + ProgressStep;
        return false;
    }
    stillFor_ += dt;
    // Time spent waiting at the start never raises the prompt, as moved_ needs a first headway,
    // which also clears stillFor_.
    return moved_ && stillFor_ >= StuckSeconds;
}

void StuckWatch::update() {
    if (WinFlag::WIN || lose::Lose) return showPrompt(false);
    engine::SceneObject* wheel = scene().findWithTag("BackWheel");
    engine::SceneObject* vehicle = wheel ? wheel->parent() : nullptr;
    if (!vehicle) return;
    bool stuck = observe(vehicle->position().x, engine::Time::deltaTime);
    showPrompt(stuck);
    PromptShown = PromptShown || stuck;
}

void StuckWatch::showPrompt(bool shown) {
    if (Prompt && Prompt->activeSelf() != shown) Prompt->setActive(shown);
}

}  // namespace game

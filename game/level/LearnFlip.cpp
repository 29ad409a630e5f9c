/*
 * Stops clock and audio at the first flip reported to flipCounting and shows the lesson panel with
 * its blocker; Counter lets every later flip pass without stopping the game again.
 */
#include "level/LearnFlip.hpp"

#include "audio/Audio.hpp"
#include "core/SceneObject.hpp"
#include "core/Time.hpp"

namespace game {

void LearnFlip::fields(engine::FieldVisitor& v) {
    FlipsEffect::fields(v);
    v("Counter", Counter);
    v("UJustMadeAFlip", UJustMadeAFlip);
    v("Blocker", Blocker);
}

void LearnFlip::start() {
    if (UJustMadeAFlip) UJustMadeAFlip->setActive(false);
}

void LearnFlip::flipCounting() {
    if (Counter != 0) return;
    engine::Time::timeScale = 0;
    if (UJustMadeAFlip) UJustMadeAFlip->setActive(true);
    engine::Audio::setPaused(true);
    if (Blocker) Blocker->setActive(true);
    Counter = 1;
}

}  // namespace game

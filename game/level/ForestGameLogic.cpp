/*
 * Sets a number to 5 at start, whatever the scene stored, then lowers it every frame by a sixtieth
 * of the physics step and writes it to a label.
 */
#include "level/ForestGameLogic.hpp"

#include "core/Time.hpp"
#include "level/LevelName.hpp"
#include "ui/Language.hpp"
#include "ui/Text.hpp"

namespace game {

void ForestGameLogic::fields(engine::FieldVisitor& v) {
    v("Timer", Timer);
    v("TimerText", TimerText);
}

void ForestGameLogic::start() {
    Timer = 5;
}

void ForestGameLogic::update() {
    Timer -= engine::Time::fixedDeltaTime / 60;
    if (TimerText) TimerText->text = engine::Language::decimal(levelname::oneDecimal(Timer));
}

}  // namespace game

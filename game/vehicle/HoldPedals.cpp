#include "vehicle/HoldPedals.hpp"

#include <memory>
#include <sstream>

#include "app/Application.hpp"
#include "core/ContentError.hpp"
#include "core/Engine.hpp"
#include "vehicle/GasOnTouch.hpp"
#include "vehicle/reverseTouch.hpp"

namespace game {

bool parseHeldPedals(const std::string& text, HeldPedals& out) {
    HeldPedals held;
    std::stringstream list(text);
    std::string pedal;
    int count = 0;
    while (std::getline(list, pedal, ',')) {
        if (pedal == "gas")
            held.gas = true;
        else if (pedal == "reverse")
            held.reverse = true;
        else
            return false;
        ++count;
    }
    if (count == 0 || text.back() == ',') return false;
    out = held;
    return true;
}

void HoldPedals::hold() const {
    if (held_.gas) GasOnTouch::GasOn = true;
    if (held_.reverse) reverseTouch::Reverse = true;
}

void addHoldPedalsOption() {
    engine::addGameOption("--hold", [](engine::Engine& engine, const std::string& value) {
        HeldPedals held;
        if (!parseHeldPedals(value, held))
            throw engine::ContentError("--hold takes gas, reverse or gas,reverse, not '" + value +
                                       "'");
        engine.addSystem(std::make_unique<HoldPedals>(held));
    });
}

}  // namespace game

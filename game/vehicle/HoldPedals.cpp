/*
 * Turns the option's text into a set of pedals and keeps them held in each loaded scene. Parsing
 * yields a HeldPedals value, which the option handler gives to a new HoldPedals system. When a
 * scene loads, the system chooses between real presses and writing flags; the presses wait for the
 * end of the first frame. If pressing fails at that point, the system changes over to the flags
 * for the rest of the scene.
 */
#include "vehicle/HoldPedals.hpp"

#include <memory>
#include <sstream>

#include "app/Application.hpp"
#include "core/ContentError.hpp"
#include "core/Engine.hpp"
#include "core/Scene.hpp"
#include "ui/UIInputSystem.hpp"
#include "vehicle/BoostPedal.hpp"
#include "vehicle/GasOnTouch.hpp"
#include "vehicle/JumpPedal.hpp"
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
        else if (pedal == "boost")
            held.boost = true;
        else if (pedal == "jump")
            held.jump = true;
        else
            return false;
        ++count;
    }
    // The count test comes first because back() must not be called on an empty string. The comma
    // test is needed because getline gives no empty last item: "gas," yields just "gas", while
    // "gas,,jump" yields an empty item and already fails in the loop.
    if (count == 0 || text.back() == ',') return false;
    out = held;
    return true;
}

namespace {
template <class Pedal>
engine::SceneObject* firstWith(engine::Scene& scene) {
    engine::SceneObject* found = nullptr;
    scene.forEachObject([&](engine::SceneObject& o) {
        // The walk goes on after a match, so the null test is what keeps the first object.
        if (!found && o.get<Pedal>()) found = &o;
    });
    return found;
}

bool heldPedals(const std::string& value, HeldPedals& held, std::string& error) {
    if (parseHeldPedals(value, held)) return true;
    error =
        "--hold takes a comma-separated list of gas, reverse, boost and jump, not '" + value + "'";
    return false;
}
}  // namespace

std::vector<engine::SceneObject*> HoldPedals::pedalsOf(engine::Scene& scene, HeldPedals held) {
    std::vector<engine::SceneObject*> pedals;
    auto add = [&](bool wanted, engine::SceneObject* o) {
        if (wanted && o) pedals.push_back(o);
    };
    add(held.gas, firstWith<GasOnTouch>(scene));
    add(held.reverse, firstWith<reverseTouch>(scene));
    add(held.boost, firstWith<BoostPedal>(scene));
    add(held.jump, firstWith<JumpPedal>(scene));
    return pedals;
}

bool HoldPedals::press(engine::Scene& scene, HeldPedals held) {
    engine::UIInputSystem* input = engine::UIInputSystem::current();
    std::vector<engine::SceneObject*> pedals = pedalsOf(scene, held);
    if (!input || pedals.empty()) return false;
    int pointer = FirstPointer;
    // Each pedal gets its own pointer, counting down: with gas and jump held, gas takes -100 and
    // jump -101.
    for (engine::SceneObject* pedal : pedals) input->press(*pedal, pointer--);
    return true;
}

void HoldPedals::sceneLoaded(engine::Scene& scene) {
    pressed_ = false;
    writeFlags_ = !engine::UIInputSystem::current() || pedalsOf(scene, held_).empty();
}

void HoldPedals::endFrame(engine::Scene& scene) {
    if (writeFlags_ || pressed_) return;
    // Set before the attempt, so a scene gets one try and the pedals are not pressed again each
    // frame.
    pressed_ = true;
    writeFlags_ = !press(scene, held_);
}

// Boost and jump have no flag here, so without a press they do nothing.
void HoldPedals::writeFlags() const {
    if (!writeFlags_) return;
    if (held_.gas) GasOnTouch::GasOn = true;
    if (held_.reverse) reverseTouch::Reverse = true;
}

void addHoldPedalsOption() {
    engine::addGameOption(
        "--hold",
        [](engine::Engine& engine, const std::string& value) {
            HeldPedals held;
            std::string error;
            if (!heldPedals(value, held, error)) throw engine::ContentError(error);
            engine.addSystem(std::make_unique<HoldPedals>(held));
        },
        [](const std::string& value, std::string& error) {
            HeldPedals held;
            return heldPedals(value, held, error);
        });
}

}  // namespace game

#pragma once
// The developer option "--hold PEDALS" (a comma-separated list of "gas", "reverse", "boost",
// "jump"): the named on-screen pedals are pressed once the scene's pedals have started, through
// the same press path as a finger, and stay held. A scene without pedals (a test track) gets the
// gas and reverse flags written before every frame and after every physics step instead.
#include <string>
#include <vector>

#include "core/System.hpp"

namespace engine {
class SceneObject;
}  // namespace engine

namespace game {

struct HeldPedals {
    bool gas = false;
    bool reverse = false;
    bool boost = false;
    bool jump = false;
};

// False for anything but a comma-separated list of "gas", "reverse", "boost" and "jump".
bool parseHeldPedals(const std::string& text, HeldPedals& out);

class HoldPedals : public engine::System {
  public:
    // The pointers that hold the pedals; no finger, mouse or key uses these.
    static constexpr int FirstPointer = -100;

    explicit HoldPedals(HeldPedals held) : held_(held) {}
    void sceneLoaded(engine::Scene& scene) override;
    void beginFrame(engine::Scene&) override { writeFlags(); }
    void physicsStep(engine::Scene&, float) override { writeFlags(); }
    // After the first frame's start hooks, so the pedals' own start does not clear the press.
    void endFrame(engine::Scene& scene) override;

    // The objects of the scene's pedals that `held` names, in the order gas, reverse, boost, jump.
    static std::vector<engine::SceneObject*> pedalsOf(engine::Scene& scene, HeldPedals held);
    // Presses those pedals through the UI input system; false when the scene has none (or there
    // is no input system).
    static bool press(engine::Scene& scene, HeldPedals held);

  private:
    void writeFlags() const;

    HeldPedals held_;
    bool writeFlags_ = false;
    bool pressed_ = false;
};

// Declares the option to the application.
void addHoldPedalsOption();

}  // namespace game

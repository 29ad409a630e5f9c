#pragma once
// The developer option "--autopilot": a driver that plays a level through the on-screen pedals,
// pressing and lifting them through the same path as a finger. It looks only at what a player
// sees: the vehicle's place, angle and speed, whether its wheels touch, the pedals' meters and
// the track ahead within sight (AutopilotRules.hpp decides). The level checker runs every level
// with it.
#include <map>

#include "core/Ref.hpp"
#include "core/System.hpp"
#include "vehicle/AutopilotRules.hpp"

namespace game {

class Autopilot : public engine::System {
  public:
    // The pointers that press the pedals; no finger, mouse, key or --hold uses these.
    static constexpr int FirstPointer = -200;

    void sceneLoaded(engine::Scene& scene) override;
    // After the frame's start hooks and updates, like a finger between two frames.
    void endFrame(engine::Scene& scene) override;

  private:
    enum PedalSlot { Gas, Reverse, Boost, Jump, Slots };
    bool see(engine::Scene& scene, autopilot::View& view);
    // What a ray down at x meets: the ground, and a roof over it if there is one.
    void look(engine::Scene& scene, int key);
    float groundAt(engine::Scene& scene, float x);
    float roofAt(engine::Scene& scene, float x);
    void forgetBehind(float x);
    void hold(PedalSlot slot, bool down);
    void tap(PedalSlot slot);

    engine::ObjectRef pedals_[Slots];
    bool held_[Slots] = {};
    autopilot::Memory memory_;
    std::map<int, float> ground_;  // the track's height by half unit of x, as far as seen
    std::map<int, float> roof_;    // a roof's underside over it (very high: none)
};

// Declares the option to the application.
void addAutopilotOption();

}  // namespace game

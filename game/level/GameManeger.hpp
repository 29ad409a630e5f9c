#pragma once
// The level manager: creates the chosen vehicle when the level is created.
#include <string>

#include "core/Component.hpp"
#include "core/Registry.hpp"
#include "state/RaceSignals.hpp"

namespace engine {
class AudioSource;
}

namespace game {

class GameManeger : public engine::Behaviour {
    TT_COMPONENT(GameManeger)
  public:
    // A flip was just counted. Cleared when the level manager is created and each frame
    // the vehicle is level again (0 < angle < 10).
    static inline bool& Flip = signals::GameManeger.Flip;

    void fields(engine::FieldVisitor& v) override;

    void awake() override;
    void update() override;

    // Attaches the world's wheel dust to the vehicle just created.
    void CheckTerain();

    // The dust template for a scene by its first letter; empty for a world without dust.
    const engine::TemplateRef& dustFor(const std::string& sceneName) const;
    // The template of a vehicle index 0..9; a slot naming a template that does not exist yet
    // gives the Jeep, so every garage choice can drive.
    const engine::TemplateRef& vehicleTemplate(int index) const;

    std::string currentScene;
    engine::TemplateRef Jeep, Trucktor, Army, Buggy, RedCar, SuperJeep, Electric, SuperCharger,
        MonsterTruck, Train;
    engine::TemplateRef ForestDust, SnowDust, SandDust, RockyDust;
    engine::Ref<engine::AudioSource> AS;

    // The vehicle created for this level, or nullptr.
    engine::ObjectRef vehicle;
};

}  // namespace game

#pragma once
// On ground that vehicles hit: a body hitting it fast throws a burst of the world's debris where
// it hit, larger for a faster body, up to the world's cap.
#include <string>

#include "core/Component.hpp"
#include "core/Registry.hpp"

namespace game {

class GroundDust : public engine::Behaviour {
    TT_COMPONENT(GroundDust)
  public:
    // Squared speeds up to this make no burst.
    static constexpr float QuietSpeedSquared = 20;
    static constexpr float SizePerSpeedSquared = 1.0f / 150;
    static constexpr float BurstSeconds = 1;

    void fields(engine::FieldVisitor& v) override;
    void start() override;
    void onCollisionEnter(const engine::Collision& c) override;

    engine::TemplateRef ForestPS;
    engine::TemplateRef SnowPS;
    engine::TemplateRef DesertPS;
    engine::TemplateRef RockyPS;
    std::string currentScene;  // the scene's name when the script started

  private:
    // The world's burst and its start-size cap; nullptr outside the four worlds.
    const engine::TemplateRef* burstFor(float& cap) const;
};

}  // namespace game

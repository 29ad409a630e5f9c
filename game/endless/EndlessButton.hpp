#pragma once
// A world's endless-drive button under its card in the world selection: open once the world's
// first level is won (its level-reached key above 0); its "Lock" child shows while it is not.
// Scene fields: "World" ("Forest", "Cave", "Ice", "Desert"), "Daily" (the day's track),
// "advertScript". Button action: Play.
#include <string>

#include "core/Component.hpp"
#include "core/Registry.hpp"

namespace game {

class AdvertScript;

class EndlessButton : public engine::Behaviour {
    TT_COMPONENT(EndlessButton)
  public:
    void fields(engine::FieldVisitor& v) override;
    void operations(engine::Operations& ops) override;
    void start() override;

    // Whether the world's first level has been won.
    bool open() const;
    // The endless scene of the world (or of its day).
    std::string sceneName() const;
    void Play();

    std::string World = "Forest";
    bool Daily = false;
    engine::Ref<AdvertScript> advertScript;
};

}  // namespace game

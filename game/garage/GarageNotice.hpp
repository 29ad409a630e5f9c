#pragma once
// Says why the garage refused a purchase: "Need 1200 more gold" for a moment, with the locked
// sound and a shake of the button that was pressed, and, while the hourly reward offer is open,
// a button that takes it. On an object of the garage panel that the scene keeps hidden until a
// refusal.
// Scene fields: "Label" (the message), "Offer" (the reward button, shown only while the offer is
// open), "Locked_AS" (the locked sound), "Seconds" (how long it shows, = 2), "Shake" (the clip
// played on the pressed button, = "LockedShake").
#include <string>

#include "core/Component.hpp"
#include "core/Registry.hpp"

namespace engine {
class AudioSource;
class SceneObject;
class Text;
}  // namespace engine

namespace game {

class GarageNotice : public engine::Behaviour {
    TT_COMPONENT(GarageNotice)
  public:
    void fields(engine::FieldVisitor& v) override;
    void operations(engine::Operations& ops) override;
    void update() override;

    // Too little gold for `price`: shows what is missing and shakes `pressed`.
    void NotEnoughGold(int price, engine::SceneObject* pressed);
    void Hide();

    // The message for a balance short of a price.
    static std::string message(int price, int gold);

    engine::Ref<engine::Text> Label;
    engine::ObjectRef Offer;
    engine::Ref<engine::AudioSource> Locked_AS;
    float Seconds = 2;
    std::string Shake = "LockedShake";
};

}  // namespace game

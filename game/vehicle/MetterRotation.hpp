#pragma once
// The speed gauge's needle: sweeps 240 degrees clockwise from rest at standstill to full
// deflection at the vehicle's top speed, easing a tenth of the way each physics step; it drops
// to rest at once while reversing or once the driver is thrown out. At start it writes the
// gauge's four scale labels (0, a quarter, three quarters and all of the top speed).
#include <vector>

#include "core/Component.hpp"
#include "core/Ref.hpp"
#include "core/Registry.hpp"

namespace engine {
class RigidBody;
class Text;
}  // namespace engine

namespace game {

class MetterRotation : public engine::Behaviour {
    TT_COMPONENT(MetterRotation)
  public:
    static constexpr float FullSweep = -240;  // degrees at top speed; negative turns clockwise
    static constexpr float Easing = 0.1f;     // share of the way the needle moves per step

    void fields(engine::FieldVisitor& v) override;
    void start() override;
    void fixedUpdate() override;

    // The label texts for a top speed: 0, a quarter and three quarters (halves to even), all.
    static std::vector<int> scaleFor(int topSpeed);

    float AngleToRotate = 0;
    std::vector<engine::Ref<engine::Text>>
        Speeds;  // lower left, upper left, upper right, lower right
    int TopSpeed = 0;

  private:
    bool driverSeated() const;
    engine::Ref<engine::RigidBody> vehicleBody_;
};

}  // namespace game

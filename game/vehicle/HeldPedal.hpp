#pragma once
// A pedal that only publishes whether it is held (gas, reverse) and shows the held / released
// picture on the image of its parent. Each pedal names the class-wide flag it owns.
#include <string>

#include "core/Component.hpp"

namespace engine {
class Image;
}  // namespace engine

namespace game {

class HeldPedal : public engine::Behaviour {
  public:
    void fields(engine::FieldVisitor& v) override;

    void start() override;
    void onPointerDown(const engine::PointerEvent& e) override;
    void onPointerUp(const engine::PointerEvent& e) override;

    engine::Ref<engine::Image> GasImage;
    std::string GasPressedSprite;
    std::string GasUnpressedSprite;

  protected:
    explicit HeldPedal(bool& held) : held_(held) {}

  private:
    bool& held_;
};

}  // namespace game

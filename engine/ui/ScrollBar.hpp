#pragma once
// A scroll bar whose value (0..1) scrolls a content rectangle (a row of cards, a list) inside its
// parent, the viewport. Dragging the bar or its handle sets the value.
// Scene fields: "value" (= 0), "direction" (horizontal or vertical), "handle" (object whose anchors
// show the value), "content" (object moved by the value), "size" (handle length 0..1, = 0.2; set
// from the content's overflow when there is content), "numberOfSteps" (0 = continuous).
#include <functional>
#include <vector>

#include "core/Component.hpp"
#include "core/Registry.hpp"

namespace engine {

class ScrollBar : public Component {
    TT_COMPONENT(ScrollBar)
  public:
    enum class Direction { Horizontal, Vertical };
    void fields(FieldVisitor& v) override;
    void start() override;
    void update() override;
    void lateUpdate() override;
    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;

    void setValue(float v);
    void addListener(std::function<void(float)> listener) {
        listeners_.push_back(std::move(listener));
    }
    // How far (reference units) the content can move: its length beyond the viewport's.
    float overflow() const { return overflow_; }

    float value = 0;
    Direction direction = Direction::Horizontal;
    ObjectRef handle;
    ObjectRef content;
    float size = 0.2f;
    int numberOfSteps = 0;

  private:
    void measureContent();
    void place();
    void dragTo(Vec2 screen);

    std::vector<std::function<void(float)>> listeners_;
    Vec2 contentHome_;
    float overflow_ = 0;
    int dragPointer_ = -1000000;
    float grab_ = 0;  // where on the handle it was taken, -0.5..0.5 of its length
};

}  // namespace engine

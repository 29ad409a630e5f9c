#pragma once
// Drags a horizontal scroll bar's content with the finger or the mouse: on the viewport the content
// scrolls in, a pointer pressed on anything inside it that then moves further than `slop` along the
// bar takes the content with it (the control it pressed goes up without a click, so a tap still
// clicks and a drag never does). Let go, the content glides on with the pointer's speed and
// settles with the centre of the nearest of `snapTargets` in the viewport's centre (as near as
// the bar's ends allow), on a critically damped spring.
// Scene fields: "scrollBar" (the ScrollBar whose value it moves), "snapTargets" (objects to
// settle on; none: it stops where the glide ends), "slop" (reference units a press may move and
// still be a tap, = 24), "glide" (seconds of the release speed the settling point looks ahead,
// = 0.25), "stiffness" (the spring's rate, 1/s, = 14).
#include <vector>

#include "core/Component.hpp"
#include "core/Registry.hpp"

namespace engine {

class ScrollBar;

class ScrollDrag : public Component {
    TT_COMPONENT(ScrollDrag)
  public:
    void fields(FieldVisitor& v) override;
    void update() override;
    void onDisable() override;

    bool settling() const { return settling_; }
    // The snap target whose centre is nearest the viewport's centre; nullptr without targets.
    SceneObject* centred();
    // The bar value that puts `target`'s centre in the viewport's centre, within 0..1.
    float valueCentring(SceneObject& target);

    Ref<ScrollBar> scrollBar;
    std::vector<ObjectRef> snapTargets;
    float slop = 24;
    float glide = 0.25f;
    float stiffness = 14;

  private:
    static constexpr int NoPointer = -1000000;
    void follow(float dt);
    void pickPointer();
    void release();
    void settle(float dt);
    // Screen pixels the content moves for the whole value range (0 when it cannot scroll).
    float pixelsPerValue();
    float viewportCentre();
    void setValue(float v);

    int pointer_ = NoPointer;
    bool dragging_ = false;
    float grabX_ = 0;      // the pointer's screen x when the drag took the content
    float grabValue_ = 0;  // the bar's value then
    float lastValue_ = 0;  // what this last set, to see a value set by someone else
    float velocity_ = 0;   // value per second
    bool settling_ = false;
    float target_ = 0;
};

}  // namespace engine

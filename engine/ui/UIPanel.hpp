#pragma once
// A panel: a UI object shown and hidden as a whole (a menu page, a pop-up card). Each time it is
// shown it eases into place - it rises by `offset` and grows from `startScale` over `duration`
// seconds of unscaled time - so a page change reads as a movement, not a cut. The debug report
// lists the shown panels by name.
// Scene fields: "duration" (= 0.22 s; 0 shows at once), "offset" (= [0, -70] reference units,
// where it starts from), "startScale" (= 0.94).
#include "core/Component.hpp"
#include "core/Registry.hpp"

namespace engine {

class UIRect;

class UIPanel : public Component {
    TT_COMPONENT(UIPanel)
  public:
    void fields(FieldVisitor& v) override;
    void awake() override;
    void onEnable() override;
    void update() override;

    // Still easing in.
    bool moving() const { return elapsed_ < duration; }
    // Where the ease is, 0 (just shown) .. 1 (in place), for a time into it.
    static float ease(float t, float duration);

    float duration = 0.22f;
    Vec2 offset{0, -70};
    float startScale = 0.94f;

  private:
    void capture();
    void place(float k);

    UIRect* rect_ = nullptr;
    Vec2 restPosition_;
    Vec3 restScale_{1, 1, 1};
    float elapsed_ = 1e9f;
    bool captured_ = false;
};

}  // namespace engine

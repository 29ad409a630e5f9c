#pragma once
// Base of what a canvas draws (images, text labels). Scene fields: "color" (= white),
// "raycastTarget" (whether presses stop here). `tint` is a run-time multiplier a Button sets to
// show pressed and disabled states.
#include "core/Component.hpp"
#include "ui/UINode.hpp"

namespace engine {

struct RenderContext;

class Graphic : public Component {
  public:
    void fields(FieldVisitor& v) override;
    virtual void draw(RenderContext& ctx, const UINode& node) = 0;
    Color drawColor() const;

    Color color;
    Color tint;
    bool raycastTarget = true;
};

}  // namespace engine

#pragma once
// The root of a UI drawn over the world. The canvas is laid out in reference units: one reference
// unit is `scaleFactor` screen pixels, where the factor blends the width ratio and the height
// ratio (geometrically) by matchWidthOrHeight: 0 keeps the reference width, 1 the reference height.
// A landscape game matches height, so controls keep their size and a wider phone gets more room.
// Scene fields: "referenceResolution" (= [1920, 1080]), "matchWidthOrHeight" (= 1), "sortOrder"
// (= 0; higher draws on top and is hit first).
#include "core/Component.hpp"
#include "core/Registry.hpp"

namespace engine {

class Canvas final : public Component {
    TT_COMPONENT(Canvas)
  public:
    void fields(FieldVisitor& v) override;

    static float scaleFactor(Vec2 screen, Vec2 reference, float matchWidthOrHeight);
    float scaleFactor(int screenWidth, int screenHeight) const {
        return scaleFactor(Vec2(float(screenWidth), float(screenHeight)), referenceResolution,
                           matchWidthOrHeight);
    }

    Vec2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 1;
    int sortOrder = 0;
};

}  // namespace engine

#pragma once
// Base of everything drawn in the world. Drawing order: sorting layer (back to front, see
// SortingLayers), then order in layer, then render queue, then z (larger z is further away and
// drawn first), then hierarchy order.
// Scene fields: "sortingLayer" (= "Default"), "orderInLayer" (= 0), "renderQueue" (= 3000).
#include <string>

#include "core/Component.hpp"

namespace engine {

struct RenderContext;
struct DrawKey;

class Renderer : public Component {
  public:
    void fields(FieldVisitor& v) override;
    virtual void draw(RenderContext& ctx) = 0;
    // Adds what draw() would show and where to `key`, so a cached drawing of it can be reused
    // (see BackdropCache); by default a renderer cannot tell, and is drawn every frame.
    virtual void describe(RenderContext& ctx, DrawKey& key);

    std::string sortingLayer = "Default";
    int orderInLayer = 0;
    int renderQueue = 3000;
};

}  // namespace engine

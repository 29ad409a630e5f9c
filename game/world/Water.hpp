#pragma once
// A water pool's live surface: the mud's, with its own cells and a detector that splashes harder.
#include "core/Registry.hpp"
#include "world/FluidSurface.hpp"

namespace game {

class Water : public FluidSurface {
    TT_COMPONENT(Water)
  public:
    engine::TemplateRef watermesh;  // display object of one cell: a MeshRenderer

  protected:
    engine::TemplateRef& cellTemplate() override { return watermesh; }
    const char* cellTemplateField() const override { return "watermesh"; }
    void addDetector(engine::SceneObject& trigger) override;
    const char* splashEvent() const override { return "waterSplash"; }
};

}  // namespace game

#pragma once
// A mud pool's live surface.
#include "core/Registry.hpp"
#include "world/FluidSurface.hpp"

namespace game {

class Mud : public FluidSurface {
    TT_COMPONENT(Mud)
  public:
    engine::TemplateRef mudmesh;  // display object of one cell: a MeshRenderer

  protected:
    engine::TemplateRef& cellTemplate() override { return mudmesh; }
    const char* cellTemplateField() const override { return "mudmesh"; }
    void addDetector(engine::SceneObject& trigger) override;
    const char* splashEvent() const override { return "mudSplash"; }
};

}  // namespace game

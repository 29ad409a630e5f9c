#pragma once
// A live fluid surface: spring columns along the pool's top, a line through them, one filled cell
// per gap reaching down into the ground under it (never below the pool's bottom), and a trigger
// strip under each cell that reports bodies falling in. The body takes the shape of its pit: a
// column standing on ground above the rest height is dry, its cells end there and the line stops
// at the last wet column. `Mud` and `Water` are this surface with their own cell look and detector.
// The surface never pushes or slows a body; it only reacts to bodies entering it.
#include <string>
#include <vector>

#include "core/Component.hpp"
#include "core/Fields.hpp"
#include "core/Ref.hpp"
#include "world/FluidColumns.hpp"

namespace engine {
class LineRenderer;
class MeshRenderer;
class SceneObject;
}  // namespace engine

namespace game {

class FluidSurface : public engine::Behaviour {
  public:
    static constexpr float z = -1;  // depth of the line points and of every cell vertex

    void fields(engine::FieldVisitor& v) override;
    void start() override;
    void fixedUpdate() override;

    // Builds nodes, line, cells and triggers; the surface extends right of `Left`.
    void SpawnWater(float Left, float Width, float Top, float Bottom);
    // Adds `velocity` (units per step) to the node nearest `xpos` and throws a splash there;
    // nothing outside the surface.
    void Splash(float xpos, float velocity);
    // The four vertices of every cell from the current node heights.
    void UpdateMeshes();

    const FluidColumns& columns() const { return columns_; }
    // Lowest drawn point of each node's column: the ground under it and BedCover more, held at
    // the pool's bottom; a dry column's is its rest height.
    const std::vector<float>& bed() const { return bed_; }
    bool dry(int node) const { return node < wetFrom_ || node > wetTo_; }

    // How far a cell reaches under the ground it stands on: over the ground's grass band.
    static constexpr float BedCover = 1.2f;

    engine::Ref<engine::LineRenderer> Body;
    std::vector<engine::ObjectRef> meshobjects;  // children of the pool, live as long as it
    std::vector<engine::ObjectRef> colliders;
    std::vector<engine::Ref<engine::MeshRenderer>> meshes;
    engine::TemplateRef splash;
    engine::Color mat{1, 1, 1, 1};  // the surface line's colour
    engine::ObjectRef Bot;

  protected:
    // The cell template's field: `mudmesh` or `watermesh`.
    virtual engine::TemplateRef& cellTemplate() = 0;
    virtual const char* cellTemplateField() const = 0;
    virtual void addDetector(engine::SceneObject& trigger) = 0;
    // The name under which the scene counts this pool's splashes.
    virtual const char* splashEvent() const = 0;

  private:
    void makeCell(int i);
    void throwSplash(int k, float velocity);
    // The ground under each node, found by a ray from over the rest height.
    void findBed();
    int wetNode(int node) const {
        return node < wetFrom_ ? wetFrom_ : node > wetTo_ ? wetTo_ : node;
    }

    FluidColumns columns_;
    std::vector<float> bed_;
    int wetFrom_ = 0, wetTo_ = -1;
    bool triggersOff_ = false;
};

}  // namespace game

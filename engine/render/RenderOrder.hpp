#pragma once
// The world's drawing order for a frame.
#include <vector>

namespace engine {

class Scene;
class Renderer;

class RenderOrder {
  public:
    // Every active and enabled renderer of the scene, back to front.
    static std::vector<Renderer*> sorted(const Scene& scene);
};

}  // namespace engine

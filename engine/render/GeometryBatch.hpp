#pragma once
// Triangles collected for one SDL_RenderGeometry call (one texture per batch).
#include <vector>

#include <SDL.h>

#include "core/Math.hpp"

namespace engine {

class GeometryBatch {
  public:
    int vertex(Vec2 position, SDL_Color color, Vec2 uv = {}) {
        vertices_.push_back({{position.x, position.y}, color, {uv.x, uv.y}});
        return int(vertices_.size()) - 1;
    }
    void triangle(int a, int b, int c) { indices_.insert(indices_.end(), {a, b, c}); }
    // Corners in order around the quad, with their texture coordinates.
    void quad(const Vec2 corners[4], const Vec2 uvs[4], SDL_Color color);
    // Submits everything with `texture` (nullptr = plain colours) and empties the batch.
    void draw(SDL_Renderer* renderer, SDL_Texture* texture);
    bool empty() const { return indices_.empty(); }
    std::size_t vertexCount() const { return vertices_.size(); }
    std::size_t triangleCount() const { return indices_.size() / 3; }
    void clear() {
        vertices_.clear();
        indices_.clear();
    }

  private:
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine

#pragma once
// A run-time mesh: vertices in the object's local space, optional texture coordinates and colours
// per vertex, and triangles as index triples.
#include <vector>

#include "core/Math.hpp"

namespace engine {

struct Mesh {
    std::vector<Vec2> vertices;
    std::vector<Vec2> uvs;       // one per vertex, or empty
    std::vector<Color> colors;   // one per vertex, or empty (white)
    std::vector<int> triangles;  // three indices per triangle

    void clear() {
        vertices.clear();
        uvs.clear();
        colors.clear();
        triangles.clear();
    }
    // True when every index names a vertex and the index count is a multiple of three.
    bool valid() const {
        if (triangles.size() % 3 != 0) return false;
        for (int i : triangles)
            if (i < 0 || i >= int(vertices.size())) return false;
        return true;
    }
};

}  // namespace engine

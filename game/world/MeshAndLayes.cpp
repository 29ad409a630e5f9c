/*
 * Assigns the drawing layer and queue once at start, preferring a mesh renderer over a terrain
 * renderer and doing nothing without either.
 */
#include "world/MeshAndLayes.hpp"

#include "core/SceneObject.hpp"
#include "render/MeshRenderer.hpp"
#include "render/TerrainRenderer.hpp"

namespace game {

void MeshAndLayes::start() {
    engine::Renderer* r = object().get<engine::MeshRenderer>();
    if (!r) r = object().get<engine::TerrainRenderer>();
    if (!r) return;
    r->sortingLayer = "Terrain";
    r->renderQueue = 3000;
}

}  // namespace game

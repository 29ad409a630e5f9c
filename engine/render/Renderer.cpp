/*
 * Passes a renderer's three sorting keys through a field visitor, refuses unknown layers, and by
 * default keeps its drawing from being cached.
 */
#include "render/Renderer.hpp"

#include "core/ContentError.hpp"
#include "render/DrawKey.hpp"
#include "render/SortingLayers.hpp"

namespace engine {

void Renderer::fields(FieldVisitor& v) {
    std::string layer = sortingLayer;
    int order = orderInLayer, queue = renderQueue;
    v("sortingLayer", layer);
    v("orderInLayer", order);
    v("renderQueue", queue);
    // Assigned through SortKey, so a value the visitor left alone does not count as a change; all
    // three are set before the layer check can throw.
    sortingLayer = layer;
    orderInLayer = order;
    renderQueue = queue;
    if (SortingLayers::index(sortingLayer) < 0) {
        std::string known;
        for (auto& n : SortingLayers::names()) known += (known.empty() ? "" : ", ") + n;
        throw ContentError(std::string(typeName()) + ".sortingLayer: unknown sorting layer '" +
                           sortingLayer.get() + "' (known: " + known + ")");
    }
}

void Renderer::describe(RenderContext&, DrawKey& key) {
    key.cacheable = false;
}

}  // namespace engine

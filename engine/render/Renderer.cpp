#include "render/Renderer.hpp"

#include "core/ContentError.hpp"
#include "render/DrawKey.hpp"
#include "render/SortingLayers.hpp"

namespace engine {

void Renderer::fields(FieldVisitor& v) {
    v("sortingLayer", sortingLayer);
    v("orderInLayer", orderInLayer);
    v("renderQueue", renderQueue);
    if (SortingLayers::index(sortingLayer) < 0) {
        std::string known;
        for (auto& n : SortingLayers::names()) known += (known.empty() ? "" : ", ") + n;
        throw ContentError(std::string(typeName()) + ".sortingLayer: unknown sorting layer '" +
                           sortingLayer + "' (known: " + known + ")");
    }
}

void Renderer::describe(RenderContext&, DrawKey& key) {
    key.cacheable = false;
}

}  // namespace engine

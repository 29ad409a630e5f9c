#include "render/RenderOrder.hpp"

#include <algorithm>
#include <tuple>

#include "core/Scene.hpp"
#include "render/Renderer.hpp"
#include "render/SortingLayers.hpp"

namespace engine {

std::vector<Renderer*> RenderOrder::sorted(const Scene& scene) {
    struct Entry {
        int layer, order, queue;
        float z;
        int sequence;
        Renderer* r;
    };
    std::vector<Entry> entries;
    int sequence = 0;
    scene.forEachObject([&](SceneObject& o) {
        if (!o.activeInHierarchy()) return;
        for (auto& c : o.components()) {
            auto* r = dynamic_cast<Renderer*>(c.get());
            if (!r || !r->enabled()) continue;
            int layer = SortingLayers::index(r->sortingLayer);
            entries.push_back(
                {layer, r->orderInLayer, r->renderQueue, o.position().z, sequence++, r});
        }
    });
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        // Larger z is further from the camera, so it comes first.
        return std::tuple(a.layer, a.order, a.queue, -a.z, a.sequence) <
               std::tuple(b.layer, b.order, b.queue, -b.z, b.sequence);
    });
    std::vector<Renderer*> out;
    out.reserve(entries.size());
    for (auto& e : entries) out.push_back(e.r);
    return out;
}

}  // namespace engine

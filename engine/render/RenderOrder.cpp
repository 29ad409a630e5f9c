#include "render/RenderOrder.hpp"

#include <algorithm>
#include <tuple>

#include "core/Scene.hpp"
#include "render/Renderer.hpp"
#include "render/SortingLayers.hpp"

namespace engine {

bool RenderOrder::Entry::operator<(const Entry& o) const {
    // Larger z is further from the camera, so it comes first.
    return std::tuple(layer, order, queue, -z, sequence) <
           std::tuple(o.layer, o.order, o.queue, -o.z, o.sequence);
}

// Takes the renderer's sorting keys; true when any changed.
bool RenderOrder::refresh(Entry& e) {
    Renderer& r = *e.r;
    bool changed = false;
    if (r.sortingLayer != e.layerNameSeen) {
        e.layerNameSeen = r.sortingLayer;
        e.layer = SortingLayers::index(r.sortingLayer);
        changed = true;
    }
    if (r.orderInLayer != e.order || r.renderQueue != e.queue) {
        e.order = r.orderInLayer;
        e.queue = r.renderQueue;
        changed = true;
    }
    // Objects of a 2D level rarely leave their plane: the object's own z and its parents' are
    // compared every frame, and the world position is worked out only when one moved.
    float localZ = r.object().localPosition().z;
    for (const SceneObject* p = r.object().parent(); p; p = p->parent())
        localZ += p->localPosition().z;
    if (localZ != e.localZ || changed) {
        e.localZ = localZ;
        float z = r.object().position().z;
        changed |= z != e.z;
        e.z = z;
    }
    return changed;
}

std::vector<RenderOrder::Entry> RenderOrder::collect(const Scene& scene) {
    std::vector<Entry> entries;
    int sequence = 0;
    scene.forEachObject([&](SceneObject& o) {
        for (auto& c : o.components()) {
            auto* r = dynamic_cast<Renderer*>(c.get());
            if (!r) continue;
            Entry e{0, 0, 0, 0, sequence++, r, 0, {}};
            e.layerNameSeen = "\n";  // no layer's name: the first refresh takes the keys
            refresh(e);
            entries.push_back(std::move(e));
        }
    });
    std::sort(entries.begin(), entries.end());
    return entries;
}

std::vector<Renderer*> RenderOrder::sorted(const Scene& scene) {
    std::vector<Renderer*> out;
    for (auto& e : collect(scene))
        if (e.r->enabled() && e.r->object().activeInHierarchy()) out.push_back(e.r);
    return out;
}

const std::vector<Renderer*>& RenderOrder::current() {
    bool changed = false;
    if (version_ != scene_.hierarchyVersion()) {
        keysSeen_ = Renderer::sortKeyChanges();
        depthSeen_ = scene_.depthVersion();
        entries_ = collect(scene_);
        version_ = scene_.hierarchyVersion();
        ++rebuilds_;
        changed = true;
    } else if (keysSeen_ != Renderer::sortKeyChanges() || depthSeen_ != scene_.depthVersion()) {
        keysSeen_ = Renderer::sortKeyChanges();
        depthSeen_ = scene_.depthVersion();
        ++keyReads_;
        for (Entry& e : entries_) changed |= refresh(e);
        if (changed) std::sort(entries_.begin(), entries_.end());
    }
    if (changed || activitySeen_ != scene_.activityVersion()) {
        activitySeen_ = scene_.activityVersion();
        shown_.clear();
        for (const Entry& e : entries_)
            if (e.r->enabled() && e.r->object().activeInHierarchy()) shown_.push_back(e.r);
    }
    return shown_;
}

}  // namespace engine

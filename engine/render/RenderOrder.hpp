#pragma once
// The world's drawing order for a frame. Kept per scene: the list of renderers is built from the
// hierarchy only when that changes (objects or components come or go, parents or sibling order
// change), the renderers' keys are looked at again only after one was set to a new value or an
// object's own z changed, and the shown ones are picked again only after something was switched
// on or off. A frame in which none of that happened costs nothing however long the level is.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Scene.hpp"

namespace engine {

class Renderer;

class RenderOrder : public SceneService {
  public:
    explicit RenderOrder(Scene& scene) : scene_(scene) {}

    // Every active and enabled renderer of the scene, back to front.
    const std::vector<Renderer*>& current();
    // The same, built from scratch (what current() must always equal).
    static std::vector<Renderer*> sorted(const Scene& scene);
    // How often current() has built its list from the hierarchy (tests).
    long rebuilds() const { return rebuilds_; }
    // How often current() has looked at every renderer's keys again (tests).
    long keyReads() const { return keyReads_; }

  private:
    struct Entry {
        int layer, order, queue;
        float z;
        int sequence;
        Renderer* r;
        float localZ;               // the object's and its parents' own z, to notice a move
        std::string layerNameSeen;  // the name the layer index was taken from
        bool operator<(const Entry& o) const;
    };
    static std::vector<Entry> collect(const Scene& scene);
    static bool refresh(Entry& e);

    Scene& scene_;
    std::vector<Entry> entries_;  // every renderer, shown or not, in drawing order
    std::vector<Renderer*> shown_;
    std::uint64_t version_ = ~std::uint64_t(0);
    std::uint64_t keysSeen_ = 0, depthSeen_ = 0, activitySeen_ = 0;
    long rebuilds_ = 0;
    long keyReads_ = 0;
};

}  // namespace engine

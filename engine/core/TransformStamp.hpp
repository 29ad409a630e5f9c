#pragma once
// Remembers the local placement of an object and of every parent up to the root, so the physics
// step (or a sprite keeping its bounds) can tell cheaply whether anything (a script, a moved
// parent, a re-parenting) moved the object since it last looked, without recomputing world
// transforms every step.
#include <vector>

#include "core/SceneObject.hpp"

namespace engine {

class TransformStamp {
  public:
    void capture(const SceneObject& object) {
        chain_.clear();
        for (const SceneObject* o = &object; o; o = o->parent())
            chain_.push_back({o, o->localPosition(), o->localRotation(), o->localScale()});
    }

    bool matches(const SceneObject& object) const {
        const SceneObject* o = &object;
        for (const Link& l : chain_) {
            if (o != l.object || !(o->localPosition() == l.position) ||
                !(o->localRotation() == l.rotation) || !(o->localScale() == l.scale))
                return false;
            o = o->parent();
        }
        return o == nullptr && !chain_.empty();
    }

    void clear() { chain_.clear(); }

  private:
    struct Link {
        const SceneObject* object;
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    std::vector<Link> chain_;
};

}  // namespace engine

#pragma once
// Counts of named happenings in one scene (splashes, throws, particles emitted), for reports and
// tools. The counts belong to the scene: a scene load starts them again from nothing.
#include <map>
#include <string>

#include "core/Scene.hpp"

namespace engine {

class SceneEvents : public SceneService {
  public:
    explicit SceneEvents(Scene&) {}
    static SceneEvents& of(Scene& scene) { return scene.service<SceneEvents>(); }

    void add(const std::string& name, long count = 1) { counts_[name] += count; }
    long count(const std::string& name) const {
        auto it = counts_.find(name);
        return it == counts_.end() ? 0 : it->second;
    }
    const std::map<std::string, long>& counts() const { return counts_; }

  private:
    std::map<std::string, long> counts_;
};

}  // namespace engine

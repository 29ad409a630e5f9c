#pragma once
// Base of what scripts may hold across frames (scene objects, components): it hands out a
// liveness token that it clears when it goes, so a Ref can tell a freed target from a live one
// without touching it.
#include <memory>

namespace engine {

class Tracked {
  public:
    Tracked() = default;
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;

    // Made on the first handle only: most components are never held by another.
    const std::shared_ptr<bool>& liveness() const {
        if (!alive_) alive_ = std::make_shared<bool>(true);
        return alive_;
    }

  protected:
    ~Tracked() { markGone(); }
    // From here on every handle reads null (an owner clears it before freeing its parts).
    void markGone() {
        if (alive_) *alive_ = false;
    }

  private:
    mutable std::shared_ptr<bool> alive_;
};

}  // namespace engine

/*
 * Ties a component's enabled flag to its enable and disable hooks, and hands its timers to the
 * scene under the component and an operation name. The timer calls need an attached object, since
 * scene() dereferences it unchecked; setEnabled and callOperation also work without one.
 */
#include "core/Component.hpp"

#include "core/Excerpt.hpp"
#include "core/Log.hpp"
#include "core/Scene.hpp"
#include "core/SceneObject.hpp"

namespace engine {

Scene& Component::scene() const {
    return object_->scene();
}

void Component::setEnabled(bool on) {
    if (on == enabled_) return;
    // Read before the flag changes, since isActiveAndEnabled depends on it.
    bool wasLive = isActiveAndEnabled();
    enabled_ = on;
    if (object_) ++object_->scene().activityVersion_;
    // Before awake, or under an inactive object, only the flag and the version change; no hook
    // runs.
    if (!object_ || !object_->activeInHierarchy() || !awoken_) return;
    if (wasLive && !on) onDisable();
    if (!wasLive && on) onEnable();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_ && object_->activeInHierarchy();
}

void Component::invoke(const std::string& operation, float delay) {
    scene().addTimer(this, operation, delay, 0, false);
}

void Component::invokeRepeating(const std::string& operation, float delay, float interval) {
    scene().addTimer(this, operation, delay, interval, true);
}

void Component::cancelInvoke() {
    scene().cancelTimers(this);
}

bool Component::isInvoking(const std::string& operation) const {
    return scene().hasTimer(this, operation);
}

namespace {
// Passed to operations(), which offers it name and function pairs; the first match runs at once
// and later duplicates are ignored.
class OperationFinder : public Operations {
  public:
    explicit OperationFinder(const std::string& name) : name_(name) {}
    void operator()(const char* name, const std::function<void()>& run) override {
        if (!found && name_ == name) {
            found = true;
            run();
        }
    }
    bool found = false;

  private:
    // Refers to the caller's string, so a finder must not outlive it.
    const std::string& name_;
};
}  // namespace

bool Component::callOperation(const std::string& name) {
    OperationFinder finder(name);
    operations(finder);
    if (!finder.found)
        log(std::string(typeName()) + " on '" + (object_ ? object_->path() : "?") +
            "' has no operation '" + excerpt(name) + "'");
    return finder.found;
}

}  // namespace engine

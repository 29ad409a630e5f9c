#pragma once
// A loaded scene: owns its objects, runs their hooks in frame order, holds their timers and the
// per-scene services (physics world, drawing lists, ...) that engine modules attach to it.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/DrawnPoses.hpp"
#include "core/Math.hpp"
#include "core/SceneObject.hpp"

namespace engine {

class Content;

// Base of the per-scene state an engine module keeps (e.g. the physics world).
class SceneService {
  public:
    virtual ~SceneService() = default;
};

class Scene {
  public:
    Scene(std::string name, Content* content);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    Content* content() const { return content_; }

    // --- Objects ------------------------------------------------------------------------------
    // A bare object; its components' creation hooks run as they are added (outside a load).
    SceneObject* createObject(const std::string& name, SceneObject* parent = nullptr);
    // A copy of a template, named "<root name>(Clone)"; nullptr (and a log line) on bad content,
    // with nothing of the half-built copy left, and for a template placed inside its own copy.
    SceneObject* instantiate(const std::string& templateName, Vec3 position, Quat rotation = {},
                             SceneObject* parent = nullptr);
    // Destroyed at the end of this frame, or after `delay` seconds of game time.
    void destroy(SceneObject* object, float delay = 0);
    void destroy(Component* component);

    // The first active object with the tag. The answer is kept until a tag, the hierarchy or
    // what is active changes, so scripts asking every frame do not walk a long level's objects.
    SceneObject* findWithTag(const std::string& tag) const;
    std::vector<SceneObject*> findAllWithTag(const std::string& tag) const;
    // "Canvas/WinPanel/Tick": a root by name, then children by name.
    SceneObject* find(const std::string& path) const;
    const std::vector<SceneObject*>& roots() const { return roots_; }
    // Every object in hierarchy order (depth first), for drawing and debugging.
    void forEachObject(const std::function<void(SceneObject&)>& fn) const;
    // Every live component, in creation order.
    const std::vector<Component*>& liveComponents() const { return live_; }
    // Changes whenever objects or components come or go or the hierarchy's order changes, so a
    // list built from the hierarchy (the drawing order) knows when to build itself again.
    std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    // Changes whenever an object is switched on or off or a component enabled or disabled.
    std::uint64_t activityVersion() const { return activityVersion_; }
    // Changes whenever an object's own z changes (what the world's drawing order sorts by).
    std::uint64_t depthVersion() const { return depthVersion_; }
    // A new walk over the hierarchy, for SceneObject::firstVisit.
    std::uint64_t newWalk() { return ++walks_; }

    // --- Moved objects ------------------------------------------------------------------------
    // Once asked for, the scene lists each object whose own placement (position, rotation, scale
    // or parent) changed, so a consumer such as the physics world looks at what moved and the
    // objects below it instead of at everything. takeMoved hands the list over and starts a new
    // one; objects destroyed meanwhile are left out.
    void trackMoves() { trackMoves_ = true; }
    void takeMoved(std::vector<SceneObject*>& out);

    // --- Drawn poses --------------------------------------------------------------------------
    // Where what moves in fixed steps is drawn between them (see DrawnPoses).
    DrawnPoses& drawnPoses() { return drawn_; }
    const DrawnPoses& drawnPoses() const { return drawn_; }

    // --- Services -----------------------------------------------------------------------------
    template <class T>
    T& service() {
        auto& slot = services_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_unique<T>(*this);
        return static_cast<T&>(*slot);
    }
    template <class T>
    T* findService() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // --- Timers -------------------------------------------------------------------------------
    void addTimer(Component* owner, const std::string& op, float delay, float interval,
                  bool repeat);
    void cancelTimers(Component* owner);
    bool hasTimer(const Component* owner, const std::string& op) const;

    // --- Frame parts, called by the engine loop -------------------------------------------------
    // While building, creation hooks wait; endBuild runs them for the given objects in order.
    void beginBuild() { ++building_; }
    void endBuild(const std::vector<SceneObject*>& created);
    void runStarts();
    void fixedUpdate();
    void update();
    void lateUpdate();
    void tickTimers();
    void flushDestroyed();
    // Objects of a build that failed half way: gone at once, before any script can find one.
    void discard(const std::vector<SceneObject*>& created);
    void focusChanged(bool focused);
    void destroyAll();

  private:
    friend class SceneObject;
    friend class ObjectTag;
    friend class Component;
    friend class SceneLoader;
    friend class DrawnPoses;
    struct Timer {
        Component* owner;
        std::string op;
        double due;
        float interval;
        bool repeat;
        long lastFrame = -1;
    };

    void registerComponent(Component* c);
    void awakeObject(SceneObject& o);
    void onActivated(SceneObject& o);
    void onDeactivated(SceneObject& o);
    void markDestroyed(SceneObject& o);
    void noteMoved(SceneObject& o);
    template <class Hook>
    void forHooked(const std::vector<Component*>& hooked, Hook hook, std::size_t from = 0);
    template <class Hook>
    void forLiveHooked(std::size_t which, Hook hook);
    // What decides which components are live and started: while it holds, the hooks' lists of
    // them and a pass of starts that started none stay right.
    struct LiveKey {
        std::uint64_t hierarchy, activity, lifecycle;
        bool operator==(const LiveKey&) const = default;
    };
    LiveKey liveKey() const { return {hierarchyVersion_, activityVersion_, lifecycleVersion_}; }
    template <class Gone>
    void dropComponents(Gone gone);

    std::string name_;
    Content* content_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> roots_;
    std::vector<Component*> live_;
    std::vector<Component*> unstarted_;  // live, in creation order, start() not run yet
    // Live, in creation order, with their own fixed update, update and late update (the bits of
    // Component::FixedUpdateHook, UpdateHook and LateUpdateHook in order): most components
    // (pictures, colliders) have none.
    std::array<std::vector<Component*>, 3> hooked_;
    // For each hook, where in its list the started, active and enabled ones are, and the key
    // that held when they were picked.
    struct LiveHooked {
        std::vector<std::size_t> at;
        LiveKey key{~0ull, ~0ull, ~0ull};
    };
    std::array<LiveHooked, 3> liveHooked_;
    LiveKey startsChecked_{~0ull, ~0ull, ~0ull};  // when a pass of starts last started none
    std::vector<std::pair<double, SceneObject*>> delayedDestroy_;
    std::vector<SceneObject*> toDestroy_;
    std::vector<Component*> componentsToDestroy_;
    std::vector<Timer> timers_;
    std::unordered_map<std::type_index, std::unique_ptr<SceneService>> services_;
    // Templates whose copies are being built or created, outermost first: a script placing a
    // template inside its own copy is a cycle the file checks cannot see.
    std::vector<std::string> templateChain_;
    int building_ = 0;
    bool dirtyLive_ = false;
    std::uint64_t hierarchyVersion_ = 0;
    std::uint64_t activityVersion_ = 0;
    std::uint64_t lifecycleVersion_ = 0;  // counts awakes and starts
    std::uint64_t walks_ = 0;
    std::uint64_t depthVersion_ = 0;
    std::uint64_t tagVersion_ = 0;
    struct TagAnswer {
        SceneObject* object;
        std::uint64_t hierarchy, activity, tags;
    };
    mutable std::unordered_map<std::string, TagAnswer> tagAnswers_;
    std::vector<SceneObject*> moved_;
    std::uint64_t moveRound_ = 1;
    std::uint64_t objectSerial_ = 0;  // objects made so far
    DrawnPoses drawn_{*this};
    bool trackMoves_ = false;
};

}  // namespace engine

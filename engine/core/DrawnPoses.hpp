#pragma once
// Physics steps 50 times a second and the screen draws at its own rate (30 to 144 Hz). Whatever
// moves in fixed steps (bodies under physics, a camera following one, a needle eased each step)
// is drawn between its poses at the last two step ends, by the share of a step the frame's time
// has reached past the last one (Time::stepFraction), so that motion is even at any rate. Game
// logic keeps the step poses: drawing sees the drawn ones, and so do the components called while
// drawn (parts that keep to a drawn part, like a suspension rod to its wheel).
//
// An object is followed from its first move inside a fixed step; its local x, y and rotation are
// blended (z and scale never, so the drawing order stays). What shows at once, never smeared: a
// move outside the steps (a script placing it in an update), a new parent, a body teleported
// through its rigid body, an object made during the step (it has no earlier pose), a new scene.
#include <cstdint>
#include <vector>

#include "core/Math.hpp"
#include "core/Ref.hpp"

namespace engine {

class Component;
class SceneObject;
class Scene;

class DrawnPoses {
  public:
    // Off: everything is drawn where the last step left it (A/B runs, --interpolation off).
    static inline bool enabled = true;

    explicit DrawnPoses(Scene& scene) : scene_(scene) {}
    DrawnPoses(const DrawnPoses&) = delete;
    DrawnPoses& operator=(const DrawnPoses&) = delete;

    // --- The frame loop -------------------------------------------------------------------------
    // Around each fixed step's hooks and physics step.
    void stepBegins();
    void stepEnded();
    // Puts the drawn poses in place for drawing, and the step poses back after it.
    void apply(float fraction);
    void restore();
    // `c`'s drawnUpdate() runs every frame between apply and restore, while it is active.
    void callWhileDrawn(Component& c);
    void runWhileDrawn();

    // A number `owner` eases in fixed steps (a camera's zoom), drawn between its last two step
    // values like a pose; one set outside the steps shows at once.
    void blend(Component& owner, float& value);

    // --- From objects and bodies ----------------------------------------------------------------
    // Before `o`'s own placement changes.
    void moved(SceneObject& o);
    // `o` was placed anew (its body teleported, a new parent): the next drawn pose is where it is.
    void teleported(SceneObject& o);
    // Drops what the scene is about to free.
    void forgetDestroyed();
    void clear();

    // --- Queries --------------------------------------------------------------------------------
    // Where `o` is drawn this frame in the world, with its parents' drawn poses: for what is
    // placed or emitted outside the drawing (particles born at an exhaust, a backdrop that
    // follows the camera, the report).
    void worldFrame(const SceneObject& o, Vec3& position, Quat& rotation, Vec3& scale) const;
    Vec3 position(const SceneObject& o) const;
    // How many objects are followed (tests, benchmarks).
    std::size_t followed() const { return entries_.size(); }

  private:
    struct Pose {
        Vec2 position;
        Quat rotation;
        bool operator==(const Pose&) const = default;
    };
    struct Entry {
        SceneObject* object;
        Pose from, to;         // at the last two step ends; `to` is the object's own between steps
        bool outside = false;  // moved outside the steps since the last step end
        bool snapped = false;  // placed anew in this step
    };

    static Pose poseOf(const SceneObject& o);
    // The local pose `e` is drawn at with this share of a step; false when it is its own.
    static bool blended(const Entry& e, float fraction, Pose& out);
    static void put(SceneObject& o, const Pose& p);
    void localFrame(const SceneObject& o, Vec3& position, Quat& rotation) const;

    struct Value {
        Ref<Component> owner;
        float* value;
        float from, to;
        bool applied = false;
    };
    void pruneValues();

    Scene& scene_;
    std::vector<Entry> entries_;
    std::vector<Value> values_;
    std::vector<std::size_t> applied_;
    std::vector<Ref<Component>> whileDrawn_;
    std::uint64_t firstNewSerial_ = 0;  // objects from this serial on were made in the step
    bool stepping_ = false;
};

}  // namespace engine

#pragma once
// A scene object: name, tag, layer, active flag, place in the hierarchy, transform and components.
// Objects belong to their scene and are freed at the end of the frame they are destroyed in; what
// holds one longer holds an ObjectRef.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/Component.hpp"
#include "core/Math.hpp"

namespace engine {

class Scene;
class DrawnPoses;

// The world frame of a child: its local placement within its parent's world frame.
void composeFrame(Vec3 parentPos, Quat parentRot, Vec3 parentScale, Vec3 localPos, Quat localRot,
                  Vec3 localScale, Vec3& pos, Quat& rot, Vec3& scale);

// An object's tag. Setting it is counted by its scene, which keeps the answers of tag look-ups
// until a tag, the hierarchy or what is active changes.
class ObjectTag {
  public:
    explicit ObjectTag(Scene& scene) : scene_(&scene) {}
    ObjectTag& operator=(std::string tag);
    operator const std::string&() const { return tag_; }
    const std::string& str() const { return tag_; }
    friend bool operator==(const ObjectTag& a, const std::string& b) { return a.tag_ == b; }
    friend bool operator==(const ObjectTag& a, const char* b) { return a.tag_ == b; }

  private:
    Scene* scene_;
    std::string tag_ = "Untagged";
};

class SceneObject : public Tracked {
  public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    std::string name;
    ObjectTag tag;
    int layer = 0;  // 0..31, see Layers

    Scene& scene() const { return *scene_; }

    // --- Active state -------------------------------------------------------------------------
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    // --- Hierarchy ----------------------------------------------------------------------------
    SceneObject* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    SceneObject* child(std::size_t index) const;  // nullptr when out of range
    const std::vector<SceneObject*>& children() const { return children_; }
    int siblingIndex() const;
    void setSiblingIndex(int index);
    // Re-parents; with `keepWorld` the world placement stays, otherwise the local values stay.
    // nullptr makes the object a root of its scene.
    void setParent(SceneObject* parent, bool keepWorld = true);
    // Finds a descendant by a path of names, "Panel/Text".
    SceneObject* find(const std::string& path) const;
    // Path of names from the scene root, for messages.
    std::string path() const;
    bool isDestroyed() const { return destroyed_; }
    // True the first time a walk (Scene::newWalk) comes here: walks from several objects that
    // may lie under one another visit each object once (one walk at a time).
    bool firstVisit(std::uint64_t walk) const {
        if (walkMark_ == walk) return false;
        walkMark_ = walk;
        return true;
    }

    // --- Transform ----------------------------------------------------------------------------
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        if (!(p == localPosition_)) moved(!(p.z == localPosition_.z));
        if (!sameBits(p, localPosition_)) forgetFrame();
        localPosition_ = p;
    }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) {
        if (!(q == localRotation_)) moved(false);
        if (!sameBits(q, localRotation_)) forgetFrame();
        localRotation_ = q;
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        if (!(s == localScale_)) moved(false);
        if (!sameBits(s, localScale_)) forgetFrame();
        localScale_ = s;
    }
    float localEulerZ() const { return localRotation_.zDegrees(); }
    void setLocalEulerZ(float deg) { setLocalRotation(Quat::fromZ(deg)); }

    Vec3 position() const;
    void setPosition(Vec3 p);
    Quat rotation() const;
    void setRotation(Quat q);
    float eulerZ() const { return rotation().zDegrees(); }  // world z angle, 0..360
    void setEulerZ(float deg) { setRotation(Quat::fromZ(deg)); }
    Vec3 lossyScale() const;
    Vec2 right() const;  // world right-pointing axis (xy), unit length
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;

    // --- Components ---------------------------------------------------------------------------
    Component* addComponent(std::unique_ptr<Component> c);
    template <class T>
    T* add() {
        return static_cast<T*>(addComponent(std::make_unique<T>()));
    }
    template <class T>
    T* get() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getAll() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* getInChildren() const {  // this object first, then depth first
        if (auto* t = get<T>()) return t;
        for (auto* ch : children_)
            if (auto* t = ch->getInChildren<T>()) return t;
        return nullptr;
    }
    template <class T>
    T* getInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (auto* t = o->get<T>()) return t;
        return nullptr;
    }
    Component* getByTypeName(const std::string& typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  private:
    friend class Scene;
    friend class DrawnPoses;
    void detachFromParent();
    void propagateActive(bool wasActive);
    void worldFrame(Vec3& pos, Quat& rot, Vec3& scale) const;
    // The world frame is kept until this object's or a parent's placement changes. A kept frame
    // has kept frames above it, so forgetting stops where one was forgotten before.
    const Vec3& worldPosition() const;
    void keepFrame() const;
    void forgetFrame() {
        if (!frameKept_) return;
        frameKept_ = false;
        for (SceneObject* c : children_) c->forgetFrame();
    }
    // Bitwise, so that a kept frame is always the one the current values make (0 and -0 too).
    template <class T>
    static bool sameBits(const T& a, const T& b) {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }
    // Tells the scene this object's placement changed (`depth`: its own z did).
    void moved(bool depth);

    Scene* scene_;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_{1, 1, 1};
    mutable Vec3 worldPosition_;
    mutable Quat worldRotation_;
    mutable Vec3 worldScale_{1, 1, 1};
    mutable bool frameKept_ = false;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    std::uint64_t movedMark_ = 0;  // the scene's move round in which it was last listed
    mutable std::uint64_t walkMark_ = 0;
    std::uint64_t serial_;  // the scene's count of objects made before this one
    int drawnSlot_ = -1;    // its place among the scene's DrawnPoses, if followed
};

}  // namespace engine

/*
 * Carries out hierarchy edits, activity changes and world placement for scene objects. World
 * placement is computed on demand and kept: setters reduce to local values, which drop the kept
 * frames of the object and its descendants, and the next read rebuilds them from the nearest kept
 * ancestor down. Edits also raise version counters on the scene or report the move to it, so it
 * can tell when its own derived data is stale.
 */
#include "core/SceneObject.hpp"

#include <algorithm>

#include "core/Scene.hpp"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string n)
    : name(std::move(n)), tag(scene), scene_(&scene), serial_(scene.objectSerial_++) {}

void composeFrame(Vec3 parentPos, Quat parentRot, Vec3 parentScale, Vec3 localPos, Quat localRot,
                  Vec3 localScale, Vec3& pos, Quat& rot, Vec3& scale) {
    // Scale comes first, then rotation, then translation. With a parent at (10,0,0), turned 180
    // degrees about z and scaled by 2, local (1,0,0) becomes (2,0,0), then (-2,0,0), then world
    // (8,0,0).
    Vec3 scaled{localPos.x * parentScale.x, localPos.y * parentScale.y, localPos.z * parentScale.z};
    pos = parentPos + parentRot.rotate(scaled);
    rot = parentRot * localRot;
    scale = {parentScale.x * localScale.x, parentScale.y * localScale.y,
             parentScale.z * localScale.z};
}

ObjectTag& ObjectTag::operator=(std::string tag) {
    // Assigning the same text leaves the version alone, so tag look-ups already kept stay valid.
    if (tag != tag_) {
        tag_ = std::move(tag);
        ++scene_->tagVersion_;
    }
    return *this;
}
// Handles read null before the components go, so none of their destructors finds a half-freed
// object through one.
SceneObject::~SceneObject() {
    markGone();
}

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void SceneObject::setActive(bool active) {
    if (active == activeSelf_) return;
    // Must be read before the flag changes, because propagateActive compares it with the state
    // afterwards. Under an inactive parent both are false, and the scene gets no activation call.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    ++scene_->activityVersion_;
    propagateActive(was);
}

void SceneObject::propagateActive(bool wasActive) {
    bool now = activeInHierarchy();
    if (now == wasActive) return;
    if (now)
        scene_->onActivated(*this);
    else
        scene_->onDeactivated(*this);
}

SceneObject* SceneObject::child(std::size_t index) const {
    return index < children_.size() ? children_[index] : nullptr;
}

int SceneObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find(list.begin(), list.end(), this);
    // An object missing from its list also gives 0, the same answer as the first sibling.
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void SceneObject::setSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // Clamped after the erase, so the size is already one less and is itself a valid end position.
    // Of three siblings, index 5 becomes 2, which is last.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    ++scene_->hierarchyVersion_;
}

void SceneObject::detachFromParent() {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    // Leaves parent_ untouched; setParent overwrites it straight afterwards.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    ++scene_->hierarchyVersion_;
}

void SceneObject::setParent(SceneObject* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    for (SceneObject* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // Activity and world frame both depend on the old parent, so they are taken before detaching.
    bool was = activeInHierarchy();
    Vec3 pos, scale;
    Quat rot;
    if (keepWorld) worldFrame(pos, rot, scale);
    detachFromParent();
    parent_ = newParent;
    // The kept frame was composed from the old parent, and the local setters only drop it when a
    // local value changes.
    forgetFrame();
    (parent_ ? parent_->children_ : scene_->roots_).push_back(this);
    ++scene_->hierarchyVersion_;
    if (keepWorld) {
        setPosition(pos);
        setRotation(rot);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
        // A world scale of 6 under a parent scale of 2 gives local 3. Under a nearly zero parent
        // scale no local value could restore it, so the world scale is stored as it is.
        auto div = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
        setLocalScale({div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)});
    }
    // Reported unconditionally, since the setters stay silent when the local values end up
    // unchanged although the parent differs.
    moved(false);
    // Its blend so far was in the old parent's frame.
    scene_->drawn_.teleported(*this);
    propagateActive(was);
}

SceneObject* SceneObject::find(const std::string& path) const {
    const SceneObject* cur = this;
    std::size_t start = 0;
    // Empty parts are skipped, so "A//B" and "A/B/" act like "A/B", a leading slash has no effect,
    // and an empty path returns this object. Going ".." above a root ends the walk with null.
    while (cur && start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty()) {
            const SceneObject* next = nullptr;
            if (part == "..") {
                next = cur->parent_;
            } else {
                for (auto* c : cur->children_)
                    if (c->name == part && !c->destroyed_) {
                        next = c;
                        break;
                    }
            }
            cur = next;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<SceneObject*>(cur);
}

std::string SceneObject::path() const {
    return parent_ ? parent_->path() + "/" + name : name;
}

void SceneObject::keepFrame() const {
    if (frameKept_) return;
    if (!parent_) {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    } else {
        // The parent's fields are read directly below, so they must be current. This also upholds
        // the rule forgetFrame relies on: a kept frame has only kept frames above it.
        parent_->keepFrame();
        composeFrame(parent_->worldPosition_, parent_->worldRotation_, parent_->worldScale_,
                     localPosition_, localRotation_, localScale_, worldPosition_, worldRotation_,
                     worldScale_);
    }
    frameKept_ = true;
}

const Vec3& SceneObject::worldPosition() const {
    keepFrame();
    return worldPosition_;
}

void SceneObject::worldFrame(Vec3& pos, Quat& rot, Vec3& scale) const {
    keepFrame();
    pos = worldPosition_;
    rot = worldRotation_;
    scale = worldScale_;
}

Vec3 SceneObject::position() const {
    return worldPosition();
}

Quat SceneObject::rotation() const {
    keepFrame();
    return worldRotation_;
}

Vec3 SceneObject::lossyScale() const {
    keepFrame();
    return worldScale_;
}

void SceneObject::setPosition(Vec3 p) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

void SceneObject::setRotation(Quat q) {
    // Normalized so that rounding in the product does not leave a rotation of non-unit length.
    setLocalRotation(parent_ ? (parent_->rotation().inverse() * q).normalized() : q);
}

// The local setters call this before storing the new value, so during those calls the old local
// placement is still in the object.
void SceneObject::moved(bool depth) {
    if (depth) ++scene_->depthVersion_;
    scene_->drawn_.moved(*this);
    scene_->noteMoved(*this);
}

Vec2 SceneObject::right() const {
    Vec3 r = rotation().rotate({1, 0, 0});
    Vec2 v{r.x, r.y};
    float len = v.length();
    // The axis is flattened to xy, so one pointing along z has no usable length and falls back to
    // (1,0).
    return len > 1e-9f ? v / len : Vec2{1, 0};
}

Vec3 SceneObject::transformPoint(Vec3 local) const {
    Vec3 p, s;
    Quat r;
    worldFrame(p, r, s);
    return p + r.rotate({local.x * s.x, local.y * s.y, local.z * s.z});
}

Vec3 SceneObject::inverseTransformPoint(Vec3 world) const {
    Vec3 p, s;
    Quat r;
    worldFrame(p, r, s);
    // Undoes transformPoint in reverse order: translation, rotation, then scale. An axis with
    // nearly zero scale yields 0, as its local coordinate cannot be recovered.
    Vec3 v = r.inverse().rotate(world - p);
    auto div = [](float a, float b) { return std::fabs(b) < 1e-12f ? 0.0f : a / b; };
    return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}

Component* SceneObject::addComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The owner is set and the component stored before registration, so the scene receives one
    // that is already attached.
    raw->object_ = this;
    components_.push_back(std::move(c));
    scene_->registerComponent(raw);
    return raw;
}

Component* SceneObject::getByTypeName(const std::string& typeName) const {
    // Compares the exact type name and returns the first match in order of adding; unlike get<T>,
    // a base type's name does not find a derived component.
    for (auto& c : components_)
        if (typeName == c->typeName()) return c.get();
    return nullptr;
}

}  // namespace engine

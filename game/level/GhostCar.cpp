/*
 * Makes a tinted, picture-only copy of a vehicle and poses it from a track. build() creates a root
 * with one part for the chassis and one for each wheel, then hangs a copy of each visible picture
 * on the part it rides on. place() moves only the parts, and the pictures follow as their
 * children. Part 0 is the chassis and part n the nth wheel, a numbering the track has to share.
 */
#include "level/GhostCar.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "core/Scene.hpp"
#include "core/SceneObject.hpp"
#include "render/SpriteRenderer.hpp"
#include "state/GhostTrack.hpp"

namespace game {

namespace {

constexpr float DegToRad = 3.14159265358979f / 180.0f;

// The part a picture rides on: the first wheel among its parents, else the chassis (0).
int partOf(const engine::SceneObject& picture,
           const std::vector<const engine::SceneObject*>& wheels) {
    // The walk begins at the picture's own object, so a picture sitting on a wheel counts too. A
    // match with wheels[1] gives part 2.
    for (const engine::SceneObject* o = &picture; o; o = o->parent())
        for (std::size_t w = 0; w < wheels.size(); ++w)
            if (o == wheels[w]) return static_cast<int>(w) + 1;
    return 0;
}

// Where `picture` sits in the frame of `part`: position in world units along the part's axes
// (scale apart), angle from the part's.
void placeRelative(engine::SceneObject& copy, const engine::SceneObject& picture,
                   const engine::SceneObject& part) {
    const engine::Vec3 p = picture.position(), origin = part.position();
    // Turning the world offset back by the part's angle expresses it along the part's axes. For a
    // part at 90 degrees, an offset of (0, 2) becomes (2, 0).
    const float turn = -part.eulerZ() * DegToRad;
    const float dx = p.x - origin.x, dy = p.y - origin.y;
    copy.setLocalPosition({dx * std::cos(turn) - dy * std::sin(turn),
                           dx * std::sin(turn) + dy * std::cos(turn), p.z - origin.z});
    copy.setLocalEulerZ(picture.eulerZ() - part.eulerZ());
    // The copy does not hang under the vehicle, so it has to carry the scale that the picture
    // inherited there.
    copy.setLocalScale(picture.lossyScale());
}

void copyPicture(engine::SpriteRenderer& to, const engine::SpriteRenderer& from, engine::Color tint,
                 int orderOffset) {
    to.picture = from.picture;
    // Channels multiply: a picture alpha of 0.8 under a tint alpha of 0.5 gives 0.4.
    to.color = {from.color.r * tint.r, from.color.g * tint.g, from.color.b * tint.b,
                from.color.a * tint.a};
    to.flipX = from.flipX;
    to.flipY = from.flipY;
    to.size = from.size;
    to.pivot = from.pivot;
    to.sortingLayer = from.sortingLayer;
    // Either order may be anything a scene file holds; the sum stays an int.
    to.orderInLayer = static_cast<int>(std::clamp<long long>(
        static_cast<long long>(from.orderInLayer) + orderOffset, INT_MIN, INT_MAX));
    to.renderQueue = from.renderQueue;
}

void collectPictures(const engine::SceneObject& o, std::vector<engine::SpriteRenderer*>& out) {
    // An inactive object drops its whole branch, while a disabled renderer drops only itself.
    if (!o.activeSelf()) return;
    for (engine::SpriteRenderer* s : o.getAll<engine::SpriteRenderer>())
        if (s->enabled()) out.push_back(s);
    for (const engine::SceneObject* child : o.children()) collectPictures(*child, out);
}

}  // namespace

// Meant to run once for each GhostCar: parts_ is only appended to, and the part numbers used below
// count from its front.
void GhostCar::build(engine::Scene& scene, const engine::SceneObject& vehicle,
                     const std::vector<const engine::SceneObject*>& wheels, engine::Color tint,
                     int orderOffset) {
    engine::SceneObject* root = scene.createObject(vehicle.name + "Ghost");
    root_ = root;
    // Runs parallel to parts_, so the number from partOf() picks both the original part and its
    // copy.
    std::vector<const engine::SceneObject*> sources = {&vehicle};
    sources.insert(sources.end(), wheels.begin(), wheels.end());
    for (std::size_t i = 0; i < sources.size(); ++i)
        parts_.emplace_back(
            scene.createObject(i == 0 ? "Chassis" : "Wheel" + std::to_string(i), root));

    std::vector<engine::SpriteRenderer*> pictures;
    collectPictures(vehicle, pictures);
    for (engine::SpriteRenderer* picture : pictures) {
        const int part = partOf(picture->object(), wheels);
        engine::SceneObject* copy = scene.createObject(picture->object().name, parts_[part].get());
        placeRelative(*copy, picture->object(), *sources[part]);
        copyPicture(*copy->add<engine::SpriteRenderer>(), *picture, tint, orderOffset);
    }
}

void GhostCar::place(const GhostTrack& track, float t) {
    // Stops at the shorter of the two: with three parts and a track of two, the second wheel is
    // not moved.
    for (std::size_t i = 0; i < parts_.size() && static_cast<int>(i) < track.parts(); ++i) {
        engine::SceneObject* part = parts_[i].get();
        if (!part) continue;
        const GhostPose pose = track.at(t, static_cast<int>(i));
        // Poses are in world space at depth 0; the pictures keep their depth differences in their
        // local positions.
        part->setPosition({pose.x, pose.y, 0});
        part->setEulerZ(pose.angle);
    }
}

void GhostCar::setShown(bool shown) {
    // Acts only on a change, so it can be called each frame, and does nothing before build().
    if (root_ && root_->activeSelf() != shown) root_->setActive(shown);
}

engine::SceneObject* GhostCar::part(int part) const {
    // Before build() there are no parts, so every number gives null.
    if (part < 0 || part >= static_cast<int>(parts_.size())) return nullptr;
    return parts_[static_cast<std::size_t>(part)].get();
}

}  // namespace game

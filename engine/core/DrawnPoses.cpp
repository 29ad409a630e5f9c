/*
 * Smooths motion that happens in fixed steps by drawing followed objects, and registered numbers,
 * between their last two step values. Moves reported through moved() create entries, and each
 * object's drawnSlot_ holds its index in entries_. stepBegins() and stepEnded() bracket a step and
 * shift the poses along. For a frame, apply() writes the blended poses into the objects
 * themselves, runWhileDrawn() lets components react to them, and restore() must follow before game
 * logic runs again.
 */
#include "core/DrawnPoses.hpp"

#include <algorithm>
#include <utility>

#include "core/Component.hpp"
#include "core/Scene.hpp"
#include "core/SceneObject.hpp"
#include "core/Time.hpp"

namespace engine {

DrawnPoses::Pose DrawnPoses::poseOf(const SceneObject& o) {
    return {o.localPosition_.xy(), o.localRotation_};
}

void DrawnPoses::put(SceneObject& o, const Pose& p) {
    o.forgetFrame();
    // Written straight to the fields: a call of moved() here would flag the entry as outside, and
    // restore() would then leave the drawn pose in place.
    o.localPosition_.x = p.position.x;
    o.localPosition_.y = p.position.y;
    o.localRotation_ = p.rotation;
}

// On false `out` is left untouched and the object's own pose counts. With x going from 2 to 4, a
// fraction of 0.25 gives 2.5.
bool DrawnPoses::blended(const Entry& e, float fraction, Pose& out) {
    if (!enabled || e.outside || e.from == e.to) return false;
    out.position = e.from.position + (e.to.position - e.from.position) * fraction;
    out.rotation = e.from.rotation == e.to.rotation
                       ? e.to.rotation
                       : Quat::slerp(e.from.rotation, e.to.rotation, fraction);
    return true;
}

// --- The frame loop ----------------------------------------------------------------------------

void DrawnPoses::stepBegins() {
    stepping_ = true;
    // Read before the step's hooks run, so that moved() can tell by serial an object made during
    // this step.
    firstNewSerial_ = scene_.objectSerial_;
    pruneValues();
    for (Value& v : values_)
        if (*v.value != v.to) v.from = v.to = *v.value;  // set outside the steps
}

void DrawnPoses::stepEnded() {
    stepping_ = false;
    for (Value& v : values_) {
        v.from = v.to;
        v.to = *v.value;
    }
    for (Entry& e : entries_) {
        const Pose now = poseOf(*e.object);
        // A plain step hands the old end pose on as the new start. An object that did not move in
        // the step ends with `from` equal to `to`, which blended() turns away, though its entry
        // stays.
        e.from = e.outside || e.snapped ? now : e.to;
        e.to = now;
        e.outside = e.snapped = false;
    }
}

void DrawnPoses::apply(float fraction) {
    // Cleared even when blending is off, so that restore() finds nothing to put back.
    applied_.clear();
    if (!enabled) return;
    fraction = clamp01(fraction);
    Pose drawn;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!blended(entries_[i], fraction, drawn)) continue;
        put(*entries_[i].object, drawn);
        // restore() looks entries up by these indices, so entries_ must not be renumbered before
        // it has run.
        applied_.push_back(i);
    }
    pruneValues();
    for (Value& v : values_) {
        // A number changed since the last step end no longer equals `to`; it is drawn as it
        // stands, and restore() leaves it alone.
        v.applied = *v.value == v.to && v.from != v.to;
        if (v.applied) *v.value = lerp(v.from, v.to, fraction);
    }
}

void DrawnPoses::restore() {
    // A component called while drawn that moved a followed object (flagged outside) keeps its
    // move; everything else goes back to its step pose.
    for (std::size_t i : applied_)
        if (!entries_[i].outside) put(*entries_[i].object, entries_[i].to);
    applied_.clear();
    for (Value& v : values_)
        if (std::exchange(v.applied, false)) *v.value = v.to;
}

// Keeps the address of `value`, which must stay valid for as long as `owner` lives. Both ends
// start at the present value, so nothing blends until a step changes it.
void DrawnPoses::blend(Component& owner, float& value) {
    values_.push_back({Ref<Component>(&owner), &value, value, value});
}

void DrawnPoses::pruneValues() {
    std::erase_if(values_, [](const Value& v) { return !v.owner; });
}

void DrawnPoses::callWhileDrawn(Component& c) {
    for (const Ref<Component>& r : whileDrawn_)
        if (r.get() == &c) return;
    whileDrawn_.emplace_back(&c);
}

void DrawnPoses::runWhileDrawn() {
    std::erase_if(whileDrawn_, [](const Ref<Component>& r) { return !r; });
    // A call may register another; that one runs from the next frame.
    for (std::size_t i = 0, n = whileDrawn_.size(); i < n; ++i) {
        // Fetched by index on each turn, because a registration made during a call can reallocate
        // the vector.
        Component* c = whileDrawn_[i].get();
        if (c && c->isActiveAndEnabled()) c->drawnUpdate();
    }
}

// --- From objects and bodies -------------------------------------------------------------------

void DrawnPoses::moved(SceneObject& o) {
    if (o.drawnSlot_ >= 0) {
        Entry& e = entries_[std::size_t(o.drawnSlot_)];
        if (!stepping_) {
            // Turns blending off for this entry, so the new place shows at once.
            e.outside = true;
        } else if (e.outside) {
            // The first move in this step: what the moves outside left is where it starts from.
            e.to = poseOf(o);
            // With the flag cleared the step blends again: placed at 10 by a script and then
            // stepped to 10.5, the object is drawn between those two.
            e.outside = false;
        }
        // Later moves in the same step need no record, since stepEnded() reads the final pose.
        return;
    }
    if (!stepping_ || !enabled) return;
    // Its pose before this first move in the step is its pose at the step's start, unless it
    // was made during the step.
    o.drawnSlot_ = int(entries_.size());
    const Pose before = poseOf(o);
    // An object made in this step starts as snapped, so stepEnded() sets both ends to its final
    // pose.
    entries_.push_back({&o, before, before, false, o.serial_ >= firstNewSerial_});
}

void DrawnPoses::teleported(SceneObject& o) {
    // An object that is not followed is drawn at its own pose anyway.
    if (o.drawnSlot_ < 0) return;
    Entry& e = entries_[std::size_t(o.drawnSlot_)];
    if (stepping_)
        e.snapped = true;
    else
        e.outside = true;
}

void DrawnPoses::forgetDestroyed() {
    auto gone = [](const Entry& e) { return e.object->isDestroyed(); };
    if (std::none_of(entries_.begin(), entries_.end(), gone)) return;
    std::erase_if(entries_, gone);
    // Erasing shifts the entries behind the gap: with slot 1 of 0, 1 and 2 gone, the last object
    // must now say 1.
    for (std::size_t i = 0; i < entries_.size(); ++i) entries_[i].object->drawnSlot_ = int(i);
}

void DrawnPoses::clear() {
    // The objects must still exist here; a slot left set would index into the emptied list.
    for (Entry& e : entries_) e.object->drawnSlot_ = -1;
    entries_.clear();
    applied_.clear();
    values_.clear();
    whileDrawn_.clear();
}

// --- Queries -----------------------------------------------------------------------------------

void DrawnPoses::localFrame(const SceneObject& o, Vec3& position, Quat& rotation) const {
    // Blends from the entry rather than the object's present fields, so the answer is the same
    // while apply() has the drawn pose in place.
    position = o.localPosition_;
    rotation = o.localRotation_;
    Pose drawn;
    if (o.drawnSlot_ < 0 ||
        !blended(entries_[std::size_t(o.drawnSlot_)], clamp01(Time::stepFraction), drawn))
        return;
    position = {drawn.position.x, drawn.position.y, position.z};
    rotation = drawn.rotation;
}

void DrawnPoses::worldFrame(const SceneObject& o, Vec3& position, Quat& rotation,
                            Vec3& scale) const {
    Vec3 local;
    Quat turn;
    localFrame(o, local, turn);
    if (!o.parent()) {
        position = local;
        rotation = turn;
        scale = o.localScale_;
        return;
    }
    Vec3 ppos, pscale;
    Quat prot;
    // Climbs to the root first, so each level is composed onto a parent frame that is already
    // blended.
    worldFrame(*o.parent(), ppos, prot, pscale);
    composeFrame(ppos, prot, pscale, local, turn, o.localScale_, position, rotation, scale);
}

Vec3 DrawnPoses::position(const SceneObject& o) const {
    Vec3 p, s;
    Quat r;
    worldFrame(o, p, r, s);
    return p;
}

}  // namespace engine

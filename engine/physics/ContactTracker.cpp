/*
 * Folds Box2D's fixture contacts into events for ordered pairs of colliders. BeginContact and
 * EndContact count the touching contacts of each pair in pairs_ and record an event when the count
 * leaves zero or returns to it. collectStays then walks the world's contacts after the step,
 * adding stays and filling in points and normals. It finds a pair's event by its index in events_,
 * so it has to run before take empties that list.
 */
#include "physics/ContactTracker.hpp"

#include <algorithm>
#include <functional>

namespace engine {

namespace {
Collider* colliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider*>(f->GetUserData().pointer);
}
Vec2 toVec(const b2Vec2& v) {
    return {v.x, v.y};
}
bool isMoving(const b2Body* b) {
    return b->IsAwake() && b->GetType() != b2_staticBody;
}
}  // namespace

// Sorts the two colliders by address, so a pair has one key whichever fixture Box2D lists first.
// False means there is no pair to track: a fixture without a collider, or two fixtures of the same
// one.
bool ContactTracker::orderedPair(b2Contact* contact, Collider*& a, Collider*& b) {
    a = colliderOf(contact->GetFixtureA());
    b = colliderOf(contact->GetFixtureB());
    if (!a || !b || a == b) return false;
    if (std::less<const Collider*>()(b, a)) std::swap(a, b);
    return true;
}

ContactEvent& ContactTracker::record(ContactEvent::Kind kind, b2Contact* contact, Collider* a,
                                     Collider* b) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    // The fixtures follow the sorted colliders, so velocityA belongs to a even when Box2D lists
    // b's fixture first.
    if (colliderOf(fa) != a) std::swap(fa, fb);
    ContactEvent& e = events_.emplace_back();
    e.kind = kind;
    e.trigger = fa->IsSensor() || fb->IsSensor();
    e.a = a;
    e.b = b;
    e.velocityA = toVec(fa->GetBody()->GetLinearVelocity());
    e.velocityB = toVec(fb->GetBody()->GetLinearVelocity());
    return e;
}

void ContactTracker::BeginContact(b2Contact* contact) {
    Collider *a, *b;
    if (!orderedPair(contact, a, b)) return;
    Pair& p = pairs_[{a, b}];
    // A wheel reaching a second edge raises the count from 1 to 2 and records nothing; only 0 to 1
    // is an enter.
    if (p.touching++ > 0) return;
    record(ContactEvent::Kind::Enter, contact, a, b);
    p.eventStep = step_;
    p.eventIndex = events_.size() - 1;
}

void ContactTracker::EndContact(b2Contact* contact) {
    Collider *a, *b;
    if (!orderedPair(contact, a, b)) return;
    auto it = pairs_.find({a, b});
    // forget may already have dropped the pair; its late contact ends are then ignored.
    if (it == pairs_.end()) return;
    if (--it->second.touching > 0) return;
    pairs_.erase(it);
    record(ContactEvent::Kind::Exit, contact, a, b);
}

void ContactTracker::collectStays(b2World& world) {
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching()) continue;
        Collider *a, *b;
        if (!orderedPair(c, a, b)) continue;
        auto it = pairs_.find({a, b});
        if (it == pairs_.end()) continue;
        Pair& p = it->second;
        // The pair's first contact in a step records the stay; further contacts find eventStep
        // equal to step_ and only add their points to that event.
        if (p.eventStep != step_) {
            // Like a sleeping body, a pair that nothing moves reports no stays.
            if (!isMoving(c->GetFixtureA()->GetBody()) && !isMoving(c->GetFixtureB()->GetBody()))
                continue;
            record(ContactEvent::Kind::Stay, c, a, b);
            p.eventStep = step_;
            p.eventIndex = events_.size() - 1;
        }
        ContactEvent& e = events_[p.eventIndex];
        int n = c->GetManifold()->pointCount;
        if (e.trigger || n == 0) continue;
        b2WorldManifold wm;
        c->GetWorldManifold(&wm);
        for (int i = 0; i < n; ++i) e.points.push_back(toVec(wm.points[i]));
        // The first contact with points sets the normal. Box2D's normal runs from fixture A to B,
        // so it is negated when fixture A belongs to b.
        if (e.normal == Vec2{}) {
            bool flipped = colliderOf(c->GetFixtureA()) != a;
            e.normal = flipped ? toVec(-wm.normal) : toVec(wm.normal);
        }
    }
}

void ContactTracker::take(std::vector<ContactEvent>& out) {
    out.swap(events_);
    events_.clear();
}

std::vector<ContactEvent> ContactTracker::forget(const Collider* c) {
    std::erase_if(pairs_, [c](const auto& kv) { return kv.first.a == c || kv.first.b == c; });
    std::vector<ContactEvent> exits;
    std::erase_if(events_, [c, &exits](const ContactEvent& e) {
        if (e.a != c && e.b != c) return false;
        if (e.kind == ContactEvent::Kind::Exit) exits.push_back(e);
        return true;
    });
    return exits;
}

}  // namespace engine

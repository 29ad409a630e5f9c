#pragma once
// Turns Box2D's per-fixture begin / end reports into per-collider-pair events. A pair of colliders
// can touch through several Box2D contacts at once (a wheel on two edges of a chain, a polygon
// split into triangles); the pair enters when the first one starts touching and exits when the last
// one stops, and it stays once per step in between, as scripts expect.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <box2d/box2d.h>

#include "core/Math.hpp"

namespace engine {

class Collider;

struct ContactEvent {
    enum class Kind { Enter, Stay, Exit };
    Kind kind = Kind::Enter;
    bool trigger = false;
    Collider* a = nullptr;
    Collider* b = nullptr;
    std::vector<Vec2> points;  // world contact points
    Vec2 normal;               // from a towards b
    Vec2 velocityA, velocityB;
};

class ContactTracker : public b2ContactListener {
  public:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    // Called before each Box2D step.
    void beginStep() { ++step_; }
    // After the step: a stay event for every touching pair that did not enter in this step, and
    // the contact points of the pairs' touching contacts.
    void collectStays(b2World& world);
    // Hands over the events recorded so far (those recorded between steps, such as exits caused
    // by a collider switched off, come first).
    void take(std::vector<ContactEvent>& out);
    // Drops the collider's pairs and waiting events; it is going away. Returns its waiting exits,
    // which its partners must still hear while the collider's object exists.
    std::vector<ContactEvent> forget(const Collider* c);

  private:
    struct Key {
        const Collider* a;
        const Collider* b;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            auto x = reinterpret_cast<std::uintptr_t>(k.a),
                 y = reinterpret_cast<std::uintptr_t>(k.b);
            return std::hash<std::uintptr_t>()(x * 0x9E3779B97F4A7C15ull ^ y);
        }
    };
    struct Pair {
        int touching = 0;
        long eventStep = -1;  // the step whose event `eventIndex` refers to
        std::size_t eventIndex = 0;
    };

    ContactEvent& record(ContactEvent::Kind kind, b2Contact* contact, Collider* a, Collider* b);
    static bool orderedPair(b2Contact* contact, Collider*& a, Collider*& b);

    std::unordered_map<Key, Pair, KeyHash> pairs_;
    std::vector<ContactEvent> events_;
    long step_ = 0;
};

}  // namespace engine

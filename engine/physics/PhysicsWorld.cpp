/*
 * Steps a Box2D world for one scene and keeps bodies, scene objects and component callbacks in
 * agreement. A BodyLink ties a body to its object, and its stamp holds the placement both last
 * agreed on, so a differing stamp means that something other than physics moved the object. While
 * Box2D steps or callbacks run, colliders wait in toAttach_ and changes given to whenUnlocked wait
 * in deferred_; flush and runDeferred apply them afterwards. Listener reports the fixtures and
 * joints Box2D removes by itself, so that components drop their pointers to them.
 */
#include "physics/PhysicsWorld.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>

#include "core/Content.hpp"
#include "core/ContentError.hpp"
#include "core/Excerpt.hpp"
#include "core/Layers.hpp"
#include "core/Log.hpp"
#include "physics/Collider.hpp"
#include "physics/Collision.hpp"
#include "physics/ContactTracker.hpp"
#include "physics/Joint.hpp"
#include "physics/RigidBody.hpp"

namespace engine {

namespace {
// Null when the fixture's user data was left at 0, so callers check before use.
Collider* colliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider*>(f->GetUserData().pointer);
}
bool finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// A root has depth 0, its child 1. writeMovedBodies sorts by this.
int depthOf(const SceneObject* o) {
    int d = 0;
    for (o = o->parent(); o; o = o->parent()) ++d;
    return d;
}

// An object counts as within itself, so a collider on the same object as its rigid body passes.
bool isWithin(const SceneObject& o, const SceneObject& ancestor) {
    for (const SceneObject* p = &o; p; p = p->parent())
        if (p == &ancestor) return true;
    return false;
}

// Gives 0..31 for a usable number and -1 for a bad one. The range is tested in 64 bits before
// narrowing: 4294967298 would otherwise be cut to layer 2.
int layerIndex(const nlohmann::json& v) {
    if (v.is_number_integer())
        return v.get<std::int64_t>() >= 0 && v.get<std::int64_t>() <= 31 ? v.get<int>() : -1;
    if (v.is_string()) return Layers::index(v.get<std::string>());
    return -1;
}

// The closest fixture along a ray that passes the layer mask.
class ClosestHit : public b2RayCastCallback {
  public:
    ClosestHit(unsigned mask, bool triggers) : mask_(mask), triggers_(triggers) {}
    // Box2D reports fixtures in no particular order. Returning -1 skips a fixture and lets the ray
    // go on; returning the fraction shortens the ray to this hit, so a later report can only be
    // closer and the last one stored is the closest.
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        Collider* c = colliderOf(f);
        if (!c) return -1;
        if (f->IsSensor() && !triggers_) return -1;
        int layer = c->object().layer;
        // An object with a layer outside 0..31 is not hit under any mask; the range test also
        // keeps the shift defined.
        if (layer < 0 || layer > 31 || !(mask_ & (1u << layer))) return -1;
        collider = c;
        this->point = {point.x, point.y};
        this->normal = {normal.x, normal.y};
        this->fraction = fraction;
        return fraction;
    }
    Collider* collider = nullptr;
    Vec2 point, normal;
    float fraction = 1;

  private:
    unsigned mask_;
    bool triggers_;
};

// Runs a flag down when the callbacks end, also when a script throws.
struct Lowered {
    bool& flag;
    ~Lowered() { flag = false; }
};
}  // namespace

// Box2D's hooks that are not about contacts: the layer matrix, and joints and fixtures that Box2D
// removes by itself when a body goes.
class PhysicsWorld::Listener : public b2ContactFilter, public b2DestructionListener {
  public:
    explicit Listener(PhysicsWorld& w) : world_(w) {}
    // Replaces Box2D's own filter, so category, mask and group bits on fixtures have no effect
    // here; the layer matrix alone decides between two colliders.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        Collider* ca = colliderOf(a);
        Collider* cb = colliderOf(b);
        if (!ca || !cb) return true;
        return world_.layersCollide(ca->object().layer, cb->object().layer);
    }
    // Box2D calls this for joints that go because one of their bodies is destroyed, not for joints
    // destroyed directly.
    void SayGoodbye(b2Joint* j) override {
        if (auto* joint = reinterpret_cast<Joint*>(j->GetUserData().pointer))
            world_.jointLost(joint);
    }
    void SayGoodbye(b2Fixture* f) override {
        if (Collider* c = colliderOf(f)) world_.fixtureLost(c, f);
    }

  private:
    PhysicsWorld& world_;
};

// The settings are read before the Box2D world exists, because its constructor takes the gravity.
// setLayersCollide therefore has to cope with a null world_ when loadSettings calls it.
PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene) {
    layerMatrix_.fill(AllLayers);
    Vec2 gravity{0, -9.81f};
    loadSettings(gravity);
    world_ = std::make_unique<b2World>(b2Vec2(gravity.x, gravity.y));
    tracker_ = std::make_unique<ContactTracker>();
    listener_ = std::make_unique<Listener>(*this);
    // Box2D keeps plain pointers to these objects, so tracker_ and listener_ must outlive world_.
    world_->SetContactListener(tracker_.get());
    world_->SetContactFilter(listener_.get());
    world_->SetDestructionListener(listener_.get());
    // Without this the scene would not be asked to record moves for takeMoved, which
    // teleportMovedBodies relies on.
    scene_.trackMoves();
}

PhysicsWorld::~PhysicsWorld() {
    world_.reset();  // before the listeners it points to
    // The two containers hold different links: links_ those from createBody, staticLinks_ those
    // from watchStatic. No link is in both, so none is deleted twice. Region bodies have no link
    // of their own and go with the world.
    for (BodyLink* l : links_) delete l;
    for (auto& [c, l] : staticLinks_) delete l;
}

namespace {
// Box2D spends time in proportion to its iterations: 2^31 of them stall a step for minutes.
constexpr int MostIterations = 100;
// Far beyond any planet, well inside what Box2D integrates without overflowing.
constexpr float StrongestGravity = 1000;

// A missing key gives the fallback, while a wrong type or range throws. The 64-bit comparison
// keeps 4294967297 from being cut to 1 and accepted.
int iterations(const nlohmann::json& s, const char* key, int fallback) {
    auto it = s.find(key);
    if (it == s.end()) return fallback;
    if (!it->is_number_integer() || it->get<std::int64_t>() < 1 ||
        it->get<std::int64_t>() > MostIterations)
        throw ContentError(std::string(key) + ": expected a whole number in 1.." +
                           std::to_string(MostIterations) + ", got " + it->dump());
    return it->get<int>();
}

Vec2 readGravity(const nlohmann::json& s, Vec2 fallback) {
    auto g = s.find("gravity");
    if (g == s.end()) return fallback;
    auto component = [](const nlohmann::json& v) {
        return v.is_number() && std::abs(v.get<double>()) <= StrongestGravity;
    };
    if (!g->is_array() || g->size() != 2 || !component((*g)[0]) || !component((*g)[1]))
        throw ContentError("gravity: expected [x, y] within +-" +
                           std::to_string(int(StrongestGravity)) + ", got " + g->dump());
    return {(*g)[0].get<float>(), (*g)[1].get<float>()};
}
}  // namespace

// Takes the default gravity in and hands the chosen one back through the same reference. A missing
// file keeps the defaults silently; a bad one is logged and does not stop the scene.
void PhysicsWorld::loadSettings(Vec2& gravity) {
    Content* content = scene_.content() ? scene_.content() : Content::current();
    const std::string rel = "physics/settings.json";
    if (!content || !Content::fileExists(content->path(rel))) return;
    try {
        // Read whole before anything is used, so a bad file leaves every default in place.
        const nlohmann::json& s = content->json(rel);
        Vec2 g = readGravity(s, gravity);
        int velocity = iterations(s, "velocityIterations", velocityIterations_);
        int position = iterations(s, "positionIterations", positionIterations_);
        bool triggers = s.value("queriesHitTriggers", queriesHitTriggers_);
        std::vector<std::pair<int, int>> ignored;
        if (auto ig = s.find("ignoreLayerCollisions"); ig != s.end() && ig->is_array()) {
            for (auto& pair : *ig) {
                // Anything but a two-element array becomes -1 on both sides, so malformed pairs
                // and unknown layers end in the same error.
                int a = pair.is_array() && pair.size() == 2 ? layerIndex(pair[0]) : -1;
                int b = pair.is_array() && pair.size() == 2 ? layerIndex(pair[1]) : -1;
                if (a < 0 || b < 0)
                    throw ContentError("ignoreLayerCollisions: bad pair " + excerpt(pair));
                ignored.emplace_back(a, b);
            }
        }
        // Nothing from here on reads the file, so the values are taken over together or not at
        // all.
        gravity = g;
        velocityIterations_ = velocity;
        positionIterations_ = position;
        queriesHitTriggers_ = triggers;
        for (auto [a, b] : ignored) setLayersCollide(a, b, false);
    } catch (const std::exception& e) {
        log(content->path(rel) + ": " + e.what() + "; using the default physics settings");
    }
}

// --- Settings ----------------------------------------------------------------------------------

Vec2 PhysicsWorld::gravity() const {
    b2Vec2 g = world_->GetGravity();
    return {g.x, g.y};
}

// A gravity with a NaN or infinite component is ignored and the old one stays.
void PhysicsWorld::setGravity(Vec2 g) {
    if (finite(g)) world_->SetGravity({g.x, g.y});
}

// A layer outside 0..31 has no row in the matrix and collides with everything.
bool PhysicsWorld::layersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return true;
    return (layerMatrix_[a] >> b) & 1u;
}

// Writes both halves of the matrix, so the answer does not depend on the order of the two layers.
// Switching off 2 and 5 clears bit 5 in row 2 and bit 2 in row 5.
void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    auto set = [&](int x, int y) {
        layerMatrix_[x] = collide ? (layerMatrix_[x] | (1u << y)) : (layerMatrix_[x] & ~(1u << y));
    };
    set(a, b);
    set(b, a);
    // Touches that exist already are judged again at the next step.
    if (world_)
        for (Collider* c : colliders_)
            for (b2Fixture* f : c->fixtures()) f->Refilter();
}

// --- Stepping ----------------------------------------------------------------------------------

void PhysicsWorld::step(float dt) {
    // The negated comparison also turns away NaN. delivering_ keeps a callback from starting a
    // step inside the one that called it.
    if (!(dt > 0) || !std::isfinite(dt) || delivering_ || world_->IsLocked()) return;
    // Comes before flush, because a moved collider may only be queued here and must be attached
    // before Box2D steps.
    teleportMovedBodies();
    flush();
    tracker_->beginStep();
    world_->Step(dt, velocityIterations_, positionIterations_);
    ++steps_;
    // Objects are placed before events go out, so callbacks see where this step left them.
    writeMovedBodies();
    tracker_->collectStays(*world_);
    deliverEvents();
    // Deferred changes run before the last flush, so that colliders they queue are attached within
    // this same step.
    runDeferred();
    flush();
}

bool PhysicsWorld::hasAwakeDynamicBodies() const {
    for (const b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody && b->IsAwake() && b->IsEnabled()) return true;
    return false;
}

// Does nothing while callbacks run, Box2D steps or another flush is under way; what waits stays
// queued for a later call.
void PhysicsWorld::flush() {
    if (delivering_ || flushing_ || world_->IsLocked()) return;
    flushing_ = true;
    Lowered lower{flushing_};
    // A collider on a child whose object was re-parented away from its body goes with its new
    // parents' body (or a static one).
    if (reparentChecked_ != scene_.hierarchyVersion()) {
        // The hierarchy version makes this walk over all colliders necessary only after a
        // re-parenting.
        reparentChecked_ = scene_.hierarchyVersion();
        for (Collider* c : colliders_)
            if (c->rigidBody_ && !isWithin(c->object(), c->rigidBody_->object())) requestAttach(c);
    }
    // The queue is emptied first, so a request made during attach lands in toAttach_ for the next
    // flush and does not disturb this loop.
    auto pending = std::move(toAttach_);
    toAttach_.clear();
    for (Collider* c : pending) {
        // Detached first, so the collider does not keep its place on the old body when it joins
        // the new one.
        c->detach();
        c->attach();
    }
    // Counted by index, so the loop stays valid if joints_ grows while a joint is being created.
    for (std::size_t i = 0; i < joints_.size(); ++i) joints_[i]->tryCreate();
}

void PhysicsWorld::whenUnlocked(std::function<void()> change) {
    if (delivering_ || world_->IsLocked())
        deferred_.push_back(std::move(change));
    else
        change();
}

// Each batch is moved out before it runs, since a change may queue another; the outer loop goes on
// until none is left.
void PhysicsWorld::runDeferred() {
    while (!deferred_.empty()) {
        auto ops = std::move(deferred_);
        deferred_.clear();
        for (auto& op : ops) op();
    }
}

void PhysicsWorld::teleportMovedBodies() {
    // What moved, and everything below it, carried its bodies along.
    scene_.takeMoved(moved_);
    // The list can hold both an object and its ancestor. The walk number marks visited objects, so
    // a shared subtree is gone through once.
    const std::uint64_t walk = scene_.newWalk();
    for (SceneObject* top : moved_) {
        walk_.assign(1, top);
        while (!walk_.empty()) {
            const SceneObject* o = walk_.back();
            walk_.pop_back();
            if (!o->firstVisit(walk)) continue;
            if (auto it = linksOf_.find(o); it != linksOf_.end()) {
                // A copy, so the loop does not depend on linksOf_ staying unchanged during the
                // calls.
                linksHere_.assign(it->second.begin(), it->second.end());
                for (BodyLink* l : linksHere_) teleportIfMoved(*l);
            }
            for (const SceneObject* child : o->children()) walk_.push_back(child);
        }
    }
}

void PhysicsWorld::teleportIfMoved(BodyLink& l) {
    // Placements written by physics were captured in the stamp by writeMovedBodies, so they match
    // here and are not taken for outside moves.
    if (l.stamp.matches(*l.object)) return;
    l.stamp.capture(*l.object);
    // A trigger on its region's body is made again where it is now, on a body of its own that
    // later moves can carry; any collider moved under a rigid body joins it.
    if (l.onRegion) l.owner->moves_ = true;
    // Such a collider needs its shapes made again on another body, so moving the present body
    // would not do.
    if (l.onRegion || (l.owner && l.owner->nearestRigidBody())) return requestAttach(l.owner);
    Vec3 p = l.object->position();
    float target = l.object->eulerZ() * Deg2Rad;
    // The stamp is already captured, so a broken placement is passed over until the object moves
    // again; the body stays where it was.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(target)) return;
    b2Body* b = l.body;
    // The nearest equivalent angle: joint limits count whole turns.
    float angle = b->GetAngle() + std::remainder(target - b->GetAngle(), 2 * Pi);
    // With the body at 6.2 and the target at 0.1, the difference of -6.1 becomes about 0.18,
    // giving 6.38 and not a jump back by a whole turn.
    b->SetTransform({p.x, p.y}, angle);
    // SetTransform does not wake a body: one asleep on the ground and lifted by a script would
    // hang in the air.
    if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
}

void PhysicsWorld::writeMovedBodies() {
    // moving_ is rebuilt only after a body was created or changed type; destroyBody takes its link
    // out directly.
    if (movingDirty_) {
        movingDirty_ = false;
        moving_.clear();
        for (BodyLink* l : links_)
            if (l->body->GetType() != b2_staticBody) moving_.push_back(l);
    }
    // Depths are taken anew each step, because re-parenting changes them without setting
    // movingDirty_.
    for (BodyLink* l : moving_) l->depth = depthOf(l->object);
    auto byDepth = [](const BodyLink* x, const BodyLink* y) { return x->depth < y->depth; };
    // Parents first: a child's world placement is written after its parent moved.
    if (!std::is_sorted(moving_.begin(), moving_.end(), byDepth))
        std::stable_sort(moving_.begin(), moving_.end(), byDepth);
    for (BodyLink* l : moving_) {
        b2Body* b = l->body;
        if (!b->IsAwake() || !b->IsEnabled()) continue;
        // A resting kinematic body is left to its transform, so it follows a moving parent.
        if (b->GetType() == b2_kinematicBody && b->GetLinearVelocity().LengthSquared() == 0 &&
            b->GetAngularVelocity() == 0)
            continue;
        SceneObject& o = *l->object;
        const b2Vec2& p = b->GetPosition();
        // Physics is flat, so the object keeps its own z. For a root the local z is the world z.
        float z = o.parent() ? o.position().z : o.localPosition().z;
        o.setPosition({p.x, p.y, z});
        o.setRotation(Quat::fromZ(b->GetAngle() * Rad2Deg));
        // Marks this placement as agreed, or the next step would teleport the body to where it
        // already is.
        l->stamp.capture(o);
    }
}

void PhysicsWorld::deliverEvents() {
    tracker_->take(deliveryBuffer_);
    if (deliveryBuffer_.empty()) return;
    delivering_ = true;
    {
        // The inner block ends the delivering state before the buffer is cleared, and also when a
        // callback throws.
        Lowered lower{delivering_};
        for (const ContactEvent& e : deliveryBuffer_) {
            deliver(e, true);
            deliver(e, false);
        }
    }
    deliveryBuffer_.clear();
}

namespace {
void send(SceneObject& o, const ContactEvent& e, const Collision& c) {
    // Tested for each event, since an earlier callback may have destroyed the object or switched
    // it off.
    if (o.isDestroyed() || !o.activeInHierarchy()) return;
    auto& list = o.components();
    // Callbacks may add components; those added now are not told about this touch.
    const std::size_t n = list.size();
    // The second bound covers callbacks that remove components, which shortens the list below n.
    for (std::size_t i = 0; i < n && i < list.size(); ++i) {
        Component* k = list[i].get();
        using K = ContactEvent::Kind;
        if (e.trigger) {
            if (e.kind == K::Enter)
                k->onTriggerEnter(c);
            else if (e.kind == K::Stay)
                k->onTriggerStay(c);
            else
                k->onTriggerExit(c);
        } else {
            if (e.kind == K::Enter)
                k->onCollisionEnter(c);
            else if (e.kind == K::Stay)
                k->onCollisionStay(c);
            else
                k->onCollisionExit(c);
        }
    }
}
}  // namespace

// Builds the event as one side sees it. With a normal of (0, 1), side A gets (0, -1) and side B
// (0, 1). With A moving at (3, 0) and B at (1, 0), A gets a relative velocity of (2, 0) and B (-2,
// 0).
void PhysicsWorld::deliver(const ContactEvent& e, bool sideA) {
    Collider* self = sideA ? e.a : e.b;
    Collider* partner = sideA ? e.b : e.a;
    Collision c;
    c.other = &partner->object();
    c.otherCollider = partner;
    c.collider = self;
    c.otherRigidBody = partner->attachedRigidBody();
    c.points = e.points;
    c.normal = sideA ? e.normal * -1.0f : e.normal;
    c.relativeVelocity = sideA ? e.velocityA - e.velocityB : e.velocityB - e.velocityA;
    SceneObject& own = self->object();
    send(own, e, c);
    // As the collider's object, the object carrying its body hears about the touch.
    RigidBody* rb = self->attachedRigidBody();
    // When the body sits on the collider's own object, send has already reached it, and a second
    // call would report the touch twice.
    if (rb && &rb->object() != &own) send(rb->object(), e, c);
}

// --- Queries -----------------------------------------------------------------------------------

RaycastHit PhysicsWorld::raycast(Vec2 origin, Vec2 direction, float maxDistance, unsigned layerMask,
                                 Triggers triggers) {
    RaycastHit r;
    if (!finite(origin)) return r;  // nothing sensible to report; point and distance stay 0
    r.point = origin;
    float len = direction.length();
    // The negated test turns away a NaN distance as well as zero and negative ones.
    if (!std::isfinite(len) || len < 1e-6f || !(maxDistance > 0)) return r;
    if (!std::isfinite(maxDistance) || maxDistance > MaxRayLength) maxDistance = MaxRayLength;
    Vec2 d = direction / len;
    Vec2 end = origin + d * maxDistance;
    // Filled in as a miss first; a hit overwrites these values below.
    r.point = end;
    r.distance = maxDistance;
    // Far out a float cannot tell the ray's end from its start (2e11 - 10 is 2e11), and Box2D
    // asserts on a ray without length: nothing that far away is there to hit.
    if (end.x == origin.x && end.y == origin.y) return r;
    // Attaches waiting colliders, so one added just before the call can be hit. Inside a callback
    // flush does nothing, and they are not seen yet.
    flush();
    ClosestHit hit(layerMask, queriesHitTriggers_ && triggers == Triggers::AsSet);
    world_->RayCast(&hit, {origin.x, origin.y}, {end.x, end.y});
    if (!hit.collider) return r;
    r.hit = true;
    r.point = hit.point;
    // The fraction is a share of the cast length: 0.25 of a 200 unit ray is a distance of 50.
    r.distance = hit.fraction * maxDistance;
    r.normal = hit.normal;
    r.collider = hit.collider;
    r.object = &hit.collider->object();
    return r;
}

// --- Bodies, colliders, joints -----------------------------------------------------------------

PhysicsWorld::BodyLink* PhysicsWorld::linkOf(b2Body* body) {
    // Null for region bodies, which are created without user data.
    return reinterpret_cast<BodyLink*>(body->GetUserData().pointer);
}

// The link is made before the body because its address goes into the definition. The world owns
// the link until destroyBody.
b2Body* PhysicsWorld::createBody(b2BodyDef def, SceneObject& object, RigidBody* rigidBody,
                                 Collider* owner) {
    auto* link = new BodyLink{nullptr, &object, rigidBody, owner, {}, depthOf(&object)};
    def.userData.pointer = reinterpret_cast<uintptr_t>(link);
    link->body = world_->CreateBody(&def);
    link->stamp.capture(object);
    links_.push_back(link);
    linksOf_[&object].push_back(link);
    movingDirty_ = true;
    return link->body;
}

// Takes bodies from createBody only; a region body has no link and is given back through
// releaseRegionBody. The link leaves every list before it is deleted, so no later step reads it.
void PhysicsWorld::destroyBody(b2Body* body) {
    if (!body) return;
    BodyLink* link = linkOf(body);
    std::erase(links_, link);
    std::erase(moving_, link);
    forgetLink(link);
    world_->DestroyBody(body);
}

void PhysicsWorld::forgetLink(BodyLink* link) {
    if (auto it = linksOf_.find(link->object); it != linksOf_.end()) {
        std::erase(it->second, link);
        if (it->second.empty()) linksOf_.erase(it);
    }
    delete link;
}

// Each call counts one user and needs one releaseRegionBody.
b2Body* PhysicsWorld::regionBody(Vec2 at) {
    auto cell = [](float v) {
        // Rounds down, so x = -1 falls in cell -1, centred on -500, and x = 1 in cell 0, centred
        // on 500. The clamp keeps huge values convertible to an integer.
        return std::int64_t(std::clamp(std::floor(v / RegionSize), -1e6f, 1e6f));
    };
    std::int64_t cx = cell(at.x), cy = cell(at.y);
    // cy lies within one million either way, a span smaller than the factor, so two different
    // cells cannot share a key.
    b2Body*& body = regions_[cx * 4000003 + cy];
    if (!body) {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set((float(cx) + 0.5f) * RegionSize, (float(cy) + 0.5f) * RegionSize);
        body = world_->CreateBody(&def);
    }
    ++regionUsers_[body];
    return body;
}

void PhysicsWorld::releaseRegionBody(b2Body* body) {
    auto users = regionUsers_.find(body);
    // The count drops inside the condition: with three users, two calls return here and the third
    // frees the body.
    if (users == regionUsers_.end() || --users->second > 0) return;
    regionUsers_.erase(users);
    for (auto it = regions_.begin(); it != regions_.end(); ++it) {
        if (it->second != body) continue;
        world_->DestroyBody(body);
        regions_.erase(it);
        return;
    }
}

// Any earlier link of the collider is dropped first. The new one goes into linksOf_, where moves
// are found, but not into links_, so writeMovedBodies does not look at it.
void PhysicsWorld::watchStatic(Collider* c) {
    unwatchStatic(c);
    SceneObject& o = c->object();
    auto* link = new BodyLink{c->body(), &o, nullptr, c, {}, 0, true};
    link->stamp.capture(o);
    staticLinks_[c] = link;
    linksOf_[&o].push_back(link);
}

void PhysicsWorld::unwatchStatic(Collider* c) {
    auto it = staticLinks_.find(c);
    if (it == staticLinks_.end()) return;
    forgetLink(it->second);
    staticLinks_.erase(it);
}

void PhysicsWorld::bodyPlaced(b2Body* body) {
    if (BodyLink* l = body ? linkOf(body) : nullptr) l->stamp.capture(*l->object);
}

void PhysicsWorld::addCollider(Collider* c) {
    if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end())
        colliders_.push_back(c);
}

// Leaves both lists before events go out. The side passed to deliver is the one that is not c, so
// only the partner is told.
void PhysicsWorld::removeCollider(Collider* c) {
    std::erase(colliders_, c);
    std::erase(toAttach_, c);
    // The partners hear the end of their touch now, while the going collider's object still
    // exists; a wheel would otherwise think it stands on a destroyed plank for the rest of the run.
    for (const ContactEvent& e : tracker_->forget(c)) deliver(e, e.a != c);
}

void PhysicsWorld::requestAttach(Collider* c) {
    if (std::find(toAttach_.begin(), toAttach_.end(), c) == toAttach_.end()) toAttach_.push_back(c);
}

void PhysicsWorld::addJoint(Joint* j) {
    if (std::find(joints_.begin(), joints_.end(), j) == joints_.end()) joints_.push_back(j);
}

void PhysicsWorld::removeJoint(Joint* j) {
    std::erase(joints_, j);
}

// Joints whose Box2D joint does not exist yet are skipped.
void PhysicsWorld::massChanged(RigidBody* rb) {
    b2Body* b = rb->body();
    for (Joint* j : joints_)
        if (j->joint() && (j->joint()->GetBodyA() == b || j->joint()->GetBodyB() == b))
            j->massesChanged();
}

void PhysicsWorld::rigidBodyGone(RigidBody* rb) {
    for (std::size_t i = 0; i < joints_.size(); ++i) joints_[i]->bodyGone(rb);
}

// Box2D is already destroying the joint, so the pointer is only cleared; destroying it again would
// free it twice.
void PhysicsWorld::jointLost(Joint* j) {
    j->joint_ = nullptr;
}

// Box2D frees the fixture itself; a pointer left in the list would dangle.
void PhysicsWorld::fixtureLost(Collider* c, b2Fixture* f) {
    std::erase(c->fixtures_, f);
}

}  // namespace engine

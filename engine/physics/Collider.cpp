/*
 * Gives a collider its Box2D fixtures and picks the body that carries them: the nearest usable
 * rigid body, a region body shared by triggers that stay put, or a static body of its own. attach
 * makes the choice and hands makeShapes a ShapeSink, whose add checks each shape and creates the
 * fixture; detach undoes that choice. Attaching and rebuilding wait until the physics world is
 * unlocked, and nothing is attached before awake has set world_.
 */
#include "physics/Collider.hpp"

#include <algorithm>
#include <cmath>

#include "core/Excerpt.hpp"
#include "core/FieldLimits.hpp"
#include "core/Log.hpp"
#include "core/Scene.hpp"
#include "physics/MassCheck.hpp"
#include "physics/PhysicsMaterial.hpp"
#include "physics/PhysicsWorld.hpp"
#include "physics/RigidBody.hpp"
#include "physics/ShapeGeometry.hpp"

namespace engine {

// --- ShapeSink ---------------------------------------------------------------------------------

ShapeSink::ShapeSink(Collider& collider, const SceneObject& bodyObject, b2Body* body)
    : collider_(collider), body_(body) {
    const SceneObject& o = collider.object();
    position_ = o.position();
    rotation_ = o.rotation();
    scale_ = o.lossyScale();
    bodyPosition_ = bodyObject.position().xy();
    float angle = bodyObject.eulerZ() * Deg2Rad;
    cos_ = std::cos(angle);
    sin_ = std::sin(angle);
}

// For a body that is not turned, so toBody only shifts by bodyPosition_.
ShapeSink::ShapeSink(Collider& collider, Vec2 bodyPosition, b2Body* body)
    : collider_(collider), body_(body), bodyPosition_(bodyPosition), cos_(1), sin_(0) {
    const SceneObject& o = collider.object();
    position_ = o.position();
    rotation_ = o.rotation();
    scale_ = o.lossyScale();
}

Vec2 ShapeSink::toWorld(Vec2 local) const {
    Vec3 p = position_ + rotation_.rotate({local.x * scale_.x, local.y * scale_.y, 0});
    return {p.x, p.y};
}

Vec2 ShapeSink::toBody(Vec2 world) const {
    // Undoes the body's position, then its turn: with the body at (10, 0) turned by 90 degrees,
    // the world point (10, 2) becomes (2, 0).
    Vec2 d = world - bodyPosition_;
    return {cos_ * d.x + sin_ * d.y, -sin_ * d.x + cos_ * d.y};
}

float ShapeSink::radiusScale() const {
    // One radius cannot stretch unevenly, so the larger size wins: a scale of (2, -3) gives 3.
    return std::max(std::fabs(scale_.x), std::fabs(scale_.y));
}

namespace {
// How far a shape may reach from its body: parts of a vehicle lie within a few units, and a
// ground chain runs a few thousand units. Box2D's time-of-impact search runs for minutes on a
// circle of radius 2^31.
constexpr float FarthestPart = Collider::MaxReach;
constexpr float FarthestChainPoint = Collider::MaxChainReach;

bool withinReach(const b2Shape& shape) {
    const float reach = shape.GetType() == b2Shape::e_chain ? FarthestChainPoint : FarthestPart;
    b2Transform at;
    at.SetIdentity();
    for (int32 i = 0; i < shape.GetChildCount(); ++i) {
        b2AABB box;
        shape.ComputeAABB(&box, at, i);
        // The identity transform leaves the box in body space, so reach is measured from the
        // body's origin. The negated test also refuses NaN, which fails every <=.
        if (!(std::fabs(box.lowerBound.x) <= reach && std::fabs(box.lowerBound.y) <= reach &&
              std::fabs(box.upperBound.x) <= reach && std::fabs(box.upperBound.y) <= reach))
            return false;
    }
    return true;
}
}  // namespace

void ShapeSink::add(const b2Shape& shape) {
    if (!withinReach(shape))
        return collider_.complain(
            "shape too large: it reaches more than 1e4 units from its body (1e6 for a chain); no "
            "collider made");
    const PhysicsMaterial& m = collider_.sharedMaterial();
    b2FixtureDef def;
    def.shape = &shape;
    // Triggers add no mass: a large sensor must not change how a body turns.
    def.density = collider_.isTrigger_ ? 0.0f : std::max(0.0f, collider_.density_);
    if (!std::isfinite(def.density)) {
        collider_.complain("density is not a finite number; using 1");
        def.density = 1;
    }
    if (!masscheck::soundWith(*body_, shape, def.density))
        return collider_.complain(
            "shape too large, too dense or too far from its body's centre for its size; no "
            "collider made");
    def.friction = m.friction;
    def.restitution = m.bounciness;
    def.isSensor = collider_.isTrigger_;
    // applyMaterial recognises a collider's fixtures by this pointer, which matters on bodies that
    // several colliders share.
    def.userData.pointer = reinterpret_cast<uintptr_t>(&collider_);
    // Box2D copies the shape, so the caller's may be a local variable.
    collider_.fixtures_.push_back(body_->CreateFixture(&def));
}

// Splits the outline into convex pieces of no more points than v holds and adds each as its own
// fixture. The result counts the pieces, even those that add refused with its own complaint.
int ShapeSink::addPolygon(const std::vector<Vec2>& bodyPoints, float radius) {
    auto pieces = geometry::convexPieces(bodyPoints, b2_maxPolygonVertices);
    for (auto& piece : pieces) {
        b2Vec2 v[b2_maxPolygonVertices];
        for (std::size_t i = 0; i < piece.size(); ++i) v[i].Set(piece[i].x, piece[i].y);
        b2PolygonShape shape;
        shape.Set(v, static_cast<int32>(piece.size()));
        shape.m_radius = radius;
        add(shape);
    }
    return static_cast<int>(pieces.size());
}

// --- Collider ----------------------------------------------------------------------------------

void Collider::fields(FieldVisitor& v) {
    v("isTrigger", isTrigger_);
    v("material", material_);
    v("offset", offset_);
    v("density", density_);
    const std::string type = typeName();
    requireWithin(type + ".offset", offset_, MaxReach);
    requireWithin(type + ".density", density_, 0, MaxDensity);
}

void Collider::awake() {
    world_ = &scene().service<PhysicsWorld>();
    world_->addCollider(this);
    if (!material_.empty() && !PhysicsMaterial::exists(material_))
        complain("unknown material '" + excerpt(material_) + "', using the default");
}

void Collider::onEnable() {
    // Box2D does not allow bodies or fixtures to be made during its step. attach checks the
    // collider's state again when it runs, as that may have changed by then.
    if (world_) world_->whenUnlocked([this] { attach(); });
}

void Collider::onDisable() {
    if (world_) world_->whenUnlocked([this] { detach(); });
}

void Collider::onDestroy() {
    if (!world_) return;
    // detach still needs world_, so the pointer is cleared last.
    detach();
    world_->removeCollider(this);
    world_ = nullptr;
}

RigidBody* Collider::nearestRigidBody() const {
    // Starts at the collider's own object and climbs; a rigid body that is not usable is passed
    // over for one further up.
    for (const SceneObject* o = &object(); o; o = o->parent())
        for (auto& c : o->components())
            if (auto* rb = dynamic_cast<RigidBody*>(c.get()); rb && rb->usable()) return rb;
    return nullptr;
}

void Collider::attach() {
    if (!world_ || body_ || !isActiveAndEnabled()) return;
    RigidBody* rb = nearestRigidBody();
    b2Body* body = rb ? rb->ensureBody() : nullptr;
    if (body_) return;  // the new body took this collider along already
    if (body) {
        rigidBody_ = rb;
        body_ = body;
        ShapeSink sink(*this, rb->object(), body);
        makeShapes(sink);
        // Must follow makeShapes, so that the new fixtures count.
        rigidBody_->refreshMass();
        return;
    }
    Vec3 p = object().position();
    // A position or angle that is not finite is kept from Box2D, and zero stands in for it.
    bool finite = std::isfinite(p.x) && std::isfinite(p.y);
    if (isTrigger_ && !moves_) {
        // Triggers that stay put (a level's many coins) share their region's body. Solid ground
        // keeps a body of its own, so what the vehicle drives on is placed exactly as it always
        // was; so does a trigger that has moved once, so that later moves carry it along with
        // its touches kept.
        body_ = world_->regionBody(finite ? p.xy() : Vec2{});
        onRegionBody_ = true;
        world_->watchStatic(this);
        // Shapes are placed from the shared body's actual position, which need not be the
        // trigger's.
        const b2Vec2& at = body_->GetPosition();
        ShapeSink sink(*this, Vec2{at.x, at.y}, body_);
        makeShapes(sink);
        return;
    }
    float angle = object().eulerZ() * Deg2Rad;
    b2BodyDef def;
    def.type = b2_staticBody;
    if (finite) def.position.Set(p.x, p.y);
    if (std::isfinite(angle)) def.angle = angle;
    ownBody_ = world_->createBody(def, object(), nullptr, this);
    body_ = ownBody_;
    ShapeSink sink(*this, object(), body_);
    makeShapes(sink);
}

void Collider::detach() {
    if (!body_) return;
    // Walks a copy, so fixtures_ may change while ended contacts are reported. Fixtures are
    // removed one by one because a region or rigid body can live on without this collider.
    for (b2Fixture* f : std::vector<b2Fixture*>(fixtures_)) body_->DestroyFixture(f);
    fixtures_.clear();
    // A region body is released, an own body is destroyed, and a rigid body stays and only has its
    // mass refreshed.
    if (onRegionBody_) {
        world_->unwatchStatic(this);
        world_->releaseRegionBody(body_);
        onRegionBody_ = false;
    } else if (ownBody_) {
        world_->destroyBody(ownBody_);
        ownBody_ = nullptr;
    } else if (rigidBody_) {
        rigidBody_->refreshMass();
    }
    body_ = nullptr;
    rigidBody_ = nullptr;
}

// Rebuilds from scratch, so the body is chosen anew as well: a trigger on a region body that turns
// solid can get a static body of its own. Without a body there is nothing to do, since the next
// attach reads the new values.
void Collider::shapeChanged() {
    if (!world_) return;
    world_->whenUnlocked([this] {
        if (!body_) return;
        detach();
        attach();
    });
}

void Collider::complain(const std::string& what) const {
    log(std::string(typeName()) + " on '" + object().path() + "': " + what);
}

// --- Settings ----------------------------------------------------------------------------------

void Collider::setTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    shapeChanged();
}

const PhysicsMaterial& Collider::sharedMaterial() const {
    return PhysicsMaterial::find(material_);
}

void Collider::setMaterial(const std::string& name) {
    if (!name.empty() && !PhysicsMaterial::exists(name))
        complain("unknown material '" + excerpt(name) + "', using the default");
    material_ = name;
    applyMaterial();
}

// Changes the fixtures in place instead of rebuilding them, so existing touches are kept.
void Collider::applyMaterial() {
    if (!body_) return;
    const PhysicsMaterial& m = sharedMaterial();
    for (b2Fixture* f : fixtures_) {
        f->SetFriction(m.friction);
        f->SetRestitution(m.bounciness);
    }
    // Touches made before keep their mixed values unless told again.
    auto ours = [this](b2Fixture* f) {
        return f->GetUserData().pointer == reinterpret_cast<uintptr_t>(this);
    };
    // The list holds every contact of the body, so on a shared body those of other colliders are
    // passed over.
    for (b2ContactEdge* e = body_->GetContactList(); e; e = e->next) {
        if (!ours(e->contact->GetFixtureA()) && !ours(e->contact->GetFixtureB())) continue;
        e->contact->ResetFriction();
        e->contact->ResetRestitution();
    }
}

void Collider::setOffset(Vec2 offset) {
    if (!geometry::isFinite(offset)) return complain("ignored non-finite offset");
    offset_ = offset;
    shapeChanged();
}

}  // namespace engine

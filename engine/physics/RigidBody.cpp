/*
 * Ties a scene component to one Box2D body. Settings live in the component and are passed on to
 * the body when there is one, so a value set earlier is used when ensureBody builds it. Enabling,
 * disabling and type changes go through the world's whenUnlocked, because Box2D does not allow
 * them during a step. Whatever resets Box2D's mass data must be followed by refreshMass, which
 * puts the chosen mass back.
 */
#include "physics/RigidBody.hpp"

#include <cctype>
#include <cmath>
#include <sstream>

#include "core/FieldLimits.hpp"
#include "core/Log.hpp"
#include "core/Scene.hpp"
#include "core/SceneObject.hpp"
#include "physics/Collider.hpp"
#include "physics/MassCheck.hpp"
#include "physics/PhysicsWorld.hpp"

namespace engine {

namespace {
bool finite(float f) {
    return std::isfinite(f);
}
bool finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}
Vec2 toVec(const b2Vec2& v) {
    return {v.x, v.y};
}

// A cast would be wrong: Box2D numbers static 0, kinematic 1 and dynamic 2, while BodyType has
// Dynamic as 0 and Static as 2.
b2BodyType toB2(BodyType t) {
    switch (t) {
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}
const char* bodyTypeName(BodyType t) {
    switch (t) {
        case BodyType::Kinematic:
            return "Kinematic";
        case BodyType::Static:
            return "Static";
        default:
            return "Dynamic";
    }
}

std::string show(float f) {
    std::ostringstream out;
    out << f;
    return out.str();
}

// A script that feeds a broken number every step would flood the log; the first few lines say it.
void refuse(const RigidBody& rb, const char* what) {
    static int logged = 0;
    if (logged >= 20) return;
    ++logged;
    log(std::string("RigidBody on '") + rb.object().path() + "': ignored non-finite " + what);
}
}  // namespace

void RigidBody::fields(FieldVisitor& v) {
    v("bodyType", typeText_);
    v("mass", mass_);
    v("useAutoMass", useAutoMass_);
    v("linearDrag", linearDrag_);
    v("angularDrag", angularDrag_);
    v("gravityScale", gravityScale_);
    v("fixedRotation", fixedRotation_);
    v("continuous", continuous_);
    parseType(typeText_, type_);
    requireWithin("RigidBody.mass", mass_, 0, MaxMass);
    requireWithin("RigidBody.linearDrag", linearDrag_, 0, MaxDrag);
    requireWithin("RigidBody.angularDrag", angularDrag_, 0, MaxDrag);
    requireWithin("RigidBody.gravityScale", gravityScale_, -MaxGravityScale, MaxGravityScale);
}

// Ignores case and also takes the enum's numbers, so "KINEMATIC" and "1" both give Kinematic.
// Other text returns false and leaves out untouched.
bool RigidBody::parseType(const std::string& text, BodyType& out) {
    std::string t;
    for (char c : text) t += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (t == "dynamic" || t == "0")
        out = BodyType::Dynamic;
    else if (t == "kinematic" || t == "1")
        out = BodyType::Kinematic;
    else if (t == "static" || t == "2")
        out = BodyType::Static;
    else
        return false;
    return true;
}

// --- Lifecycle ---------------------------------------------------------------------------------

void RigidBody::awake() {
    world_ = &scene().service<PhysicsWorld>();
    BodyType parsed;
    if (!parseType(typeText_, parsed))
        log("RigidBody on '" + object().path() + "': unknown bodyType '" + typeText_ +
            "' (Dynamic, Kinematic or Static); using " + bodyTypeName(type_));
    ensureBody();
}

void RigidBody::onEnable() {
    if (!world_) return;
    world_->whenUnlocked([this] {
        // ensureBody gives null after onDestroy, so a call that was queued earlier does nothing
        // then. It also makes the body here if the world was locked during awake.
        if (ensureBody()) body_->SetEnabled(true);
    });
}

void RigidBody::onDisable() {
    if (!world_) return;
    world_->whenUnlocked([this] {
        if (body_) body_->SetEnabled(false);
    });
}

void RigidBody::onDestroy() {
    // Set first, so that ensureBody cannot make a new body and usable() is false during the steps
    // below.
    dying_ = true;
    if (!world_ || !body_) return;
    world_->rigidBodyGone(this);
    // Colliders that moved with this body find another one (or a static body) at the next step,
    // unless they go away with it.
    for (Collider* c : world_->colliders()) {
        if (c->rigidBody_ != this) continue;
        // Detach before destroyBody: Box2D frees a body's fixtures along with it.
        c->detach();
        world_->requestAttach(c);
    }
    world_->destroyBody(body_);
    body_ = nullptr;
}

// Box2D aborts on a negative or broken damping; a scene file can hold either.
void RigidBody::checkSettings() {
    // A bad value is replaced in the component too, so the getters agree with the body: a
    // linearDrag of -1 becomes 0, while a gravityScale of -1 passes.
    auto check = [this](float& value, float fallback, bool mayBeNegative, const char* field) {
        if (std::isfinite(value) && (mayBeNegative || value >= 0)) return;
        log("RigidBody on '" + object().path() + "': " + field + " " + show(value) +
            (mayBeNegative ? " is not a finite number" : " must be a finite number of 0 or more") +
            "; using " + show(fallback));
        value = fallback;
    };
    check(linearDrag_, 0, false, "linearDrag");
    check(angularDrag_, 0.05f, false, "angularDrag");
    check(gravityScale_, 1, true, "gravityScale");
    // Only reported, not replaced: refreshMass tests mass_ again and then leaves the colliders'
    // mass in force.
    if (!useAutoMass_ && !(finite(mass_) && mass_ > 0))
        log("RigidBody on '" + object().path() + "': mass " + show(mass_) +
            " must be above 0; using the mass of its colliders");
}

// Can be called repeatedly: it returns the existing body, builds one on the first call that finds
// the world unlocked, and gives null while the world is locked or once the component is dying
// without a body.
b2Body* RigidBody::ensureBody() {
    if (body_ || dying_) return body_;
    if (!world_) world_ = &scene().service<PhysicsWorld>();
    if (world_->box2d().IsLocked()) return nullptr;
    checkSettings();
    Vec3 p = object().position();
    float angle = object().eulerZ() * Deg2Rad;
    b2BodyDef def;
    def.type = toB2(type_);
    // Box2D asserts on a non-finite position or angle, so a broken pose starts at the origin or at
    // angle 0.
    def.position = finite(p.xy()) ? toB2(p.xy()) : b2Vec2(0, 0);
    def.angle = finite(angle) ? angle : 0;
    def.linearDamping = linearDrag_;
    def.angularDamping = angularDrag_;
    def.gravityScale = gravityScale_;
    def.fixedRotation = fixedRotation_;
    def.bullet = continuous_;
    def.enabled = object().activeInHierarchy();
    body_ = world_->createBody(def, object(), this);
    refreshMass();
    // Colliders below that sat on another body (or on their own) move with this one now.
    for (Collider* c : world_->colliders()) {
        // Skips colliders that have no body yet, already belong to this one, or do not have this
        // one as their nearest rigid body.
        if (!c->body_ || c->rigidBody_ == this || c->nearestRigidBody() != this) continue;
        c->detach();
        c->attach();
    }
    return body_;
}

void RigidBody::refreshMass() {
    if (!body_) return;
    if (body_->GetType() == b2_dynamicBody) {
        // Starts again from the colliders' densities; otherwise the scaling would build on the
        // mass set by the last call, and the fallback below would keep it.
        body_->ResetMassData();
        if (!useAutoMass_ && mass_ > 0 && finite(mass_)) {
            b2MassData md;
            body_->GetMassData(&md);
            // Inertia about the centre scales with the mass; a body without shapes gets a small one
            // so it can still turn.
            float centreInertia = md.I - md.mass * b2Dot(md.center, md.center);
            // Without shapes, or with fixed rotation, Box2D reports no inertia; a mass_ of 3 then
            // gets 0.3.
            if (md.mass > 0 && centreInertia > 0)
                centreInertia *= mass_ / md.mass;
            else
                centreInertia = mass_ * 0.1f;
            md.mass = mass_;
            md.I = centreInertia + mass_ * b2Dot(md.center, md.center);
            if (masscheck::sound(md.mass, md.center, md.I, body_->IsFixedRotation()))
                body_->SetMassData(&md);
            else
                log("RigidBody on '" + object().path() + "': mass " + show(mass_) +
                    " too large for its colliders; using the mass of its colliders");
        }
    }
    world_->massChanged(this);
}

// --- Placement ---------------------------------------------------------------------------------

Vec2 RigidBody::position() const {
    return body_ ? toVec(body_->GetPosition()) : object().position().xy();
}

void RigidBody::setPosition(Vec2 p) {
    if (!finite(p)) return refuse(*this, "position");
    Vec3 old = object().position();
    // The object's z is kept. Without a body this is enough, because ensureBody reads its start
    // pose from the object.
    object().setPosition({p.x, p.y, old.z});
    object().scene().drawnPoses().teleported(object());
    if (!body_) return;
    body_->SetTransform(toB2(p), body_->GetAngle());
    placed();
}

void RigidBody::placed() {
    world_->bodyPlaced(body_);
    // A sleeping body would keep its old touches and hang where it was put.
    if (body_->GetType() == b2_dynamicBody) body_->SetAwake(true);
}

float RigidBody::rotation() const {
    return body_ ? body_->GetAngle() * Rad2Deg : object().eulerZ();
}

void RigidBody::setRotation(float deg) {
    if (!finite(deg)) return refuse(*this, "rotation");
    object().setRotation(Quat::fromZ(deg));
    object().scene().drawnPoses().teleported(object());
    if (!body_) return;
    body_->SetTransform(body_->GetPosition(), deg * Deg2Rad);
    placed();
}

// --- Motion ------------------------------------------------------------------------------------

Vec2 RigidBody::velocity() const {
    return body_ ? toVec(body_->GetLinearVelocity()) : Vec2{};
}

void RigidBody::setVelocity(Vec2 v) {
    if (!finite(v)) return refuse(*this, "velocity");
    // Without a body the velocity is not stored. Box2D ignores it on a static body and wakes a
    // sleeping one when it is not zero.
    if (body_) body_->SetLinearVelocity(toB2(v));
}

float RigidBody::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * Rad2Deg : 0.0f;
}

void RigidBody::setAngularVelocity(float degPerSecond) {
    if (!finite(degPerSecond)) return refuse(*this, "angular velocity");
    if (body_) body_->SetAngularVelocity(degPerSecond * Deg2Rad);
}

// Acts at the centre of mass, so it adds no spin. An impulse of 10 on a mass of 2 changes the
// velocity by 5 at once.
void RigidBody::addForce(Vec2 force, ForceMode mode) {
    if (!finite(force)) return refuse(*this, "force");
    if (!body_) return;
    if (mode == ForceMode::Impulse)
        body_->ApplyLinearImpulseToCenter(toB2(force), true);
    else
        body_->ApplyForceToCenter(toB2(force), true);
}

void RigidBody::addForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode mode) {
    if (!finite(force) || !finite(worldPoint)) return refuse(*this, "force");
    if (!body_) return;
    if (mode == ForceMode::Impulse)
        body_->ApplyLinearImpulse(toB2(force), toB2(worldPoint), true);
    else
        body_->ApplyForce(toB2(force), toB2(worldPoint), true);
}

void RigidBody::addTorque(float torque, ForceMode mode) {
    if (!finite(torque)) return refuse(*this, "torque");
    if (!body_) return;
    if (mode == ForceMode::Impulse)
        body_->ApplyAngularImpulse(torque, true);
    else
        body_->ApplyTorque(torque, true);
}

// --- Properties --------------------------------------------------------------------------------

float RigidBody::mass() const {
    if (useAutoMass_ && body_) return body_->GetMass();
    return mass_;
}

void RigidBody::setMass(float mass) {
    if (!finite(mass) || mass <= 0) return refuse(*this, "or non-positive mass");
    mass_ = mass;
    useAutoMass_ = false;
    refreshMass();
}

void RigidBody::setLinearDrag(float drag) {
    if (!finite(drag) || drag < 0) return refuse(*this, "or negative linear drag");
    linearDrag_ = drag;
    if (body_) body_->SetLinearDamping(drag);
}

void RigidBody::setAngularDrag(float drag) {
    if (!finite(drag) || drag < 0) return refuse(*this, "or negative angular drag");
    angularDrag_ = drag;
    if (body_) body_->SetAngularDamping(drag);
}

void RigidBody::setGravityScale(float scale) {
    if (!finite(scale)) return refuse(*this, "gravity scale");
    gravityScale_ = scale;
    if (body_) body_->SetGravityScale(scale);
}

void RigidBody::setFixedRotation(bool on) {
    fixedRotation_ = on;
    if (!body_) return;
    body_->SetFixedRotation(on);  // resets the mass data
    refreshMass();
}

// Text and enum change together, since fields would otherwise parse the old text back into type_.
// bodyType() gives the new type at once, even while the body still waits for applyType.
void RigidBody::setBodyType(BodyType type) {
    type_ = type;
    typeText_ = bodyTypeName(type);
    if (world_) world_->whenUnlocked([this] { applyType(); });
}

// Reads type_ when it runs, so after two changes in one callback the first run applies the last
// type and the second finds nothing to do. SetType recomputes the mass from densities, hence
// refreshMass.
void RigidBody::applyType() {
    if (!body_ || body_->GetType() == toB2(type_)) return;
    body_->SetType(toB2(type_));
    world_->bodyTypeChanged();
    refreshMass();
}

// --- Sleep -------------------------------------------------------------------------------------

void RigidBody::sleep() {
    if (body_) body_->SetAwake(false);
}

void RigidBody::wakeUp() {
    if (body_) body_->SetAwake(true);
}

// False without a body, so isSleeping() is true before the body exists.
bool RigidBody::isAwake() const {
    return body_ && body_->IsAwake();
}

}  // namespace engine

#pragma once
// Base of the colliders (circle, box, polygon, edge chain). A collider moves with the nearest
// RigidBody up its parent chain (its own object first); without one it sits on a static body of its
// own. Shapes are given in the object's local space and follow its world scale. Switching the
// component off (or its object) removes its fixtures; events of the touches it had end with exits.
//
// Scene fields: "isTrigger" (= false), "material" (= "", the default material), "offset" (= [0,0]),
// "density" (= 1, used only by bodies with "useAutoMass").
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "core/Component.hpp"
#include "core/Math.hpp"
#include "core/SceneObject.hpp"

namespace engine {

class PhysicsWorld;
class RigidBody;
struct PhysicsMaterial;
class Collider;

// Maps points of a collider's object into its body's space and makes the fixtures.
class ShapeSink {
  public:
    ShapeSink(Collider& collider, const SceneObject& bodyObject, b2Body* body);
    // Onto a static body that does not turn, at `bodyPosition` (one shared by a region's
    // colliders).
    ShapeSink(Collider& collider, Vec2 bodyPosition, b2Body* body);
    Vec2 toWorld(Vec2 local) const;
    Vec2 toBody(Vec2 world) const;
    Vec2 map(Vec2 local) const { return toBody(toWorld(local)); }
    // Radii grow with the larger of the object's x and y scale.
    float radiusScale() const;
    void add(const b2Shape& shape);
    // Adds an outline given in body space as convex pieces Box2D accepts (split when concave or
    // larger than 8 points); returns the number of pieces.
    int addPolygon(const std::vector<Vec2>& bodyPoints, float radius);

  private:
    Collider& collider_;
    b2Body* body_;
    Vec3 position_;
    Quat rotation_;
    Vec3 scale_;
    Vec2 bodyPosition_;
    float cos_, sin_;
};

class Collider : public Component {
  public:
    void fields(FieldVisitor& v) override;

    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);
    // The shared material's name; setMaterial changes friction and bounciness of the fixtures and
    // of the touches they have now.
    const std::string& material() const { return material_; }
    const PhysicsMaterial& sharedMaterial() const;
    void setMaterial(const std::string& name);
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 offset);
    float density() const { return density_; }

    // The rigid body this collider moves with; nullptr when it sits on a static body of its own.
    RigidBody* attachedRigidBody() const { return rigidBody_; }
    b2Body* body() const { return body_; }
    const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // How far a part's shape may reach from its body (1e6 for a ground chain): parts of a vehicle
    // lie within a few units, a ground chain runs a few thousand, and Box2D's time-of-impact
    // search runs for minutes on a circle of radius 2^31. The densest part weighs 150 a unit.
    static constexpr float MaxReach = 1e4f;
    static constexpr float MaxChainReach = 1e6f;
    static constexpr float MaxDensity = 1e5f;

  protected:
    // Adds the collider's Box2D shapes; called whenever the fixtures are (re)made.
    virtual void makeShapes(ShapeSink& sink) = 0;
    // A shape setting changed: the fixtures are made again (after the callbacks, if in one).
    void shapeChanged();
    // One line in the log about bad shape data, naming the object.
    void complain(const std::string& what) const;

  private:
    friend class PhysicsWorld;
    friend class RigidBody;
    friend class ShapeSink;
    void attach();
    void detach();
    RigidBody* nearestRigidBody() const;
    void applyMaterial();

    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    b2Body* ownBody_ = nullptr;  // a solid collider without a rigid body
    bool onRegionBody_ = false;  // a trigger without a rigid body: on its region's static body
    bool moves_ = false;         // was moved once while on it: gets a body of its own
    RigidBody* rigidBody_ = nullptr;
    std::vector<b2Fixture*> fixtures_;
    bool isTrigger_ = false;
    std::string material_;
    Vec2 offset_;
    float density_ = 1;
};

}  // namespace engine

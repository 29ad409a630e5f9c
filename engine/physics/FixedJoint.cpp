/*
 * Makes a Box2D weld joint, rigid or with an angular spring. Box2D takes stiffness and damping
 * rather than a frequency, and these depend on the bodies' inertia, so massesChanged works them
 * out again for the live joint.
 */
#include "physics/FixedJoint.hpp"

namespace engine {

b2Joint* FixedJoint::create(b2World& world, const Frame& f) {
    b2WeldJointDef def;
    def.bodyA = f.a;
    def.bodyB = f.b;
    def.localAnchorA = f.localAnchorA;
    def.localAnchorB = f.localAnchorB;
    def.referenceAngle = f.referenceAngle;
    def.collideConnected = f.collideConnected;
    // Otherwise stiffness stays 0, which Box2D treats as a rigid angle.
    if (frequency_ > 0)
        b2AngularStiffness(def.stiffness, def.damping, frequency_, dampingRatio_, f.a, f.b);
    return world.CreateJoint(&def);
}

void FixedJoint::massesChanged() {
    applySpring();
}

void FixedJoint::applySpring() {
    auto* w = static_cast<b2WeldJoint*>(joint());
    if (!w || frequency_ <= 0) return;
    float k = 0, c = 0;
    b2AngularStiffness(k, c, frequency_, dampingRatio_, w->GetBodyA(), w->GetBodyB());
    w->SetStiffness(k);
    w->SetDamping(c);
}

}  // namespace engine

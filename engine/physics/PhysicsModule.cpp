#include "physics/PhysicsModule.hpp"

#include "physics/BoxCollider.hpp"
#include "physics/CircleCollider.hpp"
#include "physics/EdgeCollider.hpp"
#include "physics/FixedJoint.hpp"
#include "physics/HingeJoint.hpp"
#include "physics/PhysicsSystem.hpp"
#include "physics/PolygonCollider.hpp"
#include "physics/RigidBody.hpp"
#include "physics/WheelJoint.hpp"

namespace engine {

void registerPhysics(Registry& registry) {
    registry.add<RigidBody>();
    registry.add<CircleCollider>();
    registry.add<BoxCollider>();
    registry.add<PolygonCollider>();
    registry.add<EdgeCollider>();
    registry.add<WheelJoint>();
    registry.add<HingeJoint>();
    registry.add<FixedJoint>();
    // Every dynamic body may touch every other: a vehicle whose parts were repeated a thousand
    // times over one another stalls the contact search. The busiest scene builds under a hundred.
    registry.limitPerBuild(RigidBody::TypeName, MaxBodiesPerBuild);
}

std::unique_ptr<System> makePhysicsSystem() {
    return std::make_unique<PhysicsSystem>();
}

}  // namespace engine

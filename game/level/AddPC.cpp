/*
 * Polls the shared loss flag each frame and adds the collider once; IsAdded or a polygon collider
 * already present prevents a second.
 */
#include "level/AddPC.hpp"

#include "core/SceneObject.hpp"
#include "level/lose.hpp"
#include "physics/PolygonCollider.hpp"

namespace game {

void AddPC::fields(engine::FieldVisitor& v) {
    v("IsAdded", IsAdded);
}

void AddPC::update() {
    if (!lose::Lose || IsAdded || object().get<engine::PolygonCollider>()) return;
    object().add<engine::PolygonCollider>();
    IsAdded = true;
}

}  // namespace game

/*
 * Finds the vehicle through its tagged back wheel and takes one level from the code stored under
 * its name. That name must already be the store key, which the controllers' awake() sees to.
 */
#include "vehicle/VehicleUpgrade.hpp"

#include "core/Scene.hpp"
#include "platform/Store.hpp"
#include "state/UpgradeCode.hpp"

namespace game::vehicle {

int upgradeLevel(const engine::Scene& scene, int position) {
    engine::SceneObject* wheel = scene.findWithTag("BackWheel");
    engine::Store* store = engine::Store::current();
    if (!wheel || !wheel->parent() || !store) return 0;
    return levelAt(store->getInt(wheel->parent()->name), position);
}

}  // namespace game::vehicle

/*
 * Adds the garage's behaviour classes to the engine's shared registry by type, then adds the
 * garage to the report.
 */
#include "garage/RegisterGarage.hpp"

#include "core/Registry.hpp"
#include "garage/CardHighlight.hpp"
#include "garage/GarageNotice.hpp"
#include "garage/GarageReport.hpp"
#include "garage/GarageStage.hpp"
#include "garage/MotoSelect.hpp"
#include "garage/Shop.hpp"
#include "garage/UpgradeDescription.hpp"
#include "garage/Upgrades.hpp"

namespace game {

void registerGarage() {
    auto& r = engine::Registry::instance();
    r.add<MotoSelect>();
    r.add<Shop>();
    r.add<Upgrades>();
    r.add<UpgradeDescription>();
    r.add<GarageStage>();
    r.add<CardHighlight>();
    r.add<GarageNotice>();
    // GarageReport goes in through its own static function, not through r.add.
    GarageReport::addToReport();
}

}  // namespace game

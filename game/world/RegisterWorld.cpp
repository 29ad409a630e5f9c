#include "world/RegisterWorld.hpp"

#include "core/Engine.hpp"
#include "core/Registry.hpp"
#include "core/Report.hpp"
#include "core/SceneEvents.hpp"
#include "world/ExhaustePs.hpp"
#include "world/GroundDust.hpp"
#include "world/GroundMudPS.hpp"
#include "world/MeshAndLayes.hpp"
#include "world/Mud.hpp"
#include "world/MudDetector.hpp"
#include "world/SE_Volume.hpp"
#include "world/SunFollow.hpp"
#include "world/Water.hpp"
#include "world/WaterDetector.hpp"
#include "world/parallexview.hpp"

namespace game {

namespace {

// What a drive through the hazards shows, counted since the scene loaded; the named ones are
// always present so a reader can tell "none" from "not counted".
nlohmann::json eventsJson() {
    nlohmann::json out;
    for (const char* name : {"mudSplash", "waterSplash", "trampolineThrow", "pusherShove",
                             "boulderRelease", "iceContact", "particles", "backWheelInFluid"})
        out[name] = 0;
    engine::Engine* e = engine::Engine::current();
    if (!e || !e->scene()) return out;
    for (const auto& [name, count] : engine::SceneEvents::of(*e->scene()).counts())
        out[name] = count;
    return out;
}

}  // namespace

void registerWorld() {
    auto& r = engine::Registry::instance();
    r.add<Mud>();
    r.add<MudDetector>();
    r.add<Water>();
    r.add<WaterDetector>();
    r.add<GroundDust>();
    r.add<GroundMudPS>();
    r.add<ExhaustePs>();
    r.add<parallexview>();
    r.add<SunFollow>();
    r.add<MeshAndLayes>();
    r.add<SE_Volume>();
    engine::Report::add("events", eventsJson);
}

}  // namespace game

/*
 * Makes the drive's behaviours known to the registry and adds an "endless" section to the report.
 * The section is put together from the current track and run each time endlessJson() is called,
 * and it only reads them.
 */
#include "endless/RegisterEndless.hpp"

#include "core/Engine.hpp"
#include "core/Registry.hpp"
#include "core/Report.hpp"
#include "core/Scene.hpp"
#include "endless/EndlessButton.hpp"
#include "endless/EndlessRun.hpp"
#include "endless/EndlessTrack.hpp"
#include "endless/FuelCan.hpp"
#include "physics/PhysicsWorld.hpp"

#include <box2d/box2d.h>

namespace game {

namespace {

// None gives a null pointer, which endlessJson() writes as a JSON null.
const char* endingName(EndlessRun::Ending e) {
    switch (e) {
        case EndlessRun::Ending::OutOfFuel:
            return "outOfFuel";
        case EndlessRun::Ending::Crash:
            return "crash";
        case EndlessRun::Ending::None:
            break;
    }
    return nullptr;
}

// Counts the bodies of the whole physics world, not just the track's, and gives 0 when the engine,
// scene or world is missing.
int liveBodies() {
    engine::Engine* e = engine::Engine::current();
    engine::Scene* s = e ? e->scene() : nullptr;
    auto* world = s ? s->findService<engine::PhysicsWorld>() : nullptr;
    return world ? world->box2d().GetBodyCount() : 0;
}

// The endless drive of the scene; null elsewhere.
nlohmann::json endlessJson() {
    EndlessTrack* track = EndlessTrack::current();
    EndlessRun* run = EndlessRun::current();
    // Both are needed; with only one of them the section is null too.
    if (!track || !run) return nullptr;
    nlohmann::json j;
    j["world"] = track->World;
    j["track"] = track->trackName();
    j["daily"] = track->Daily;
    j["seed"] = track->seed();
    j["vehicle"] = run->vehicle();
    j["distance"] = run->distance();
    // Both branches are spelled out as json because the two sides of ?: need a common type.
    j["best"] = run->best() ? nlohmann::json(*run->best()) : nlohmann::json(nullptr);
    j["newBest"] = run->newBest();
    // In fuel units, not as a share of the capacity.
    j["fuel"] = run->tank().level();
    j["cans"] = run->cans();
    const char* ending = endingName(run->ending());
    j["ending"] = ending ? nlohmann::json(ending) : nlohmann::json(nullptr);
    j["paid"] = run->paid();
    j["chunksMade"] = track->chunksMade();
    j["chunksFreed"] = track->chunksFreed();
    j["chunksHeld"] = track->chunksHeld();
    j["liveBodies"] = liveBodies();
    return j;
}

}  // namespace

void registerEndless() {
    auto& r = engine::Registry::instance();
    r.add<EndlessTrack>();
    r.add<EndlessRun>();
    r.add<FuelCan>();
    r.add<EndlessButton>();
    engine::Report::add("endless", endlessJson);
}

}  // namespace game

#include "world/FluidSurface.hpp"

#include <algorithm>
#include <cmath>

#include "core/Log.hpp"
#include "core/Scene.hpp"
#include "core/SceneEvents.hpp"
#include "core/SceneObject.hpp"
#include "fx/ParticleEffect.hpp"
#include "physics/BoxCollider.hpp"
#include "physics/PhysicsWorld.hpp"
#include "render/LineRenderer.hpp"
#include "render/MeshRenderer.hpp"
#include "state/RaceSignals.hpp"

namespace game {

namespace {

constexpr const char* FluidLayer = "Terrain";
constexpr int FluidQueue = 3000;
constexpr float LineWidth = 0.1f;
constexpr float SplashDepth = 0.35f;  // a splash rises from just under the surface
constexpr float SplashAimHeight = 8;  // the spray leans towards a point this far over the middle
constexpr float SplashZ = 5;
// Neighbouring cells overlap by this much on the right, so the software rasteriser leaves no seam
// of background between two quads that share an edge.
constexpr float CellOverlap = 0.04f;
constexpr float SplashLinger = 0.3f;        // the copy outlives its particles' lifetime by this
constexpr float BedRayStart = 2;            // the ground rays start this far over the rest height
constexpr unsigned GroundLayers = 1u << 0;  // "Default": the track

void placeInFluidLayer(engine::Renderer& r) {
    // The layer our renderer knows as identifier 1 is the terrain's: the fluid draws with the
    // ground it fills.
    r.sortingLayer = FluidLayer;
    r.renderQueue = FluidQueue;
}

}  // namespace

void FluidSurface::fields(engine::FieldVisitor& v) {
    v("splash", splash);
    v("mat", mat);
    v(cellTemplateField(), cellTemplate());
    v("Bot", Bot);
}

void FluidSurface::start() {
    if (!Bot) {
        engine::log("fluid: '" + object().path() + "' has no Bot marker; no surface");
        return;
    }
    engine::Vec3 p = object().position(), b = Bot->position();
    float width = std::fabs(p.x - b.x);
    if (FluidColumns::edgeCount(width) < 1) {
        engine::log("fluid: '" + object().path() + "' is narrower than one cell; no surface");
        return;
    }
    SpawnWater(p.x, width, p.y, b.y);
}

void FluidSurface::SpawnWater(float Left, float Width, float Top, float Bottom) {
    columns_.build(Left, Width, Top, Bottom);
    findBed();
    const int n = columns_.nodeCount();
    Body = object().get<engine::LineRenderer>();
    if (!Body) Body = object().add<engine::LineRenderer>();
    Body->color = mat;
    Body->width = LineWidth;
    Body->useWorldSpace = true;
    placeInFluidLayer(*Body);
    Body->orderInLayer = 1;  // over its own cells, which share its depth
    Body->points.assign(n, {});
    for (int i = 0; i < n; ++i) Body->points[i] = {columns_.xpositions[wetNode(i)], Top};
    meshobjects.assign(n - 1, nullptr);
    colliders.assign(n - 1, nullptr);
    meshes.assign(n - 1, nullptr);
    for (int i = 0; i < n - 1; ++i) makeCell(i);
    UpdateMeshes();
}

void FluidSurface::makeCell(int i) {
    const int e = columns_.nodeCount() - 1;
    const float cellWidth = (columns_.xpositions.back() - columns_.left) / float(e);
    const std::string& name = cellTemplate().name;
    engine::SceneObject* cell = name.empty() ? nullptr : scene().instantiate(name, {0, 0, 0});
    if (cell) {
        cell->setParent(&object(), true);
        if (auto* mr = cell->get<engine::MeshRenderer>()) {
            mr->mesh.uvs = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
            mr->mesh.triangles = {0, 1, 3, 3, 2, 0};
            mr->mesh.vertices.assign(4, {});
            placeInFluidLayer(*mr);
            meshes[i] = mr;
        }
        meshobjects[i] = cell;
    }
    engine::SceneObject* trigger = scene().createObject("Trigger", &object());
    trigger->setPosition({(i + 0.5f) * cellWidth + columns_.left, columns_.baseheight - 0.5f, 0});
    trigger->setLocalScale({cellWidth, 1, 1});
    trigger->add<engine::BoxCollider>()->setTrigger(true);
    addDetector(*trigger);
    colliders[i] = trigger;
}

void FluidSurface::fixedUpdate() {
    if (signals::lose.Lose && !triggersOff_) {
        // Loose parts of a crashed vehicle fall in without a splash; nothing switches them on
        // again.
        for (auto& c : colliders)
            if (c)
                if (auto* box = c->get<engine::BoxCollider>()) box->setEnabled(false);
        triggersOff_ = true;
    }
    if (columns_.nodeCount() == 0) return;
    columns_.step([this] {
        if (!Body) return;
        for (int i = 0; i < columns_.nodeCount(); ++i) {
            int k = wetNode(i);
            Body->points[i] = {columns_.xpositions[k], columns_.ypositions[k]};
        }
    });
    UpdateMeshes();
}

void FluidSurface::findBed() {
    const int n = columns_.nodeCount();
    const float top = columns_.baseheight, bottom = columns_.bottom;
    auto& world = scene().service<engine::PhysicsWorld>();
    bed_.assign(n, bottom);
    wetFrom_ = n;
    wetTo_ = -1;
    for (int i = 0; i < n; ++i) {
        engine::Vec2 from{columns_.xpositions[i], top + BedRayStart};
        engine::RaycastHit hit =
            world.raycast(from, {0, -1}, BedRayStart + top - bottom + BedCover, GroundLayers,
                          engine::PhysicsWorld::Triggers::Ignored);
        if (hit && hit.point.y >= top) {
            bed_[i] = top;  // the rim: ground over the fluid
            continue;
        }
        if (hit) bed_[i] = std::max(bottom, hit.point.y - BedCover);
        wetFrom_ = std::min(wetFrom_, i);
        wetTo_ = i;
    }
    if (wetTo_ < 0) {  // all under ground: a pool placed wrong still shows its whole surface
        wetFrom_ = 0;
        wetTo_ = n - 1;
    }
}

void FluidSurface::UpdateMeshes() {
    const auto& x = columns_.xpositions;
    const auto& y = columns_.ypositions;
    // A dry column's top comes down to its foot: the cell beside it ends in a point on the rim.
    auto topAt = [&](std::size_t i) { return dry(int(i)) ? bed_[i] : y[i]; };
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        if (!meshes[i]) continue;
        auto& v = meshes[i]->mesh.vertices;
        float right = x[i + 1] + (i + 1 < meshes.size() ? CellOverlap : 0);
        v[0] = {x[i], topAt(i)};
        v[1] = {right, topAt(i + 1)};
        v[2] = {x[i], bed_[i]};
        v[3] = {right, bed_[i + 1]};
    }
}

void FluidSurface::Splash(float xpos, float velocity) {
    int k = columns_.nodeAt(xpos);
    if (k < 0) return;
    columns_.velocities[k] += velocity;
    engine::SceneEvents::of(scene()).add(splashEvent());
    throwSplash(k, velocity);
}

void FluidSurface::throwSplash(int k, float velocity) {
    if (splash.empty()) return;
    const int n = columns_.nodeCount();
    engine::Vec3 at{columns_.xpositions[k], columns_.ypositions[k] - SplashDepth, SplashZ};
    engine::Vec2 aim{columns_.xpositions[n / 2] - at.x,
                     columns_.baseheight + SplashAimHeight - at.y};
    // Our effects emit along their +y axis: turn that towards the aim point.
    float turn = std::atan2(aim.y, aim.x) * engine::Rad2Deg - 90;
    engine::SceneObject* copy = scene().instantiate(splash.name, at, engine::Quat::fromZ(turn));
    if (!copy) return;
    float speed = 9 + 2 * std::sqrt(std::fabs(velocity));
    float lifetime = 0.93f + 0.07f * std::fabs(velocity);
    if (auto* ps = copy->getInChildren<engine::ParticleEffect>()) {
        // The copy is set before it throws anything, whatever its template says about starting.
        ps->stop(true);
        ps->startSpeed = {speed, speed};
        ps->startLifetime = {lifetime, lifetime};
        ps->play();
    }
    scene().destroy(copy, lifetime + SplashLinger);
}

}  // namespace game

/*
 * Keeps a strip of track built around the vehicle. awake() picks the seed, makes the course and
 * builds the first stretch in one go; after that update() adds chunks ahead and frees those
 * behind. The course supplies plain data, and makeChunk() turns it into one scene object with the
 * pieces as its children, so destroying that object clears the whole chunk. chunks_ runs from the
 * oldest to the newest, and nextChunk_ only grows, so a freed chunk is not built again.
 */
#include "endless/EndlessTrack.hpp"

#include <algorithm>

#include "core/Scene.hpp"
#include "core/SceneObject.hpp"
#include "endless/EndlessRecords.hpp"
#include "endless/EndlessSeed.hpp"
#include "level/SliperyIce.hpp"
#include "level/WheelDust.hpp"
#include "physics/EdgeCollider.hpp"
#include "platform/Platform.hpp"
#include "render/LineRenderer.hpp"
#include "render/SpriteRenderer.hpp"
#include "render/TerrainRenderer.hpp"

namespace game {

namespace {

constexpr float GroundDepth = 40;  // the fill reaches this far below a chunk's lowest point

// Leaves out points and bottom, which buildGround() sets for each chunk.
void copyLook(engine::TerrainRenderer& to, const engine::TerrainRenderer& from) {
    to.fillTop = from.fillTop;
    to.fillBottom = from.fillBottom;
    to.fillPicture = from.fillPicture;
    to.textureWidth = from.textureWidth;
    to.edgeWidth = from.edgeWidth;
    to.edgeColor = from.edgeColor;
    to.edgeShade = from.edgeShade;
    to.lineWidth = from.lineWidth;
    to.lineColor = from.lineColor;
    to.sortingLayer = from.sortingLayer;
    to.orderInLayer = from.orderInLayer;
}

engine::Vec3 at(engine::Vec2 p) {
    return {p.x, p.y, 0};
}

}  // namespace

void EndlessTrack::fields(engine::FieldVisitor& v) {
    v("World", World);
    v("Daily", Daily);
    v("Seed", Seed);
    v("Look", Look);
    v("Material", Material);
    v("Coin", Coin);
    v("FuelCan", FuelCan);
    v("BestMarker", BestMarker);
    v("Dust", Dust);
    v("Ahead", Ahead);
    v("Behind", Behind);
    v("Roughness", Roughness);
    v("Steepness", Steepness);
    v("Gaps", Gaps);
    v("Props", Props);
    v("PropSize", PropSize);
    v("PropSink", PropSink);
    v("PropTint", PropTint);
    v("PropsPerChunk", PropsPerChunk);
    v("Pool", Pool);
    v("IceShare", IceShare);
    v("Trampoline", Trampoline);
    v("ZeroFriction", ZeroFriction);
    v("NormalFriction", NormalFriction);
    v("IceColor", IceColor);
}

// In awake, so the ground under the spawn point is there before the vehicle's first step.
void EndlessTrack::awake() {
    current_ = this;
    // Read once for both the name and the seed, so a record and its track belong to the same day
    // even around midnight.
    const std::string date = engine::platform::shortDate();
    trackName_ = Daily ? endless::dailyTrack(World, date) : World;
    std::uint64_t seed = Daily ? endless::dailySeed(World, date) : endless::worldSeed(World);
    // Overrides the world's and the day's seed, but not the track name. The cast through 32 bits
    // turns -1 into 4294967295 instead of filling the upper half with ones.
    if (Seed != 0) seed = static_cast<std::uint32_t>(Seed);
    // The course is told how many prop pictures there are and whether pools and trampolines have
    // templates, so these fields must be set before awake().
    course_ = std::make_unique<endless::EndlessCourse>(
        seed, endless::CourseStyle{Roughness, Steepness, Gaps, static_cast<int>(Props.size()),
                                   std::clamp(PropsPerChunk, 0, 40), !Pool.empty(),
                                   std::clamp(static_cast<double>(IceShare), 0.0, 1.0),
                                   !Trampoline.empty()});
    // The loop in follow() builds all the ground up to Ahead at once; update() alone would need
    // several frames.
    follow(startX());
}

void EndlessTrack::onDestroy() {
    if (current_ == this) current_ = nullptr;
}

void EndlessTrack::update() {
    // Tried again each frame until a back wheel is in the scene, then done once.
    if (!dustAttached_ && !Dust.empty() && scene().findWithTag("BackWheel")) {
        attachWheelDust(scene(), Dust.name);
        dustAttached_ = true;
    }
    // One chunk a frame at most: a chunk is a few hundred units, many frames of driving.
    const float x = vehicleX();
    // The product is where the next chunk begins. With Ahead at 420 and the vehicle at 1000, a
    // chunk is added while that is below 1420.
    if (nextChunk_ * endless::EndlessCourse::ChunkLength < x + Ahead) makeChunk();
    freeBehind(x);
}

void EndlessTrack::follow(float x) {
    while (nextChunk_ * endless::EndlessCourse::ChunkLength < x + Ahead) makeChunk();
    freeBehind(x);
}

float EndlessTrack::vehicleX() const {
    engine::SceneObject* body = scene().findWithTag("VehicleBody");
    // Without a vehicle the track stays built around the start.
    return body ? body->position().x : startX();
}

void EndlessTrack::makeChunk() {
    const endless::Chunk c = course_->chunk(nextChunk_);
    // This object is left at its default place, so the course's coordinates serve as local
    // positions for its children.
    engine::SceneObject* chunk = scene().createObject("Chunk" + std::to_string(c.index));
    chunk->tag = "Ground";
    buildGround(*chunk, c);
    placeProps(*chunk, c);
    placeIce(*chunk, c);
    for (engine::Vec2 p : c.pools)
        if (!Pool.empty()) scene().instantiate(Pool.name, at(p), {}, chunk);
    for (engine::Vec2 p : c.springs)
        if (!Trampoline.empty()) scene().instantiate(Trampoline.name, at(p), {}, chunk);
    for (engine::Vec2 p : c.coins)
        if (!Coin.empty()) scene().instantiate(Coin.name, at(p), {}, chunk);
    for (engine::Vec2 p : c.cans)
        if (!FuelCan.empty()) scene().instantiate(FuelCan.name, at(p), {}, chunk);
    // The chunk's right end is kept for freeBehind(), which no longer has the course's data at
    // hand.
    chunks_.push_back({chunk, c.x1});
    ++nextChunk_;
    ++chunksMade_;
}

void EndlessTrack::buildGround(engine::SceneObject& chunk, const endless::Chunk& c) {
    // Needs at least one ground point. A chunk whose lowest point is at -12 is filled down to -52.
    float lowest = c.ground.front().y;
    for (engine::Vec2 p : c.ground) lowest = std::min(lowest, p.y);
    auto terrain = std::make_unique<engine::TerrainRenderer>();
    if (Look) copyLook(*terrain, *Look);
    terrain->points = c.ground;
    terrain->bottom = lowest - GroundDepth;
    chunk.addComponent(std::move(terrain));
    auto edge = std::make_unique<engine::EdgeCollider>();
    // The same points as the drawn ground, so wheels roll on what is seen.
    edge->setPoints(c.ground);
    edge->setMaterial(Material);
    chunk.addComponent(std::move(edge));
}

void EndlessTrack::placeProps(engine::SceneObject& chunk, const endless::Chunk& c) {
    for (const endless::Prop& p : c.props) {
        engine::SceneObject* prop = scene().createObject("Prop", &chunk);
        // A size of 0 gives the smallest scale and 1 the largest: with 2 and 5, a size of 0.5
        // gives 3.5.
        const float scale = PropSize.x + (PropSize.y - PropSize.x) * p.size;
        prop->setLocalPosition({p.at.x, p.at.y - PropSink, 0});
        prop->setLocalScale({scale, scale, 1});
        auto sprite = std::make_unique<engine::SpriteRenderer>();
        // The remainder keeps the kind within the list, which must not be empty here.
        sprite->picture = Props[static_cast<std::size_t>(p.kind) % Props.size()];
        sprite->sortingLayer = "Terrain";
        sprite->orderInLayer = -1;
        sprite->color = PropTint;
        prop->addComponent(std::move(sprite));
    }
}

// A stretch of ice lies a hair over the ground: a wheel on it touches the ice and slides.
void EndlessTrack::placeIce(engine::SceneObject& chunk, const endless::Chunk& c) {
    constexpr float Lift = 0.02f;
    for (auto [from, to] : c.ice) {
        std::vector<engine::Vec2> points;
        // The ice takes the ground's own points, so it follows the slope but ends at the outermost
        // points inside the stretch. From 10 to 20, with points at 8, 12, 16 and 22, it lies from
        // 12 to 16.
        for (engine::Vec2 p : c.ground)
            if (p.x >= from && p.x <= to) points.push_back({p.x, p.y + Lift});
        // A line needs two points; a shorter stretch is left out.
        if (points.size() < 2) continue;
        engine::SceneObject* ice = scene().createObject("Ice", &chunk);
        ice->tag = "Ground";
        auto edge = std::make_unique<engine::EdgeCollider>();
        edge->setPoints(points);
        edge->setMaterial(Material);
        ice->addComponent(std::move(edge));
        auto slip = std::make_unique<SliperyIce>();
        slip->ZeroFriction = ZeroFriction;
        slip->NormailFrictipon = NormalFriction;
        ice->addComponent(std::move(slip));
        auto gloss = std::make_unique<engine::LineRenderer>();
        gloss->points = points;
        gloss->width = 0.45f;
        gloss->color = IceColor;
        gloss->sortingLayer = "Terrain";
        gloss->orderInLayer = 1;
        ice->addComponent(std::move(gloss));
    }
}

void EndlessTrack::freeBehind(float x) {
    // The oldest chunk comes first, so the loop can stop at the first one still in reach. With
    // Behind at 140 and the vehicle at 1000, chunks ending before 860 go.
    while (!chunks_.empty() && chunks_.front().x1 < x - Behind) {
        // The object may already be gone; its entry is dropped and counted all the same.
        if (engine::SceneObject* o = chunks_.front().object.get()) scene().destroy(o);
        chunks_.pop_front();
        ++chunksFreed_;
    }
    // The course keeps one chunk length more than the scene does.
    course_->forgetBefore(x - Behind - endless::EndlessCourse::ChunkLength);
}

void EndlessTrack::placeBestMarker(double distance) {
    // A marker that is already standing is not moved.
    if (distance < 1 || BestMarker.empty() || marker_) return;
    const double x = startX() + distance;
    // The height comes from the course, not from built ground, so the marker can stand far beyond
    // the last chunk. It has no parent, so freeing chunks leaves it alone.
    const engine::Vec2 p{static_cast<float>(x), static_cast<float>(course_->heightAt(x))};
    marker_ = scene().instantiate(BestMarker.name, at(p));
}

}  // namespace game

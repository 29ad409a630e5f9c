#include "vehicle/Autopilot.hpp"

#include <cmath>
#include <memory>

#include "app/Application.hpp"
#include "core/Engine.hpp"
#include "core/Scene.hpp"
#include "core/SceneObject.hpp"
#include "physics/Collider.hpp"
#include "physics/PhysicsWorld.hpp"
#include "physics/RigidBody.hpp"
#include "ui/Image.hpp"
#include "ui/UIInputSystem.hpp"
#include "vehicle/BackWheel.hpp"
#include "vehicle/BoostPedal.hpp"
#include "vehicle/FrontWheel.hpp"
#include "vehicle/GasOnTouch.hpp"
#include "vehicle/HoldPedals.hpp"
#include "vehicle/JumpPedal.hpp"
#include "vehicle/VehicleReport.hpp"
#include "vehicle/reverseTouch.hpp"

namespace game {

namespace {

// The ground is looked for from this far above the vehicle.
constexpr float LookFromAbove = 200;
constexpr unsigned GroundLayers = 1u << 0;  // "Default"
// Rock this far over the ground under it is a roof, not the ground.
constexpr float RoofOverGround = 3;
constexpr float NoRoof = 1e4f;
// The most surfaces a ray looks through for the ground (loose things, a roof, stalactites).
constexpr int MostSurfaces = 6;

// The fill of the meter a pedal sits on (its parent's image), as a player reads it.
float meterOf(engine::SceneObject* pedal) {
    // A missing pedal, parent or image reads as an empty meter, which decide takes as no boost
    // wanted and no jump ready.
    engine::SceneObject* parent = pedal ? pedal->parent() : nullptr;
    auto* image = parent ? parent->get<engine::Image>() : nullptr;
    return image ? image->fillAmount : 0.0f;
}

}  // namespace

void Autopilot::sceneLoaded(engine::Scene& scene) {
    HeldPedals all{true, true, true, true};
    std::vector<engine::SceneObject*> found = HoldPedals::pedalsOf(scene, all);
    // pedalsOf leaves out a pedal the scene lacks, so match each by its script.
    for (auto& p : pedals_) p = nullptr;
    for (engine::SceneObject* o : found) {
        if (o->get<GasOnTouch>()) pedals_[Gas] = o;
        if (o->get<reverseTouch>()) pedals_[Reverse] = o;
        if (o->get<BoostPedal>()) pedals_[Boost] = o;
        if (o->get<JumpPedal>()) pedals_[Jump] = o;
    }
    for (bool& h : held_) h = false;
    memory_ = {};
    ground_.clear();
    roof_.clear();
}

namespace {

// Loose things lying on the track move: the driver takes the ground under them.
bool loose(const engine::RaycastHit& hit) {
    return hit.object && hit.object->tag == "GroundStuff";
}

// A roof: fixed rock with open space under it (a plank of a bridge moves, and is driven on).
bool overhead(const engine::RaycastHit& hit, const engine::RaycastHit& below) {
    engine::RigidBody* body = hit.collider ? hit.collider->attachedRigidBody() : nullptr;
    bool fixed = !body || body->bodyType() == engine::BodyType::Static;
    return fixed && below && hit.point.y - below.point.y > RoofOverGround;
}

}  // namespace

void Autopilot::look(engine::Scene& scene, int key) {
    auto& world = scene.service<engine::PhysicsWorld>();
    engine::Vec2 from{key * 0.5f, LookFromAbove};
    if (engine::SceneObject* body = VehicleReport::findVehicle(scene)) from.y += body->position().y;
    float roof = NoRoof;
    engine::RaycastHit hit;
    for (int k = 0; k < MostSurfaces; ++k) {
        hit = world.raycast(from, {0, -1}, 4 * LookFromAbove, GroundLayers,
                            engine::PhysicsWorld::Triggers::Ignored);
        if (!hit) break;
        engine::Vec2 under{from.x, hit.point.y - 0.05f};
        if (loose(hit)) {
            from = under;
            continue;
        }
        engine::RaycastHit below = world.raycast(under, {0, -1}, 4 * LookFromAbove, GroundLayers,
                                                 engine::PhysicsWorld::Triggers::Ignored);
        if (!overhead(hit, below)) break;
        roof = hit.point.y;
        from = under;
    }
    if (!hit) {
        // A ray through a seam of the ground's chain can slip past it; what is known next to it
        // stands in (a hole is never narrower than a ray's step).
        auto before = ground_.find(key - 1);
        if (before == ground_.end()) return;
        hit.point.y = before->second;
    }
    ground_[key] = hit.point.y;
    roof_[key] = roof;
}

float Autopilot::groundAt(engine::Scene& scene, float x) {
    int key = static_cast<int>(std::lround(x * 2));
    if (!ground_.count(key)) look(scene, key);
    auto it = ground_.find(key);
    return it != ground_.end() ? it->second : -1e4f;
}

float Autopilot::roofAt(engine::Scene& scene, float x) {
    int key = static_cast<int>(std::lround(x * 2));
    if (!roof_.count(key)) look(scene, key);
    auto it = roof_.find(key);
    return it != roof_.end() ? it->second : NoRoof;
}

bool Autopilot::see(engine::Scene& scene, autopilot::View& view) {
    engine::SceneObject* body = VehicleReport::findVehicle(scene);
    auto* rb = body ? body->get<engine::RigidBody>() : nullptr;
    if (!rb || !scene.findWithTag("BackWheel")) return false;
    view.position = body->position().xy();
    view.velocity = rb->velocity();
    view.angle = std::remainder(body->eulerZ(), 360.0f);
    view.angularVelocity = rb->angularVelocity();
    view.grounded = BackWheel::BWIsCollided || FrontWheel::FWIsCollided;
    view.gravity = -scene.service<engine::PhysicsWorld>().gravity().y;
    view.boostOn = BoostPedal::BoostValue != 0;
    view.boostMeter = meterOf(pedals_[Boost].get());
    view.jumpMeter = meterOf(pedals_[Jump].get());
    view.jumpReady = view.jumpMeter > 0.3f;
    view.groundAt = [this, &scene](float x) { return groundAt(scene, x); };
    view.roofAt = [this, &scene](float x) { return roofAt(scene, x); };
    return true;
}

void Autopilot::endFrame(engine::Scene& scene) {
    autopilot::View view;
    if (!see(scene, view)) {
        for (int s = 0; s < Slots; ++s) hold(PedalSlot(s), false);
        return;
    }
    forgetBehind(view.position.x);
    autopilot::Pedals p = autopilot::decide(view, memory_);
    hold(Gas, p.gas);
    hold(Reverse, p.reverse);
    hold(Jump, p.jump);
    if (p.boost) tap(Boost);
}

// A track without an end (the endless drive) would fill the maps without bound; what lies far
// behind is never looked at again, and would be seen the same if it were.
void Autopilot::forgetBehind(float x) {
    constexpr float Behind = 100;
    const int key = static_cast<int>(std::lround((x - Behind) * 2));
    ground_.erase(ground_.begin(), ground_.lower_bound(key));
    roof_.erase(roof_.begin(), roof_.lower_bound(key));
}

// Acts only on a change, so a pedal held over many frames gets one press. Each slot has its own
// pointer, from -200 for Gas to -203 for Jump, which lets several pedals be down together.
void Autopilot::hold(PedalSlot slot, bool down) {
    engine::UIInputSystem* input = engine::UIInputSystem::current();
    engine::SceneObject* pedal = pedals_[slot].get();
    // The input system may have let go of a press (a lesson panel's overlay coming and going).
    if (input) held_[slot] = input->isHeld(FirstPointer - slot);
    // A missing pedal blocks only a press; a release needs just the pointer.
    if (!input || held_[slot] == down || (down && !pedal)) return;
    if (down)
        input->press(*pedal, FirstPointer - slot);
    else
        input->release(FirstPointer - slot);
    held_[slot] = down;
}

// Boost is a toggle, so press and release both happen within one frame.
void Autopilot::tap(PedalSlot slot) {
    hold(slot, true);
    hold(slot, false);
}

void addAutopilotOption() {
    engine::addGameFlag("--autopilot", [](engine::Engine& engine) {
        engine.addSystem(std::make_unique<Autopilot>());
        // Scripted clicks confirm lesson panels on the way; the run still ends at its finish.
        engine::holdHeadlessRun([] { return true; });
    });
}

}  // namespace game

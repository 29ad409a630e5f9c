#include "endless/FuelCan.hpp"

#include "core/Scene.hpp"
#include "core/SceneObject.hpp"
#include "endless/EndlessRun.hpp"
#include "physics/Collision.hpp"

namespace game {

namespace {

constexpr float SoundSeconds = 2;

// What picks coins up picks cans up: the vehicle's body (8), wheels (9) and other parts (11).
bool picksUp(int layer) {
    return layer == 8 || layer == 9 || layer == 11;
}

}  // namespace

void FuelCan::fields(engine::FieldVisitor& v) {
    v("Sound", Sound);
    v("Once", Once);
}

void FuelCan::onTriggerEnter(const engine::Collision& c) {
    if (!c.other || !picksUp(c.other->layer) || Once) return;
    Once = true;
    if (EndlessRun* run = EndlessRun::current()) run->refuel();
    if (!Sound.empty())
        if (engine::SceneObject* sound = scene().instantiate(Sound.name, object().position()))
            scene().destroy(sound, SoundSeconds);
    scene().destroy(&object());
}

}  // namespace game

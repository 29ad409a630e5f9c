/*
 * Pays a coin into the run's shared total, WinFlag::GoldCollected, when a vehicle part enters its
 * trigger, then leaves a sound object behind and removes the coin.
 */
#include "level/GoldCoin.hpp"

#include "core/Scene.hpp"
#include "core/SceneObject.hpp"
#include "level/WinFlag.hpp"
#include "physics/Collision.hpp"
#include "state/Gold.hpp"

namespace game {

namespace {

constexpr float SoundSeconds = 2;

// The vehicle's body (8), wheels (9) and other body parts (11) pick coins up; the driver does not.
bool picksUp(int layer) {
    return layer == 8 || layer == 9 || layer == 11;
}

}  // namespace

void GoldCoin::fields(engine::FieldVisitor& v) {
    v("GoldAmount", GoldAmount);
    v("CoinSound", CoinSound);
    v("Once", Once);
}

void GoldCoin::onTriggerEnter(const engine::Collision& c) {
    if (!c.other || !picksUp(c.other->layer) || Once) return;
    // Summed as long long, so the addition cannot overflow an int before clampGold limits it.
    WinFlag::GoldCollected = clampGold(static_cast<long long>(WinFlag::GoldCollected) + GoldAmount);
    if (!CoinSound.empty())
        if (engine::SceneObject* sound =
                scene().instantiate(CoinSound.name, object().position(), object().rotation()))
            scene().destroy(sound, SoundSeconds);
    // Body and wheels can enter in the same step; with Once set, later touches pay nothing.
    Once = true;
    scene().destroy(&object());
}

}  // namespace game

/*
 * Adds a coin's gold to the run's total on the first touch by a vehicle part, then removes the
 * coin.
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

}  // namespace

bool GoldCoin::picksUp(const engine::Collision& c) {
    if (!c.other) return false;
    const int layer = c.other->layer;
    return layer == 8 || layer == 9 || layer == 11;
}

void GoldCoin::takeAway(engine::Behaviour& item, const engine::TemplateRef& sound) {
    engine::Scene& scene = item.scene();
    engine::SceneObject& object = item.object();
    // The sound gets an object of its own because the item is destroyed below; that object is
    // removed after two seconds.
    if (!sound.empty())
        if (engine::SceneObject* played =
                scene.instantiate(sound.name, object.position(), object.rotation()))
            scene.destroy(played, SoundSeconds);
    scene.destroy(&object);
}

void GoldCoin::fields(engine::FieldVisitor& v) {
    v("GoldAmount", GoldAmount);
    v("CoinSound", CoinSound);
    v("Once", Once);
}

void GoldCoin::onTriggerEnter(const engine::Collision& c) {
    if (!picksUp(c) || Once) return;
    // Adding in long long keeps a large GoldAmount from overflowing int before clampGold gets the
    // sum.
    WinFlag::GoldCollected = clampGold(static_cast<long long>(WinFlag::GoldCollected) + GoldAmount);
    Once = true;
    takeAway(*this, CoinSound);
}

}  // namespace game

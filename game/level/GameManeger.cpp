/*
 * Creates the stored choice of vehicle at the level manager's place, gives it the wheel dust of
 * the scene, then keeps the manager's sound in step with the music mute and the loss. awake()
 * first clears the shared flip and loss flags, which outlive a scene. The Jeep stands in twice:
 * for an index out of range in awake(), and for an unusable slot in vehicleTemplate().
 */
#include "level/GameManeger.hpp"

#include "audio/AudioSource.hpp"
#include "core/Content.hpp"
#include "core/Log.hpp"
#include "core/Scene.hpp"
#include "core/SceneObject.hpp"
#include "level/GameCanvas.hpp"
#include "level/WheelDust.hpp"
#include "level/lose.hpp"
#include "platform/Store.hpp"
#include "state/StoreKeys.hpp"

namespace game {

void GameManeger::fields(engine::FieldVisitor& v) {
    v("Jeep", Jeep);
    v("Trucktor", Trucktor);
    v("Army", Army);
    v("Buggy", Buggy);
    v("RedCar", RedCar);
    v("SuperJeep", SuperJeep);
    v("Electric", Electric);
    v("SuperCharger", SuperCharger);
    v("MonsterTruck", MonsterTruck);
    v("Train", Train);
    v("ForestDust", ForestDust);
    v("SnowDust", SnowDust);
    v("SandDust", SandDust);
    v("RockyDust", RockyDust);
}

void GameManeger::awake() {
    engine::Vec3 p = object().position();
    engine::Vec3 spawn{p.x, p.y, 0};
    currentScene = scene().name();
    Flip = false;
    // The crash sensor clears the loss too, but a level whose vehicle could not be made has none,
    // and would open on the last run's loss.
    lose::Lose = false;
    engine::Store* store = engine::Store::current();
    int index = store ? store->getInt(keys::Vehicle) : 0;
    // vehicleTemplate() indexes its arrays unchecked, so the range has to be settled before the
    // call.
    if (index < 0 || index >= static_cast<int>(keys::VehicleKeys.size())) {
        // Without a vehicle no level can be won; the garage only ever stores 0..9.
        engine::log("GameManeger: stored vehicle " + std::to_string(index) +
                    " is none of 0..9, driving the Jeep");
        index = 0;
    }
    const engine::TemplateRef& t = vehicleTemplate(index);
    // An empty Jeep slot can still come back as the fallback; then no vehicle is made and the dust
    // is skipped.
    if (!t.empty()) vehicle = scene().instantiate(t.name, spawn);
    if (vehicle) CheckTerain();
    AS = object().get<engine::AudioSource>();
}

void GameManeger::update() {
    if (!AS) return;
    // Copied every frame, so a mute button pressed during the run takes effect at once.
    AS->setMute(GameCanvas::Mute_Music);
    if (lose::Lose) AS->stop();
}

const engine::TemplateRef& GameManeger::vehicleTemplate(int index) const {
    // The order is that of the stored index, 0 the Jeep to 9 the Train, and must stay in step with
    // keys::VehicleKeys.
    const engine::TemplateRef* slots[10] = {&Jeep,         &Trucktor,  &Army,     &Buggy,
                                            &RedCar,       &SuperJeep, &Electric, &SuperCharger,
                                            &MonsterTruck, &Train};
    const engine::TemplateRef& chosen = *slots[index];
    engine::Content* content = scene().content();
    // Without content to ask, a filled slot counts as existing.
    bool exists = !chosen.empty() && (!content || content->hasTemplate(chosen.name));
    if (exists) return chosen;
    engine::log("GameManeger: no template for vehicle " + std::string(keys::VehicleKeys[index]) +
                " yet, driving the Jeep");
    return Jeep;
}

const engine::TemplateRef& GameManeger::dustFor(const std::string& sceneName) const {
    // Static because a reference to it is returned.
    static const engine::TemplateRef none;
    if (sceneName.empty()) return none;
    // Case matters: "Forest" gives 'F' and ForestDust, while "forest" matches nothing and gets no
    // dust.
    switch (sceneName[0]) {
        case 'I':
            return SnowDust;
        case 'F':
            return ForestDust;
        case 'D':
            return SandDust;
        case 'C':
        case 'e':
            return RockyDust;
        default:
            return none;
    }
}

void GameManeger::CheckTerain() {
    if (!scene().findWithTag("BackWheel")) return;
    attachWheelDust(scene(), dustFor(scene().name()).name);
}

}  // namespace game

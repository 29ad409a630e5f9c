#pragma once
// A level button of a world panel. The button's object is named like its level's scene ("F0",
// "C3"); from that name alone it knows its world, its level index, whether the level is open and
// what to load. Child 0 is the open face (hidden until the level is found open), child 1 the lock
// overlay with the locked sound. A locked press shakes the button and plays the sound; an open
// one loads the level. A level whose scene the game does not have yet stays locked-looking and
// loads nothing.
#include <string>

#include <nlohmann/json.hpp>

#include "core/Component.hpp"
#include "core/Registry.hpp"

namespace engine {
class AnimationPlayer;
class AudioSource;
}  // namespace engine

namespace game {

class AdvertScript;

class LevelsButtons : public engine::Behaviour {
    TT_COMPONENT(LevelsButtons)
  public:
    void fields(engine::FieldVisitor& v) override;
    void operations(engine::Operations& ops) override;
    void start() override;
    void update() override;

    // Shows the open face of an open level.
    void CheckLocks();
    // The button's action: the locked feedback, then the load.
    void LockEffect();
    void CheckStatus();
    void LoadLVL();

    // Whether the level is open by the store, and whether the game has its scene yet.
    bool isOpen() const;
    bool hasScene() const;
    // {"C0": {"open": true, "scene": false}, ...} for the level buttons of a scene: the
    // "levels" section of the --report line.
    static nlohmann::json describe(const engine::Scene* scene);

    engine::Ref<engine::AnimationPlayer> Anim;  // the locked shake, on the button's own object
    engine::Ref<engine::AudioSource> LockedAS;  // the locked sound, on child 1
    engine::Ref<AdvertScript> advertScript;

  private:
    // The world's level-reached value when the name's world letter is `world`; -1 otherwise.
    int reachedIn(char world) const;
    int index() const;
};

}  // namespace game

/*
 * Turns the first contact on the driver's crash sensor into the end of the ride. crash() runs the
 * whole sequence once: staggered sounds, body colliders on, a declared loss unless the run is
 * already won, then the rag doll. The outcome travels through the shared signals: Lose is written
 * here, WIN is read, and two counters pace the adverts from loss to loss. start() has to create
 * the audio sources before a crash can be heard.
 */
#include "level/lose.hpp"

#include "audio/AudioSource.hpp"
#include "core/Scene.hpp"
#include "core/SceneObject.hpp"
#include "level/GameCanvas.hpp"
#include "level/MainCamera.hpp"
#include "level/WinFlag.hpp"
#include "physics/Collider.hpp"
#include "physics/HingeJoint.hpp"
#include "physics/PolygonCollider.hpp"
#include "physics/RigidBody.hpp"
#include "platform/Store.hpp"
#include "state/RaceSignals.hpp"
#include "state/StoreKeys.hpp"

namespace game {

void lose::fields(engine::FieldVisitor& v) {
    v("RBHand", RBHand);
    v("RBThight", RBThight);
    v("RBShoulder", RBShoulder);
    v("RBLeg", RBLeg);
    v("RBBody", RBBody);
    v("RBHead", RBHead);
    v("HJHead", HJHead);
    v("AC", AC);
    v("IsAdded", IsAdded);
}

void lose::awake() {
    Lose = false;
}

void lose::start() {
    for (engine::Ref<engine::AudioSource>* s : {&AS1, &AS2, &AS3, &AS4, &AS5}) {
        *s = object().add<engine::AudioSource>();
        (*s)->setPlayOnAwake(false);
        (*s)->setClip(AC);
    }
    advertScript = maincamera::advertScript(scene());
}

void lose::update() {
    for (const auto& s : {AS1, AS2, AS3, AS4, AS5})
        if (s) s->setMute(GameCanvas::Mute_SE);
}

// Every contact that begins on the sensor counts: the sensor sits where only a turned-over
// vehicle brings it to the ground.
void lose::onCollisionEnter(const engine::Collision&) {
    crash();
}

void lose::crash() {
    // Later contacts stop here, so one fall counts as one loss however often the sensor touches
    // something.
    if (IsAdded) return;
    playCrashSounds();
    for (const auto& part : {RBBody, RBShoulder, RBHand, RBThight, RBLeg})
        if (part)
            if (auto* poly = part->object().get<engine::PolygonCollider>()) poly->setEnabled(true);
    // A crash after the win still sounds and drops the driver, but leaves Lose and the counters
    // alone.
    if (!WinFlag::WIN) declareLoss();
    becomeRagDoll();
    IsAdded = true;
}

void lose::playCrashSounds() {
    const std::pair<engine::Ref<engine::AudioSource>, float> plan[] = {
        {AS1, 0}, {AS2, 0.1f}, {AS3, 0.6f}, {AS4, 1.0f}, {AS5, 1.1f}};
    for (auto [source, delay] : plan) {
        if (!source) continue;
        if (delay == 0)
            source->play();
        else
            source->playDelayed(delay);
    }
}

void lose::declareLoss() {
    Lose = true;
    maincamera::switchOffFollow(scene());
    // The counter is tested before this loss is added. Counting from 0, the sixth loss finds 5 and
    // asks for the advert; the reset and the increment then leave 1, so the next one comes five
    // losses later.
    if (signals::MainMenuCanvas.looseCounter > 4) {
        if (advertScript) advertScript->invoke("ShowInterstitial", 1.5f);
        signals::MainMenuCanvas.looseCounter = 0;
    }
    engine::Store* store = engine::Store::current();
    int rated = store ? store->getInt(keys::RateUs) : 0;
    if (rated == 0 && signals::MainMenuCanvas.RateUsCounter > 7) {
        if (advertScript) advertScript->ShowRateUsPanel();
        signals::MainMenuCanvas.RateUsCounter = 0;
    }
    signals::MainMenuCanvas.looseCounter += 1;
    signals::MainMenuCanvas.RateUsCounter += 1;
}

// Mass, joint limits and the head's connection are set first; the last loop then lets the physics
// move the parts by ending their kinematic state.
void lose::becomeRagDoll() {
    if (RBHead) RBHead->setMass(5);
    if (HJHead) {
        HJHead->setLimits(HJHeadAngles.x, HJHeadAngles.y);
        HJHead->setUseLimits(true);
    }
    if (engine::SceneObject* character = scene().findWithTag("Character"))
        character->setParent(nullptr, true);
    if (HJHead) HJHead->setConnectedBody(RBBody.get());
    for (const auto& part : {RBHand, RBThight, RBShoulder, RBLeg, RBBody, RBHead})
        if (part) part->setKinematic(false);
}

}  // namespace game

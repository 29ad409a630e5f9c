// A crash in a fixture level: the Jeep is thrown onto its roof by script.
#include <string>

#include "ads/AdvertScript.hpp"
#include "audio/AudioSource.hpp"
#include "frontend/MainMenuCanvas.hpp"
#include "game/level/LevelHarness.hpp"
#include "level/GameManeger.hpp"
#include "level/WinFlag.hpp"
#include "level/lose.hpp"
#include "physics/HingeJoint.hpp"
#include "physics/PolygonCollider.hpp"
#include "physics/RigidBody.hpp"
#include "ui/Button.hpp"
#include "ui/Text.hpp"

using game::MainMenuCanvas;
using game::WinFlag;
using leveltest::LevelHarness;

namespace {

struct CrashRun {
    LevelHarness h;
    game::lose* sensor = nullptr;
    int crashFrame = -1;

    explicit CrashRun(const std::string& sceneName) { h.addFixture(sceneName, "Flat.json"); }
    bool start(const std::string& sceneName) {
        if (!h.load(sceneName)) return false;
        h.frames(40);  // settle on the ground
        sensor = h.tagged("Player")->get<game::lose>();
        return sensor != nullptr;
    }
    // Throws the Jeep up with a half turn, so it comes down on its roof.
    bool flipOntoRoof() {
        auto* rb = h.tagged("VehicleBody")->parent()->get<engine::RigidBody>();
        rb->setVelocity({0, 20});
        rb->setAngularVelocity(200);
        for (int i = 0; i < 300; ++i) {
            h.frame();
            if (game::lose::Lose) {
                crashFrame = i;
                return true;
            }
        }
        return false;
    }
};

TEST(CrashTest, DriverDownShowsThePanelOneSecondLaterAndTheDriverFallsApart) {
    CrashRun c("F1");
    ASSERT_TRUE(c.start("F1"));
    EXPECT_FALSE(game::lose::Lose);
    ASSERT_TRUE(c.flipOntoRoof()) << "the driver's head never touched the ground";
    WinFlag* flag = WinFlag::current();
    // The crash only sets the flag; the finish flag shows the loss at its next frame update,
    // which ran in the same frame as the contact.
    EXPECT_EQ(flag->MissionStatusText->text, "Mission Failed");
    EXPECT_EQ(flag->Status->text, "Driver Down");
    EXPECT_FALSE(WinFlag::WIN);
    EXPECT_TRUE(c.sensor->IsAdded);

    // The rag doll: out of the vehicle, every part loose, the head heavy and joined to the body.
    engine::SceneObject* character = c.h.tagged("Character");
    EXPECT_EQ(character->parent(), nullptr);
    for (const auto& part : {c.sensor->RBHand, c.sensor->RBThight, c.sensor->RBShoulder,
                             c.sensor->RBLeg, c.sensor->RBBody, c.sensor->RBHead})
        EXPECT_FALSE(part->isKinematic()) << part->object().name;
    for (const auto& part : {c.sensor->RBHand, c.sensor->RBThight, c.sensor->RBShoulder,
                             c.sensor->RBLeg, c.sensor->RBBody})
        EXPECT_TRUE(part->object().get<engine::PolygonCollider>()->enabled())
            << part->object().name;
    EXPECT_FLOAT_EQ(c.sensor->RBHead->mass(), 5);
    EXPECT_EQ(c.sensor->HJHead->connectedBody(), c.sensor->RBBody);
    EXPECT_FLOAT_EQ(c.sensor->HJHead->lowerAngle(), -5);
    EXPECT_FLOAT_EQ(c.sensor->HJHead->upperAngle(), 5);
    EXPECT_TRUE(c.sensor->AS1->isPlaying());
    EXPECT_TRUE(c.sensor->AS5->isWaiting());

    // The level music stops with the crash.
    EXPECT_FALSE(c.h.find("LevelManager")->get<engine::AudioSource>()->isPlaying());

    // The panel follows one second of game time later.
    c.h.frames(49);
    EXPECT_FALSE(flag->WinORLosePanel->activeSelf());
    c.h.frame();
    EXPECT_TRUE(flag->WinORLosePanel->activeSelf());
    EXPECT_FALSE(flag->Tick->activeSelf());

    // Later contacts of the loose head change nothing.
    int looseAfter = MainMenuCanvas::looseCounter;
    c.h.frames(100);
    EXPECT_EQ(MainMenuCanvas::looseCounter, looseAfter);
    EXPECT_EQ(flag->Status->text, "Driver Down");
}

// The advert and the rating prompt are tested first and the counters raised afterwards.
TEST(CrashTest, AdvertPacingCountsEachCrash) {
    struct Case {
        int looseBefore, rateBefore, rated;
        bool interstitial, ratingPanel;
        int looseAfter, rateAfter;
    };
    const Case cases[] = {
        {4, 0, 0, false, false, 5, 1}, {5, 0, 0, true, false, 1, 1},  {0, 7, 0, false, false, 1, 8},
        {0, 8, 0, false, true, 1, 1},  {0, 8, 1, false, false, 1, 9},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("looseCounter " + std::to_string(k.looseBefore) + ", RateUsCounter " +
                     std::to_string(k.rateBefore) + ", Rateus " + std::to_string(k.rated));
        CrashRun c("F1");
        MainMenuCanvas::looseCounter = k.looseBefore;
        MainMenuCanvas::RateUsCounter = k.rateBefore;
        c.h.store().setInt("Rateus", k.rated);
        ASSERT_TRUE(c.start("F1"));
        ASSERT_TRUE(c.flipOntoRoof());
        auto* ads = c.h.tagged("MainCamera")->get<game::AdvertScript>();
        EXPECT_EQ(ads->isInvoking("ShowInterstitial"), k.interstitial);
        bool panelShown = ads->RateUsPanelInstance && ads->RateUsPanelInstance->activeSelf();
        EXPECT_EQ(panelShown, k.ratingPanel);
        EXPECT_EQ(MainMenuCanvas::looseCounter, k.looseAfter);
        EXPECT_EQ(MainMenuCanvas::RateUsCounter, k.rateAfter);
    }
}

// The next-level button after a loss: open only when a later level of the world is reached.
TEST(CrashTest, NextButtonAfterALossFollowsTheLevelReached) {
    struct Case {
        const char* scene;
        const char* key;
        int reached;
        bool interactable;
    };
    const Case cases[] = {
        {"I4", "IceLVLReached", 4, false},
        {"I4", "IceLVLReached", 6, true},
        {"D2", "DesertLVLReached", 1, true},  // below the level: the button keeps its state
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.scene) + " reached " + std::to_string(k.reached));
        CrashRun c(k.scene);
        c.h.store().setInt(k.key, k.reached);
        ASSERT_TRUE(c.start(k.scene));
        ASSERT_TRUE(c.flipOntoRoof());
        EXPECT_EQ(WinFlag::current()->NextButton->interactable, k.interactable);
        EXPECT_EQ(c.h.store().getInt(k.key), k.reached);
    }
}

}  // namespace

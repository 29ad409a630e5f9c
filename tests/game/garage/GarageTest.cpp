// The garage panel as the player meets it: start, selection, hops, stat bars, buying vehicles and
// upgrade levels, the Trucktor's reward and share unlock.
#include <fstream>

#include <nlohmann/json.hpp>

#include "core/Content.hpp"
#include "game/garage/GarageHarness.hpp"
#include "physics/CircleCollider.hpp"
#include "render/SpriteRenderer.hpp"

namespace {

using garagetest::GarageHarness;
using Garage = GarageHarness;

// --- Start

TEST_F(Garage, FirstOpeningSelectsTheJeepLocksEveryOtherVehicleAndShowsPlay) {
    // Just the Jeep and the Trucktor are given codes here; the 20000 found on the other vehicles
    // below is written by the garage's own start.
    open();
    EXPECT_EQ(stored("vehicle"), 0);
    EXPECT_FLOAT_EQ(garage->SelectMotoBar->value, 0);
    EXPECT_EQ(exhausts(), std::vector<int>{0});
    // Either state counts as started, since the sound may still be waiting to begin after the two
    // frames that open() steps.
    EXPECT_TRUE(garage->A_sources[0]->isWaiting() || garage->A_sources[0]->isPlaying());
    EXPECT_TRUE(playShown());
    EXPECT_FALSE(testDriveShown());
    EXPECT_TRUE(upgradeEnabled());
    EXPECT_FALSE(upgradePanel()->activeSelf());
    for (std::size_t k = 0; k < game::keys::VehicleKeys.size(); ++k) {
        const std::string key = game::keys::VehicleKeys[k];
        SCOPED_TRACE(key);
        EXPECT_EQ(stored(key), k == 0 ? 10000 : 20000);
        EXPECT_EQ(overlay(key)->activeSelf(), k != 0);
        // Card order has to match the order of the vehicle keys, because the same index picks the
        // card, the body, the exhaust and the sound.
        EXPECT_EQ(card(key)->siblingIndex(), int(k));
    }
    // The list is static and outlives a panel, so a start that appended to it without clearing
    // would go past ten when the garage is loaded again in this process.
    EXPECT_EQ(game::MotoSelect::Ps_static.size(), 10u);
}

// Codes from 10000 to 19999 count as bought and are kept with their upgrade digits. The values on
// either side, 9999 and 20001, both become 20000, which is the locked code.
TEST_F(Garage, StartLeavesBoughtCodesAndNormalisesEveryOther) {
    open({{"Army", 13572},
          {"Buggy", 9999},
          {"RedCar", 19999},
          {"SuperJeep", 20001},
          {"Train", 10000}});
    EXPECT_EQ(stored("Army"), 13572);
    EXPECT_EQ(stored("Buggy"), 20000);
    EXPECT_EQ(stored("RedCar"), 19999);
    EXPECT_EQ(stored("SuperJeep"), 20000);
    EXPECT_EQ(stored("Train"), 10000);
    EXPECT_FALSE(overlay("Army")->activeSelf());
    EXPECT_TRUE(overlay("Buggy")->activeSelf());
}

// Vehicle 4 has no code of its own in the store, so start marks it locked and the panel opens with
// the test drive control without waiting for a tap.
TEST_F(Garage, StartShowsTheStoredSelectionsPlayControl) {
    open({{"vehicle", 4}});
    EXPECT_TRUE(testDriveShown());
    EXPECT_FALSE(playShown());
    EXPECT_FALSE(upgradeEnabled());
    EXPECT_FLOAT_EQ(garage->SelectMotoBar->value, 0.384f);
    EXPECT_EQ(exhausts(), std::vector<int>{4});
}

// --- The Trucktor's reward for three levels reached

TEST_F(Garage, ThreeLevelsReachedMakeALockedTrucktorOwnedAndPlayable) {
    // The levels are added up over the worlds: 2 in the forest and 1 in the desert reach the three
    // needed.
    open({{"ForestLVLReached", 2}, {"DesertLVLReached", 1}, {"vehicle", 1}});
    EXPECT_EQ(stored("Trucktor"), 10000);
    EXPECT_FALSE(overlay("Trucktor")->activeSelf());
    // No tap has happened yet, so the reward must already count when the play control for the
    // stored selection is settled. The tap below then checks that the selector agrees.
    EXPECT_TRUE(playShown());
    EXPECT_TRUE(upgradeEnabled());
    tapCard("Trucktor");
    EXPECT_TRUE(playShown());
}

// Three levels in one world are enough too. The reward applies to a locked code; writing 10000
// regardless would wipe the levels in 13572.
TEST_F(Garage, TheRewardKeepsAnOwnedTrucktorsUpgrades) {
    open({{"ForestLVLReached", 3}, {"Trucktor", 13572}});
    EXPECT_EQ(stored("Trucktor"), 13572);
}

TEST_F(Garage, TwoLevelsReachedLeaveTheTrucktorLocked) {
    // One level in each of two worlds makes 2, one short of the reward.
    open({{"ForestLVLReached", 1}, {"IceLVLReached", 1}});
    EXPECT_EQ(stored("Trucktor"), 20000);
    EXPECT_TRUE(overlay("Trucktor")->activeSelf());
}

TEST_F(Garage, SharingGivesALockedTrucktorAndKeepsAnOwnedOnesUpgrades) {
    open();
    press(overlay("Trucktor")->find("TrucktorShare"));
    EXPECT_EQ(stored("Trucktor"), 10000);
    EXPECT_FALSE(overlay("Trucktor")->activeSelf());
    EXPECT_TRUE(engine::platform::shareSheet().open);
    EXPECT_EQ(engine::platform::shareSheet().title, "Share Via");
    // Just the path of the store link is checked, so the test does not depend on the application's
    // identifier.
    EXPECT_NE(engine::platform::shareSheet().text.find("/store/apps/details?id="),
              std::string::npos);
    // The sheet is state of the platform layer and not of the scene, so it is closed before the
    // second share.
    engine::platform::closeShareSheet();
    // The code is written straight to the store to stand for an owned, upgraded Trucktor. The
    // share button can still be pressed though its overlay is now hidden, because press() clicks
    // the button object directly.
    h.store().setInt("Trucktor", 13572);
    press(overlay("Trucktor")->find("TrucktorShare"));
    EXPECT_EQ(stored("Trucktor"), 13572);
}

// --- Selecting

TEST_F(Garage, TappingALockedVehicleSelectsItForATestDrive) {
    open();
    tapCard("Army");
    EXPECT_EQ(stored("vehicle"), 2);
    EXPECT_TRUE(testDriveShown());
    EXPECT_FALSE(playShown());
    EXPECT_FALSE(upgradeEnabled());
    EXPECT_EQ(exhausts(), std::vector<int>{2});
    // The bars follow a locked vehicle as well, so a player can compare it before buying: 0.4 is
    // the Army's stability.
    EXPECT_FLOAT_EQ(garage->StabilityBar->fillAmount, 0.4f);
    tapCard("Jeep");
    EXPECT_EQ(stored("vehicle"), 0);
    EXPECT_TRUE(playShown());
    EXPECT_TRUE(upgradeEnabled());
}

TEST_F(Garage, TheJeepAlwaysShowsPlayWhateverItsCodeHolds) {
    open({{"vehicle", 3}});
    // Written after opening, so that start has already run and the tap is what meets the locked
    // code.
    h.store().setInt("Jeep", 20000);
    tapCard("Jeep");
    EXPECT_TRUE(playShown());
    EXPECT_TRUE(upgradeEnabled());
}

// Index 6 has no exhaust to show. The stored selection is checked first, so the empty list cannot
// be mistaken for a tap that selected nothing.
TEST_F(Garage, TheElectricShowsNoExhaustAnywhere) {
    open();
    tapCard("Electric");
    EXPECT_EQ(stored("vehicle"), 6);
    EXPECT_TRUE(exhausts().empty());
}

TEST_F(Garage, StatBarsFollowTheSelectionAndClampTheTrainsTopSpeed) {
    // The tens digit is the motor level, so 10090 is a train at motor 9. Its computed fill is
    // about 1.29, and the image holds it at 1.
    open({{"Train", 10090}, {"Trucktor", 10030}});
    tapCard("Train");
    EXPECT_FLOAT_EQ(garage->TopSpeedBar->fillAmount, 1.0f);
    EXPECT_FLOAT_EQ(garage->StabilityBar->fillAmount, 0.9f);
    // Changing the store does not touch the bars by itself; selecting another vehicle and coming
    // back makes them read the new code.
    h.store().setInt("Train", 10000);
    tapCard("Army");
    tapCard("Train");
    EXPECT_FLOAT_EQ(garage->TopSpeedBar->fillAmount, 450 / 822.5f);
    tapCard("Trucktor");
    EXPECT_FLOAT_EQ(garage->SuspensionBar->fillAmount, 4 / 13.0f);  // 3 * 26 / 100 is 0
}

// --- Hops

TEST_F(Garage, ATappedVehicleHopsOnceEveryThreeSecondsAndTheToggleIsShared) {
    open();
    auto* army = garage->RB[2].get();
    auto* buggy = garage->RB[3].get();
    // The bodies start by falling onto their floors. Without this wait, leftover speed would mix
    // with the velocities measured below.
    h.frames(100);  // settled on their floors
    tapCard("Army");
    EXPECT_FLOAT_EQ(garage->Cd[2], 3);
    tapCard("Buggy");
    // A single frame lets the physics apply both pushes while they are still easy to tell apart
    // from gravity and contact.
    h.frame();
    EXPECT_GT(army->velocity().x, 2);  // (1000, -1000): forwards and down
    EXPECT_NEAR(buggy->velocity().x, 0, 0.5f);
    EXPECT_GT(buggy->velocity().y, 2);  // then (0, 1000): straight up
    // The two hops have flipped the toggle twice. The refused tap below must leave it at -1, and
    // the next accepted hop turns it to 1.
    EXPECT_EQ(garage->i, -1);
    tapCard("Army");  // within the cooldown: no hop, the toggle stays
    EXPECT_EQ(garage->i, -1);
    EXPECT_LT(garage->Cd[2], 3);
    // The cooldown runs down on frame time and reads exactly 0 one frame after passing it.
    const bool ready = h.runUntil([&] { return garage->Cd[2] == 0; }, 200);
    // The countdown must end at exactly 0, not slightly below it, because the wait above compares
    // for equality.
    EXPECT_TRUE(ready);
    tapCard("Army");
    EXPECT_FLOAT_EQ(garage->Cd[2], 3);
    EXPECT_EQ(garage->i, 1);
}

// --- Buying a vehicle

TEST_F(Garage, BuyingAVehicleChargesItsLabelsPriceAndLeavesThePlayControlUntilTapped) {
    open({{"GoldCount", 100000}});
    tapCard("Army");
    buy("Army");
    EXPECT_EQ(stored("Army"), 10000);
    EXPECT_EQ(gold(), 100000 - 3000);
    EXPECT_FALSE(overlay("Army")->activeSelf());
    // The gold text in the menu changes within the purchase itself, with no frame stepped in
    // between.
    EXPECT_EQ(h.find("/MenuCanvas/Gold")->get<engine::Text>()->text, "97000");
    EXPECT_TRUE(testDriveShown());  // until a selector runs for it again
    EXPECT_FALSE(upgradeEnabled());
    tapCard("Army");
    EXPECT_TRUE(playShown());
    EXPECT_TRUE(upgradeEnabled());
}

// The gold covers two purchases at 3000, so the second tap is refused because the Army is owned
// and not for lack of money. Charging twice would leave 4000.
TEST_F(Garage, ADoubleTapOnBuyChargesOnce) {
    open({{"GoldCount", 10000}});
    buy("Army");
    buy("Army");
    EXPECT_EQ(gold(), 7000);
    EXPECT_EQ(stored("Army"), 10000);
}

TEST_F(Garage, VehicleAtExactlyItsPriceLeavesNoGoldAndOneLessBuysNothing) {
    const struct {
        int gold;
        bool bought;
    } cases[] = {{3000, true}, {2999, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gold);
        // The store carries over between rounds and open() does not reset the Army, so the
        // purchase from the first round has to be undone here.
        h.store().setInt("Army", 20000);
        open({{"GoldCount", c.gold}});
        buy("Army");
        EXPECT_EQ(gold(), c.bought ? 0 : c.gold);
        EXPECT_EQ(stored("Army"), c.bought ? 10000 : 20000);
        EXPECT_EQ(overlay("Army")->activeSelf(), !c.bought);
    }
}

// These texts would give a number to a lenient parser: 12a could pass as 12 and 1e3 as 1 or 1000,
// and -300 would add gold if it were charged. A refusal leaves gold, code and overlay as they
// were.
TEST_F(Garage, APriceLabelThatIsNoWholeNumberRefusesWithALogLineNamingTheCard) {
    for (const char* bad : {"12a", "", "-300", "1e3"}) {
        SCOPED_TRACE(bad);
        open({{"GoldCount", 50000}});
        // The overlay's second child is the price label. It is changed after open(), since loading
        // the scene restores the template's text.
        overlay("Buggy")->child(1)->get<engine::Text>()->text = bad;
        // Lines logged while the garage loaded are dropped, so the count below covers the purchase
        // alone.
        log.clear();
        buy("Buggy");
        EXPECT_EQ(gold(), 50000);
        EXPECT_EQ(stored("Buggy"), 20000);
        EXPECT_TRUE(overlay("Buggy")->activeSelf());
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find("Buggy"), std::string::npos) << log[0];
    }
}

// --- Upgrades

TEST_F(Garage, TheUpgradePanelOpensUnderTheSelectedCardAndClosesOnTheSecondTap) {
    // The code 12345 gives each kind a different level, so a label that read the wrong digit would
    // show a wrong number.
    open({{"vehicle", 2}, {"Army", 12345}});
    upgradeButton();
    ASSERT_TRUE(upgradePanel()->activeSelf());
    const auto cardAt = card("Army")->get<engine::UIRect>()->anchoredPosition;
    const auto panelAt = upgradePanel()->get<engine::UIRect>()->anchoredPosition;
    EXPECT_FLOAT_EQ(panelAt.x, cardAt.x);
    // The panel is placed 400 below the selected card, so it has to be moved whenever it opens for
    // another vehicle.
    EXPECT_FLOAT_EQ(panelAt.y, cardAt.y - 400);
    EXPECT_FALSE(garage->Ps[2]->emitting);
    // Shown levels are one higher than stored; the price is of the next level.
    EXPECT_EQ(label("BoostUpg", 1), "3/10");
    // Child 0 of an upgrade button is its price and child 1 its level. Stored boost 2 is shown as
    // 3, and its price is 575 * 9 = 5175; stored jump 5 gives 300 * 36 = 10800.
    EXPECT_EQ(label("BoostUpg", 0), "5175");
    EXPECT_EQ(label("SuspensionUpg", 1), "4/10");
    EXPECT_EQ(label("SuspensionUpg", 0), "4000");
    EXPECT_EQ(label("MotorUpg", 1), "5/10");
    EXPECT_EQ(label("MotorUpg", 0), "7750");
    EXPECT_EQ(label("GripUpg", 1), "6/10");
    EXPECT_EQ(label("GripUpg", 0), "10800");
    upgradeButton();
    EXPECT_FALSE(upgradePanel()->activeSelf());
    EXPECT_TRUE(garage->Ps[2]->emitting);
}

TEST_F(Garage, TheUpgradePanelStaysShutForALockedVehicleAndASelectorClosesIt) {
    open({{"vehicle", 3}});
    // Calling the scripts directly goes round the disabled upgrade button, so their own checks are
    // tested. The Jeep's card must refuse as well: it is owned, but it is not the selected one.
    for (const auto& key : game::keys::VehicleKeys) card(key)->get<game::Upgrades>()->Upgrade();
    EXPECT_FALSE(upgradePanel()->activeSelf());
    tapCard("Jeep");
    upgradeButton();
    ASSERT_TRUE(upgradePanel()->activeSelf());
    EXPECT_FALSE(garage->Ps[0]->emitting);
    // Another card's selector closes the panel: the exhaust of the card that opened it runs again.
    tapCard("Buggy");
    // Were the panel left open, it would sit under the Jeep's card while the Buggy is selected.
    EXPECT_FALSE(upgradePanel()->activeSelf());
    EXPECT_TRUE(garage->Ps[0]->emitting);
}

TEST_F(Garage, BoostAtExactly575LeavesNoGoldAnd574BuysNothing) {
    // Boost is the thousands digit, so a bought level turns 10000 into 11000. The labels must move
    // on to the next level's price, 575 * 4 = 2300, or stay as they were when the purchase is
    // refused.
    const struct {
        int gold;
        int code;
        int goldAfter;
        const char* level;
        const char* price;
    } cases[] = {{575, 11000, 0, "2/10", "2300"}, {574, 10000, 574, "1/10", "575"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gold);
        // Opening again writes 10000 back to the Jeep and reloads the scene, so the rounds do not
        // affect each other.
        open({{"GoldCount", c.gold}});
        upgradeButton();
        upgrade("BoostUpg");
        EXPECT_EQ(gold(), c.goldAfter);
        EXPECT_EQ(stored("Jeep"), c.code);
        EXPECT_EQ(label("BoostUpg", 1), c.level);
        EXPECT_EQ(label("BoostUpg", 0), c.price);
    }
}

TEST_F(Garage, EachButtonRaisesItsOwnLevelAndChargesTheShownPrice) {
    // All rows start from 13321, and each expected code differs from it in one digit. Stored motor
    // 2 costs 310 * 9 = 2790, and stored jump 1 costs 300 * 4 = 1200.
    const struct {
        const char* button;
        int code;
        int price;
    } cases[] = {{"BoostUpg", 14321, 9200},
                 {"SuspensionUpg", 13421, 4000},
                 {"MotorUpg", 13331, 2790},
                 {"GripUpg", 13322, 1200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        open({{"GoldCount", 100000}, {"Jeep", 13321}});
        upgradeButton();
        // The label is read before the purchase, because buying replaces it with the next level's
        // price.
        const std::string shown = label(c.button, 0);
        upgrade(c.button);
        EXPECT_EQ(std::to_string(c.price), shown);
        EXPECT_EQ(stored("Jeep"), c.code);
        EXPECT_EQ(gold(), 100000 - c.price);
    }
}

// Stored level 9 is the last that fits in one digit. One more motor level would make 19999 into
// 20009, which is outside the owned range and would lock the vehicle again.
TEST_F(Garage, ALevelShownAsTenIsNeverSoldThoughItsPriceShows) {
    open({{"GoldCount", 1000000}, {"Jeep", 19999}});
    upgradeButton();
    EXPECT_EQ(label("MotorUpg", 0), "31000");
    EXPECT_EQ(label("MotorUpg", 1), "10/10");
    // The four shown prices add up to 143500, far below the gold held, so the refusals come from
    // the level and not from the money.
    for (const char* b : {"BoostUpg", "SuspensionUpg", "MotorUpg", "GripUpg"}) upgrade(b);
    EXPECT_EQ(stored("Jeep"), 19999);
    EXPECT_EQ(gold(), 1000000);
}

TEST_F(Garage, ASecondTapSeesTheNewLevelAndItsPrice) {
    // The gold covers the first two motor levels with 100 left over. If the second tap still used
    // the old level's price, 1030 would be left instead.
    open({{"GoldCount", 310 + 1240 + 100}});
    upgradeButton();
    upgrade("MotorUpg");
    upgrade("MotorUpg");
    EXPECT_EQ(stored("Jeep"), 10020);
    EXPECT_EQ(gold(), 100);
    upgrade("MotorUpg");  // 2790 now: refused
    EXPECT_EQ(stored("Jeep"), 10020);
    EXPECT_EQ(gold(), 100);
}

TEST_F(Garage, APurchaseLeavesTheBarsUntilTheVehicleIsSelectedAgain) {
    open({{"GoldCount", 100000}});
    // The fill is kept from before the purchase, as the panel does not recompute its bars when a
    // level is bought.
    const float before = garage->TopSpeedBar->fillAmount;
    upgradeButton();
    upgrade("MotorUpg");
    EXPECT_FLOAT_EQ(garage->TopSpeedBar->fillAmount, before);
    tapCard("Army");
    tapCard("Jeep");
    // Motor level 1 adds 10.5 to the Jeep's base of 70, so the bar reads 80.5 / 822.5 once it is
    // selected again.
    EXPECT_FLOAT_EQ(garage->TopSpeedBar->fillAmount, (1050 / 100.0f + 70) / 822.5f);
}

}  // namespace

namespace {

using Garage = garagetest::GarageHarness;

// --- The stage and bad data

// Each display vehicle stands on its own card, and follows it when the cards scroll.
TEST_F(Garage, DisplayVehiclesRestOnTheirCardsAndScrollWithThem) {
    open();
    // Resting on a card means within 3 units of it sideways, less than 6 below its position and
    // with hardly any vertical speed. The speed limit rules out a body that is just falling past.
    auto onItsCard = [this](std::size_t k) {
        const engine::Vec3 c = card(game::keys::VehicleKeys[k])->position();
        const engine::Vec2 b = garage->RB[k]->position();
        return std::abs(b.x - c.x) < 3 && b.y < c.y && b.y > c.y - 6 &&
               std::abs(garage->RB[k]->velocity().y) < 0.5f;
    };
    h.frames(90);
    for (std::size_t k = 0; k < 10; ++k) EXPECT_TRUE(onItsCard(k)) << game::keys::VehicleKeys[k];
    const float before = card("Train")->position().x;
    garage->SelectMotoBar->setValue(1);
    h.frames(60);
    // The cards must really have moved by more than 10 units; otherwise the second check would
    // pass with nothing scrolled.
    EXPECT_LT(card("Train")->position().x, before - 10);
    // The bodies are simulated by physics, so they get 60 frames to follow their cards and come to
    // rest again.
    for (std::size_t k = 0; k < 10; ++k) EXPECT_TRUE(onItsCard(k)) << game::keys::VehicleKeys[k];
}

// A wheel as its picture, its radius and where it sits along the vehicle.
struct Wheel {
    std::string picture;
    float radius, x;
};

// Returns the first component of that type, or null if there is none. The pointer refers into the
// object passed in, so it is valid only while that JSON lives.
const nlohmann::json* componentOf(const nlohmann::json& object, const char* type) {
    for (const auto& c : object["components"])
        if (c["type"] == type) return &c;
    return nullptr;
}

nlohmann::json vehicleTemplate(const std::string& key) {
    std::ifstream file(engine::Content::defaultRoot() + "/templates/vehicles/" + key + ".json");
    return nlohmann::json::parse(file);
}

// Each card shows its own vehicle: the template's chassis picture and all its wheels with their
// pictures, sizes and spacing, shrunk by one factor where the vehicle is too big for the card.
TEST_F(Garage, EachDisplayVehicleLooksLikeItsVehicleTemplate) {
    open();
    for (const char* name : game::keys::VehicleKeys) {
        const std::string key = name;
        SCOPED_TRACE(key);
        // The template is kept in a local variable because chassis points into it until the end of
        // the round.
        const nlohmann::json vehicle = vehicleTemplate(key);
        std::vector<Wheel> own;
        const nlohmann::json* chassis = nullptr;
        for (const auto& child : vehicle["children"]) {
            if (child.value("name", "") == "Body") chassis = componentOf(child, "SpriteRenderer");
            // Wheels are recognised by their layer and not by name, so a vehicle may have any
            // number of them. A child without a layer is skipped.
            if (child.value("layer", "") != "Wheels") continue;
            own.push_back({(*componentOf(child, "SpriteRenderer"))["picture"],
                           (*componentOf(child, "CircleCollider"))["radius"],
                           child["position"][0]});
        }
        ASSERT_NE(chassis, nullptr);
        engine::SceneObject* body = card(key)->find("Body");
        ASSERT_NE(body, nullptr);
        std::vector<Wheel> shown;
        // On the display vehicle a circle collider marks a wheel, which leaves out the chassis and
        // other parts.
        for (engine::SceneObject* part : body->children())
            if (auto* circle = part->get<engine::CircleCollider>())
                shown.push_back({part->get<engine::SpriteRenderer>()->picture, circle->radius(),
                                 part->localPosition().x});
        // The wheels are compared by index below, so a different count must stop the test here.
        // Both lists also need the same order.
        ASSERT_EQ(shown.size(), own.size());
        ASSERT_GE(own.size(), 2u);
        // The first wheel sets the factor, and the chassis and the other wheels must agree with
        // it. It may shrink a vehicle to just above half size but may not enlarge it.
        const float scale = shown[0].radius / own[0].radius;
        EXPECT_GT(scale, 0.5f);
        EXPECT_LE(scale, 1.0f);
        const auto* look = body->find("Chassis")->get<engine::SpriteRenderer>();
        EXPECT_EQ(look->picture, (*chassis)["picture"]);
        EXPECT_NEAR(look->size.x, scale * float((*chassis)["size"][0]), 0.01f);
        for (std::size_t w = 0; w < own.size(); ++w) {
            SCOPED_TRACE(w);
            EXPECT_EQ(shown[w].picture, own[w].picture);
            EXPECT_NEAR(shown[w].radius, scale * own[w].radius, 0.01f);
            // Distances are taken from the first wheel, since the display body and the template
            // need not share an origin.
            EXPECT_NEAR(shown[w].x - shown[0].x, scale * (own[w].x - own[0].x), 0.05f);
        }
    }
}

// Index 42 lies past all the per-vehicle lists, so opening and the upgrade button must cope with
// it without indexing them. A tap on a card then brings the selection back into range.
TEST_F(Garage, AStoredVehicleOutsideTheTenSelectsNothingAndBreaksNothing) {
    open({{"vehicle", 42}});
    EXPECT_TRUE(exhausts().empty());
    upgradeButton();
    EXPECT_FALSE(upgradePanel()->activeSelf());
    tapCard("Buggy");
    EXPECT_EQ(stored("vehicle"), 3);
    EXPECT_EQ(exhausts(), std::vector<int>{3});
}

TEST_F(Garage, AGarageWithoutItsListsLogsWhatIsMissingAndStillRuns) {
    open();
    engine::SceneObject* bare = h.scene().createObject("BareGarage");
    // The scene object takes ownership of the component; the pointer kept here is just for calling
    // it, and its list fields are all unfilled.
    auto* empty =
        static_cast<game::MotoSelect*>(bare->addComponent(std::make_unique<game::MotoSelect>()));
    log.clear();
    // Stepping frames lets the new component start, which is when the missing lists are reported.
    h.frames(2);
    for (const char* field : {"RB", "A_sources", "Ps", "PlayButton_Status"}) {
        bool named = false;
        for (const auto& line : log)
            named |= line.find(field) != std::string::npos &&
                     line.find("BareGarage") != std::string::npos;
        // The field and the object must appear in the same line, so that a log reader can tell
        // which garage lacks which list.
        EXPECT_TRUE(named) << field;
    }
    // With empty lists these calls have no bodies, sounds, exhausts or controls to index, so they
    // pass by surviving.
    for (int k = 0; k < 10; ++k) empty->select(k);
    empty->SetGarage();
    empty->CheckBars();
    h.frames(2);
    // The selection is still written to the store without any lists, and the loop's last index was
    // 9.
    EXPECT_EQ(stored("vehicle"), 9);
}

}  // namespace

namespace {

using Garage = garagetest::GarageHarness;

// --- Description cards

TEST_F(Garage, ADescriptionCardTurnsToItsTextAndBackAndLeavesTheOthers) {
    open();
    upgradeButton();
    h.frame();  // the cards' start, the first time the panel shows
    engine::SceneObject* d = upgradePanel()->find("Descriptions");
    ASSERT_NE(d, nullptr);
    // The texts are switched by enabling their component, while captions and icons are switched
    // through their object, so the two need different checks.
    auto textShown = [d](const char* name) {
        return d->find(name)->get<engine::Text>()->enabled();
    };
    for (const char* t : {"BoostText", "SuspensionText", "MotorText", "JumpText"})
        EXPECT_FALSE(textShown(t)) << t;
    // The cards are the first children and the captions follow four places later in the same
    // order: card 2 goes with caption 6, and the boost card 0 with caption 4.
    engine::SceneObject* card = d->child(2);  // motor
    // The second turn shows that the card returns to its starting state and can be turned again.
    for (int turn = 0; turn < 2; ++turn) {
        SCOPED_TRACE("turn " + std::to_string(turn));
        press(card);
        EXPECT_TRUE(textShown("MotorText"));
        EXPECT_FALSE(d->child(6)->activeSelf());  // the motor card's caption
        EXPECT_FALSE(card->child(0)->activeSelf());
        EXPECT_EQ(card->get<engine::AnimationPlayer>()->clip, "CardFlip");
        h.frames(30);
        // The text swaps at once with the press, but the rotation comes from the clip and needs
        // frames to show.
        EXPECT_NE(card->localRotation().y, 0);
        press(card);
        EXPECT_FALSE(textShown("MotorText"));
        EXPECT_TRUE(d->child(6)->activeSelf());
        EXPECT_TRUE(card->child(0)->activeSelf());
        EXPECT_EQ(card->get<engine::AnimationPlayer>()->clip, "TextFlip");
        h.frames(30);
        // The way back must end at exactly 0; a small remainder would leave the card tilted and
        // add up over turns.
        EXPECT_EQ(card->localRotation().y, 0);
    }
    // The boost card was not pressed, so its text stays hidden and its caption visible after both
    // turns of the motor card.
    EXPECT_FALSE(textShown("BoostText"));
    EXPECT_TRUE(d->child(4)->activeSelf());
}

}  // namespace

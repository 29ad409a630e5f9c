#pragma once
// The garage panel template under a menu canvas with a main menu script, stepped in-process and
// headless with a fresh store; taps go through the cards' and buttons' own bindings.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "audio/AudioSource.hpp"
#include "core/Log.hpp"
#include "fx/AnimationPlayer.hpp"
#include "fx/ParticleEffect.hpp"
#include "game/level/LevelHarness.hpp"
#include "garage/MotoSelect.hpp"
#include "garage/Upgrades.hpp"
#include "physics/RigidBody.hpp"
#include "platform/Platform.hpp"
#include "state/StoreKeys.hpp"
#include "ui/Button.hpp"
#include "ui/Image.hpp"
#include "ui/ScrollBar.hpp"
#include "ui/Text.hpp"
#include "ui/UIRect.hpp"

namespace garagetest {

inline const std::string Panel = "/MenuCanvas/MotoSelectPanel";
inline const std::string Cards = Panel + "/Viewport/Content";

class GarageHarness : public ::testing::Test {
  protected:
    GarageHarness() {
        engine::platform::setDryRun(true);
        previousSink_ =
            engine::setLogSink([this](const std::string& line) { log.push_back(line); });
        h.addFixture("Garage", "../garage/Garage.json");
    }
    ~GarageHarness() override { engine::setLogSink(previousSink_); }

    // A player who has launched the game before, with these values stored; then the garage opens.
    void open(std::initializer_list<std::pair<const char*, int>> stored = {}) {
        h.store().setInt(game::keys::FirstLaunch, 1);
        h.store().setInt("Jeep", 10000);
        h.store().setInt("Trucktor", 20000);
        for (const auto& [key, value] : stored) h.store().setInt(key, value);
        ASSERT_TRUE(h.load("Garage"));
        h.frames(2);
        garage = h.find(Panel)->get<game::MotoSelect>();
        ASSERT_NE(garage, nullptr);
    }

    engine::SceneObject* card(const std::string& key) { return h.find(Cards + "/" + key); }
    engine::SceneObject* overlay(const std::string& key) { return card(key)->child(1); }
    engine::SceneObject* upgradePanel() { return h.find(Cards + "/UpgradePanel"); }
    engine::SceneObject* object(const std::string& path) { return h.find(Panel + "/" + path); }

    // Presses the button on the named object as a click does (listeners, then bindings).
    void press(engine::SceneObject* o) {
        ASSERT_NE(o, nullptr);
        auto* b = o->get<engine::Button>();
        ASSERT_NE(b, nullptr) << o->path();
        b->click();
    }
    void tapCard(const std::string& key) { press(card(key)); }
    void buy(const std::string& key) { press(overlay(key)->find(key + "Buy")); }
    void upgradeButton() { press(object("UpgradeButton")); }
    void upgrade(const char* field) { press(upgradePanel()->find(field)); }

    int stored(const std::string& key) { return h.store().getInt(key); }
    int gold() { return stored(game::keys::GoldCount); }
    bool playShown() { return garage->PlayButton_Status[1]->activeSelf(); }
    bool testDriveShown() { return garage->PlayButton_Status[0]->activeSelf(); }
    bool upgradeEnabled() { return garage->UpgradeButton->interactable; }
    std::string label(const char* field, std::size_t child) {
        return upgradePanel()->find(field)->child(child)->get<engine::Text>()->text;
    }
    // Which display vehicles show an exhaust, by index.
    std::vector<int> exhausts() {
        std::vector<int> on;
        for (std::size_t k = 0; k < garage->Ps.size(); ++k)
            if (garage->Ps[k]->object().activeInHierarchy()) on.push_back(int(k));
        return on;
    }

    leveltest::LevelHarness h;
    game::MotoSelect* garage = nullptr;
    std::vector<std::string> log;

  private:
    engine::LogSink previousSink_;
};

}  // namespace garagetest

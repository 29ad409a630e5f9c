// Keys of the key map press and release controls through the pointer path.
#include <gtest/gtest.h>

#include "UiScene.hpp"
#include "core/ContentError.hpp"
#include "ui/Button.hpp"
#include "ui/UIInputSystem.hpp"

using namespace engine;
using uitest::PointerLog;

namespace {

// Keys are mapped to controls by their path in the scene, and a key press reaches the control as a
// pointer event of its own. The fixture logs what Gas receives, while the tests send keys either
// through keyDown and keyUp or as SDL events. A key held down stays a pointer until its keyUp,
// which needs only the scancode.
struct Keys : ::testing::Test {
    uitest::UiScene ui;
    UIInputSystem input;
    SceneObject* pedals = ui.scene.createObject("Pedals", ui.canvas);
    SceneObject* gas = ui.element("Gas", {1, 0}, {1, 0}, {-60, 40}, {250, 320}, pedals);
    SceneObject* pause = ui.element("Pause", {1, 1}, {1, 1}, {-40, -40}, {100, 100});
    PointerLog* gasLog = gas->add<PointerLog>();

    void SetUp() override {
        // Right lists a path that doesn't exist before the real one, so the lookup has to go on to
        // the next entry. Jump is mapped but never created, and D shares Gas with Right.
        input.setKeyMap(KeyMap::fromJson(nlohmann::json::parse(R"({"keys": {
            "Right": ["OtherCanvas/Gas", "Canvas/Pedals/Gas"], "D": "Canvas/Pedals/Gas",
            "Escape": "Canvas/Pause", "Space": "Canvas/Pedals/Jump"}})")));
    }
};

TEST_F(Keys, KeyDownPressesAndKeyUpReleasesTheMappedControl) {
    EXPECT_TRUE(input.keyDown(ui.scene, SDLK_RIGHT, SDL_SCANCODE_RIGHT));
    ASSERT_EQ(gasLog->events.size(), 1u);
    const PointerEvent& down = gasLog->events[0].event;
    EXPECT_TRUE(gasLog->events[0].down);
    EXPECT_TRUE(down.fromKey);
    // The pointer id comes from the scancode, not the key code, so keyUp can find the same pointer
    // again.
    EXPECT_EQ(down.pointerId, UIInputSystem::KeyPointerBase + SDL_SCANCODE_RIGHT);
    EXPECT_TRUE(input.isHeld(down.pointerId));
    EXPECT_TRUE(input.keyUp(SDL_SCANCODE_RIGHT));
    ASSERT_EQ(gasLog->events.size(), 2u);
    EXPECT_FALSE(gasLog->events[1].down);
    // A key has no position that could slide off the control, so its release counts as over the
    // target; a button needs that for a click.
    EXPECT_TRUE(gasLog->events[1].event.overTarget);
}

TEST_F(Keys, TwoKeysOnOneControlAreTwoPointersLikeTwoFingers) {
    input.keyDown(ui.scene, SDLK_RIGHT, SDL_SCANCODE_RIGHT);
    input.keyDown(ui.scene, SDLK_d, SDL_SCANCODE_D);
    input.keyUp(SDL_SCANCODE_RIGHT);
    // Each key has its own pointer, so letting go of Right doesn't end D's hold.
    EXPECT_TRUE(input.isHeld(UIInputSystem::KeyPointerBase + SDL_SCANCODE_D));
    // The control stays down while D holds it: one press, no release yet.
    EXPECT_EQ(gasLog->events.size(), 1u);
    input.keyUp(SDL_SCANCODE_D);
    ASSERT_EQ(gasLog->events.size(), 2u);
    EXPECT_FALSE(gasLog->events[1].down);
}

TEST_F(Keys, KeysForMissingOrInactiveControlsDoNothing) {
    // Space is mapped to a control that isn't in the scene, and Q isn't mapped at all; both return
    // false.
    EXPECT_FALSE(input.keyDown(ui.scene, SDLK_SPACE, SDL_SCANCODE_SPACE));
    EXPECT_FALSE(input.keyDown(ui.scene, SDLK_q, SDL_SCANCODE_Q));
    gas->setActive(false);
    EXPECT_FALSE(input.keyDown(ui.scene, SDLK_RIGHT, SDL_SCANCODE_RIGHT));
    // The refused keyDown left no pointer behind, so there is nothing to release.
    EXPECT_FALSE(input.keyUp(SDL_SCANCODE_RIGHT));
    EXPECT_TRUE(gasLog->events.empty());
}

TEST_F(Keys, EscapeClicksThePauseButtonOnKeyUp) {
    int clicks = 0;
    pause->add<Button>()->addListener([&] { ++clicks; });
    input.keyDown(ui.scene, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(clicks, 0);
    input.keyUp(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Keys, SdlKeyEventsTakeTheSamePathAndRepeatsAreIgnored) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_d;
    e.key.keysym.scancode = SDL_SCANCODE_D;
    input.handleEvent(ui.scene, e);
    // The same event is sent again as an auto-repeat. It adds nothing, so the log ends with one
    // press and one release.
    e.key.repeat = 1;
    input.handleEvent(ui.scene, e);
    e.type = SDL_KEYUP;
    e.key.repeat = 0;
    input.handleEvent(ui.scene, e);
    ASSERT_EQ(gasLog->events.size(), 2u);
    EXPECT_TRUE(gasLog->events[0].down);
    EXPECT_FALSE(gasLog->events[1].down);
}

TEST(KeyMapFile, BadEntriesAreRefusedWithTheKeyNamed) {
    // In order: an unknown key name, a target that is neither a path nor a list, and a file
    // without the keys section.
    const char* bad[] = {R"({"keys": {"NoSuchKey": "A/B"}})", R"({"keys": {"Right": 3}})",
                         R"({"bindings": {}})"};
    for (const char* text : bad)
        EXPECT_THROW(KeyMap::fromJson(nlohmann::json::parse(text)), ContentError) << text;
}

}  // namespace

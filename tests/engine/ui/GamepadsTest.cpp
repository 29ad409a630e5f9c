// Gamepads plugged in and out (SDL's virtual game controllers) and injected controller events:
// pedals held by several pads at once, triggers, and the menu walked with the D-pad, A and B.
#include <gtest/gtest.h>

#include <SDL.h>

#include "UiScene.hpp"
#include "ui/Button.hpp"
#include "ui/Gamepads.hpp"
#include "ui/UIInputSystem.hpp"

using namespace engine;
using uitest::PointerLog;

namespace {

// Members are initialised in the order they stand: the scene, then its elements, then the logs
// added to them. A log moved above its element would use an unset pointer.
struct Pads : ::testing::Test {
    uitest::UiScene ui;
    UIInputSystem input;
    SceneObject* gas = ui.element("Gas", {1, 0}, {1, 0}, {-60, 40}, {250, 320});
    SceneObject* reverse = ui.element("Reverse", {0, 0}, {0, 0}, {60, 40}, {230, 300});
    // Spans the full 1920 x 1080, so once active it lies over both pedals. Resume sits 100 above
    // the middle and Back 200 below it, which puts Back next on the way down.
    SceneObject* panel = ui.element("Panel", {0, 0}, {0, 0}, {0, 0}, {1920, 1080});
    SceneObject* back =
        ui.element("Back", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -200}, {300, 120}, panel);
    SceneObject* resume =
        ui.element("Resume", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {300, 120}, panel);
    PointerLog* gasLog = gas->add<PointerLog>();
    PointerLog* reverseLog = reverse->add<PointerLog>();
    int backClicks = 0, resumeClicks = 0;

    // Starts in play, with the panel hidden and the pedals free. B is mapped to two targets:
    // Reverse, and the panel's Back button for when the panel covers the pedals. The paths must
    // match the names given to the elements above.
    void SetUp() override {
        back->add<Button>()->addListener([this] { ++backClicks; });
        resume->add<Button>()->addListener([this] { ++resumeClicks; });
        panel->setActive(false);
        input.gamepads().setMap(PadMap::fromJson(nlohmann::json::parse(R"({
            "buttons": {"a": "Canvas/Gas", "b": ["Canvas/Reverse", "Canvas/Panel/Back"]},
            "triggers": {"righttrigger": "Canvas/Gas"}})")));
    }
    void TearDown() override {
        // SDL's joysticks belong to the whole process, so pads left here would turn up in the next
        // test. Handles are closed first, then devices are detached from index 0, as the rest move
        // down each time. The loop stops at a device that is not virtual, such as a real pad.
        for (SDL_Joystick* j : attached) SDL_JoystickClose(j);
        while (SDL_NumJoysticks() > 0 && SDL_JoystickIsVirtual(0)) SDL_JoystickDetachVirtual(0);
        pump();
    }

    // Hands SDL's pending events to the input system, as the display does each frame.
    void pump() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) input.handleEvent(ui.scene, e);
    }
    // Attaches a virtual pad and opens it, since setting its buttons and axes needs a handle. The
    // result is null if SDL refuses either step, so tests assert on it.
    SDL_Joystick* plugIn() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        // With as many axes and buttons as SDL's controller enums have, the controller constants
        // serve directly as the joystick's axis and button numbers in `set` and `trigger`.
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        int index = SDL_JoystickAttachVirtualEx(&desc);
        SDL_Joystick* j = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
        if (j) attached.push_back(j);
        // A virtual trigger reads its axis over the whole range: the lowest value is let go.
        if (j)
            SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN);
        // Polling is what turns the new device and its resting trigger into events, so the input
        // system knows the pad by the time this returns.
        pump();
        return j;
    }
    // `j` must come from plugIn and not have been pulled out already, or the erase would be given
    // the end of the list.
    void pullOut(SDL_Joystick* j) {
        // Read before closing, while the handle is still valid. The id stays with the device,
        // whereas its index shifts as others come and go; detaching wants the index, so the loop
        // looks it up again.
        SDL_JoystickID id = SDL_JoystickInstanceID(j);
        SDL_JoystickClose(j);
        attached.erase(std::find(attached.begin(), attached.end(), j));
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        pump();
    }
    void set(SDL_Joystick* j, SDL_GameControllerButton b, bool down) {
        // This changes just the virtual pad's state; the button event arises when pump polls SDL.
        SDL_JoystickSetVirtualButton(j, b, down ? SDL_PRESSED : SDL_RELEASED);
        pump();
    }
    void trigger(SDL_Joystick* j, Sint16 value) {
        SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, value);
        pump();
    }
    // An injected controller event, as a pad with instance id `pad` would send it.
    void inject(Uint32 type, Uint8 button, SDL_JoystickID pad = 77) {
        // The event skips SDL's queue and needs no device: 77 is merely an id, the same for down
        // and up so that the release matches its press. Fields not set here stay zero.
        SDL_Event e{};
        e.type = type;
        e.cbutton.which = pad;
        e.cbutton.button = button;
        input.handleEvent(ui.scene, e);
    }
    void injectTrigger(Sint16 value, SDL_JoystickID pad = 77) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = pad;
        e.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        e.caxis.value = value;
        input.handleEvent(ui.scene, e);
    }
    std::size_t gasDowns() const { return count(true); }
    std::size_t gasUps() const { return count(false); }
    // Counts the presses or the releases logged on Gas, depending on `down`.
    std::size_t count(bool down) const {
        std::size_t n = 0;
        for (auto& e : gasLog->events) n += e.down == down;
        return n;
    }

    // Handles opened by plugIn and not yet closed; pullOut takes its own out, so TearDown does not
    // close it twice.
    std::vector<SDL_Joystick*> attached;
};

// Gas gets one press however many pads hold it, and one release when the last hold ends. The first
// pad's A makes the press, the second's trigger adds none, and unplugging the first sends no
// release because the trigger is still down.
TEST_F(Pads, TwoPadsPluggedInHoldGasTogetherAndPullingOneOutLeavesTheOthersHold) {
    SDL_Joystick* first = plugIn();
    SDL_Joystick* second = plugIn();
    ASSERT_TRUE(first && second) << SDL_GetError();
    EXPECT_EQ(input.gamepads().connected(), 2);
    set(first, SDL_CONTROLLER_BUTTON_A, true);
    trigger(second, SDL_JOYSTICK_AXIS_MAX);
    EXPECT_EQ(gasDowns(), 1u);
    pullOut(first);  // its A goes with it; the second pad's trigger still holds
    EXPECT_EQ(input.gamepads().connected(), 1);
    EXPECT_EQ(gasUps(), 0u);
    trigger(second, SDL_JOYSTICK_AXIS_MIN);
    EXPECT_EQ(gasUps(), 1u);
    // Pulled out while holding: the pedal lets go.
    set(second, SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(gasDowns(), 2u);
    // No button release is sent by the test here, so the second release has to come from the
    // unplugging itself; without it the pedal would stay stuck.
    pullOut(second);
    EXPECT_EQ(gasUps(), 2u);
    EXPECT_EQ(input.gamepads().connected(), 0);
}

// A headless run: pads come only from an input script, which opens SDL's controllers itself.
struct ScriptedPads : Pads {
    // Runs before SetUp and before the test calls sceneLoaded, so device watching is off before
    // the input system has a scene.
    ScriptedPads() { input.watchDevicePads(false); }
};

TEST_F(ScriptedPads, NothingWatchesForDevicesUntilAScriptsPadArrivesWhichThenStaysOpen) {
    input.sceneLoaded(ui.scene);
    // Watching for devices polls the system every frame.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();  // the script
    SDL_Joystick* pad = plugIn();
    ASSERT_TRUE(pad) << SDL_GetError();
    EXPECT_EQ(input.gamepads().connected(), 1);
    // SDL counts the users of a subsystem, so this gives up just the script's claim. The subsystem
    // staying up shows that the input system took its own when the pad arrived.
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);  // the script lets go; the pad is still held
    EXPECT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    set(pad, SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(gasDowns(), 1u);
    pullOut(pad);
    EXPECT_EQ(gasUps(), 1u);
}

// The gap between the two thresholds stops a trigger resting near one value from flickering. 6000
// does not press and 20000 does; falling to 12000 keeps the hold; 5000 ends it; 17000, just over
// half of 32767, presses again. The steps depend on their order, as the counts add up.
TEST_F(Pads, ATriggerPressesPastHalfWayAndLetsGoOnlyWellBelowIt) {
    for (auto [value, downs, ups] : {std::tuple{Sint16(6000), 0u, 0u},
                                     {Sint16(20000), 1u, 0u},
                                     {Sint16(12000), 1u, 0u},
                                     {Sint16(30000), 1u, 0u},
                                     {Sint16(5000), 1u, 1u},
                                     {Sint16(17000), 2u, 1u}}) {
        SCOPED_TRACE(value);
        injectTrigger(value);
        EXPECT_EQ(gasDowns(), downs);
        EXPECT_EQ(gasUps(), ups);
    }
}

TEST_F(Pads, APadAndAFingerOnGasLetGoOnlyWhenBothHave) {
    inject(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A);
    // The middle of Gas: 60 in from the right plus half of 250 is 185, and 40 up plus half of 320
    // is 200. Screen y runs downwards, hence 1080 - 200. The finger has id 4 and must be released
    // with the same one.
    input.pressAt(ui.scene, {1920 - 185, 1080 - 200}, 4);
    inject(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(gasUps(), 0u);
    input.releaseAt(4, {1920 - 185, 1080 - 200});
    EXPECT_EQ(gasUps(), 1u);
}

TEST_F(Pads, WithThePedalsCoveredTheDPadWalksThePanelAPressesAndBGoesBack) {
    inject(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B);  // in play: reverse
    inject(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_B);
    // One press and one release. The count is checked again at the end to show that B under the
    // panel never reached Reverse.
    EXPECT_EQ(reverseLog->events.size(), 2u);
    panel->setActive(true);                                             // over the pedals
    inject(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // shows the focus
    inject(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    inject(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A);
    inject(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A);
    // The first D-pad press showed the focus on Resume without moving past it. A then clicked the
    // focused button, although it is mapped to Gas.
    EXPECT_EQ(resumeClicks, 1);
    EXPECT_TRUE(gasLog->events.empty());
    // With the focus already showing, the same key now moves it from Resume down to Back.
    inject(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    inject(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    Button* focused = input.focus().focused(ui.scene, input);
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->object().name, "Back");
    inject(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B);
    inject(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(backClicks, 1);
    EXPECT_EQ(reverseLog->events.size(), 2u);
}

}  // namespace

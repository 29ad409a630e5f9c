// The keyboard's and gamepad's focus on a canvas's buttons: where it starts, where each
// direction takes it, and what it never lands on.
#include <gtest/gtest.h>

#include <string>

#include "UiScene.hpp"
#include "ui/Button.hpp"
#include "ui/MenuFocus.hpp"
#include "ui/UIInputSystem.hpp"

using namespace engine;

namespace {

// Two rows of three buttons and a wide one under the middle, on a 1920x1080 screen (1 unit = 1 px,
// y up from the centre). Right of C a button sits under a cover; left of A one is switched off.
struct Menu : ::testing::Test {
    uitest::UiScene ui;
    UIInputSystem input;

    Menu() {
        for (auto& [name, x, y] : {std::tuple{"A", -300, 200},
                                   {"B", 0, 200},
                                   {"C", 300, 200},
                                   {"D", -300, -100},
                                   {"E", 0, -100},
                                   {"F", 300, -100},
                                   {"G", 0, -350},
                                   {"Covered", 600, 200},
                                   {"Off", -600, 200}})
            button(name, float(x), float(y));
        find("Off")->get<Button>()->interactable = false;
        ui.element("Cover", {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 200}, {300, 200});
    }
    void button(const char* name, float x, float y) {
        ui.element(name, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, y}, {200, 120})->add<Button>();
    }
    SceneObject* find(const std::string& name) { return ui.scene.find("Canvas/" + name); }
    std::string focused() {
        Button* b = input.focus().focused(ui.scene, input);
        return b ? b->object().name : "";
    }
    void move(Vec2 direction) { input.focus().move(ui.scene, input, direction); }
    void key(Uint32 type, SDL_Keycode sym) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
        input.handleEvent(ui.scene, e);
    }
};

constexpr Vec2 Up{0, -1}, Down{0, 1}, Left{-1, 0}, Right{1, 0};

TEST_F(Menu, TheFirstMoveShowsTheFocusOnTheTopLeftButtonThatCanBePressed) {
    EXPECT_EQ(focused(), "");
    move(Down);
    EXPECT_EQ(focused(), "A");  // not "Off", further left but switched off
}

struct MoveCase {
    const char* from;
    Vec2 direction;
    const char* to;
};

TEST_F(Menu, EachDirectionGoesToTheNearestButtonThatWay) {
    for (const MoveCase& c : {MoveCase{"A", Right, "B"},
                              {"B", Right, "C"},
                              {"C", Right, "C"},  // the covered one cannot be pressed
                              {"A", Left, "A"},   // nor the one switched off
                              {"A", Down, "D"},
                              {"B", Down, "E"},
                              {"E", Down, "G"},
                              {"D", Down, "G"},  // the only one below, though off to the side
                              {"G", Up, "E"},    // straight up beats up and to the side
                              {"F", Left, "E"},
                              {"E", Up, "B"},
                              {"A", Up, "A"}}) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        input.focus().focusOn(*find(c.from)->get<Button>());
        move(c.direction);
        EXPECT_EQ(focused(), c.to);
    }
}

TEST_F(Menu, EnterPressesTheFocusedButtonAndAFingerHidesTheFocus) {
    int clicks = 0;
    find("B")->get<Button>()->addListener([&] { ++clicks; });
    key(SDL_KEYDOWN, SDLK_RETURN);  // nothing focused yet: Enter only shows the focus
    key(SDL_KEYUP, SDLK_RETURN);
    EXPECT_EQ(focused(), "A");
    key(SDL_KEYDOWN, SDLK_RIGHT);
    key(SDL_KEYUP, SDLK_RIGHT);
    EXPECT_EQ(focused(), "B");
    key(SDL_KEYDOWN, SDLK_RETURN);
    EXPECT_TRUE(find("B")->get<Button>()->isPressed());
    EXPECT_EQ(clicks, 0);
    key(SDL_KEYUP, SDLK_RETURN);
    EXPECT_EQ(clicks, 1);

    input.endFrame(ui.scene);
    EXPECT_TRUE(input.focus().ringShown);
    EXPECT_EQ(input.focus().ring.w, 200);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.1f;
    input.handleEvent(ui.scene, finger);
    input.endFrame(ui.scene);
    EXPECT_EQ(focused(), "");
    EXPECT_FALSE(input.focus().ringShown);
}

TEST_F(Menu, AFocusWhoseButtonGoesAwayStartsAgainAtTheTopLeft) {
    move(Down);
    move(Right);
    ASSERT_EQ(focused(), "B");
    find("B")->setActive(false);
    EXPECT_EQ(focused(), "");
    move(Right);
    EXPECT_EQ(focused(), "A");
}

}  // namespace

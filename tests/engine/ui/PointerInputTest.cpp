// Presses and releases of several pointers on canvas elements.
#include <gtest/gtest.h>

#include "UiScene.hpp"
#include "ui/Button.hpp"
#include "ui/UIInputSystem.hpp"

using namespace engine;
using uitest::PointerLog;

namespace {

// Gas bottom-right, boost above it, reverse bottom-left, on a 1920x1080 screen (1 unit = 1 px).
struct Pedals : ::testing::Test {
    // Members initialise from top to bottom: the elements are created through ui and the logs are
    // added to the elements, so this order has to stay.
    uitest::UiScene ui;
    UIInputSystem input;
    SceneObject* gas = ui.element("Gas", {1, 0}, {1, 0}, {-60, 40}, {250, 320});
    SceneObject* boost = ui.element("Boost", {1, 0}, {1, 0}, {-60, 400}, {160, 160});
    SceneObject* reverse = ui.element("Reverse", {0, 0}, {0, 0}, {60, 40}, {230, 300});
    PointerLog* gasLog = gas->add<PointerLog>();
    PointerLog* boostLog = boost->add<PointerLog>();
    PointerLog* reverseLog = reverse->add<PointerLog>();

    // Pointer positions run down from the top, element positions up from the bottom. Gas spans
    // 1610 to 1860 across and 40 to 360 up, so its centre is 185 from the right and 200 up: (1735,
    // 880).
    static constexpr Vec2 OnGas{1920 - 185, 1080 - 200};
    static constexpr Vec2 OnBoost{1920 - 140, 1080 - 480};
    static constexpr Vec2 OnReverse{175, 1080 - 190};
    // Between the pedals, which leave 290 to 1610 free across, and higher than the top of Boost at
    // y 520.
    static constexpr Vec2 Nowhere{960, 300};
};

TEST_F(Pedals, TwoFingersHoldGasAndBoostTogether) {
    EXPECT_EQ(input.pressAt(ui.scene, OnGas, 0), gas);
    EXPECT_EQ(input.pressAt(ui.scene, OnBoost, 1), boost);
    EXPECT_TRUE(input.isHeld(0));
    EXPECT_TRUE(input.isHeld(1));
    input.releaseAt(1, OnBoost);
    // The sizes are asserted because the lines after them index into the logs.
    ASSERT_EQ(gasLog->events.size(), 1u);
    EXPECT_TRUE(gasLog->events[0].down);
    ASSERT_EQ(boostLog->events.size(), 2u);
    EXPECT_FALSE(boostLog->events[1].down);
    EXPECT_EQ(boostLog->events[1].event.pointerId, 1);
    EXPECT_TRUE(input.isHeld(0));
}

// The press fixes the target: the up event still names gas after the finger has moved to reverse,
// and only overTarget tells that it ended elsewhere. Reverse gets neither a down nor an up.
TEST_F(Pedals, AReleaseElsewhereGoesToThePressedControlOnly) {
    input.pressAt(ui.scene, OnGas, 3);
    input.moveTo(3, OnReverse);
    input.releaseAt(3, OnReverse);
    ASSERT_EQ(gasLog->events.size(), 2u);
    EXPECT_FALSE(gasLog->events[1].down);
    EXPECT_FALSE(gasLog->events[1].event.overTarget);
    EXPECT_EQ(gasLog->events[1].event.target, gas);
    EXPECT_TRUE(reverseLog->events.empty());
}

TEST_F(Pedals, EachFingerReleasesItsOwnPressWhateverTheOrder) {
    input.pressAt(ui.scene, OnReverse, 7);
    input.pressAt(ui.scene, OnGas, 8);
    input.pressAt(Pedals::ui.scene, OnBoost, -1);  // the mouse as well
    // Released in a different order than pressed (7, -1, 8 against 7, 8, -1), so matching has to
    // go by pointer id. Nowhere still ends the press on reverse.
    input.releaseAt(7, Nowhere);
    input.releaseAt(-1, OnBoost);
    input.releaseAt(8, OnGas);
    EXPECT_EQ(reverseLog->events.back().event.pointerId, 7);
    EXPECT_EQ(boostLog->events.back().event.pointerId, -1);
    EXPECT_EQ(gasLog->events.back().event.pointerId, 8);
    EXPECT_TRUE(gasLog->events.back().event.overTarget);
    for (auto* log : {reverseLog, boostLog, gasLog}) EXPECT_EQ(log->events.size(), 2u);
}

TEST_F(Pedals, PressesMissWhatIsNotThere) {
    EXPECT_EQ(input.pressAt(ui.scene, Nowhere, 0), nullptr);
    // An inactive object and an image with raycastTarget off both let the press through, and
    // neither leaves an event in the log.
    gas->setActive(false);
    EXPECT_EQ(input.pressAt(ui.scene, OnGas, 1), nullptr);
    gas->setActive(true);
    gas->get<Image>()->raycastTarget = false;
    EXPECT_EQ(input.pressAt(ui.scene, OnGas, 2), nullptr);
    EXPECT_TRUE(gasLog->events.empty());
}

TEST_F(Pedals, TheTopmostElementTakesThePressAndIconsPressTheirControl) {
    // An icon on the gas pedal is a picture only: pressing it presses the pedal.
    SceneObject* icon = ui.element("Icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {80, 80}, gas);
    EXPECT_EQ(input.pressAt(ui.scene, OnGas + Vec2(60, 60), 0), gas);
    (void)icon;
    // A later sibling drawn over the pedal takes presses where it covers it.
    SceneObject* cover = ui.element("Cover", {1, 0}, {1, 0}, {-60, 40}, {100, 100});
    auto* coverLog = cover->add<PointerLog>();
    // The cover spans 1760 to 1860 across and 40 to 140 up, wholly within gas, so (1820, 1000)
    // lies on both and the later sibling wins.
    EXPECT_EQ(input.pressAt(ui.scene, {1920 - 100, 1080 - 80}, 1), cover);
    EXPECT_EQ(coverLog->events.size(), 1u);
}

TEST_F(Pedals, LosingFocusReleasesEveryHeldPointer) {
    input.pressAt(ui.scene, OnGas, 0);
    input.pressAt(ui.scene, OnBoost, 1);
    // No release call follows: losing focus must itself send the up events, or a pedal would stay
    // down.
    input.focusChanged(ui.scene, false);
    EXPECT_FALSE(input.isHeld(0));
    EXPECT_FALSE(input.isHeld(1));
    EXPECT_FALSE(gasLog->events.back().down);
    EXPECT_FALSE(boostLog->events.back().down);
}

TEST_F(Pedals, AButtonClicksOnlyWhenReleasedOverItWhileInteractable) {
    auto* button = gas->add<Button>();
    int clicks = 0;
    button->addListener([&] { ++clicks; });
    input.pressAt(ui.scene, OnGas, 0);
    EXPECT_TRUE(button->isPressed());
    // Let go away from the button, the press ends without a click.
    input.releaseAt(0, Nowhere);
    EXPECT_EQ(clicks, 0);
    input.pressAt(ui.scene, OnGas, 0);
    input.releaseAt(0, OnGas);
    EXPECT_EQ(clicks, 1);
    button->interactable = false;
    input.pressAt(ui.scene, OnGas, 0);
    input.releaseAt(0, OnGas);
    EXPECT_EQ(clicks, 1);
    // Disabled buttons look dimmed.
    button->lateUpdate();
    EXPECT_LT(gas->get<Image>()->drawColor().a, 1.0f);
}

TEST_F(Pedals, ClippedContentIsNotHitOutsideItsViewport) {
    // The last argument leaves the viewport without an Image; it is there to clip. It spans 860 to
    // 1060 across and the card 1010 to 1210, so 1040 is inside both and 1160 is on the card alone.
    SceneObject* viewport =
        ui.element("Viewport", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, nullptr, false);
    viewport->get<UIRect>()->clipChildren = true;
    SceneObject* card =
        ui.element("Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {150, 0}, {200, 100}, viewport);
    card->add<PointerLog>();
    EXPECT_EQ(input.pressAt(ui.scene, {960 + 80, 540}, 0), card);  // inside both
    EXPECT_EQ(input.pressAt(ui.scene, {960 + 200, 540}, 1),
              nullptr);  // card, but outside the viewport
}

}  // namespace

// A key, a pad and a finger on one control: it goes down with the first and up with the last.
class SharedControl : public Pedals {
  protected:
    // Key and Pad must differ from each other and from finger 0, since holds are told apart by
    // pointer id.
    static constexpr int Key = UIInputSystem::KeyPointerBase + SDL_SCANCODE_RIGHT;
    static constexpr int Pad = (1 << 22) + 5;
    std::size_t downs() const { return count(true); }
    std::size_t ups() const { return count(false); }

  private:
    // Counts over the whole test, not since the last check, so a second press shows as 2 downs.
    std::size_t count(bool down) const {
        std::size_t n = 0;
        for (auto& e : gasLog->events) n += e.down == down;
        return n;
    }
};

TEST_F(SharedControl, LettingGoOfAKeyLeavesTheFingersPressInPlace) {
    input.pressAt(ui.scene, OnGas, 0);
    input.press(*gas, Key);
    input.press(*gas, Pad);
    // Three holders but one down event: later presses on a held control only join the hold.
    EXPECT_EQ(downs(), 1u);
    input.release(Key);
    input.release(Pad);
    EXPECT_EQ(ups(), 0u);
    EXPECT_TRUE(input.isHeld(0));
    input.releaseAt(0, OnGas);
    EXPECT_EQ(ups(), 1u);
    // Held again by the key alone, it goes down again.
    input.press(*gas, Key);
    EXPECT_EQ(downs(), 2u);
}

TEST_F(SharedControl, AFingerMovingOffTheControlStillLeavesTheKeysHold) {
    input.press(*gas, Key);
    input.pressAt(ui.scene, OnGas, 0);
    // Pressing again with id 0 ends its hold on gas without a release call. Gas sends no up,
    // because the key still holds it.
    input.pressAt(ui.scene, OnReverse, 0);  // the same finger lands elsewhere
    EXPECT_EQ(ups(), 0u);
    EXPECT_EQ(reverseLog->events.size(), 1u);
    input.release(Key);
    EXPECT_EQ(ups(), 1u);
}

TEST_F(SharedControl, AButtonHeldByAFingerAndAKeyClicksOnceWhenBothLetGo) {
    auto* button = gas->add<Button>();
    int clicks = 0;
    button->addListener([&] { ++clicks; });
    input.pressAt(ui.scene, OnGas, 0);
    input.press(*gas, Key);
    // The finger lifts over the button, yet the click waits for the last holder. The key's release
    // carries no position and still completes it.
    input.releaseAt(0, OnGas);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(button->isPressed());
    input.release(Key);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->isPressed());
}

TEST_F(SharedControl, LosingFocusLetsGoOnceOfAControlHeldTwice) {
    input.pressAt(ui.scene, OnGas, 0);
    input.press(*gas, Key);
    input.focusChanged(ui.scene, false);
    EXPECT_EQ(ups(), 1u);
    // A second down proves that no hold outlived the focus loss: had the key's remained, this
    // press would have joined it and the count stayed at 1.
    input.pressAt(ui.scene, OnGas, 0);
    EXPECT_EQ(downs(), 2u);
}

namespace {

// A scroller that takes a pointer over: the pressed control goes up at once, not clicked (a
// button's click needs the release over it), and the pointer stays held, moving, until it lifts,
// when nothing more is delivered. Another finger on the same control keeps it down.
TEST_F(Pedals, ACapturedPointerLetsItsControlGoWithoutAClickAndStaysHeld) {
    int clicks = 0;
    auto* button = gas->add<Button>();
    button->addListener([&clicks] { ++clicks; });
    input.pressAt(ui.scene, OnGas, 4);
    input.capture(4);
    ASSERT_EQ(gasLog->events.size(), 2u);
    EXPECT_FALSE(gasLog->events[1].down);
    EXPECT_FALSE(gasLog->events[1].event.overTarget);
    EXPECT_FALSE(button->isPressed());
    EXPECT_TRUE(input.isHeld(4));
    EXPECT_EQ(input.pressedObject(4), nullptr);
    EXPECT_EQ(input.pressPosition(4).x, OnGas.x);
    input.moveTo(4, Nowhere);
    EXPECT_EQ(input.pointerPosition(4).x, Nowhere.x);
    EXPECT_EQ(input.heldPointers(), std::vector<int>{4});
    input.releaseAt(4, OnGas);
    EXPECT_EQ(gasLog->events.size(), 2u);
    EXPECT_FALSE(input.isHeld(4));
    EXPECT_EQ(clicks, 0);
    // Two fingers on the control: capturing one leaves it held by the other.
    input.pressAt(ui.scene, OnGas, 5);
    input.pressAt(ui.scene, OnGas, 6);
    input.capture(5);
    EXPECT_EQ(gasLog->events.size(), 3u);
    input.releaseAt(6, OnGas);
    EXPECT_EQ(gasLog->events.size(), 4u);
    EXPECT_EQ(clicks, 1);
}

}  // namespace

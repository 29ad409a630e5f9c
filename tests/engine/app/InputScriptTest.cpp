// The --keys and --pad scripts: what a script's steps become, and what is refused.
#include <gtest/gtest.h>

#include "app/InputScript.hpp"

using engine::InputScript;
using Step = InputScript::Step;

namespace {

// The entry for frame 30 is written first, yet its steps must come out after those for 10 and 12,
// so parse has to sort by frame and not keep the script's order.
TEST(InputScriptTest, StepsRunInFrameOrderAndATapLetsGoTwoFramesLater) {
    std::vector<Step> steps;
    std::string error;
    ASSERT_TRUE(InputScript::parse("30:Tab,10:+Left Alt,12:-Left Alt", false, steps, error))
        << error;
    // Three entries give four steps: "+" and "-" make one press or release each, while the
    // unsigned "30:Tab" makes both.
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[0].frame, 10);
    EXPECT_EQ(steps[0].key, SDLK_LALT);
    EXPECT_EQ(steps[0].press, Step::Press::Down);
    EXPECT_EQ(steps[1].press, Step::Press::Up);
    EXPECT_EQ(steps[2].frame, 30);
    EXPECT_EQ(steps[2].key, SDLK_TAB);
    EXPECT_EQ(steps[2].press, Step::Press::Down);
    EXPECT_EQ(steps[3].frame, 30 + InputScript::TapFrames);
    EXPECT_EQ(steps[3].press, Step::Press::Up);
}

TEST(InputScriptTest, PadStepsNameTheirPadButtonsAndTriggers) {
    std::vector<Step> steps;
    std::string error;
    ASSERT_TRUE(InputScript::parse("1:attach,1:attach,5:+righttrigger@1,6:a,9:detach@1", true,
                                   steps, error))
        << error;
    // Five entries, six steps: the tap "6:a" adds a release, which has to sort ahead of the detach
    // at frame 9 for that to be steps[5].
    ASSERT_EQ(steps.size(), 6u);
    EXPECT_EQ(steps[0].kind, Step::Kind::Attach);
    EXPECT_EQ(steps[2].kind, Step::Kind::PadTrigger);
    EXPECT_EQ(steps[2].control, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    EXPECT_EQ(steps[2].pad, 1);
    EXPECT_EQ(steps[3].kind, Step::Kind::PadButton);
    EXPECT_EQ(steps[3].control, SDL_CONTROLLER_BUTTON_A);
    // "6:a" has no "@" suffix, so it falls to pad 0.
    EXPECT_EQ(steps[3].pad, 0);
    EXPECT_EQ(steps[5].kind, Step::Kind::Detach);
}

TEST(InputScriptTest, ScriptsThatCannotRunAreRefused) {
    struct Case {
        const char* script;
        bool pads;
    };
    // The flag decides which names are known: "10:attach" is refused as a key script and
    // "10:Return" as a pad script. The last two cases add no release of their own, so the frame
    // limit holds for every step and not just for taps.
    for (const Case& c : {Case{"", false},
                          {"Tab", false},
                          {"x:Tab", false},
                          {"-3:Tab", false},
                          {"10:NoSuchKey", false},
                          {"10:Tab,", false},
                          {"10:attach", false},
                          {"10:jump", true},
                          {"10:leftx", true},
                          {"10:a@x", true},
                          {"10:Return", true},
                          {"1.5:a", true},
                          {"\xc2\xb3:Tab", false},
                          // Past the latest frame: a tap there would overflow its release.
                          {"9223372036854775807:Tab", false},
                          {"9223372036854775806:+a", true},
                          {"100000001:attach", true}}) {
        SCOPED_TRACE(c.script);
        // Declared inside the loop so that a message left by an earlier case cannot satisfy the
        // check on error.
        std::vector<Step> steps;
        std::string error;
        EXPECT_FALSE(InputScript::parse(c.script, c.pads, steps, error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace

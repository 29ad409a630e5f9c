// A control is held while any source holds it: sequences of presses and releases from fingers,
// keys and pads, with the moments the control itself goes down and up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/HoldSet.hpp"

using engine::HoldSet;

namespace {

// Sequences of presses and releases are replayed on a hold set, which keeps the sources holding
// each control. Every press and release returns whether the control itself changed, and that
// answer is compared at each step, followed by the held state at the end. A second test covers
// forgetting a control that still has holders.
enum Control { Gas, Boost, Jump };
enum Source { Finger, Key, PadA, PadTrigger, Mouse };

// One press or release with the answer it must return; a press that merely adds a holder expects
// false.
struct Step {
    bool press;
    Control control;
    Source source;
    bool changes;  // the control went down (a press) or up (a release) with this step
};
Step down(Control c, Source s, bool changes) {
    return {true, c, s, changes};
}
Step up(Control c, Source s, bool changes) {
    return {false, c, s, changes};
}

struct Sequence {
    const char* name;
    std::vector<Step> steps;
    // Controls left out of this list must not be held at the end.
    std::vector<Control> heldAtEnd;
};

TEST(HoldSetTest, AControlIsHeldWhileAnySourceHoldsIt) {
    const std::vector<Sequence> sequences = {
        {"a key let go leaves the finger's gas held",
         {down(Gas, Finger, true), down(Gas, Key, false), up(Gas, Key, false)},
         {Gas}},
        {"the finger let go first leaves the key's gas held",
         {down(Gas, Key, true), down(Gas, Finger, false), up(Gas, Finger, false)},
         {Gas}},
        {"a finger on gas and a key on boost both count, each on its own",
         {down(Gas, Finger, true), down(Boost, Key, true), up(Boost, Key, true)},
         {Gas}},
        {"the last of three sources lets go, in any order",
         {down(Gas, PadTrigger, true), down(Gas, Finger, false), down(Gas, PadA, false),
          up(Gas, Finger, false), up(Gas, PadTrigger, false), up(Gas, PadA, true)},
         {}},
        {"a source pressing again is still one holder",
         {down(Jump, Mouse, true), down(Jump, Mouse, false), up(Jump, Mouse, true)},
         {}},
        {"a release by a source that holds nothing changes nothing",
         {down(Gas, Finger, true), up(Gas, Key, false), up(Boost, Finger, false)},
         {Gas}},
        {"one source can hold several controls",
         {down(Gas, PadA, true), down(Boost, PadA, true), up(Gas, PadA, true)},
         {Boost}},
        {"a control let go can be pressed again",
         {down(Gas, Key, true), up(Gas, Key, true), down(Gas, Finger, true)},
         {Gas}},
    };
    for (const Sequence& s : sequences) {
        SCOPED_TRACE(s.name);
        // A new set for each sequence, so no holder leaks from one case into the next.
        HoldSet<Control, Source> holds;
        for (std::size_t i = 0; i < s.steps.size(); ++i) {
            const Step& step = s.steps[i];
            // With three sources on gas, only the first press and the last release return true;
            // the four steps between them return false.
            bool changed = step.press ? holds.press(step.control, step.source)
                                      : holds.release(step.control, step.source);
            EXPECT_EQ(changed, step.changes) << "step " << i;
        }
        // All three controls are checked, so a press that leaked onto a control the sequence never
        // touched would show up.
        for (Control c : {Gas, Boost, Jump}) {
            bool expected = false;
            for (Control h : s.heldAtEnd) expected = expected || h == c;
            EXPECT_EQ(holds.held(c), expected) << "control " << c;
        }
    }
}

TEST(HoldSetTest, AForgottenControlHasNoHoldersLeft) {
    HoldSet<Control, Source> holds;
    holds.press(Gas, Finger);
    holds.press(Gas, Key);
    // Holders are counted by source, so a finger and a key make two.
    EXPECT_EQ(holds.holders(Gas), 2u);
    holds.forget(Gas);
    EXPECT_FALSE(holds.held(Gas));
    // The key did press before, but forgetting dropped its hold, so its late release reports no
    // change.
    EXPECT_FALSE(holds.release(Gas, Key));
    // With no holders left, the same key counts as a first press again.
    EXPECT_TRUE(holds.press(Gas, Key));
}

}  // namespace

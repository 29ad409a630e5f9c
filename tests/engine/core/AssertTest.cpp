// A failed programmer-error check stops the program with a line that says where and what to fix;
// builds without the checks leave the condition unevaluated.
#include <gtest/gtest.h>

#include "core/Assert.hpp"

namespace {

TEST(Assert, AFailedCheckSaysWhereAndWhatToFix) {
    if (!TT_ASSERTS_ON) GTEST_SKIP() << "this build leaves the checks out";
    EXPECT_DEATH(TT_ASSERT(1 + 1 == 3, "make the sum come out right"),
                 "programmer error at .*AssertTest.cpp:[0-9]+: 1 \\+ 1 == 3 is false; make the "
                 "sum come out right");
}

TEST(Assert, AHeldCheckGoesOnAndACheckLeftOutIsNotEvaluated) {
    int evaluated = 0;
    TT_ASSERT(++evaluated == 1, "count once");
    EXPECT_EQ(evaluated, TT_ASSERTS_ON ? 1 : 0);
}

}  // namespace

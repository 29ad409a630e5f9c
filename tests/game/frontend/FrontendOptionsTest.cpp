/*
 * Checks two text forms: key=value assignments for the store and comma-separated click names.
 * Assignment rows compare the variant's index as well as the key, so a number that was kept as
 * text would show. Refused assignments must also leave an error text.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/FrontendOptions.hpp"
#include "ui/ClickDriver.hpp"

using game::parseStoreAssignment;
using game::StoreAssignment;

namespace {

TEST(FrontendOptionsTest, StoreValuesTakeTheKindTheyRead) {
    struct Case {
        const char* text;
        const char* key;
        int kind;  // 0 int, 1 float, 2 string
    };
    // A value becomes a number only if all of it reads as one: "3 apples" and a date stay text,
    // and an empty value is valid text.
    for (Case c :
         {Case{"CaveLVLReached=3", "CaveLVLReached", 0}, Case{"GoldCount=-40", "GoldCount", 0},
          Case{"TimeSpent=12.5", "TimeSpent", 1}, Case{"MaxSpeed=.5", "MaxSpeed", 1},
          Case{"hours=1e-3", "hours", 1}, Case{"Date=12/23/2026", "Date", 2},
          Case{"Date=", "Date", 2}, Case{"Name=3 apples", "Name", 2},
          Case{"H_LearnedTOPLay?=1", "H_LearnedTOPLay?", 0}, Case{"Odd=a=b", "Odd", 2}}) {
        StoreAssignment a;
        std::string error;
        ASSERT_TRUE(parseStoreAssignment(c.text, a, error)) << c.text << ": " << error;
        EXPECT_EQ(a.key, c.key);
        EXPECT_EQ(int(a.value.index()), c.kind) << c.text;
    }
    StoreAssignment a;
    std::string error;
    ASSERT_TRUE(parseStoreAssignment("TimeSpent=12.5", a, error));
    EXPECT_FLOAT_EQ(std::get<float>(a.value), 12.5f);
    // The first equals sign splits the text, so later ones belong to the value.
    ASSERT_TRUE(parseStoreAssignment("Odd=a=b", a, error));
    EXPECT_EQ(std::get<std::string>(a.value), "a=b");
}

TEST(FrontendOptionsTest, BadStoreAssignmentsAreRefusedWithTheirReason) {
    // The last two are well-formed numbers too large for an int and a float; they are refused, not
    // kept as text.
    for (const char* text : {"NoEquals", "=3", "GoldCount=99999999999", "MaxSpeed=1e60"}) {
        StoreAssignment a;
        std::string error;
        EXPECT_FALSE(parseStoreAssignment(text, a, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(FrontendOptionsTest, ClickListsAreCommaSeparatedNames) {
    std::vector<std::string> names;
    ASSERT_TRUE(engine::parseClickNames("OpenMotoSelectPanel,Play,F0", names));
    EXPECT_EQ(names, (std::vector<std::string>{"OpenMotoSelectPanel", "Play", "F0"}));
    // One empty name anywhere refuses the whole list.
    for (const char* bad : {"", ",", "Play,", ",Play", "Play,,F0"})
        EXPECT_FALSE(engine::parseClickNames(bad, names)) << bad;
}

}  // namespace

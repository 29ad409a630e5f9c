// The pad map's file: what it binds, and refusals that name the file and the entry.
#include <gtest/gtest.h>

#include "core/Content.hpp"
#include "core/ContentError.hpp"
#include "ui/PadMap.hpp"

using namespace engine;

namespace {

TEST(PadMapTest, ButtonsAndTriggersBindTheirPaths) {
    // An entry may be an array or a bare string. Both come back as a list, which is why "start" is
    // read with at(0) below.
    PadMap map = PadMap::fromJson(nlohmann::json::parse(R"({
        "buttons": {"a": ["X/Gas", "Y/Gas"], "start": "X/Pause"},
        "triggers": {"lefttrigger": "X/Reverse"}})"));
    // Asserted, not just expected, because the next line dereferences the pointer.
    ASSERT_NE(map.button(SDL_CONTROLLER_BUTTON_A), nullptr);
    EXPECT_EQ(*map.button(SDL_CONTROLLER_BUTTON_A), (std::vector<std::string>{"X/Gas", "Y/Gas"}));
    EXPECT_EQ(map.button(SDL_CONTROLLER_BUTTON_START)->at(0), "X/Pause");
    EXPECT_EQ(map.trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT)->at(0), "X/Reverse");
    // An input the JSON leaves out yields null, not an empty list, so a caller has to test the
    // pointer before using it.
    EXPECT_EQ(map.button(SDL_CONTROLLER_BUTTON_B), nullptr);
    EXPECT_EQ(map.trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT), nullptr);
}

TEST(PadMapTest, MalformedEntriesAreRefusedNamingFileAndEntry) {
    struct Case {
        const char* doc;
        const char* says;
    };
    // Every document here is valid JSON, so the refusal comes from the map and not the parser.
    // Names are judged per section: "a" binds under "buttons" but is unknown under "triggers",
    // where "leftx" is refused for being a stick.
    for (const Case& c : {Case{R"([1, 2])", "padmap.json: expected"},
                          {R"({"buttons": []})", "padmap.json: buttons: expected"},
                          {R"({"buttons": {"jump": "X/Jump"}})", "buttons: unknown name 'jump'"},
                          {R"({"buttons": {"a": 3}})", "buttons: 'a': expected a path"},
                          {R"({"buttons": {"a": ["X", 3]}})", "buttons: 'a': paths are strings"},
                          {R"({"triggers": {"leftx": "X/Gas"}})", "'leftx' is a stick"},
                          {R"({"triggers": {"a": "X/Gas"}})", "triggers: unknown name 'a'"}}) {
        SCOPED_TRACE(c.doc);
        try {
            PadMap::fromJson(nlohmann::json::parse(c.doc), "padmap.json");
            // Reached only if nothing was thrown; it records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

TEST(PadMapTest, TheShippedMapBindsEveryPedalAndPause) {
    Content content{Content::defaultRoot()};
    PadMap map = PadMap::fromJson(content.json("settings/padmap.json"), "settings/padmap.json");
    // Only the presence of a binding is checked, so the paths in the settings can change freely.
    for (SDL_GameControllerButton b :
         {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_X,
          SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_START})
        EXPECT_NE(map.button(b), nullptr) << SDL_GameControllerGetStringForButton(b);
    for (SDL_GameControllerAxis a :
         {SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT})
        EXPECT_NE(map.trigger(a), nullptr) << SDL_GameControllerGetStringForAxis(a);
}

}  // namespace

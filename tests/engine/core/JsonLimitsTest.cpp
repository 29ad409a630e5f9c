// Every JSON file the game reads, not only scenes and templates, is read with the content limits:
// a file nested deeper than any content may is refused (never printed, copied or walked by a
// recursion that would overflow the stack), the reader takes its fallback, and what it says stays
// one short line however large the value it quotes.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "core/Content.hpp"
#include "core/ContentError.hpp"
#include "engine/CaseName.hpp"
#include "engine/LogCapture.hpp"
#include "engine/ScratchContent.hpp"
#include "physics/PhysicsMaterial.hpp"
#include "platform/AppSettings.hpp"
#include "ui/KeyMap.hpp"
#include "ui/PadMap.hpp"

using namespace engine;

namespace {

std::string nested(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

std::string huge() {
    return '"' + std::string(20000, 'x') + '"';
}

// Reads the app settings file of `c`; true when the defaults were kept.
bool appSettingsFellBack(Content& c) {
    AppSettings before = AppSettings::get();
    const AppSettings defaults;
    AppSettings::set(defaults);
    AppSettings::load(c.path("settings/app.json"));
    const AppSettings& now = AppSettings::get();
    bool fellBack = now.appId == defaults.appId &&
                    now.ads.rewardAmount == defaults.ads.rewardAmount &&
                    now.ads.loadDelaySeconds == defaults.ads.loadDelaySeconds;
    AppSettings::set(before);
    return fellBack;
}

struct Reader {
    const char* name;
    const char* file;  // content-relative
    std::string text;  // what it holds
    const char* says;  // in the line
    // Reads the file through the game's own reader; true when the fallback was taken.
    std::function<bool(Content&)> read;
};

const Reader kReaders[] = {
    {"app settings nested too deep", "settings/app.json",
     R"({"appId": "deep", "ads": {"rewardType": )" + nested(2000) + "}}", "nested more than 1024",
     appSettingsFellBack},
    {"app settings with a reward past an int", "settings/app.json",
     R"({"ads": {"rewardAmount": 1e300}})", "ads.rewardAmount", appSettingsFellBack},
    {"app settings with a fractional reward", "settings/app.json",
     R"({"ads": {"rewardAmount": 12.5}})", "ads.rewardAmount", appSettingsFellBack},
    {"app settings with a delay of years", "settings/app.json",
     R"({"ads": {"loadDelaySeconds": 1e30}})", "ads.loadDelaySeconds", appSettingsFellBack},
    {"app settings with a negative delay", "settings/app.json",
     R"({"ads": {"loadDelaySeconds": -1}})", "ads.loadDelaySeconds", appSettingsFellBack},
    {"app settings quoting a long value", "settings/app.json",
     R"({"ads": {"rewardAmount": )" + huge() + "}}", "ads.rewardAmount", appSettingsFellBack},
    {"key map quoting a long key name", "settings/keymap.json",
     R"({"keys": {)" + huge() + R"(: "A/B"}})", "unknown key name",
     [](Content&) { return KeyMap::fromContent().empty(); }},
    {"pad map quoting a long name", "settings/padmap.json",
     R"({"buttons": {)" + huge() + R"(: "A/B"}})", "unknown name",
     [](Content&) { return PadMap::fromContent().button(SDL_CONTROLLER_BUTTON_A) == nullptr; }},
    {"pad map nested too deep", "settings/padmap.json",
     R"({"buttons": {"a": )" + nested(2000) + "}}", "nested more than 1024",
     [](Content&) { return PadMap::fromContent().button(SDL_CONTROLLER_BUTTON_A) == nullptr; }},
    {"materials quoting a long value", "physics/materials.json",
     R"({"materials": {"Mud": {"friction": )" + huge() + "}}}", "friction",
     [](Content&) {
         PhysicsMaterial::reload();
         bool fellBack = !PhysicsMaterial::exists("Mud");
         PhysicsMaterial::reload();
         return fellBack;
     }},
};

class JsonLimits : public ::testing::TestWithParam<Reader> {
  protected:
    void SetUp() override { before = Content::current(); }
    void TearDown() override { Content::setCurrent(before); }
    Content* before = nullptr;
    enginetest::LogCapture log;
};

TEST_P(JsonLimits, AreThoseOfContentFiles) {
    const Reader& r = GetParam();
    enginetest::ScratchContent folder(std::map<std::string, std::string>{{r.file, r.text}});
    Content content(folder.root());
    Content::setCurrent(&content);
    bool fellBack = false;
    ASSERT_NO_THROW(fellBack = r.read(content));
    EXPECT_TRUE(fellBack);
    ASSERT_EQ(log.lines.size(), 1u);
    const std::string& line = log.lines[0];
    EXPECT_NE(line.find(r.file), std::string::npos) << line.substr(0, 400);
    EXPECT_NE(line.find(r.says), std::string::npos) << line.substr(0, 400);
    EXPECT_LT(line.size(), 500u) << line.substr(0, 400);
}

INSTANTIATE_TEST_SUITE_P(Files, JsonLimits, ::testing::ValuesIn(kReaders), enginetest::CaseName());

// The scene catalogue is read before anything else: nested too deep, or quoting a long scene name,
// it is refused with a short message naming it.
TEST(JsonLimitsCatalogue, ABrokenCatalogueIsRefusedInOneShortMessage) {
    for (const std::string& catalogue : {R"({"scenes": {"F0": )" + nested(200000) + "}}",
                                         R"({"scenes": {)" + huge() + R"(: "../up.json"}})"}) {
        enginetest::ScratchContent folder(
            std::map<std::string, std::string>{{"scenes/catalogue.json", catalogue}});
        try {
            Content content(folder.root());
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("catalogue.json"), std::string::npos) << what.substr(0, 400);
            EXPECT_LT(what.size(), 500u) << what.substr(0, 400);
        }
    }
}

}  // namespace

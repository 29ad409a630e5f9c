// A number too large for a double (1e999) is not a syntax error to the JSON reader but an error of
// its own kind. Every reader of a content file must refuse such a file like a broken one and go
// on with its fallback, never let the exception out.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "audio/ClipLibrary.hpp"
#include "core/Content.hpp"
#include "core/ContentError.hpp"
#include "core/Log.hpp"
#include "engine/CaseName.hpp"
#include "engine/LogCapture.hpp"
#include "engine/ScratchContent.hpp"
#include "fx/AnimationClip.hpp"
#include "physics/PhysicsMaterial.hpp"
#include "platform/AppSettings.hpp"
#include "render/SortingLayers.hpp"
#include "render/caches/PictureLibrary.hpp"
#include "ui/KeyMap.hpp"

using namespace engine;

namespace {

struct Reader {
    const char* name;
    const char* file;  // content-relative
    const char* text;
    // Reads the file through the game's own reader; true when the fallback was taken.
    std::function<bool(Content&)> read;
};

// Apart from 1e999 each text is well-formed JSON; the largest double is about 1.8e308, so the
// number is what gets refused.
const Reader kReaders[] = {
    {"sound recipe", "audio/Big1.json", R"({"layers": [{"wave": "sine", "freq": 1e999}]})",
     [](Content&) { return ClipLibrary::get("Big1") == nullptr; }},
    {"picture", "art/Big2.json", R"({"size": [1e999, 10], "shapes": []})",
     [](Content&) { return PictureLibrary::describe("Big2") == nullptr; }},
    {"animation", "animations/Big3.json", R"({"length": 1e999, "tracks": []})",
     [](Content&) { return AnimationClip::load("Big3") == nullptr; }},
    {"physics materials", "physics/materials.json",
     R"({"materials": {"Mud": {"friction": 1e999}}})",
     [](Content&) {
         // Reads the materials again from the file just written; Mud is its only entry, so a
         // refused file leaves Mud unknown.
         PhysicsMaterial::reload();
         return !PhysicsMaterial::exists("Mud");
     }},
    {"sorting layers", "settings/sorting_layers.json", R"({"layers": ["Default", 1e999]})",
     [](Content&) {
         // The list is shared, so it is reset before the look-up and again after it, keeping one
         // test's list out of another.
         SortingLayers::set({});
         bool fellBack = SortingLayers::index("Foreground") >= 0;  // only the built-in list
         SortingLayers::set({});
         return fellBack;
     }},
    {"key map", "settings/keymap.json", R"({"keys": {"Space": 1e999}})",
     [](Content&) { return KeyMap::fromContent().paths(SDLK_SPACE) == nullptr; }},
    {"app settings", "settings/app.json", R"({"appId": "x", "ads": {"rewardAmount": 1e999}})",
     [](Content& c) {
         // The file's appId is fine and stands before the bad number, so an unchanged appId shows
         // that the file was not applied in part. The old settings are put back afterwards.
         AppSettings before = AppSettings::get();
         AppSettings::load(c.path("settings/app.json"));
         bool fellBack = AppSettings::get().appId == before.appId;
         AppSettings::set(before);
         return fellBack;
     }},
};

class OverflowingNumber : public ::testing::TestWithParam<Reader> {
  protected:
    // The test makes its own local Content current; without putting the old pointer back, the
    // current one would point at a destroyed object.
    void SetUp() override { before = Content::current(); }
    void TearDown() override { Content::setCurrent(before); }
    Content* before = nullptr;
    enginetest::LogCapture log;
    // Refers into `log`, so it must be declared after it.
    std::vector<std::string>& lines = log.lines;
};

TEST_P(OverflowingNumber, IsRefusedWithALogLineAndTheFallback) {
    const Reader& r = GetParam();
    // The folder is built first and destroyed last, so it outlives the content that reads from it.
    enginetest::ScratchContent folder(std::map<std::string, std::string>{{r.file, r.text}});
    Content content(folder.root());
    Content::setCurrent(&content);
    bool fellBack = false;
    ASSERT_NO_THROW(fellBack = r.read(content)) << r.name;
    EXPECT_TRUE(fellBack) << r.name;
    ASSERT_FALSE(lines.empty()) << r.name;
}

INSTANTIATE_TEST_SUITE_P(Files, OverflowingNumber, ::testing::ValuesIn(kReaders),
                         enginetest::CaseName());

// A caller of templateJson gets the exception itself, where the readers above turn it into a
// fallback.
TEST(OverflowingNumberFile, ThrowsContentErrorNamingTheFile) {
    enginetest::ScratchContent folder(std::map<std::string, std::string>{
        {"templates/t/Big.json", R"({"name": "B", "x": 1e999})"}});
    Content content(folder.root());
    try {
        content.templateJson("t/Big");
        FAIL() << "no error";
    } catch (const std::exception& e) {
        // Caught as std::exception and then cast, so that an error of the wrong kind still shows
        // its message.
        EXPECT_NE(dynamic_cast<const ContentError*>(&e), nullptr) << e.what();
        EXPECT_NE(std::string(e.what()).find("t/Big.json"), std::string::npos) << e.what();
    }
}

}  // namespace

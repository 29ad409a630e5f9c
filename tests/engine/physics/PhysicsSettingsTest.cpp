// The physics settings file with numbers Box2D cannot live with: 2^31 iterations stall a step for
// minutes, an infinite gravity turns every body to NaN. The file is refused as a whole with a log
// line, and the world keeps every default, also the values the file gave right.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Content.hpp"
#include "core/Log.hpp"
#include "core/Scene.hpp"
#include "engine/CaseName.hpp"
#include "engine/LogCapture.hpp"
#include "engine/ScratchContent.hpp"
#include "physics/PhysicsWorld.hpp"

using namespace engine;

namespace {

// One settings file that must be refused, with the field its log line has to name.
struct Case {
    const char* name;
    const char* settings;
    const char* mustMention;
};

// Rows that also hold a good value, such as gravity -20 beside 2147483647 iterations, show that it
// is dropped too. Cut to 32 bits, 4294967297 would pass as 1 and 4294967296 as layer 0, so the
// last row would switch off the pair 0 and 1. -1e39 is beyond a float's largest value, about
// 3.4e38.
const Case kCases[] = {
    {"velocity iterations of int max", R"({"gravity": [0, -20], "velocityIterations": 2147483647})",
     "velocityIterations"},
    {"position iterations past an int", R"({"positionIterations": 4294967297})",
     "positionIterations"},
    {"no iterations", R"({"velocityIterations": 0})", "velocityIterations"},
    {"gravity past a float", R"({"gravity": [0, -1e39], "velocityIterations": 4})", "gravity"},
    {"gravity of a billion", R"({"gravity": [1e9, -20]})", "gravity"},
    {"a layer pair past an int",
     R"({"gravity": [0, -20], "ignoreLayerCollisions": [[4294967296, 1]]})",
     "ignoreLayerCollisions"},
};

class PhysicsSettings : public ::testing::TestWithParam<Case> {
  protected:
    // Built before the test body runs, so it is listening when the world is made there. It has to
    // stay declared above `lines`, which refers into it.
    enginetest::LogCapture log;
    std::vector<std::string>& lines = log.lines;
};

TEST_P(PhysicsSettings, ABadNumberKeepsEveryDefault) {
    const Case& c = GetParam();
    enginetest::ScratchContent folder(
        std::map<std::string, std::string>{{"physics/settings.json", c.settings}});
    Content content(folder.root());
    // The scene holds a pointer to `content`, so `content` is declared first and destroyed after
    // it.
    Scene scene("Physics", &content);
    PhysicsWorld world(scene);
    EXPECT_EQ(world.gravity(), (Vec2{0, -9.81f})) << c.name;
    EXPECT_EQ(world.velocityIterations(), 8) << c.name;
    EXPECT_EQ(world.positionIterations(), 3) << c.name;
    // The pair a wrapped 4294967296 would have switched off.
    EXPECT_TRUE(world.layersCollide(0, 1)) << c.name;
    // Stops here when nothing was logged, as back() on an empty vector is undefined.
    ASSERT_FALSE(lines.empty()) << c.name;
    EXPECT_NE(lines.back().find("settings.json"), std::string::npos) << lines.back();
    EXPECT_NE(lines.back().find(c.mustMention), std::string::npos) << lines.back();
}

INSTANTIATE_TEST_SUITE_P(Files, PhysicsSettings, ::testing::ValuesIn(kCases),
                         enginetest::CaseName());

// Each number differs from its default (-9.81, 8 and 3), so a world that ignored the file would
// fail.
TEST(PhysicsSettingsFile, GoodValuesAreUsed) {
    enginetest::ScratchContent folder(std::map<std::string, std::string>{
        {"physics/settings.json",
         R"({"gravity": [0, -20], "velocityIterations": 6, "positionIterations": 2})"}});
    Content content(folder.root());
    Scene scene("Physics", &content);
    PhysicsWorld world(scene);
    EXPECT_EQ(world.gravity(), (Vec2{0, -20}));
    EXPECT_EQ(world.velocityIterations(), 6);
    EXPECT_EQ(world.positionIterations(), 2);
}

}  // namespace

// Numbers in a scene file that Box2D would abort the process on: negative or infinite damping,
// shapes so large or dense that a body's mass overflows, a small collider far from its body's
// origin (its turning inertia rounds to zero), a mass too large for its colliders. Each body is
// still made, the bad value is replaced or the shape left out with a log line naming the object,
// and the scene runs on.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/Content.hpp"
#include "core/Engine.hpp"
#include "core/Registry.hpp"
#include "core/Time.hpp"
#include "engine/CaseName.hpp"
#include "engine/ScratchContent.hpp"
#include "physics/PhysicsMaterial.hpp"
#include "physics/PhysicsModule.hpp"
#include "physics/RigidBody.hpp"
#include "platform/Log.hpp"

using namespace engine;

namespace {

struct Case {
    const char* name;
    const char* components;  // of the object "Thing", which falls onto a flat
    std::vector<std::string> mustMention;
};

// 1e39 is beyond float: the reader turns it into infinity.
const Case kCases[] = {
    {"negative linear drag",
     R"({"type": "RigidBody", "linearDrag": -1}, {"type": "CircleCollider", "radius": 0.5})",
     {"Thing", "linearDrag"}},
    {"infinite angular drag",
     R"({"type": "RigidBody", "angularDrag": 1e39}, {"type": "CircleCollider", "radius": 0.5})",
     {"Thing", "angularDrag"}},
    {"infinite gravity scale",
     R"({"type": "RigidBody", "gravityScale": 1e39}, {"type": "CircleCollider", "radius": 0.5})",
     {"Thing", "gravityScale"}},
    {"a circle whose mass overflows",
     R"({"type": "RigidBody", "useAutoMass": true}, {"type": "CircleCollider", "radius": 1e20})",
     {"CircleCollider", "Thing", "too large"}},
    {"infinite density",
     R"({"type": "RigidBody", "useAutoMass": true},
        {"type": "CircleCollider", "radius": 0.5, "density": 1e39})",
     {"CircleCollider", "Thing", "density"}},
    // Box2D's time-of-impact search runs for minutes on shapes this large.
    {"a circle of radius 2^31",
     R"({"type": "RigidBody"}, {"type": "CircleCollider", "radius": 2147483648})",
     {"CircleCollider", "Thing", "too large"}},
    {"a box a million units wide",
     R"({"type": "RigidBody"}, {"type": "BoxCollider", "size": [1e6, 1]})",
     {"BoxCollider", "Thing", "too large"}},
    {"a small circle far from its body",
     R"({"type": "RigidBody"}, {"type": "CircleCollider", "radius": 0.01, "offset": [1000, 0]})",
     {"CircleCollider", "Thing", "far from its body"}},
    {"a mass too large for an offset box",
     R"({"type": "RigidBody", "mass": 1e38},
        {"type": "BoxCollider", "size": [1, 1], "offset": [5, 0]})",
     {"Thing", "mass"}},
};

class BrokenBodySettingsTest : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        registerPhysics(Registry::instance());
        Time::reset();
        previous = setLogSink([this](const std::string& l) { lines.push_back(l); });
    }
    void TearDown() override {
        setLogSink(previous);
        PhysicsMaterial::reload();
    }
    std::string allLines() const {
        std::string all;
        for (auto& l : lines) all += l + "\n";
        return all;
    }
    std::vector<std::string> lines;
    LogSink previous;
};

TEST_P(BrokenBodySettingsTest, LeavesOutTheBadValueAndRunsOn) {
    const Case& c = GetParam();
    std::string scene = std::string(R"({"objects": [
        {"name": "Ground", "components": [{"type": "EdgeCollider", "points": [[-50, 0], [50, 0]]}]},
        {"name": "Thing", "position": [0, 3], "components": [)") +
                        c.components + "]}]}";
    enginetest::ScratchContent folder({{"scenes/Probe.json", scene}});
    Content content(folder.root());
    Engine engine(content);
    engine.addSystem(makePhysicsSystem());
    ASSERT_TRUE(engine.loadSceneNow("Probe")) << allLines();
    for (int i = 0; i < 30; ++i) engine.frame(0.02f);
    RigidBody* rb = engine.scene()->find("Thing")->get<RigidBody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_TRUE(std::isfinite(rb->position().x) && std::isfinite(rb->position().y));
    std::string all = allLines();
    for (const std::string& word : c.mustMention)
        EXPECT_NE(all.find(word), std::string::npos) << "'" << all << "' lacks " << word;
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenBodySettingsTest, ::testing::ValuesIn(kCases),
                         enginetest::CaseName());

}  // namespace

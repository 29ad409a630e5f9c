// Numbers in a scene file that Box2D would abort the process on or stall over: negative or
// infinite damping, shapes so large or dense that a body's mass overflows, a small collider far
// from its body's origin (its turning inertia rounds to zero), a mass too large for its colliders.
// A value far past any real body is refused at load, naming file, object and field. One that
// passes those bounds but not the body it ends up in leaves the body made, the shape left out with
// a log line naming the object, and the scene runs on.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/Content.hpp"
#include "core/Engine.hpp"
#include "core/Log.hpp"
#include "core/Registry.hpp"
#include "core/Time.hpp"
#include "engine/CaseName.hpp"
#include "engine/ScratchContent.hpp"
#include "physics/PhysicsMaterial.hpp"
#include "physics/PhysicsModule.hpp"
#include "physics/RigidBody.hpp"

using namespace engine;

namespace {

struct Case {
    const char* name;
    const char* components;  // of the object "Thing", which falls onto a flat
    std::vector<std::string> mustMention;
    const char* scale = "[1, 1]";  // Thing's
};

std::string sceneWith(const Case& c) {
    return std::string(R"({"objects": [
        {"name": "Ground", "components": [{"type": "EdgeCollider", "points": [[-50, 0], [50, 0]]}]},
        {"name": "Thing", "position": [0, 3], "scale": )") +
           c.scale + R"(, "components": [)" + c.components + "]}]}";
}

// Values that pass the load-time bounds but not the body they end up in.
const Case kCases[] = {
    {"a small circle far from its body",
     R"({"type": "RigidBody"}, {"type": "CircleCollider", "radius": 0.01, "offset": [1000, 0]})",
     {"CircleCollider", "Thing", "far from its body"}},
    // Box2D's time-of-impact search runs for minutes on shapes this large.
    {"a circle grown past its reach by its object's scale",
     R"({"type": "RigidBody"}, {"type": "CircleCollider", "radius": 100})",
     {"CircleCollider", "Thing", "too large"},
     "[1000, 1000]"},
    {"a box grown past its reach by its object's scale",
     R"({"type": "RigidBody"}, {"type": "BoxCollider", "size": [1000, 1]})",
     {"BoxCollider", "Thing", "too large"},
     "[1000, 1]"},
};

// Values far past any real body are refused with the file, the object and the field, before
// Box2D sees them. 1e39 is beyond float: the reader turns it into infinity.
const Case kRefused[] = {
    {"negative linear drag",
     R"({"type": "RigidBody", "linearDrag": -1}, {"type": "CircleCollider", "radius": 0.5})",
     {"RigidBody.linearDrag"}},
    {"infinite angular drag",
     R"({"type": "RigidBody", "angularDrag": 1e39}, {"type": "CircleCollider", "radius": 0.5})",
     {"RigidBody.angularDrag"}},
    {"infinite gravity scale",
     R"({"type": "RigidBody", "gravityScale": 1e39}, {"type": "CircleCollider", "radius": 0.5})",
     {"RigidBody.gravityScale"}},
    {"a circle whose mass overflows",
     R"({"type": "RigidBody", "useAutoMass": true}, {"type": "CircleCollider", "radius": 1e20})",
     {"CircleCollider.radius"}},
    {"infinite density",
     R"({"type": "RigidBody", "useAutoMass": true},
        {"type": "CircleCollider", "radius": 0.5, "density": 1e39})",
     {"CircleCollider.density"}},
    {"a density of 1e30",
     R"({"type": "RigidBody", "useAutoMass": true},
        {"type": "BoxCollider", "size": [1, 1], "density": 1e30})",
     {"BoxCollider.density"}},
    {"a circle of radius 2^31",
     R"({"type": "RigidBody"}, {"type": "CircleCollider", "radius": 2147483648})",
     {"CircleCollider.radius"}},
    {"a box a million units wide",
     R"({"type": "RigidBody"}, {"type": "BoxCollider", "size": [1e6, 1]})",
     {"BoxCollider.size"}},
    {"a box edge radius of 1e9",
     R"({"type": "RigidBody"}, {"type": "BoxCollider", "edgeRadius": 1e9})",
     {"BoxCollider.edgeRadius"}},
    {"a collider offset 1e7 units away",
     R"({"type": "RigidBody"}, {"type": "CircleCollider", "offset": [0, 1e7]})",
     {"CircleCollider.offset"}},
    {"a polygon point 1e8 units away",
     R"({"type": "RigidBody"}, {"type": "PolygonCollider", "points": [[0, 0], [1, 0], [0, 1e8]]})",
     {"PolygonCollider.points point 3"}},
    {"a mass too large for an offset box",
     R"({"type": "RigidBody", "mass": 1e38},
        {"type": "BoxCollider", "size": [1, 1], "offset": [5, 0]})",
     {"RigidBody.mass"}},
    {"a wheel of 3e38",
     R"({"type": "RigidBody", "mass": 3e38}, {"type": "CircleCollider", "radius": 0.5})",
     {"RigidBody.mass"}},
    {"a negative mass",
     R"({"type": "RigidBody", "mass": -2}, {"type": "CircleCollider", "radius": 0.5})",
     {"RigidBody.mass"}},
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
    enginetest::ScratchContent folder({{"scenes/Probe.json", sceneWith(c)}});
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

class RefusedBodySettingsTest : public BrokenBodySettingsTest {};

TEST_P(RefusedBodySettingsTest, AreRefusedNamingFileObjectAndField) {
    const Case& c = GetParam();
    enginetest::ScratchContent folder({{"scenes/Probe.json", sceneWith(c)}});
    Content content(folder.root());
    Engine engine(content);
    engine.addSystem(makePhysicsSystem());
    EXPECT_FALSE(engine.loadSceneNow("Probe"));
    std::string all = allLines();
    for (const std::string& word : std::vector<std::string>{"Probe.json", "object 'Thing'"})
        EXPECT_NE(all.find(word), std::string::npos) << "'" << all << "' lacks " << word;
    for (const std::string& word : c.mustMention)
        EXPECT_NE(all.find(word), std::string::npos) << "'" << all << "' lacks " << word;
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedBodySettingsTest, ::testing::ValuesIn(kRefused),
                         enginetest::CaseName());

// A vehicle template whose parts were repeated a thousand times over one another stalls Box2D's
// contact search; one file with its templates builds at most MaxBodiesPerBuild bodies.
TEST_F(BrokenBodySettingsTest, ATemplateBuildingMoreBodiesThanAnySceneIsRefused) {
    auto car = [](std::size_t parts) {
        std::string children;
        for (std::size_t i = 0; i < parts; ++i)
            children += std::string(i ? "," : "") +
                        R"({"name": "Part", "components": [{"type": "RigidBody"},
                             {"type": "CircleCollider", "radius": 0.5}]})";
        return R"({"name": "Car", "children": [)" + children + "]}";
    };
    const std::string scene = R"({"objects": [{"template": "t/Car", "position": [0, 3]}]})";
    for (std::size_t parts : {MaxBodiesPerBuild, MaxBodiesPerBuild + 1, std::size_t(1000)}) {
        SCOPED_TRACE(parts);
        lines.clear();
        enginetest::ScratchContent folder(
            {{"scenes/Probe.json", scene}, {"templates/t/Car.json", car(parts)}});
        Content content(folder.root());
        Engine engine(content);
        engine.addSystem(makePhysicsSystem());
        const bool refused = parts > MaxBodiesPerBuild;
        EXPECT_EQ(engine.loadSceneNow("Probe"), !refused) << allLines();
        if (!refused) continue;
        for (const std::string& word :
             {std::string("t/Car.json"), std::string("Car/Part"), std::string("RigidBody"),
              "more than " + std::to_string(MaxBodiesPerBuild)})
            EXPECT_NE(allLines().find(word), std::string::npos) << allLines() << " lacks " << word;
    }
}

}  // namespace

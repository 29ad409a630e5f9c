// A vehicle controller's numbers from a file: a rotation of 2^31 overflowed the nose-down
// rotation (RotationFactor + 35) and a top speed of 2^31 turned the speed checks into nonsense.
// The template is refused at load, naming the object and the field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameModule.hpp"
#include "core/Content.hpp"
#include "core/Engine.hpp"
#include "core/Log.hpp"
#include "engine/CaseName.hpp"
#include "engine/LogCapture.hpp"
#include "engine/ScratchContent.hpp"

using namespace engine;

namespace {

struct Case {
    const char* name;
    const char* component;
    const char* mustMention;
};

const Case kCases[] = {
    {"jeep rotation of int max", R"({"type": "MotoPhysics", "RotationFactor": 2147483647})",
     "MotoPhysics.RotationFactor"},
    {"jeep top speed of int min", R"({"type": "MotoPhysics", "MotorcycleTopSpeed": -2147483648})",
     "MotoPhysics.MotorcycleTopSpeed"},
    {"train rotation of int max", R"({"type": "TrainMotor", "RotationFactor": 2147483647})",
     "TrainMotor.RotationFactor"},
};

class DriveNumbers : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        static bool registered = false;
        if (!registered) game::registerGame();
        registered = true;
    }
    enginetest::LogCapture log;
    std::vector<std::string>& lines = log.lines;
};

TEST_P(DriveNumbers, AreRefusedAtLoad) {
    const Case& c = GetParam();
    enginetest::ScratchContent folder(std::map<std::string, std::string>{
        {"scenes/Probe.json",
         std::string(R"({"objects": [{"name": "Car", "components": [)") + c.component + "]}]}"}});
    Content content(folder.root());
    Engine engine(content);
    EXPECT_FALSE(engine.loadSceneNow("Probe"));
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("object 'Car'"), std::string::npos) << lines.back();
    EXPECT_NE(lines.back().find(c.mustMention), std::string::npos) << lines.back();
}

INSTANTIATE_TEST_SUITE_P(Files, DriveNumbers, ::testing::ValuesIn(kCases), enginetest::CaseName());

}  // namespace

// A vehicle template whose controller lost one of its wheel joints: the vehicle drives nothing, and
// one log line names the controller, the vehicle's path and the field, once, not every step.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Log.hpp"
#include "game/level/LevelHarness.hpp"
#include "state/StoreKeys.hpp"

using leveltest::LevelHarness;

namespace {

// Each case deletes one field from one controller in a private copy of the content, loads level F0
// from that copy with the vehicle chosen, holds the gas for 40 frames and counts the matching log
// lines. The fixture swaps in its own log sink before the test body runs, so lines written while
// loading count too, and puts the old sink back afterwards.
struct MissingCase {
    const char* vehicle;
    int index;  // the garage's choice
    const char* controller;
    const char* field;
};

// The game's content with `field` taken out of the vehicle template's controller.
class CopyWithout {
  public:
    explicit CopyWithout(const MissingCase& c) {
        namespace fs = std::filesystem;
        fs::copy(engine::Content::defaultRoot(), root(), fs::copy_options::recursive);
        std::string file = root() + "/templates/vehicles/" + c.vehicle + ".json";
        nlohmann::json t = nlohmann::json::parse(std::ifstream(file));
        // Erasing an absent key does nothing and raises no error, so type and field must match the
        // template's spelling exactly.
        for (auto& component : t["components"])
            if (component["type"] == c.controller) component.erase(c.field);
        // The temporary stream closes at the end of this statement, so the file is fully written
        // before the harness reads it.
        std::ofstream(file) << t.dump(1);
    }
    std::string root() const { return dir_.str() + "/content"; }

  private:
    gametest::TempDir dir_;
};

class MissingJointTest : public ::testing::TestWithParam<MissingCase> {
  protected:
    void SetUp() override {
        previous = engine::setLogSink([this](const std::string& l) { lines.push_back(l); });
    }
    // The sink captures this fixture, so it must not stay installed after the fixture is gone.
    void TearDown() override { engine::setLogSink(previous); }
    std::vector<std::string> lines;
    engine::LogSink previous;
};

TEST_P(MissingJointTest, OneLineNamesTheVehicleAndTheField) {
    const MissingCase& c = GetParam();
    // Declared before the harness, so it is destroyed after the harness that was given its path.
    CopyWithout copy(c);
    LevelHarness h(copy.root());
    h.store().setInt(game::keys::Vehicle, c.index);
    ASSERT_TRUE(h.load("F0"));
    h.gas = true;
    h.frames(40);
    const std::string expected = std::string(c.controller) + " on " + c.vehicle;
    const std::string field = std::string("'") + c.field + "' is not set";
    int said = 0;
    for (const std::string& l : lines)
        if (l.find(expected) == 0 && l.find(field) != std::string::npos) ++said;
    EXPECT_EQ(said, 1) << "log lines: " << ::testing::PrintToString(lines);
}

INSTANTIATE_TEST_SUITE_P(Controllers, MissingJointTest,
                         ::testing::Values(MissingCase{"Jeep", 0, "MotoPhysics", "Backwheel"},
                                           MissingCase{"Jeep", 0, "MotoPhysics", "frontwheel"},
                                           MissingCase{"Train", 9, "TrainMotor", "SeccondWheel"}),
                         [](const auto& info) {
                             // Test names must be unique: the two Jeep cases share a controller,
                             // and only the field tells them apart.
                             return std::string(info.param.controller) + "_" + info.param.field;
                         });

}  // namespace

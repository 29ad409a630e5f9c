// A vehicle template with one bad field, built by the level manager when the level is created:
// the level runs on without a vehicle, and nothing (the camera looking for the vehicle body by its
// tag, the pedals) gets hold of a part of the half-built one.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Log.hpp"
#include "game/level/LevelHarness.hpp"
#include "state/StoreKeys.hpp"
#include "world/CameraFollow.hpp"

using leveltest::LevelHarness;

namespace {

// The game's content with one child whose rigid body has a mass of the wrong type appended to
// the vehicle template, so the build fails after the body and wheels exist.
class BrokenCopy {
  public:
    explicit BrokenCopy(const std::string& vehicle) {
        namespace fs = std::filesystem;
        fs::copy(engine::Content::defaultRoot(), root(), fs::copy_options::recursive);
        std::string file = root() + "/templates/vehicles/" + vehicle + ".json";
        nlohmann::json t = nlohmann::json::parse(std::ifstream(file));
        t["children"].push_back(
            {{"name", "Broken"}, {"components", {{{"type", "RigidBody"}, {"mass", "heavy"}}}}});
        std::ofstream(file) << t.dump(1);
    }
    std::string root() const { return dir_.str() + "/content"; }

  private:
    gametest::TempDir dir_;
};

struct VehicleCase {
    const char* name;
    int index;  // the garage's choice
};

class BrokenVehicleTest : public ::testing::TestWithParam<VehicleCase> {
  protected:
    void SetUp() override {
        previous = engine::setLogSink([this](const std::string& l) { lines.push_back(l); });
    }
    void TearDown() override { engine::setLogSink(previous); }
    std::vector<std::string> lines;
    engine::LogSink previous;
};

TEST_P(BrokenVehicleTest, TheLevelRunsOnWithoutAnyPartOfIt) {
    BrokenCopy copy(GetParam().name);
    LevelHarness h(copy.root());
    h.store().setInt(game::keys::Vehicle, GetParam().index);
    ASSERT_TRUE(h.load("F0"));
    bool named = false;
    for (const std::string& l : lines)
        named = named || (l.find(std::string("vehicles/") + GetParam().name) != std::string::npos &&
                          l.find("RigidBody.mass") != std::string::npos);
    EXPECT_TRUE(named);
    EXPECT_EQ(h.tagged("VehicleBody"), nullptr);
    EXPECT_EQ(h.tagged("BackWheel"), nullptr);
    h.gas = true;
    h.frames(30);
    auto* camera = h.tagged("MainCamera")->get<game::CameraFollow>();
    ASSERT_NE(camera, nullptr);
    EXPECT_FALSE(camera->m_Player);
}

INSTANTIATE_TEST_SUITE_P(Vehicles, BrokenVehicleTest,
                         ::testing::Values(VehicleCase{"Jeep", 0}, VehicleCase{"Train", 9}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

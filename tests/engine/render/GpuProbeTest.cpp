// What draws the accelerated renderer is remembered in settings.json with the driver's identity
// and asked again only when that changes, keeping the rest of the file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <SDL.h>

#include <nlohmann/json.hpp>

#include "engine/LogCapture.hpp"
#include "platform/WindowSettings.hpp"
#include "render/Display.hpp"
#include "render/GpuProbe.hpp"

using engine::GpuProbe;

namespace {

class GpuProbeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::path(::testing::TempDir()) /
              ("tt-gpu-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir);
        file = (dir / "settings.json").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void write(const std::string& text) { std::ofstream(file) << text; }

    std::filesystem::path dir;
    std::string file;
};

TEST_F(GpuProbeTest, TheNameIsRememberedForTheDriverItWasFoundWith) {
    const std::string llvmpipe = "llvmpipe (LLVM 15.0.6, 256 bits)";
    EXPECT_FALSE(GpuProbe::remembered(file, "x11;card0:i915").has_value()) << "no file yet";
    engine::WindowSettings window;
    window.width = 1600;
    window.height = 900;
    ASSERT_TRUE(window.save(file));
    ASSERT_TRUE(GpuProbe::remember(file, "x11;card0:i915", llvmpipe));
    EXPECT_EQ(GpuProbe::remembered(file, "x11;card0:i915"), llvmpipe);
    EXPECT_FALSE(GpuProbe::remembered(file, "x11;card0:amdgpu").has_value()) << "another driver";
    EXPECT_EQ(engine::WindowSettings::load(file), window) << "the window's part is kept";
    // And the window's part, written later, keeps the renderer's.
    window.fullscreen = true;
    ASSERT_TRUE(window.save(file));
    EXPECT_EQ(GpuProbe::remembered(file, "x11;card0:i915"), llvmpipe);
    // An empty name (no GL at all) is an answer too.
    ASSERT_TRUE(GpuProbe::remember(file, "dummy", ""));
    EXPECT_EQ(GpuProbe::remembered(file, "dummy"), "");
    EXPECT_FALSE(GpuProbe::remembered("", "dummy").has_value()) << "nowhere to remember";
}

TEST_F(GpuProbeTest, AFileThatHoldsNoUsableAnswerIsAskedAgain) {
    const char* files[] = {
        "not json",
        R"([1, 2])",
        R"({"renderer": "llvmpipe"})",
        R"({"renderer": {"driver": "d"}})",
        R"({"renderer": {"driver": 3, "gpu": "llvmpipe"}})",
        R"({"renderer": {"driver": "d", "gpu": ["llvmpipe"]}})",
    };
    for (const char* text : files) {
        SCOPED_TRACE(text);
        write(text);
        EXPECT_FALSE(GpuProbe::remembered(file, "d").has_value());
        // Remembering then writes a whole, readable file.
        ASSERT_TRUE(GpuProbe::remember(file, "d", "Mali-G78"));
        EXPECT_EQ(GpuProbe::remembered(file, "d"), "Mali-G78");
    }
}

// "auto" with an emulated GPU remembered for this driver opens the software renderer straight
// away, never loading the GL driver to ask; with another driver's answer it asks again.
TEST_F(GpuProbeTest, ARememberedEmulatedGpuIsNotOpenedToAsk) {
    const char* before = std::getenv("SDL_VIDEODRIVER");
    std::string saved = before ? before : "";
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_TRUE(GpuProbe::remember(file, GpuProbe::driverIdentity(), "llvmpipe (LLVM 15.0.6)"));
    engine::GraphicsOptions options;
    options.renderer = "auto";
    options.width = 320;
    options.height = 200;
    options.windowSettingsFile = file;
    {
        enginetest::LogCapture log;
        engine::Display display(options);
        if (!display.windowed()) GTEST_SKIP() << "no window on SDL's dummy display";
        SDL_RendererInfo info{};
        ASSERT_EQ(SDL_GetRendererInfo(display.renderer(), &info), 0);
        EXPECT_NE(info.flags & SDL_RENDERER_SOFTWARE, 0u);
        bool said = false;
        for (const std::string& line : log.lines)
            said = said || line.find("would be llvmpipe") != std::string::npos;
        EXPECT_TRUE(said);
    }
    // Remembered for another driver: asked again (SDL's dummy display has no GL, so the answer
    // is that there is none), and the new answer kept.
    ASSERT_TRUE(GpuProbe::remember(file, "another driver", "llvmpipe"));
    const bool canAsk = SDL_WasInit(SDL_INIT_VIDEO) == 0;  // no display of this process's open
    {
        enginetest::LogCapture log;
        engine::Display display(options);
        for (const std::string& line : log.lines)
            EXPECT_EQ(line.find("would be llvmpipe"), std::string::npos) << line;
    }
    if (canAsk) EXPECT_EQ(GpuProbe::remembered(file, GpuProbe::driverIdentity()), "");
    if (before)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
}

TEST(GpuProbe, TheIdentityFollowsWhatSteersGl) {
    const char* var = "LIBGL_ALWAYS_SOFTWARE";
    const char* before = std::getenv(var);
    std::string saved = before ? before : "";
    unsetenv(var);
    const std::string plain = GpuProbe::driverIdentity();
    EXPECT_EQ(GpuProbe::driverIdentity(), plain) << "the same machine, the same identity";
    setenv(var, "1", 1);
    EXPECT_NE(GpuProbe::driverIdentity(), plain);
    if (before)
        setenv(var, saved.c_str(), 1);
    else
        unsetenv(var);
}

}  // namespace

// A textured terrain whose texture width in the scene file is tiny or broken: drawn in a bounded
// number of repeats (a width of 1e-9 once asked for billions of columns and ran out of memory).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "core/Content.hpp"
#include "core/Scene.hpp"
#include "engine/ScratchContent.hpp"
#include "render/Camera.hpp"
#include "render/RenderSystem.hpp"
#include "render/TerrainRenderer.hpp"
#include "render/caches/TerrainTileCache.hpp"

using namespace engine;

namespace {

TEST(TerrainTextureWidth, TinyOrBrokenWidthsDrawInBoundedRepeats) {
    enginetest::ScratchContent folder(
        std::map<std::string, std::string>{{"art/soil.json", R"({"size": [8, 8], "shapes": [
        {"type": "rect", "rect": [0, 0, 8, 8], "fill": "#806040"}]})"}});
    Content content(folder.root());
    Content::setCurrent(&content);
    GraphicsOptions options;
    options.headless = true;
    options.width = 320;
    options.height = 180;
    options.screenshotPath = ::testing::TempDir() + "/terrain-width.png";
    auto rs = std::make_unique<RenderSystem>(options, nullptr);
    ASSERT_NE(rs->display().renderer(), nullptr);
    for (float width : {1e-9f, 1e-30f, 1e-3f, 0.0f, -3.0f}) {
        SCOPED_TRACE(width);
        Scene scene("Terrain", &content);
        auto* cam = scene.createObject("Main Camera");
        cam->tag = "MainCamera";
        cam->add<Camera>();
        cam->setPosition({0, 0, -10});
        auto* terrain = scene.createObject("Track")->add<TerrainRenderer>();
        terrain->points = {{-50, -1}, {0, 0}, {50, -1}};
        terrain->fillPicture = "soil";
        terrain->textureWidth = width;
        // Drawn directly at first, then from tiles once the view has settled.
        for (int i = 0; i < TerrainTileCache::SettleFrames + 2; ++i)
            EXPECT_TRUE(rs->drawFrame(scene));
    }
    rs.reset();
    Content::setCurrent(nullptr);
}

}  // namespace

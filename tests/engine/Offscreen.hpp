#pragma once
// A render system drawing off-screen in software at a given size, as headless runs with a
// screenshot do: what drawing tests read their pixels from.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GraphicsModule.hpp"
#include "core/Content.hpp"
#include "core/Scene.hpp"
#include "render/RenderSystem.hpp"

namespace enginetest {

inline std::unique_ptr<engine::RenderSystem> offscreenRenderer(int width, int height,
                                                               const std::string& name) {
    engine::GraphicsOptions options;
    options.headless = true;
    options.width = width;
    options.height = height;
    options.screenshotPath = ::testing::TempDir() + "/" + name + ".png";
    return engine::makeDisplay(options, nullptr);
}

// A scene of the game's own content with such a render system; the content is the current one
// while it lives.
struct OffscreenScene {
    engine::Content content{engine::Content::defaultRoot()};
    engine::Scene scene;
    std::unique_ptr<engine::RenderSystem> rs;

    OffscreenScene(int width, int height, const std::string& name) : scene(name, &content) {
        engine::Content::setCurrent(&content);
        rs = offscreenRenderer(width, height, name);
    }
    ~OffscreenScene() {
        rs.reset();  // its textures go while the content is still there
        engine::Content::setCurrent(nullptr);
    }
};

}  // namespace enginetest

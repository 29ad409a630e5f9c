#pragma once
// A render system drawing off-screen in software at a given size, as headless runs with a
// screenshot do: what drawing tests read their pixels from.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "render/RenderSystem.hpp"

namespace enginetest {

inline std::unique_ptr<engine::RenderSystem> offscreenRenderer(int width, int height,
                                                               const std::string& name) {
    engine::GraphicsOptions options;
    options.headless = true;
    options.width = width;
    options.height = height;
    options.screenshotPath = ::testing::TempDir() + "/" + name + ".png";
    return std::make_unique<engine::RenderSystem>(options, nullptr);
}

}  // namespace enginetest

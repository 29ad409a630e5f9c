#pragma once
// The game's content and a picture library on a software renderer drawing into an off-screen
// XRGB frame, for tests of how pictures are made and copied.
#include <gtest/gtest.h>

#include <memory>

#include <SDL.h>

#include "core/Content.hpp"
#include "render/caches/PictureLibrary.hpp"

namespace enginetest {

class PictureStage : public ::testing::Test {
  protected:
    explicit PictureStage(int width = 600, int height = 400) : width_(width), height_(height) {}
    void SetUp() override {
        engine::Content::setCurrent(&content);
        target = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGB888);
        renderer = SDL_CreateSoftwareRenderer(target);
        pictures = std::make_unique<engine::PictureLibrary>(renderer);
    }
    void TearDown() override {
        pictures.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
        engine::Content::setCurrent(nullptr);
    }

    engine::Content content{engine::Content::defaultRoot()};
    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<engine::PictureLibrary> pictures;

  private:
    int width_, height_;
};

}  // namespace enginetest

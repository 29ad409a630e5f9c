#pragma once
// A renderer that draws nothing and notes the clip rectangle it was drawn under, to show which
// rows a backdrop layer is let draw into.
#include <SDL.h>

#include "render/RenderContext.hpp"
#include "render/Renderer.hpp"

namespace enginetest {

struct ClipProbe : engine::Renderer {
    const char* typeName() const override { return "ClipProbe"; }
    void draw(engine::RenderContext& ctx) override {
        SDL_RenderGetClipRect(ctx.renderer, &seen);
        clipped = SDL_RenderIsClipEnabled(ctx.renderer);
    }
    SDL_Rect seen{};
    bool clipped = false;
};

}  // namespace enginetest

#pragma once
// Draws a picture on its object. Scene fields: "picture" (content/art name), "color" (tint, =
// white), "flipX", "flipY", "size" (world units; [0, 0] = the picture's own size), "pivot" ([-1,
// -1] = the picture's pivot), plus the Renderer fields.
#include <string>

#include "core/Registry.hpp"
#include "render/Renderer.hpp"

namespace engine {

struct ScreenQuad;
struct Picture;

class SpriteRenderer : public Renderer {
    TT_COMPONENT(SpriteRenderer)
  public:
    void fields(FieldVisitor& v) override;
    void draw(RenderContext& ctx) override;
    void describe(RenderContext& ctx, DrawKey& key) override;

    std::string picture;
    Color color;
    bool flipX = false, flipY = false;
    Vec2 size{0, 0};
    Vec2 pivot{-1, -1};

  private:
    // The picture's corners on the screen; false when there is no such picture.
    bool screenQuad(RenderContext& ctx, ScreenQuad& q, const Picture*& info);
    bool drawSized(RenderContext& ctx, const ScreenQuad& q);
};

}  // namespace engine

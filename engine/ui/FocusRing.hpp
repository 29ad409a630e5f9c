#pragma once
// The ring drawn around the button that has the keyboard's or gamepad's focus, over the canvases.
#include "render/ScreenOverlay.hpp"

namespace engine {

class MenuFocus;

class FocusRing : public ScreenOverlay {
  public:
    explicit FocusRing(const MenuFocus& focus) : focus_(focus) {}
    void draw(RenderContext& ctx, int width, int height) override;
    void describe(DrawKey& key) override;

    // Pixels between the button's edge and the ring, and the ring's width, on a screen of
    // `height` pixels: thin on a small window, still visible on a phone's.
    static int gap(int height) { return height / 160 + 2; }
    static int thickness(int height) { return height / 240 + 2; }

  private:
    const MenuFocus& focus_;
};

}  // namespace engine

#pragma once
// A small canvas built in code for UI tests, at a chosen screen size.
#include <string>
#include <vector>

#include "core/Scene.hpp"
#include "render/Screen.hpp"
#include "ui/Canvas.hpp"
#include "ui/Image.hpp"
#include "ui/PointerEvent.hpp"
#include "ui/UIRect.hpp"

namespace uitest {

// Records the pointer events its object receives.
class PointerLog : public engine::Component {
  public:
    const char* typeName() const override { return "PointerLog"; }
    void onPointerDown(const engine::PointerEvent& e) override { events.push_back({true, e}); }
    void onPointerUp(const engine::PointerEvent& e) override { events.push_back({false, e}); }
    struct Entry {
        bool down;
        engine::PointerEvent event;
    };
    std::vector<Entry> events;
};

struct UiScene {
    engine::Scene scene{"UiTest", nullptr};
    engine::SceneObject* canvas;

    explicit UiScene(int width = 1920, int height = 1080) {
        engine::Screen::width = width;
        engine::Screen::height = height;
        canvas = scene.createObject("Canvas");
        canvas->add<engine::Canvas>();
    }
    // A pinned element: anchor, pivot, position and size in reference units.
    engine::SceneObject* element(const std::string& name, engine::Vec2 anchor, engine::Vec2 pivot,
                                 engine::Vec2 pos, engine::Vec2 size,
                                 engine::SceneObject* parent = nullptr, bool image = true) {
        auto* o = scene.createObject(name, parent ? parent : canvas);
        auto* r = o->add<engine::UIRect>();
        r->anchorMin = r->anchorMax = anchor;
        r->pivot = pivot;
        r->anchoredPosition = pos;
        r->sizeDelta = size;
        if (image) o->add<engine::Image>();
        return o;
    }
};

}  // namespace uitest

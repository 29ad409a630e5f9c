#pragma once
// A press or release of one pointer on a UI element. Pointer ids: the mouse is -1, fingers are
// their SDL finger ids, keys of the key map are UIInputSystem::KeyPointerBase + scancode.
#include "core/Math.hpp"

namespace engine {

class SceneObject;

struct PointerEvent {
    int pointerId = -1;
    Vec2 screenPosition;            // pixels from the top-left of the screen
    Vec2 pressPosition;             // where this pointer went down
    SceneObject* target = nullptr;  // the element the pointer pressed
    bool overTarget = true;         // on release: the pointer is still over the pressed element
    bool fromKey = false;           // driven by the key map, not a finger or the mouse
};

}  // namespace engine

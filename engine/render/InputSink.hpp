#pragma once
// Where the display hands the window's input events that neither it nor an overlay took.
#include <SDL.h>

namespace engine {

class Scene;

class InputSink {
  public:
    virtual ~InputSink() = default;
    virtual void handleEvent(Scene& scene, const SDL_Event& event) = 0;
};

}  // namespace engine

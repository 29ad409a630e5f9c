#pragma once
// The sound part of the frame loop: after the frame's scripts, every source moves on by the
// frame's unscaled time (delayed plays start, one-shots end). Sources of destroyed objects give
// their voices back as they are destroyed.
#include "core/System.hpp"

namespace engine {

class AudioSystem : public System {
  public:
    void endFrame(Scene& scene) override;
};

}  // namespace engine

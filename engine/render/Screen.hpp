#pragma once

namespace engine {

// The size of what is drawn, in pixels (the window's drawable size or the off-screen size).
// The display writes it; layout, cameras and pointer input read it.
struct Screen {
    static inline int width = 1280;          // = 1280
    static inline int height = 720;          // = 720
    static inline float pixelsPerPoint = 1;  // drawable pixels per window point (mouse coordinates)
};

}  // namespace engine

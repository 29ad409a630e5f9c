#pragma once
// A picture made away from the frame. The browser build has no threads: there the job waits and
// the library's endFrame makes one such picture on each later frame, so the frame that asked (the
// page's first among them) is drawn with its stand-ins instead of waiting for every large picture
// at once.
#include <future>
#include <utility>

#include <SDL.h>

namespace engine {

template <class Make>
auto makeAside(Make make) -> std::future<decltype(make())> {
#ifdef __EMSCRIPTEN__
    return std::async(std::launch::deferred, std::move(make));
#else
    return std::async(std::launch::async, std::move(make));
#endif
}

}  // namespace engine

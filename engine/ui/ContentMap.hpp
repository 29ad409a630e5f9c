#pragma once
// Reads an input map (keys, pads) from the content's settings: an empty map, and a log line, when
// the file is missing or broken, so a bad binding file never stops the game.
#include <exception>
#include <string>

#include "core/Content.hpp"
#include "core/Log.hpp"

namespace engine {

template <class Map>
Map mapFromContent(const std::string& file, const std::string& what) {
    Content* c = Content::current();
    if (!c) return {};
    try {
        return Map::fromJson(c->json(file), file);
    } catch (const std::exception& e) {
        log("ui: no " + what + ": " + e.what());
        return {};
    }
}

}  // namespace engine

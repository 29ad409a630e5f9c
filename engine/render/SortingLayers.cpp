/*
 * Keeps one process-wide list of layer names, filled on first use from content settings or a
 * built-in list, and finds a layer's position by linear search.
 */
#include "render/SortingLayers.hpp"

#include <algorithm>

#include "core/Content.hpp"
#include "core/ContentError.hpp"
#include "core/Log.hpp"

namespace engine {

namespace {
const std::vector<std::string> Fallback = {"Background", "Backdrop", "Terrain",   "Default",
                                           "Vehicle",    "Effects",  "Foreground"};

std::vector<std::string> loadFromContent() {
    Content* c = Content::current();
    if (!c) return Fallback;
    try {
        const auto& doc = c->json("settings/sorting_layers.json");
        std::vector<std::string> out = doc.at("layers").get<std::vector<std::string>>();
        // Appended last, so it draws in front: layers A and B put it at index 2. This also keeps a
        // loaded list from being empty, which names() would take as not yet loaded.
        if (std::find(out.begin(), out.end(), "Default") == out.end()) out.push_back("Default");
        return out;
    } catch (const std::exception& e) {
        engine::log(std::string("render: settings/sorting_layers.json: ") + e.what() +
                    "; using the built-in layer list");
        return Fallback;
    }
}
}  // namespace

std::vector<std::string>& SortingLayers::list() {
    static std::vector<std::string> names;
    return names;
}

const std::vector<std::string>& SortingLayers::names() {
    // Whatever loads first is kept, even the fallback taken while no Content is current, until
    // set() empties the list.
    if (list().empty()) list() = loadFromContent();
    return list();
}

int SortingLayers::index(const std::string& name) {
    const auto& n = names();
    auto it = std::find(n.begin(), n.end(), name);
    return it == n.end() ? -1 : int(it - n.begin());
}

void SortingLayers::set(std::vector<std::string> names) {
    list() = std::move(names);
}

}  // namespace engine

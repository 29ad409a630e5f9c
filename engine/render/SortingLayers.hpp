#pragma once
// The names of the drawing layers, back to front, from content/settings/sorting_layers.json
// ({"layers": ["Background", ..., "Foreground"]}); "Default" is always one of them.
#include <string>
#include <vector>

namespace engine {

class SortingLayers {
  public:
    // Position of a layer, back to front; -1 for an unknown name.
    static int index(const std::string& name);
    static const std::vector<std::string>& names();
    // Replaces the list (tests); an empty list reloads from content on next use.
    static void set(std::vector<std::string> names);

  private:
    static std::vector<std::string>& list();
};

}  // namespace engine

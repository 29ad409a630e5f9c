#pragma once
// The 32 physics / drawing layers and their names ("Default" is 0, fluids are 4).
#include <string>

namespace engine {

struct Layers {
    // -1 for an unknown name.
    static int index(const std::string& name);
    static std::string name(int index);
    // Bit mask of the named layers, for ray casts.
    static unsigned mask(std::initializer_list<const char*> names);
};

}  // namespace engine

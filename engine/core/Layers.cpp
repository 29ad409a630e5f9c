/*
 * Translates between layer names and numbers through one table of 32 slots, built on first use;
 * slots without a name stay empty.
 */
#include "core/Layers.hpp"

#include <array>

namespace engine {

namespace {
std::array<std::string, 32>& names() {
    static std::array<std::string, 32> n = [] {
        std::array<std::string, 32> a;
        a[0] = "Default";
        a[1] = "TransparentFX";
        a[2] = "Ignore Raycast";
        a[4] = "Water";
        a[5] = "UI";
        a[8] = "Vehicle";
        a[9] = "Wheels";
        a[10] = "Driver";
        a[11] = "Body";
        return a;
    }();
    return n;
}
}  // namespace

int Layers::index(const std::string& name) {
    // An empty name would otherwise match the first unnamed slot, 3.
    if (name.empty()) return -1;
    auto& n = names();
    for (int i = 0; i < 32; ++i)
        if (n[i] == name) return i;
    return -1;
}

std::string Layers::name(int index) {
    return index >= 0 && index < 32 ? names()[index] : std::string();
}

unsigned Layers::mask(std::initializer_list<const char*> list) {
    unsigned m = 0;
    for (const char* n : list) {
        // Unknown names add no bit. "Default" and "Water" give 1 | 16 = 17.
        int i = index(n);
        if (i >= 0) m |= 1u << i;
    }
    return m;
}

}  // namespace engine

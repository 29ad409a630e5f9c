#pragma once
// Reading a level scene's name: a world letter, then the level index ("F3", "C8").
#include <cmath>
#include <cstdio>
#include <string>

namespace game::levelname {

// The world letter, or '\0' for an empty name.
inline char worldLetter(const std::string& scene) {
    return scene.empty() ? '\0' : scene[0];
}

// The single digit at position 1, as the finish reads it; -1 when there is none.
inline int levelIndex(const std::string& scene) {
    if (scene.size() < 2 || scene[1] < '0' || scene[1] > '9') return -1;
    return scene[1] - '0';
}

// Every character after the first as a decimal number, as the next-level button reads it;
// false when they are not one.
inline bool levelNumber(const std::string& scene, int& out) {
    if (scene.size() < 2 || scene.size() > 10) return false;
    int n = 0;
    for (std::size_t i = 1; i < scene.size(); ++i) {
        if (scene[i] < '0' || scene[i] > '9') return false;
        n = n * 10 + (scene[i] - '0');
    }
    out = n;
    return true;
}

// "0.0": one decimal digit, and no minus sign on a value that rounds to zero.
inline std::string oneDecimal(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", value);
    std::string s = buf;
    if (s == "-0.0") s = "0.0";
    return s;
}

}  // namespace game::levelname

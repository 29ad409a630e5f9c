/*
 * Hashes the world's name and the date and mixes the two into a seed, so equal texts give equal
 * tracks.
 */
#include "endless/EndlessSeed.hpp"

#include "endless/EndlessRandom.hpp"

namespace game::endless {

namespace {

// FNV-1a over the text's bytes.
std::uint64_t hashOf(const std::string& text) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    // Unsigned, so bytes above 127 hash alike whatever the sign of plain char.
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

}  // namespace

std::uint64_t worldSeed(const std::string& world) {
    return EndlessRandom::mix(hashOf(world), 0);
}

std::uint64_t dailySeed(const std::string& world, const std::string& date) {
    return EndlessRandom::mix(hashOf(world), hashOf(date));
}

}  // namespace game::endless

#pragma once
// FNV-1a over bytes: a cheap fingerprint of what a cached drawing was made from.
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

struct Fingerprint {
    std::uint64_t value = 1469598103934665603ull;

    void bytes(const void* data, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) value = (value ^ b[i]) * 1099511628211ull;
    }
    void add(const std::string& s) {
        bytes(s.data(), s.size());
        add(s.size());
    }
    template <class T>
    void add(const T& v) {
        bytes(&v, sizeof v);
    }
};

}  // namespace engine

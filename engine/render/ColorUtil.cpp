/*
 * Tints surfaces in place and turns hex text into colours with channels from 0 to 1.
 */
#include "render/ColorUtil.hpp"

#include <utility>

namespace engine {

namespace {
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

void multiplyPixels(SDL_Surface* s, Uint32 tint) {
    Uint8 m[4] = {Uint8(tint >> 24), Uint8(tint >> 16), Uint8(tint >> 8), Uint8(tint)};
    // The factors start in RGBA byte order; BGRA has red and blue exchanged, so they are too.
    if (s->format->format == SDL_PIXELFORMAT_BGRA32)
        std::swap(m[0], m[2]);
    else if (s->format->format != SDL_PIXELFORMAT_RGBA32)
        return;
    for (int y = 0; y < s->h; ++y) {
        Uint8* px = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        // The division drops the remainder: 200 * 128 / 255 gives 100.
        for (int i = 0; i < s->w * 4; ++i) px[i] = Uint8(px[i] * m[i & 3] / 255);
    }
}

bool parseHexColor(const std::string& text, Color& out) {
    if (text.empty() || text[0] != '#') return false;
    std::string digits = text.substr(1);
    // Short forms double each digit, so "#f80" is read as ff8800.
    if (digits.size() == 3 || digits.size() == 4) {
        std::string wide;
        for (char c : digits) wide += std::string(2, c);
        digits = wide;
    }
    if (digits.size() != 6 && digits.size() != 8) return false;
    // Alpha keeps this 1 when only six digits are given.
    float channel[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < digits.size() / 2; ++i) {
        int hi = hexValue(digits[2 * i]), lo = hexValue(digits[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        channel[i] = float(hi * 16 + lo) / 255.0f;
    }
    // Written only once every digit has parsed, so a failure leaves the caller's colour alone.
    out = {channel[0], channel[1], channel[2], channel[3]};
    return true;
}

}  // namespace engine

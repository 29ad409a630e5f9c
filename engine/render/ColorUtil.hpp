#pragma once
// Colour helpers shared by the drawing code: conversion to SDL and parsing of "#rrggbb[aa]".
#include <string>

#include <SDL.h>

#include "core/Math.hpp"

namespace engine {

inline Uint8 toByte(float v) {
    return Uint8(clamp01(v) * 255.0f + 0.5f);
}
inline SDL_Color toSdl(Color c) {
    return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
}
inline Color operator*(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
inline Color lerpColor(Color a, Color b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}
// RGBA, one byte each, red highest.
inline Uint32 packRgba(SDL_Color c) {
    return Uint32(c.r) << 24 | Uint32(c.g) << 16 | Uint32(c.b) << 8 | c.a;
}
// Multiplies each pixel of an RGBA32 or BGRA32 surface by `tint` (packed RGBA) the way SDL's
// modulated blit does (channel * tint / 255), so a plain copy of the result blends to the pixels a
// modulated copy would; surfaces of other formats are left as they are.
void multiplyPixels(SDL_Surface* s, Uint32 tint);
// "#rgb", "#rgba", "#rrggbb" or "#rrggbbaa"; false for anything else.
bool parseHexColor(const std::string& text, Color& out);

}  // namespace engine

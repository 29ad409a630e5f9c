#include "render/PngFile.hpp"

#include <SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace engine {

namespace {
using Bytes = std::vector<unsigned char>;

size_t appendBytes(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* out = static_cast<Bytes*>(rw->hidden.unknown.data1);
    const auto* from = static_cast<const unsigned char*>(data);
    out->insert(out->end(), from, from + size * count);
    return count;
}

// The encoder's output, kept in memory: the file is then written in one go and checked.
bool encodePng(SDL_Surface* picture, Bytes& png, std::string& error) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        error = SDL_GetError();
        return false;
    }
    rw->write = appendBytes;
    rw->hidden.unknown.data1 = &png;
    const bool encoded = IMG_SavePNG_RW(picture, rw, 0) == 0;
    SDL_FreeRW(rw);
    if (!encoded) error = IMG_GetError();
    return encoded && !png.empty();
}

std::string systemError() {
    return std::strerror(errno);
}
}  // namespace

bool writePngFile(SDL_Surface* picture, const std::string& path, std::string& error) {
    Bytes png;
    if (!encodePng(picture, png, error)) return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = systemError();
        return false;
    }
    const bool written =
        std::fwrite(png.data(), 1, png.size(), file) == png.size() && std::fflush(file) == 0;
    if (!written) error = systemError();
    // The close flushes what is left and can fail on its own.
    if (std::fclose(file) != 0 && written) {
        error = systemError();
        return false;
    }
    return written;
}

}  // namespace engine

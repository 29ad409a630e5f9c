#pragma once
// A picture written as a PNG file, every step of the write checked: SDL_image closes the file
// it wrote without looking at the close, so a full disk (where the last bytes only fail when
// the file's buffer is flushed) came out as a written screenshot.
#include <string>

#include <SDL.h>

namespace engine {

// False with the reason in `error` when the file is not whole on return.
bool writePngFile(SDL_Surface* picture, const std::string& path, std::string& error);

}  // namespace engine

// CPU time to make one column of a landscape layer, as the game makes them while driving: every
// column of the far mountains and the near hills, plain and mirrored, at the widths F0 draws them
// at 1280x720 and 2340x1080, through the tiles' worker and upload on a software renderer.
// --rounds N times each set N times (= 3) and prints the fastest; --only NAME one picture.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>

#include "core/Content.hpp"
#include "render/caches/PictureLibrary.hpp"
#include "render/caches/PictureTiles.hpp"

using namespace engine;

namespace {

double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// Makes every column of the picture `width` pixels wide, as many at once as the tiles allow, and
// frees them again; CPU-ms of the whole process (the workers count) per column.
double msPerColumn(PictureLibrary& pictures, const std::string& name, int width, bool mirrored) {
    PictureTiles& tiles = pictures.tiles();
    const int columns = PictureTiles::columns(width);
    double start = processCpuMs();
    for (int c = 0; c < columns;) {
        while (!tiles.tile({name, width, mirrored, c})) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            tiles.tile({name, width, mirrored, c + 1});  // the next one on the other worker
            pictures.endFrame();
        }
        ++c;
    }
    double spent = processCpuMs() - start;
    for (int i = 0; i <= PictureTiles::KeepFrames + 1; ++i) pictures.endFrame();
    return spent / columns;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 3;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--rounds" && i + 1 < argc) rounds = std::max(1, std::atoi(argv[++i]));
        if (a == "--only" && i + 1 < argc) only = argv[++i];
    }
    Content content{Content::defaultRoot()};
    Content::setCurrent(&content);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    {
        PictureLibrary pictures(renderer);
        // F0's layers are 120 units wide; the camera shows 34 units from top to bottom.
        struct Width {
            const char* screen;
            int pixels;
        };
        for (const char* name : {"world/mountains_far", "world/hills_near"}) {
            if (!only.empty() && only != name) continue;
            for (Width w : {Width{"1280x720", 2541}, Width{"2340x1080", 3812}})
                for (bool mirrored : {false, true}) {
                    double best = 1e9;
                    for (int r = 0; r < rounds; ++r)
                        best = std::min(best, msPerColumn(pictures, name, w.pixels, mirrored));
                    std::printf("%-20s %-9s %-8s %6.2f CPU-ms a column (%d columns)\n", name,
                                w.screen, mirrored ? "mirrored" : "plain", best,
                                PictureTiles::columns(w.pixels));
                }
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    Content::setCurrent(nullptr);
    return 0;
}

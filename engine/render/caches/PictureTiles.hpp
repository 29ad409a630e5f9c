#pragma once
// Landscape-wide pictures (backdrop layers) kept as columns of tiles at their drawn size, each
// made only while it is on the screen or about to be: a whole layer at a phone's resolution, plain
// and mirrored, would hold some 14 MB, of which a screen shows about half. Tiles are rasterised
// on worker threads; the layers drift slowly, so a new column is rarely wanted and is made ahead
// of the edge it comes in from.
#include <algorithm>
#include <cstddef>
#include <future>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <SDL.h>

namespace engine {

class PictureLibrary;

class PictureTiles {
  public:
    static constexpr int TileWidth = 256;
    static constexpr std::size_t MaxJobs = 2;  // tiles rasterised at once
    static constexpr int KeepFrames = 2;       // frames an unused tile is kept

    // Columns of a tile each copied in up to three parts, to the pixel row: a landscape is clear
    // sky above its ridge, blended along it and opaque below, so most pixels are skipped or
    // copied without blending.
    static constexpr int StripWidth = 32;
    static constexpr int StripsPerTile = TileWidth / StripWidth;
    struct Strip {
        int top = 0, end = 0;            // the rows with anything in them
        int solidFrom = 0, solidTo = 0;  // the lowest run of rows opaque across the strip
        // Where the strip's rows above the tile's body and below it start in `ends`.
        int headAt = 0, tailAt = 0;
    };
    // The rows every strip has something in (the body) are kept the tile's width; each strip's
    // rows above and below the body only its own width, one strip after another in `ends`: a
    // ceiling's stalactites hang to different depths, and the full width down to the longest
    // one was mostly clear pixels.
    struct Tile {
        SDL_Texture* texture = nullptr;  // rows [top, bodyEnd) of the tile; none when it is clear
        SDL_Texture* ends = nullptr;     // StripWidth wide; none when every strip ends level
        int width = 0, height = 0;
        int top = 0, bodyEnd = 0;
        std::vector<Strip> strips;  // StripWidth pixels wide each, the last one narrower
    };
    // Where rows [from, to) of strip `strip` (or of the whole width, the body's rows only, for
    // -1) are kept: `each(texture, source, row)` for each piece, `row` the tile's row it starts
    // at.
    template <class Each>
    static void pieces(const Tile& tile, int strip, int from, int to, Each each);
    struct Key {
        std::string name;
        int width = 0;  // of the whole picture, texture pixels
        bool mirrored = false;
        int column = 0;
        // Multiplied into the pixels (RGBA, a byte each): a tinted layer is copied plainly.
        Uint32 tint = 0xffffffff;
        bool operator<(const Key& o) const {
            return std::tie(name, width, mirrored, column, tint) <
                   std::tie(o.name, o.width, o.mirrored, o.column, o.tint);
        }
    };

    explicit PictureTiles(PictureLibrary& library) : library_(library) {}
    ~PictureTiles();
    PictureTiles(const PictureTiles&) = delete;
    PictureTiles& operator=(const PictureTiles&) = delete;

    // The tile, marked as used this frame; when it is not there it is started (as a worker is
    // free) and nullptr is returned. Column `column` of a mirrored picture is counted from its
    // left edge as shown, so plain and mirrored copies share the tiles' places on the screen.
    const Tile* tile(const Key& key);
    // The tile when it is there, kept as if drawn (a cached drawing may be showing it); nothing
    // is started.
    const Tile* kept(const Key& key);
    // Copies `tile` 1:1 with its top-left at (x, y); strip i only above row `rows[i]` of the tile
    // when `rows` is given.
    static void copy(SDL_Renderer* renderer, const Tile& tile, int x, int y,
                     const int* rows = nullptr);
    // Columns across a picture `width` texture pixels wide.
    static int columns(int width) { return (width + TileWidth - 1) / TileWidth; }

    // Uploads tiles the workers finished and frees those no draw used for KeepFrames frames.
    void endFrame();
    bool busy() const { return !jobs_.empty(); }
    // Returns once every tile being made is done (the next endFrame or ask takes it over).
    void waitForJobs() {
        for (auto& [key, made] : jobs_) made.job.wait();
    }
    std::size_t count() const { return tiles_.size(); }

  private:
    // A column as its worker leaves it: the pixels in the frame's channel order, and all the
    // tile needs to know of them but its texture.
    struct Raster {
        std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> pixels{nullptr, SDL_FreeSurface};
        std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> ends{nullptr, SDL_FreeSurface};
        Tile tile;
    };
    using Job = std::future<Raster>;
    struct Kept {
        Tile tile;
        long lastUsed = 0;
    };
    struct Made {
        Job job;
        long lastUsed = 0;
    };
    void start(const Key& key);
    const Tile* finish(std::map<Key, Made>::iterator job);

    PictureLibrary& library_;
    std::map<Key, Kept> tiles_;
    std::map<Key, Made> jobs_;
    std::set<std::string> failed_;
    long frame_ = 0;
};

template <class Each>
void PictureTiles::pieces(const Tile& tile, int strip, int from, int to, Each each) {
    const int left = strip < 0 ? 0 : strip * StripWidth;
    const int width = strip < 0 ? tile.width : std::min(StripWidth, tile.width - left);
    auto piece = [&](SDL_Texture* texture, int x, int y, int a, int b) {
        if (b > a) each(texture, SDL_Rect{x, y + a, width, b - a}, a);
    };
    if (strip < 0) {
        piece(tile.texture, 0, -tile.top, std::max(from, tile.top), std::min(to, tile.bodyEnd));
        return;
    }
    const Strip& s = tile.strips[std::size_t(strip)];
    from = std::max(from, s.top), to = std::min(to, s.end);
    piece(tile.ends, 0, s.headAt - s.top, from, std::min(to, tile.top));
    piece(tile.texture, left, -tile.top, std::max(from, tile.top), std::min(to, tile.bodyEnd));
    piece(tile.ends, 0, s.tailAt - tile.bodyEnd, std::max(from, tile.bodyEnd), to);
}

}  // namespace engine

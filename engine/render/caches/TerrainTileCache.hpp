#pragma once
// Terrain painted once into square textures ("tiles") on a grid fixed to the terrain, then copied
// 1:1 each frame: a track's ground is thousands of triangles, which the software renderer fills
// slowly, but it hardly ever changes. Tiles are painted on the CPU (TerrainTilePainter) as they
// come into view, for the camera's zoom; all sky tiles are left out and tiles that came out fully
// opaque are kept in the screen's own pixel format and copied without blending, a plain memory
// copy in software (those along the surface have only their see-through runs blended). When the
// zoom, the terrain's fields or its position change, the terrain is drawn directly until they have
// held still for a few frames, then the tiles are made again, so a zooming camera does not remake
// tiles every frame. Terrain that is turned or scaled is always drawn directly.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <SDL.h>

#include "core/Math.hpp"
#include "render/TerrainTilePainter.hpp"

namespace engine {

struct RenderContext;
class TerrainRenderer;

class TerrainTileCache {
  public:
    static constexpr int TileSize = 256;    // pixels
    static constexpr int SettleFrames = 3;  // frames a new zoom or shape holds before tiles
    static constexpr int KeepFrames = 60;   // frames an unused tile is kept

    explicit TerrainTileCache(SDL_Renderer* renderer);
    ~TerrainTileCache();
    TerrainTileCache(const TerrainTileCache&) = delete;
    TerrainTileCache& operator=(const TerrainTileCache&) = delete;

    // Draws `terrain` from its tiles; false when it must be drawn directly this frame.
    bool draw(RenderContext& ctx, TerrainRenderer& terrain);
    // Ends a frame: frees tiles and terrains not drawn for a while.
    void endFrame();
    // Whether the last frame drew `terrain` from tiles (tests).
    bool drewFromTiles(const TerrainRenderer* terrain) const;
    std::size_t tileCount() const;

  private:
    // A tile in two bands of rows, either left out when it has none: from `edgeTop` the rows
    // along the surface (cut into runs that are clear and left out, solid and copied without
    // blending, and to blend), from `groundTop` down the rows of solid ground in the screen's
    // format. Rows above the surface are not kept.
    struct Tile {
        SDL_Texture* edge = nullptr;
        SDL_Texture* ground = nullptr;
        int edgeTop = 0, groundTop = 0;
        std::vector<SDL_Rect> solid, blended;  // in the edge's rows
        long lastUsed = 0;
        bool empty() const { return !edge && !ground; }
        void release();
    };
    // What the tiles were drawn from: the terrain's fields and place, and the zoom.
    struct Key {
        std::uint64_t shape = 0;
        float pixelsPerUnit = 0;
        bool operator==(const Key& o) const {
            return shape == o.shape && pixelsPerUnit == o.pixelsPerUnit;
        }
    };
    struct Entry {
        Key key, pending;
        int pendingFrames = 0;
        std::map<std::pair<int, int>, Tile> tiles;
        long lastDrawn = 0, lastTiled = -1;
        std::vector<Vec2> pointsSeen;  // the points the fingerprint below was taken of
        std::uint64_t pointsPrint = 0;
        std::string fillName;  // the picture `fill` was read from ("" = none read)
        FillTexture fill;
    };

    static std::uint64_t shapeOf(const TerrainRenderer& terrain, Entry& e);
    bool settled(Entry& e, const Key& key);
    void clear(Entry& e);
    Tile& tileAt(RenderContext& ctx, TerrainRenderer& terrain, Entry& e, int i, int j);
    void makeTile(RenderContext& ctx, TerrainRenderer& terrain, Entry& e, int i, int j, Tile& tile);
    // The fill picture's pixels for painting, nullptr for a plain fill; sets broken_ when the
    // picture cannot be read back.
    const FillTexture* fillOf(RenderContext& ctx, const TerrainRenderer& terrain, Entry& e);
    // A texture of `rows` of the new tile's pixels from `first` down; nullptr when it cannot be
    // made.
    SDL_Texture* upload(Uint32 format, SDL_BlendMode mode, int first, int rows);

    SDL_Renderer* renderer_;
    std::unordered_map<const TerrainRenderer*, Entry> entries_;
    std::vector<Uint32> pixels_;  // a new tile's pixels
    Uint32 opaqueFormat_;         // the screen's format when it is one a copy can take as is
    long frame_ = 0;
    bool broken_ = false;  // the renderer cannot make or read textures
};

}  // namespace engine

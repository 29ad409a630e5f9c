#pragma once
// The endless track's shape: pieces of the level vocabulary (run-ups, rollers, climbs and
// descents, washboard, crests, kickers, gaps) laid one after another from a seed, rougher,
// steeper and with longer gaps the further they lie, and cut into chunks of ground, coins and fuel
// cans for EndlessTrack to build. Only whole-number dice and the four operations of arithmetic go
// into a height, so a seed gives the same points on every machine.
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "core/Math.hpp"

namespace game::endless {

enum class PieceKind { Flat, Rollers, Slope, Washboard, Crest, Kicker, Gap, Pool, Spring };

struct Piece {
    PieceKind kind = PieceKind::Flat;
    double x0 = 0, length = 0;
    double y0 = 0, y1 = 0;  // height at its start and at its end
    double size = 0;        // hump height, crest or kicker rise, gap depth
    int humps = 0;          // rollers, washboard
    std::vector<engine::Vec2> coins;
    std::vector<engine::Vec2> cans;
    bool icy = false;  // its ground is ice
    double x1() const { return x0 + length; }
};

// One stretch of track to build: the ground's top edge (reaching one sample into the next chunk,
// so neighbouring colliders overlap by a segment and no wheel catches on a seam), and what lies on
// it.
struct Prop {
    engine::Vec2 at;  // its foot on the ground
    int kind = 0;     // which of the world's props
    float size = 0;   // 0..1 from the smallest to the largest
};

struct Chunk {
    int index = 0;
    double x0 = 0, x1 = 0;
    std::vector<engine::Vec2> ground;
    std::vector<engine::Vec2> coins;
    std::vector<engine::Vec2> cans;
    std::vector<Prop> props;
    std::vector<engine::Vec2> pools;             // the left end of each pool's surface
    std::vector<engine::Vec2> springs;           // the middle of each trampoline's mat
    std::vector<std::pair<double, double>> ice;  // stretches of ice, within the chunk
};

// How a world shapes the same vocabulary.
struct CourseStyle {
    double roughness = 1;  // hump and crest heights
    double steepness = 1;  // climbs and descents
    double gaps = 1;       // gap widths
    int propKinds = 0;     // trees, rocks, ... beside the track
    int propsPerChunk = 0;
    bool pools = false;    // mud or water in hollows of the track
    double iceShare = 0;   // of the calm pieces, how many are ice
    bool springs = false;  // trampolines set into the track
};

class EndlessCourse {
  public:
    static constexpr double ChunkLength = 200;
    static constexpr double Step = 1;      // between ground samples: washboard bumps are 4 wide
    static constexpr double StartX = -60;  // the back wall's foot; the vehicle starts at 0
    static constexpr double FullDifficulty = 12000;
    static constexpr double PoolWidth = 20;  // a pool's surface, rim to rim
    static constexpr double PoolDepth = 3.6;
    static constexpr double SpringWidth = 6;  // a trampoline's pit
    static constexpr double SpringDepth = 1.75;

    explicit EndlessCourse(std::uint64_t seed, CourseStyle style = {});

    std::uint64_t seed() const { return seed_; }
    // 0 at the start, 1 from FullDifficulty on.
    static double difficulty(double x);
    // The ground's height at x (>= StartX), laying pieces as far as needed.
    double heightAt(double x);
    // The chunk covering [index * ChunkLength, (index + 1) * ChunkLength); chunk 0 also holds the
    // run-up from StartX and the wall behind it.
    Chunk chunk(int index);
    // Pieces ending before x are not needed again.
    void forgetBefore(double x);
    std::size_t piecesHeld() const { return pieces_.size(); }

  private:
    const Piece& pieceAt(double x);
    void layNext();
    Piece makePiece(double x0, double y0, int index);
    void placeCoins(Piece& p, double from, double to);
    void placeProps(Chunk& c);
    static double heightIn(const Piece& p, double x);

    std::uint64_t seed_;
    CourseStyle style_;
    std::deque<Piece> pieces_;
    int laid_ = 0;
    double nextCan_ = 0;
};

}  // namespace game::endless

/*
 * Lays track pieces on demand and samples them into chunks. chunk() walks along x through
 * heightAt() and pieceAt(), which calls layNext() until the pieces reach that x. A new piece takes
 * its start from the previous one's end, and its kind depends on the previous kind and the
 * distance, so pieces are laid strictly in order. The deque pieces_ is what these methods share,
 * and forgetBefore() trims its front once the chunks there are built.
 */
#include "endless/EndlessCourse.hpp"

#include <algorithm>

#include "endless/EndlessRandom.hpp"

namespace game::endless {

namespace {

constexpr double RunUp = 100;          // flat from StartX before the first piece
constexpr double HeightBand = 60;      // the track leans back towards 0 beyond this
constexpr double SteepestSlope = 0.7;  // tan 35 degrees: what a climb's middle may reach
constexpr double CoinLift = 1.8;
constexpr double CanLift = 1.6;
constexpr double GapLead = 21;  // run-up and lip, to the hole's near wall (1 unit wide)
constexpr double GapLip = 1.2;
constexpr double GapDepth = 8;
constexpr double GapExitSlope = 0.6;  // the climb out of the hole, about 31 degrees
constexpr double GapRunOut = 20;

double clamp01(double v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// Level at both ends and steepest in the middle, where its slope is 1.5. The cap on a Slope's rise
// in makePiece() relies on that 1.5.
double smooth(double t) {
    return t * t * (3 - 2 * t);
}

// A hump over u in 0..1: 0 at both ends with a level foot, 1 in the middle.
double hump(double u) {
    double a = u * (1 - u);
    return 16 * a * a;
}

// Cuts off the whole part, which is right only for values from 0 up, as heightIn() passes.
double fraction(double v) {
    return v - static_cast<double>(static_cast<long long>(v));
}

constexpr int Kinds = 9;
constexpr double SpringLead = 10;  // run-up to a trampoline's pit

struct Weights {
    double of[Kinds] = {};
    // The weights need not add up to 1, because the roll is scaled by their total. With Flat 0.16,
    // Rollers 0.28 and a total of 0.8, a throw of 0.5 gives 0.4: that is past Flat, and the 0.24
    // left falls within Rollers. A weight of 0 is never picked here, and Flat at the end catches a
    // rounding remainder.
    PieceKind pick(EndlessRandom& rng) const {
        double total = 0;
        for (double w : of) total += w;
        double roll = rng.unit() * total;
        for (int k = 0; k < Kinds; ++k) {
            if (roll < of[k]) return static_cast<PieceKind>(k);
            roll -= of[k];
        }
        return PieceKind::Flat;
    }
};

Weights weightsAt(double x, PieceKind previous, const CourseStyle& style) {
    const double d = EndlessCourse::difficulty(x);
    Weights w;
    w.of[int(PieceKind::Flat)] = 0.16 - 0.08 * d;
    w.of[int(PieceKind::Rollers)] = 0.28;
    w.of[int(PieceKind::Slope)] = 0.22;
    w.of[int(PieceKind::Washboard)] = 0.08 + 0.08 * d;
    w.of[int(PieceKind::Crest)] = 0.06 + 0.12 * d;
    // Harder kinds wait for their distance: at x = 600 a kicker still has weight 0, and just
    // beyond it about 0.065.
    w.of[int(PieceKind::Kicker)] = x > 600 ? 0.06 + 0.1 * d : 0;
    w.of[int(PieceKind::Gap)] = x > 2500 ? 0.03 + 0.12 * d : 0;
    w.of[int(PieceKind::Pool)] = style.pools && x > 300 ? 0.07 : 0;
    w.of[int(PieceKind::Spring)] = style.springs && x > 400 ? 0.06 : 0;
    // A jump lands on something calm.
    if (previous == PieceKind::Kicker || previous == PieceKind::Gap) {
        w.of[int(PieceKind::Kicker)] = w.of[int(PieceKind::Gap)] = 0;
        w.of[int(PieceKind::Crest)] = w.of[int(PieceKind::Washboard)] = 0;
        w.of[int(PieceKind::Pool)] = w.of[int(PieceKind::Spring)] = 0;
    }
    return w;
}

}  // namespace

// The start piece runs from -60 to 100 at height 0 and counts as index 0, so the first random
// piece gets index 1. pieces_ is never empty from here on, which pieceAt(), layNext() and
// makePiece() need.
EndlessCourse::EndlessCourse(std::uint64_t seed, CourseStyle style) : seed_(seed), style_(style) {
    Piece start;
    start.kind = PieceKind::Flat;
    start.x0 = StartX;
    start.length = RunUp - StartX;
    pieces_.push_back(start);
    laid_ = 1;
    nextCan_ = 320;
}

double EndlessCourse::difficulty(double x) {
    return clamp01(x / FullDifficulty);
}

void EndlessCourse::layNext() {
    const Piece& last = pieces_.back();
    // makePiece() must finish before the push, since it reads pieces_.back() as the previous
    // piece.
    pieces_.push_back(makePiece(last.x1(), last.y1, laid_));
    ++laid_;
}

Piece EndlessCourse::makePiece(double x0, double y0, int index) {
    // Every piece has dice of its own, so the number of throws in one does not shift the throws of
    // the next. Adding or reordering throws within a piece still changes the track a seed gives,
    // as later pieces build on its end, its kind and nextCan_.
    EndlessRandom rng(EndlessRandom::mix(seed_, static_cast<std::uint64_t>(index)));
    const double d = difficulty(x0);
    Piece p;
    p.x0 = x0;
    p.y0 = p.y1 = y0;
    p.kind = weightsAt(x0, pieces_.back().kind, style_).pick(rng);
    switch (p.kind) {
        case PieceKind::Flat:
            p.length = rng.range(20, 50);
            break;
        case PieceKind::Rollers: {
            p.humps = 2 + static_cast<int>(rng.unit() * 3);
            const double width = rng.range(18, 30) - 6 * d;
            p.length = p.humps * width;
            // The hump's steepest slope is about 3.08 times size over width, so the cap of 0.16
            // times the width holds a roller to about 0.49.
            p.size = std::min(rng.range(0.8, 2.0 + 2.5 * d) * style_.roughness, 0.16 * width);
            break;
        }
        case PieceKind::Slope: {
            p.length = rng.range(30, 70);
            // Back towards the middle of the band the further the track has strayed from it.
            const double up = 0.5 - std::clamp(y0 / (2 * HeightBand), -0.45, 0.45);
            const double rise = rng.range(3, 8 + 14 * d) * style_.steepness;
            // For a length of 30 the rise is held to 14, which makes the middle exactly 0.7 steep.
            const double steepest = SteepestSlope / 1.5 * p.length;  // smoothstep's middle
            p.y1 = y0 + (rng.chance(up) ? 1 : -1) * std::min(rise, steepest);
            break;
        }
        case PieceKind::Washboard:
            p.humps = 6 + static_cast<int>(rng.unit() * 7);
            p.length = p.humps * rng.range(4, 6);
            p.size = (0.3 + 0.5 * d) * style_.roughness;
            break;
        case PieceKind::Crest:
            p.length = rng.range(24, 40);
            // The parabola is steepest at its feet, with slope 4 * size / length, hence the
            // division by 4: a crest 24 long is at most 4.2 high.
            p.size =
                std::min(rng.range(3, 6 + 8 * d) * style_.roughness, SteepestSlope / 4 * p.length);
            break;
        case PieceKind::Kicker:
            p.length = rng.range(36, 50);
            p.size = rng.range(1.5, 3 + 3 * d);
            p.y1 = y0 - 0.6 * p.size;
            break;
        case PieceKind::Pool:
            // A hollow the world's mud or water fills, and a run out of it.
            p.length = PoolWidth + 12;
            break;
        case PieceKind::Spring:
            // A trampoline in a pit, and a long calm stretch to come down on.
            p.length = SpringLead + SpringWidth + 50;
            break;
        case PieceKind::Gap:
            // A run-up with a lip, the hole (its far side a climb out, for a vehicle that fell
            // short), and a run to land on.
            p.size = GapDepth;
            p.humps = 0;
            // At full difficulty with gaps = 1 this is 21 + 11 + 13.3 + 20, about 65.3. heightIn()
            // works back from the length to find where the floor ends, so the two must change
            // together.
            p.length = GapLead + (3 + 8 * d) * style_.gaps + GapDepth / GapExitSlope + GapRunOut;
            break;
    }
    if (p.kind == PieceKind::Flat || p.kind == PieceKind::Rollers) {
        if (rng.chance(0.6)) placeCoins(p, p.x0 + 0.2 * p.length, p.x1());
    }
    const bool calm = p.kind != PieceKind::Kicker && p.kind != PieceKind::Gap &&
                      p.kind != PieceKind::Crest && p.kind != PieceKind::Pool &&
                      p.kind != PieceKind::Spring;
    // Ice on flat ground and down slopes: in a dip of rollers, or at the foot of a climb, a
    // vehicle on ice would have no way out.
    const bool icyHere = p.kind == PieceKind::Flat || (p.kind == PieceKind::Slope && p.y1 < p.y0);
    p.icy = calm && icyHere && x0 > 200 && rng.chance(style_.iceShare);
    // Cans come after the switch because heightIn() needs the finished shape. heightAt() would not
    // do, as this piece is not in pieces_ yet. A calm piece from 600 to 640 puts its can at 620,
    // and the next is due 330 to 450 further on.
    if (calm && x0 >= nextCan_) {
        const double x = x0 + 0.5 * p.length;
        p.cans.push_back({static_cast<float>(x), static_cast<float>(heightIn(p, x) + CanLift)});
        nextCan_ = x + 300 + 600 * d + rng.range(0, 120);
    }
    return p;
}

void EndlessCourse::placeCoins(Piece& p, double from, double to) {
    for (int i = 0; i < 5; ++i) {
        const double x = from + 4.0 * i;
        if (x >= to) break;
        p.coins.push_back({static_cast<float>(x), static_cast<float>(heightIn(p, x) + CoinLift)});
    }
}

// Each shape starts at y0 and ends at y1, so neighbouring pieces join without a step. Rollers and
// washboard manage it because t * humps is a whole number at the end, where the fraction and so
// the hump are 0.
double EndlessCourse::heightIn(const Piece& p, double x) {
    const double t = clamp01((x - p.x0) / p.length);
    switch (p.kind) {
        case PieceKind::Flat:
            return p.y0;
        case PieceKind::Slope:
            return p.y0 + (p.y1 - p.y0) * smooth(t);
        case PieceKind::Rollers:
        case PieceKind::Washboard:
            return p.y0 + p.size * hump(fraction(t * p.humps));
        case PieceKind::Crest: {
            const double u = 2 * t - 1;
            return p.y0 + p.size * (1 - u * u);
        }
        case PieceKind::Kicker: {
            // With size 2 the ramp curves up to y0 + 2 at t = 0.3, drops to y0 - 0.6 by 0.36, then
            // eases down to y1 at y0 - 1.2.
            const double low = p.y0 - 0.3 * p.size;
            if (t < 0.3) return p.y0 + p.size * (t / 0.3) * (t / 0.3);
            if (t < 0.36) return p.y0 + p.size + (low - p.y0 - p.size) * (t - 0.3) / 0.06;
            return low + (p.y1 - low) * smooth((t - 0.36) / 0.64);
        }
        case PieceKind::Pool: {
            const double s = x - p.x0;
            if (s >= PoolWidth) return p.y0;
            const double wall = 6;  // a climb out of the mud no steeper than 42 degrees
            const double inside = std::min(s, PoolWidth - s);
            return p.y0 - PoolDepth * (inside < wall ? smooth(inside / wall) : 1);
        }
        case PieceKind::Spring: {
            const double s = x - p.x0;
            const bool inPit = s > SpringLead && s < SpringLead + SpringWidth;
            return inPit ? p.y0 - SpringDepth : p.y0;
        }
        case PieceKind::Gap: {
            const double s = x - p.x0;
            const double exit = p.size / GapExitSlope;
            // The floor is whatever length remains after the lead, the climb out and the run-out.
            const double floorEnd = p.length - GapRunOut - exit;
            if (s < 8) return p.y0;
            if (s < 20) return p.y0 + GapLip * smooth((s - 8) / 12);
            if (s < GapLead) return p.y0 + GapLip + (-p.size - GapLip) * (s - 20);
            if (s < floorEnd) return p.y0 - p.size;
            if (s < floorEnd + exit) return p.y0 - p.size + GapExitSlope * (s - floorEnd);
            return p.y0;
        }
    }
    return p.y0;
}

const Piece& EndlessCourse::pieceAt(double x) {
    while (pieces_.back().x1() <= x) layNext();
    // A point on a joint belongs to the piece that starts there. The returned reference survives
    // further laying, since a deque's push_back leaves its elements in place, but not
    // forgetBefore() dropping that piece.
    for (const Piece& p : pieces_)
        if (x < p.x1()) return p;
    return pieces_.back();
}

double EndlessCourse::heightAt(double x) {
    return heightIn(pieceAt(x), x);
}

Chunk EndlessCourse::chunk(int index) {
    Chunk c;
    c.index = index;
    c.x0 = index * ChunkLength;
    c.x1 = c.x0 + ChunkLength;
    double from = c.x0;
    if (index == 0) {
        c.ground = {{-90, 90}, {-78, 24}, {-68, 4}};
        from = StartX;
    }
    // Chunk 1 gets samples from 200 to 401, one step past its end at 400.
    const int samples = static_cast<int>((c.x1 - from) / Step) + 1;
    for (int i = 0; i <= samples; ++i) {
        const double x = from + i * Step;
        c.ground.push_back({static_cast<float>(x), static_cast<float>(heightAt(x))});
    }
    // The sampling above has already laid pieces past x1, so this sees everything in the chunk.
    // Items are sorted by their own position in a half-open range, so one on a border goes to a
    // single chunk.
    for (const Piece& p : pieces_) {
        if (p.x1() <= c.x0 || p.x0 >= c.x1) continue;
        for (const engine::Vec2& v : p.coins)
            if (v.x >= c.x0 && v.x < c.x1) c.coins.push_back(v);
        for (const engine::Vec2& v : p.cans)
            if (v.x >= c.x0 && v.x < c.x1) c.cans.push_back(v);
        if (p.kind == PieceKind::Pool && p.x0 >= c.x0 && p.x0 < c.x1)
            c.pools.push_back({static_cast<float>(p.x0), static_cast<float>(p.y0)});
        const double mat = p.x0 + SpringLead + SpringWidth / 2;
        if (p.kind == PieceKind::Spring && mat >= c.x0 && mat < c.x1)
            c.springs.push_back({static_cast<float>(mat), static_cast<float>(p.y0)});
        // Ice is cut at the border instead: a piece from 180 to 230 gives 180 to 200 here and the
        // rest to the next chunk.
        if (p.icy) c.ice.push_back({std::max(p.x0, c.x0), std::min(p.x1(), c.x1)});
    }
    placeProps(c);
    return c;
}

void EndlessCourse::placeProps(Chunk& c) {
    if (style_.propKinds <= 0) return;
    // Dice of their own, so props never change the track.
    EndlessRandom rng(EndlessRandom::mix(~seed_, static_cast<std::uint64_t>(c.index)));
    for (int i = 0; i < style_.propsPerChunk; ++i) {
        // One prop per equal slot: with four to a chunk, prop 0 falls in the first 50 units, prop
        // 1 in the next 50.
        const double x = c.x0 + ChunkLength * (i + rng.unit()) / style_.propsPerChunk;
        const int kind = static_cast<int>(rng.unit() * style_.propKinds);
        const float size = static_cast<float>(rng.unit());
        // Skipping comes after all three throws, so a prop lost to a gap does not move those after
        // it.
        if (pieceAt(x).kind == PieceKind::Gap) continue;
        c.props.push_back({{static_cast<float>(x), static_cast<float>(heightAt(x))}, kind, size});
    }
}

// x must not pass the start of a chunk still to be built, because dropped pieces are not laid
// again. The last piece always stays, as layNext() continues from it.
void EndlessCourse::forgetBefore(double x) {
    while (pieces_.size() > 1 && pieces_.front().x1() < x) pieces_.pop_front();
}

}  // namespace game::endless

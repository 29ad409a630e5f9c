/*
 * Cuts an arbitrary outline into small convex, counter-clockwise pieces for Box2D. convexPieces()
 * runs the chain: weld close points, fix the winding, drop straight corners, then fan a convex
 * outline or clip ears off a concave one, with the convex hull as the last resort. The order
 * matters, because the later steps read a positive turn as a convex corner, which holds only for
 * counter-clockwise points. The functions share no state and work on copies.
 */
#include "physics/ShapeGeometry.hpp"

#include <algorithm>
#include <cmath>

namespace engine::geometry {

namespace {
float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
// Turn at b on the way a -> b -> c: positive for a left (counter-clockwise) turn.
float turn(Vec2 a, Vec2 b, Vec2 c) {
    return cross(b - a, c - b);
}
bool nearlyStraight(Vec2 a, Vec2 b, Vec2 c) {
    // The turn equals both edge lengths times the sine of the angle, so scaling the limit by the
    // lengths makes the test independent of the outline's size. A corner that folds straight back
    // also counts as straight.
    return std::fabs(turn(a, b, c)) <= 1e-5f * (b - a).length() * (c - b).length();
}
bool inTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // Expects a counter-clockwise triangle; points on its border count as inside.
    return cross(b - a, p - a) >= 0 && cross(c - b, p - b) >= 0 && cross(a - c, p - c) >= 0;
}
float area(const std::vector<Vec2>& piece) {
    return 0.5f * signedArea2(piece);
}
// Box2D welds corners closer than half its slop and aborts when fewer than three are left.
bool cornersApart(const std::vector<Vec2>& piece) {
    // Compares all pairs, not just neighbours, since a thin piece can bring opposite corners
    // together.
    for (std::size_t i = 0; i < piece.size(); ++i)
        for (std::size_t k = i + 1; k < piece.size(); ++k)
            if ((piece[i] - piece[k]).length() < WeldDistance) return false;
    return true;
}

// Every piece starts at corner 0 and shares one more corner with the piece before it, hence the
// step of maxVertices - 2. Ten corners with a limit of 8 give 0..7 and then 0, 7, 8, 9. The limit
// must be at least 3, or the step would not advance.
std::vector<std::vector<Vec2>> fan(const std::vector<Vec2>& convex, int maxVertices) {
    std::vector<std::vector<Vec2>> out;
    const int n = static_cast<int>(convex.size());
    if (n <= maxVertices) return {convex};
    for (int i = 1; i < n - 1; i += maxVertices - 2) {
        std::vector<Vec2> piece{convex[0]};
        for (int k = i; k < std::min(n, i + maxVertices - 1); ++k) piece.push_back(convex[k]);
        if (piece.size() >= 3) out.push_back(std::move(piece));
    }
    return out;
}
}  // namespace

bool isFinite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Twice the enclosed area, positive for counter-clockwise points: a unit square gives 2 or -2. No
// points give 0.
float signedArea2(const std::vector<Vec2>& points) {
    float sum = 0;
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) sum += cross(points[i], points[(i + 1) % n]);
    return sum;
}

std::vector<Vec2> weld(const std::vector<Vec2>& points, bool closed) {
    std::vector<Vec2> out;
    for (Vec2 p : points) {
        if (!isFinite(p)) continue;
        // Measures from the last point kept, not the last one read, so a long run of tiny steps
        // still leaves points along the way.
        if (out.empty() || (p - out.back()).length() >= WeldDistance) out.push_back(p);
    }
    while (closed && out.size() >= 2 && (out.back() - out.front()).length() < WeldDistance)
        out.pop_back();
    return out;
}

std::vector<Vec2> removeCollinear(const std::vector<Vec2>& points) {
    std::vector<Vec2> pts = points;
    bool removed = true;
    // Repeats until a pass removes nothing, because taking out one corner changes the angles at
    // its neighbours. Fewer than 3 points can be left.
    while (removed && pts.size() >= 3) {
        removed = false;
        for (std::size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
            const std::size_t n = pts.size();
            if (nearlyStraight(pts[(i + n - 1) % n], pts[i], pts[(i + 1) % n])) {
                pts.erase(pts.begin() + static_cast<long>(i));
                removed = true;
                // Looks at the same index again, where the next point now sits. At 0 the unsigned
                // index wraps round and the loop's ++i brings it back to 0.
                --i;
            }
        }
    }
    return pts;
}

bool isConvex(const std::vector<Vec2>& pts) {
    const std::size_t n = pts.size();
    if (n < 3) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (turn(pts[i], pts[(i + 1) % n], pts[(i + 2) % n]) <= 0) return false;
    return true;
}

// Monotone chain: sorted from left to right, the lower edge is built forwards and the upper one
// backwards, popping each corner that does not turn left. The result is counter-clockwise.
std::vector<Vec2> convexHull(std::vector<Vec2> pts) {
    std::sort(pts.begin(), pts.end(),
              [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (pts.size() < 3) return pts;
    std::vector<Vec2> hull(2 * pts.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {  // lower half
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // `lower` keeps the upper half from popping corners of the lower one. The first index used is
    // size - 2, as the rightmost point is already in the hull.
    for (std::size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {  // upper half
        while (k >= lower && turn(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // The walk ends on its starting point, so the repeated last entry is dropped.
    hull.resize(k - 1);
    return hull;
}

// Ear clipping: cuts off a left-turning corner whose triangle holds no other point, until three
// points are left. Each round removes at least one point or gives up, so it ends.
std::vector<std::vector<Vec2>> triangulate(const std::vector<Vec2>& ccw) {
    std::vector<Vec2> pts = ccw;
    std::vector<std::vector<Vec2>> out;
    while (pts.size() > 3) {
        const std::size_t n = pts.size();
        bool clipped = false;
        for (std::size_t i = 0; i < n && !clipped; ++i) {
            Vec2 a = pts[(i + n - 1) % n], b = pts[i], c = pts[(i + 1) % n];
            if (turn(a, b, c) <= 0) continue;
            bool empty = true;
            for (std::size_t k = 0; k < n && empty; ++k) {
                if (k == i || k == (i + 1) % n || k == (i + n - 1) % n) continue;
                if (inTriangle(pts[k], a, b, c)) empty = false;
            }
            if (!empty) continue;
            out.push_back({a, b, c});
            pts.erase(pts.begin() + static_cast<long>(i));
            clipped = true;
        }
        if (clipped) continue;
        // No ear: either a straight corner is left over from clipping, or the outline is not
        // simple.
        std::vector<Vec2> straightened = removeCollinear(pts);
        // Returns nothing, not even the triangles found so far, so that convexPieces() sees an
        // empty result and takes the hull.
        if (straightened.size() == pts.size()) return {};
        pts = std::move(straightened);
    }
    if (pts.size() == 3 && turn(pts[0], pts[1], pts[2]) > 0) out.push_back(pts);
    return out;
}

std::vector<std::vector<Vec2>> convexPieces(const std::vector<Vec2>& outline, int maxVertices) {
    std::vector<Vec2> pts = weld(outline, true);
    if (pts.size() < 3) return {};
    if (signedArea2(pts) < 0) std::reverse(pts.begin(), pts.end());
    pts = removeCollinear(pts);
    if (pts.size() < 3 || area(pts) < MinPieceArea) return {};

    std::vector<std::vector<Vec2>> pieces;
    if (isConvex(pts)) {
        pieces = fan(pts, maxVertices);
    } else {
        pieces = triangulate(pts);
        // The hull also fills the outline's hollows, so the collider can be larger than the drawn
        // shape.
        if (pieces.empty()) pieces = fan(convexHull(pts), maxVertices);
    }
    // Clipping can leave slivers even in a good outline; only those pieces are dropped, and the
    // result may be empty.
    std::erase_if(pieces, [](const std::vector<Vec2>& p) {
        return p.size() < 3 || area(p) < MinPieceArea || !cornersApart(p);
    });
    return pieces;
}

}  // namespace engine::geometry

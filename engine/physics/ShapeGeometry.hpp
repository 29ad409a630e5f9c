#pragma once
// Geometry that keeps Box2D's shape rules: polygons of at most 8 convex vertices with some area,
// chains whose neighbouring points are further apart than its tolerance.
#include <vector>

#include "core/Math.hpp"

namespace engine::geometry {

// Points closer than this are welded into one (twice Box2D's linear slop, so transforms cannot
// bring welded neighbours back under the slop).
inline constexpr float WeldDistance = 0.01f;
// Smaller pieces are dropped: Box2D asserts on polygons without area.
inline constexpr float MinPieceArea = 1e-5f;

bool isFinite(Vec2 v);
// Twice the signed area; positive for counter-clockwise points.
float signedArea2(const std::vector<Vec2>& points);
// Drops non-finite points and points closer than WeldDistance to the one before (and, for a closed
// outline, the last point when it is close to the first).
std::vector<Vec2> weld(const std::vector<Vec2>& points, bool closed);
// Removes points that lie on the line through their neighbours (closed outline).
std::vector<Vec2> removeCollinear(const std::vector<Vec2>& points);
bool isConvex(const std::vector<Vec2>& ccwPoints);
std::vector<Vec2> convexHull(std::vector<Vec2> points);
// Triangles of a simple polygon by ear clipping; empty when the outline is not simple.
std::vector<std::vector<Vec2>> triangulate(const std::vector<Vec2>& ccwPoints);
// Convex pieces of at most `maxVertices` points, each counter-clockwise with area: the outline
// itself when it is convex and small enough, fan pieces of a large convex outline, triangles of a
// concave one (its convex hull when it crosses itself).
std::vector<std::vector<Vec2>> convexPieces(const std::vector<Vec2>& outline, int maxVertices = 8);

}  // namespace engine::geometry

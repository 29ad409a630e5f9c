/*
 * Gives each polyline point the offset that keeps a strip's edges parallel to its segments, by
 * joining the left normals of the two segments that meet there.
 */
#include "render/PolylineMath.hpp"

#include <algorithm>

namespace engine {

namespace {
Vec2 leftNormal(Vec2 a, Vec2 b) {
    Vec2 d = b - a;
    float len = d.length();
    if (len < 1e-6f) return {0, 1};
    return {-d.y / len, d.x / len};
}
}  // namespace

std::vector<Vec2> mitreOffsets(const std::vector<Vec2>& pts, bool loop, float limit) {
    std::size_t n = pts.size();
    std::vector<Vec2> out(n, Vec2(0, 1));
    if (n < 2) return out;
    for (std::size_t i = 0; i < n; ++i) {
        bool hasPrev = i > 0 || loop, hasNext = i + 1 < n || loop;
        Vec2 prev = hasPrev ? leftNormal(pts[(i + n - 1) % n], pts[i]) : Vec2();
        Vec2 next = hasNext ? leftNormal(pts[i], pts[(i + 1) % n]) : Vec2();
        if (!hasPrev) {
            out[i] = next;
            continue;
        }
        if (!hasNext) {
            out[i] = prev;
            continue;
        }
        Vec2 sum = prev + next;
        float len = sum.length();
        // The line doubles back on itself here, so the normals cancel and give no direction to
        // scale.
        if (len < 1e-6f) {
            out[i] = next;
            continue;
        }
        Vec2 dir = sum / len;
        float cosHalf = dir.x * next.x + dir.y * next.y;
        // At a right-angle corner cosHalf is 0.707, so the offset is 1.414 long; sharper corners
        // stop at limit.
        out[i] = dir * std::min(limit, 1.0f / std::max(cosHalf, 1e-3f));
    }
    return out;
}

}  // namespace engine

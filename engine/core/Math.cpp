#include "core/Math.hpp"

namespace engine {

Quat Quat::fromEuler(float xDeg, float yDeg, float zDeg) {
    // Applied z first, then x, then y, so a y turn squeezes the already rotated picture.
    float cx = std::cos(xDeg * Deg2Rad * 0.5f), sx = std::sin(xDeg * Deg2Rad * 0.5f);
    float cy = std::cos(yDeg * Deg2Rad * 0.5f), sy = std::sin(yDeg * Deg2Rad * 0.5f);
    float cz = std::cos(zDeg * Deg2Rad * 0.5f), sz = std::sin(zDeg * Deg2Rad * 0.5f);
    Quat qx{cx, sx, 0, 0}, qy{cy, 0, sy, 0}, qz{cz, 0, 0, sz};
    return qy * qx * qz;
}

Quat Quat::operator*(const Quat& o) const {
    return {w * o.w - x * o.x - y * o.y - z * o.z, w * o.x + x * o.w + y * o.z - z * o.y,
            w * o.y - x * o.z + y * o.w + z * o.x, w * o.z + x * o.y - y * o.x + z * o.w};
}

Vec3 Quat::rotate(Vec3 v) const {
    Quat p{0, v.x, v.y, v.z};
    Quat r = (*this) * p * inverse();
    return {r.x, r.y, r.z};
}

Quat Quat::normalized() const {
    float n = std::sqrt(w * w + x * x + y * y + z * z);
    if (n < 1e-12f) return {};
    return {w / n, x / n, y / n, z / n};
}

Quat Quat::slerp(Quat a, Quat b, float t) {
    float d = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
    if (d < 0) {  // q and -q are the same turn: take the nearer one
        b = {-b.w, -b.x, -b.y, -b.z};
        d = -d;
    }
    float wa = 1 - t, wb = t;
    if (d < 0.9995f) {
        float theta = std::acos(d), s = std::sin(theta);
        wa = std::sin((1 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return Quat{wa * a.w + wb * b.w, wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z}
        .normalized();
}

float Quat::zDegrees() const {
    // Euler z of a z-then-x-then-y rotation: the y parts of the rotated x and y axes.
    float m10 = rotate({1, 0, 0}).y, m11 = rotate({0, 1, 0}).y;
    if (std::fabs(m10) < 1e-9f && std::fabs(m11) < 1e-9f) {
        Vec3 r = rotate({1, 0, 0});
        return wrapDegrees(std::atan2(r.y, r.x) * Rad2Deg);
    }
    return wrapDegrees(std::atan2(m10, m11) * Rad2Deg);
}

float wrapDegrees(float deg) {
    float d = std::fmod(deg, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

}  // namespace engine

#include "physics/MassCheck.hpp"

#include <cmath>

namespace engine::masscheck {

namespace {
// Inertia about the centre is inertia about the origin minus mass * distance²; below this share
// of the origin's inertia the difference is rounding noise and may come out zero or negative.
constexpr float MinCentreShare = 1e-6f;
}  // namespace

bool sound(float mass, b2Vec2 centre, float inertiaAboutOrigin, bool fixedRotation) {
    if (!std::isfinite(mass) || !std::isfinite(inertiaAboutOrigin) || !centre.IsValid())
        return false;
    if (mass <= 0 || fixedRotation || inertiaAboutOrigin <= 0) return true;
    float aboutCentre = inertiaAboutOrigin - mass * b2Dot(centre, centre);
    return std::isfinite(aboutCentre) && aboutCentre > inertiaAboutOrigin * MinCentreShare;
}

bool soundWith(const b2Body& body, const b2Shape& shape, float density) {
    if (body.GetType() != b2_dynamicBody || !(density > 0)) return true;
    b2MassData md;
    shape.ComputeMass(&md, density);
    float mass = md.mass, inertia = md.I;
    b2Vec2 weighted = md.mass * md.center;
    for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
        if (f->GetDensity() == 0) continue;
        f->GetMassData(&md);
        mass += md.mass;
        weighted += md.mass * md.center;
        inertia += md.I;
    }
    if (!std::isfinite(mass) || !weighted.IsValid()) return false;
    b2Vec2 centre = mass > 0 ? (1.0f / mass) * weighted : b2Vec2(0, 0);
    return sound(mass, centre, inertia, body.IsFixedRotation());
}

}  // namespace engine::masscheck

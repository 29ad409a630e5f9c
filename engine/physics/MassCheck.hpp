#pragma once
// Box2D aborts when a dynamic body's mass or turning inertia comes out infinite, or its inertia
// about the centre of mass not above zero: a huge shape or density, or a small shape far from its
// body's origin (the inertia about the centre is then lost to float rounding). These checks say
// beforehand whether a body's mass data would pass.
#include <box2d/box2d.h>

namespace engine::masscheck {

// True when mass data with this mass, centre (body space) and inertia about the body's origin
// leaves a clearly positive inertia about the centre. `fixedRotation` bodies need no inertia.
bool sound(float mass, b2Vec2 centre, float inertiaAboutOrigin, bool fixedRotation);

// True when adding `shape` with `density` to `body` leaves the body's mass data sound (always for
// bodies that are not dynamic, and for shapes without density).
bool soundWith(const b2Body& body, const b2Shape& shape, float density);

}  // namespace engine::masscheck

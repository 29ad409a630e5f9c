#include "vehicle/AutopilotRules.hpp"

#include <algorithm>
#include <cmath>

namespace game::autopilot {

namespace {

constexpr float Degrees = 57.29578f;
// The body's centre rides this high over the ground on its wheels.
constexpr float RideHeight = 1.4f;
constexpr float FlightStep = 0.04f;
constexpr float LongestFlight = 6;
// How far ahead the turn in the air is led, in seconds of the present turning speed.
constexpr float TurnLead = 0.12f;
constexpr float AngleTolerance = 6;
// On the ground: past this nose-up angle the gas would tip the vehicle over backwards.
constexpr float TippingAngle = 55;
constexpr float RightingAngle = 70;
constexpr int JumpHoldFrames = 5;
// Frames off the ground before the air pedals take over (a bump is not a flight).
constexpr int AirFrames = 3;

float wrap(float deg) {
    return std::remainder(deg, 360.0f);
}

float ground(const View& v, float x) {
    return v.groundAt ? v.groundAt(x) : 0.0f;
}

// The mean slope over the next stretch, in degrees.
float slopeAhead(const View& v, float from, float to) {
    float rise = ground(v, v.position.x + to) - ground(v, v.position.x + from);
    return std::atan2(rise, to - from) * Degrees;
}

bool wantBoost(const View& v) {
    float speed = v.velocity.length();
    if (speed < 6) return true;  // stuck at a steep bit
    return slopeAhead(v, 4, 24) > 8 && speed < 32 && v.angle < 35;
}

Pedals onGround(const View& v, Memory& m) {
    Pedals p;
    p.gas = v.angle < TippingAngle;
    p.reverse = v.angle > RightingAngle;
    bool want = wantBoost(v) && v.boostMeter > 0.15f;
    p.boost = want != v.boostOn;
    if (m.jumpHeld > 0) {
        p.jump = ++m.jumpHeld <= JumpHoldFrames;
        if (!p.jump) m.jumpHeld = 0;
    } else if (v.jumpReady && gapAhead(v)) {
        p.jump = true;
        m.jumpHeld = 1;
    }
    return p;
}

// A back flip is begun only at take-off, when the flight leaves time for a whole turn and for
// settling on the wheels afterwards.
void maybeStartFlip(const View& v, Memory& m) {
    float landingX = 0;
    float t = timeToLand(v, landingX);
    float settle = std::abs(wrap(v.angle - slopeAngle(v, landingX))) / AirTurnRate;
    m.flipping = t > 360 / AirTurnRate + settle + 0.45f && v.angle > -30 && v.angle < 70;
    m.turned = 0;
}

Pedals inAir(const View& v, Memory& m) {
    Pedals p;
    if (!m.airborne) {
        m.airborne = true;
        maybeStartFlip(v, m);
    } else {
        m.turned += wrap(v.angle - m.lastAngle);
    }
    if (m.flipping && m.turned < 300) {
        p.gas = true;
        return p;
    }
    m.flipping = false;
    float landingX = 0;
    timeToLand(v, landingX);
    float error = wrap(v.angle - slopeAngle(v, landingX)) + v.angularVelocity * TurnLead;
    p.reverse = error > AngleTolerance;
    p.gas = error < -AngleTolerance;
    return p;
}

}  // namespace

float slopeAngle(const View& v, float x) {
    return std::atan2(ground(v, x + 1.5f) - ground(v, x - 1.5f), 3.0f) * Degrees;
}

float timeToLand(const View& v, float& landingX) {
    engine::Vec2 p = v.position, vel = v.velocity;
    float t = 0;
    while (t < LongestFlight) {
        t += FlightStep;
        vel.y -= v.gravity * FlightStep;
        p.x += vel.x * FlightStep;
        p.y += vel.y * FlightStep;
        if (p.x - v.position.x > SightAhead || p.y - RideHeight <= ground(v, p.x)) break;
    }
    landingX = std::min(p.x, v.position.x + SightAhead);
    return t;
}

bool gapAhead(const View& v) {
    const float x0 = v.position.x, base = ground(v, x0);
    float edge = 0;
    for (float d = 2; d <= 14; d += 1)
        if (ground(v, x0 + d) < base - 5) {
            edge = x0 + d - 1;
            break;
        }
    if (edge == 0) return false;
    bool rim = false;
    for (float d = edge - x0 + 4; d <= 45 && !rim; d += 1) rim = ground(v, x0 + d) > base - 3;
    if (!rim) return false;  // a drop to lower ground: nothing to clear
    // Leaving the edge at today's speed along the ground's slope there: does it come down on the
    // far side?
    View flight = v;
    // The slope on the near side of the edge, where the wheels leave it.
    float slope = std::atan2(ground(v, edge) - ground(v, edge - 3), 3.0f);
    float speed = std::max(v.velocity.x, 0.0f);
    flight.position = {edge, ground(v, edge) + RideHeight};
    flight.velocity = {speed * std::cos(slope), speed * std::sin(slope)};
    float landingX = 0;
    timeToLand(flight, landingX);
    return ground(v, landingX) < base - 5 && edge - x0 < 7;
}

Pedals decide(const View& v, Memory& m) {
    m.airFrames = v.grounded ? 0 : m.airFrames + 1;
    Pedals p;
    if (m.airFrames < AirFrames) {
        m.airborne = false;
        m.flipping = false;
        p = onGround(v, m);
    } else {
        p = inAir(v, m);
        p.boost = false;
    }
    m.lastAngle = v.angle;
    return p;
}

}  // namespace game::autopilot

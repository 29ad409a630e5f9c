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
// A rise of this much over half a unit is a sheer step, not a slope.
constexpr float SheerRise = 0.6f;
// The wheels roll up a step this high; a higher one needs a jump.
constexpr float ClimbableStep = 1.1f;
// Ground this far under the vehicle's own ahead of it is a hole.
constexpr float GapDepth = 5;
// The front wheel's contact is about this far ahead of the body's centre.
constexpr float FrontWheelAhead = 4;
// A full jump: the pedal held this many frames lifts the vehicle JumpLift units.
constexpr float JumpFramesPerLift = 40;
constexpr float JumpLift = 2.5f;
constexpr float JumpHeadroom = 1.0f;
constexpr float HighestJump = 6;
constexpr int ShortestJump = 10, LongestJump = 70;
// The pedal charges once a frame; the game draws 50 a second.
constexpr float FramesPerSecond = 50;
// How much of the jump meter a second of holding takes, as a player learns it on the first jumps.
constexpr float MeterPerSecondHeld = 0.6f;
// Over washboard bumps the wheels keep the ground below this speed.
constexpr float BumpySpeed = 22;
constexpr float NoLimit = 1e9f;
// Under a roof lower than this over the ground a bounce or a jump can put the head into it; the
// driver keeps to a crawl that keeps the wheels down.
constexpr float LowRoof = 10;
constexpr float RoofSpeed = 16;
// Stuck: this long with the gas down and less speed than this, then back off for a run-up.
constexpr int StuckFrames = 75, RockingFrames = 45;
constexpr float StuckSpeed = 1.5f;
constexpr int UnstickJump = 30;
// Not moving for this long, the vehicle rests on something even with its wheels in the air.
constexpr int RestingFrames = 10;
// Frames off the ground before the air pedals take over (a bump is not a flight).
constexpr int AirFrames = 3;

float wrap(float deg) {
    return std::remainder(deg, 360.0f);
}

float ground(const View& v, float x) {
    return v.groundAt ? v.groundAt(x) : 0.0f;
}

float roof(const View& v, float x) {
    return v.roofAt ? v.roofAt(x) : NoLimit;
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

bool still(const View& v) {
    return std::abs(v.velocity.x) < StuckSpeed && std::abs(v.velocity.y) < StuckSpeed;
}

// Backs off for a run-up once the gas has held the vehicle still for a while (a hole, a wedge).
bool rockBack(const View& v, Memory& m, Pedals& p) {
    if (m.rockingFrames > 0) {
        --m.rockingFrames;
        p.reverse = true;
        p.boost = v.boostOn;  // off while backing
        return true;
    }
    m.stuckFrames = still(v) ? m.stuckFrames + 1 : 0;
    if (m.stuckFrames < StuckFrames) return false;
    m.stuckFrames = 0;
    // Every other try a hop, if the meter holds one: wheels hung off the ground on loose rocks
    // or a crest find no grip to back off with.
    if (++m.unstickTries % 2 == 0 && v.jumpReady && m.jumpHeld == 0) {
        m.jumpFrames = UnstickJump;
        m.jumpHeld = 1;
        return false;
    }
    m.rockingFrames = RockingFrames;
    return false;
}

bool jumpRule(const View& v, Memory& m) {
    if (m.jumpHeld > 0) {
        if (++m.jumpHeld <= m.jumpFrames) return true;
        m.jumpHeld = 0;
        return false;
    }
    if (!v.jumpReady || roofAhead(v)) return false;
    // Hung on a step between the wheels: the step under the body counts too.
    Ledge ledge = ledgeAhead(v, m.stuckFrames > StuckFrames / 3 ? -FrontWheelAhead : 1);
    if (ledge && timeToJump(v, ledge)) {
        m.jumpFrames = jumpFramesFor(ledge.height);
        // A jump the meter runs dry on falls short: wait at the foot for it to fill.
        if (v.jumpMeter < m.jumpFrames / FramesPerSecond * MeterPerSecondHeld) return false;
    } else if (gapAhead(v))
        m.jumpFrames = JumpHoldFrames;
    else
        return false;
    m.jumpHeld = 1;
    return true;
}

Pedals onGround(const View& v, Memory& m) {
    Pedals p;
    if (rockBack(v, m, p)) return p;
    p.gas = v.angle < TippingAngle && v.velocity.x < speedLimit(v);
    p.reverse = v.angle > RightingAngle;
    bool want = wantBoost(v) && v.boostMeter > 0.15f && p.gas && !roofAhead(v);
    p.boost = want != v.boostOn;
    p.jump = jumpRule(v, m);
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

Ledge ledgeAhead(const View& v, float from) {
    const float x0 = v.position.x;
    const float reach = std::min(SightAhead, 8 + std::max(v.velocity.x, 0.0f) * 1.6f);
    const float base = ground(v, x0);
    for (float d = from; d < reach; d += 0.5f) {
        float foot = ground(v, x0 + d);
        // The far wall of a hole is no ledge to jump onto from its near side: that is a gap.
        if (foot < base - GapDepth) return {};
        if (ground(v, x0 + d + 0.5f) - foot < SheerRise) continue;
        float top = foot;
        for (float e = 0.5f; e <= 3; e += 0.5f) top = std::max(top, ground(v, x0 + d + e));
        // Higher than a jump lifts: a trampoline's ledge, or a wall to stop at.
        if (top - foot > HighestJump) return {};
        if (top - foot > ClimbableStep) return {d, top - foot};
        d += 3;  // a step the wheels take: look on past its top
    }
    return {};
}

int jumpFramesFor(float height) {
    float frames = JumpFramesPerLift * std::sqrt((height + JumpHeadroom) / JumpLift);
    return std::clamp(static_cast<int>(std::lround(frames)), ShortestJump, LongestJump);
}

bool timeToJump(const View& v, const Ledge& ledge) {
    int frames = jumpFramesFor(ledge.height);
    // Charging takes the frames held; after the release the lift takes about a third of a
    // second more for a middling jump, longer for a bigger one.
    float lead = frames / FramesPerSecond + 0.3f * frames / JumpFramesPerLift;
    float speed = std::max(v.velocity.x, 0.5f);
    return (ledge.distance - FrontWheelAhead) / speed <= lead;
}

bool bumpyAhead(const View& v) {
    const float x0 = v.position.x;
    int turns = 0;
    float last = 0;
    for (float d = -4; d < 36; d += 1) {
        float rise = ground(v, x0 + d + 1) - ground(v, x0 + d);
        if (std::abs(rise) < 0.25f) continue;
        if (last != 0 && (rise > 0) != (last > 0)) ++turns;
        last = rise;
    }
    return turns >= 4;
}

bool roofAhead(const View& v) {
    const float x0 = v.position.x;
    const float reach = 12 + std::max(v.velocity.x, 0.0f) * 1.2f;
    for (float d = -6; d < reach; d += 1)
        if (roof(v, x0 + d) - ground(v, x0 + d) < LowRoof) return true;
    return false;
}

float speedLimit(const View& v) {
    float limit = bumpyAhead(v) ? BumpySpeed : NoLimit;
    return roofAhead(v) ? std::min(limit, RoofSpeed) : limit;
}

Pedals decide(const View& v, Memory& m) {
    m.stillFrames = still(v) ? m.stillFrames + 1 : 0;
    m.airFrames = v.grounded || m.stillFrames > RestingFrames ? 0 : m.airFrames + 1;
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

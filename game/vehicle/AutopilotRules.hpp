#pragma once
// What the level-checking autopilot does with what it sees: gas on the ground but eased over
// washboard bumps, boost up the slopes and towards a gap, a jump charged to the height of a
// ledge ahead or in front of a gap, rocking back out of a hole it is stuck in, and in the air the
// pedals that turn the vehicle so that it lands on its wheels (or, with time enough in the air, a
// back flip first). Pure functions over a
// view a player has on screen, so the driving can be tested without a scene.
#include <functional>

#include "core/Math.hpp"

namespace game::autopilot {

// What a player sees of the run: the vehicle's place, speed and angle, whether its wheels touch,
// and the track ahead (the ground's height at an x within sight).
struct View {
    engine::Vec2 position;                   // the vehicle body
    engine::Vec2 velocity;                   // units per second
    float angle = 0;                         // degrees, -180..180, positive nose up
    float angularVelocity = 0;               // degrees per second
    bool grounded = false;                   // a wheel touches the ground
    float gravity = 20;                      // units per second squared, downwards
    bool boostOn = false;                    // the boost button glows
    float boostMeter = 1;                    // the boost meter's fill, 0..1
    bool jumpReady = true;                   // the jump meter holds a charge
    float jumpMeter = 1;                     // the jump meter's fill, 0..1
    std::function<float(float x)> groundAt;  // the track's height at x
    std::function<float(float x)> roofAt;    // a low roof's underside over x; very high: none
};

struct Pedals {
    bool gas = false;
    bool reverse = false;
    bool boost = false;  // the toggle is pressed this frame
    bool jump = false;   // held; a release fires the jump
};

// What the driver remembers from frame to frame.
struct Memory {
    bool airborne = false;
    bool flipping = false;
    float turned = 0;  // degrees turned since the flip began
    float lastAngle = 0;
    int jumpHeld = 0;    // frames the jump has been held
    int jumpFrames = 0;  // frames this jump is to be held (its strength)
    int airFrames = 0;
    int stuckFrames = 0;    // frames on the ground with the gas down and hardly any speed
    int rockingFrames = 0;  // frames left of backing off for a run-up
    int unstickTries = 0;
    int stillFrames = 0;  // frames with hardly any speed, on the wheels or not
};

// A sheer step up ahead that the wheels cannot roll over: how far ahead of the body its foot is
// and how high it rises.
struct Ledge {
    float distance = 0;
    float height = 0;
    explicit operator bool() const { return height > 0; }
};

// Ahead of the vehicle the track is seen this far (a screen and a half at the zoomed-out camera).
constexpr float SightAhead = 110;
// The vehicle turns about this fast in the air while a pedal is held.
constexpr float AirTurnRate = 200;

// The ground's slope at x as an angle in degrees (positive uphill).
float slopeAngle(const View& v, float x);
// Seconds until the body, flying freely, comes down to the ground (the height of its wheels above
// the body's centre allowed for); `landingX` gets where. A flight longer than the sight reaches
// ends at its edge.
float timeToLand(const View& v, float& landingX);
// A gap or a sheer drop in the track within the next stretch that the vehicle would not clear on
// its own speed.
bool gapAhead(const View& v);

// The nearest ledge within the next stretch from `from` units ahead of the body (none: height 0).
Ledge ledgeAhead(const View& v, float from = 1);
// Frames to hold the jump for a lift of `height` units, and whether to start charging now for a
// ledge.
int jumpFramesFor(float height);
bool timeToJump(const View& v, const Ledge& ledge);
// Short bumps close together ahead: full throttle would throw the vehicle off them.
bool bumpyAhead(const View& v);
// A low roof over the stretch the vehicle is about to drive (or is under).
bool roofAhead(const View& v);
// The speed to hold over the ground ahead (a very large one: no limit).
float speedLimit(const View& v);

// This frame's pedals.
Pedals decide(const View& v, Memory& m);

}  // namespace game::autopilot

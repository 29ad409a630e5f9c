#pragma once
// A particle effect: dust, mud, exhaust, sparks, confetti. Simulated on game time in update, drawn
// as one batch of quads in its sorting layer.
// Scene fields:
//   "playOnAwake" (= true), "looping" (= true), "duration" (s, = 5), "emitting" (emission on/off,
//   = true), "rateOverTime" (particles/s, = 10), "bursts" ([[time, count], ...] within a cycle),
//   "startLifetime", "startSpeed", "startSize" ([min, max]), "startColor",
//   "colorOverLife" ({"times", "colors"}, multiplies the start colour), "sizeOverLife" (multipliers
//   spread evenly over the life, e.g. [1, 0.2]), "gravity" ([x, y] world units/s^2), "drag" (1/s),
//   "shape": {"type": "cone" | "box" | "circle", "angle" (cone half-angle, deg, = 25),
//             "radius" (= 0.1), "box" ([w, h]), "rotation" (deg; 0 emits along the object's +y)},
//   "simulationSpace" ("world" = particles stay where they were born, or "local" = they move with
//   the object), "maxParticles" (= 500), "picture" (empty = soft squares), "additive" (= false),
//   "randomSeed" (0 = different every run), plus the Renderer fields.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Registry.hpp"
#include "render/Gradient.hpp"
#include "render/Renderer.hpp"

namespace engine {

struct ScreenQuad;
class ParticleCanvas;

struct ParticleShape {
    enum class Type { Cone, Box, Circle };
    Type type = Type::Cone;
    float angle = 25;
    float radius = 0.1f;
    Vec2 box{1, 1};
    float rotation = 0;
    void fields(FieldVisitor& v);
};

class ParticleEffect : public Renderer {
    TT_COMPONENT(ParticleEffect)
  public:
    struct Particle {
        Vec2 position, velocity;
        float age = 0, lifetime = 1, size = 1;
    };

    void fields(FieldVisitor& v) override;
    void operations(Operations& ops) override;
    void awake() override;
    void update() override;
    void draw(RenderContext& ctx) override;

    // Starts (or restarts the cycle of) the effect.
    void play();
    // Stops emitting; living particles finish their lives unless `clear`.
    void stop(bool clear = false);
    void clear() { particles_.clear(); }
    // Emits `count` particles now, whether or not the effect is playing.
    void emit(int count);
    // Playing: started and not stopped; a non-looping effect stops by itself once its cycle is over
    // and its particles are gone.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting && (looping || cycleTime_ < duration); }
    std::size_t particleCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Advances the effect by `dt` seconds (update calls it with the frame's game time).
    void simulate(float dt);

    bool playOnAwake = true;
    bool looping = true;
    float duration = 5;
    bool emitting = true;
    float rateOverTime = 10;
    // The share of every effect's rate and bursts that is emitted (the battery saver's fewer
    // particles).
    static inline float emittedShare = 1;
    std::vector<Vec2> bursts;
    Vec2 startLifetime{1, 1};
    Vec2 startSpeed{1, 2};
    Vec2 startSize{0.2f, 0.3f};
    Color startColor;
    Gradient colorOverLife;
    std::vector<float> sizeOverLife;
    Vec2 gravity{0, 0};
    float drag = 0;
    ParticleShape shape;
    bool worldSpace = true;
    int maxParticles = 500;
    std::string picture;
    bool additive = false;
    int randomSeed = 0;

  private:
    float random01();
    float range(Vec2 r) { return lerp(r.x, r.y, random01()); }
    float sizeFactor(float t) const;
    void emitOne();
    void emitDue(float from, float to);
    ScreenQuad screenQuad(const RenderContext& ctx, const Particle& p, float size) const;
    // Software: the whole effect as one cloud (see ParticleCanvas) when its particles share one
    // colour; false when it must be drawn particle by particle.
    bool drawCloud(RenderContext& ctx, ParticleCanvas& canvas);
    // Software: the particle copied 1:1 from its picture rasterised at the drawn size.
    bool drawSized(RenderContext& ctx, const ScreenQuad& q, Color color);
    // Software: the same from a copy with the tint at the life fraction `t` (rounded to a step)
    // already in its pixels, which blends faster than a tinted copy; additive ones stay modulated.
    bool drawTinted(RenderContext& ctx, const ScreenQuad& q, float t);

    std::vector<Particle> particles_;
    bool playing_ = false;
    float cycleTime_ = 0;
    float rateCarry_ = 0;
    std::uint32_t rng_ = 1;
};

}  // namespace engine

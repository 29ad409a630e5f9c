/*
 * Spawns, moves and draws the particles of one scene object. play starts a cycle; simulate ages
 * the living particles, then has emitDue work out which bursts and how much of the steady rate
 * fall in the time just passed, and emit and emitOne add them to particles_. Drawing only reads
 * that vector: the software path tries one shared cloud, then tinted or sized copies, then quads,
 * while the other path gathers one batch of triangles. awake must seed rng_ before the first
 * emission for a seeded run to repeat.
 */
#include "fx/ParticleEffect.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "core/ContentError.hpp"
#include "core/Excerpt.hpp"
#include "core/Scene.hpp"
#include "core/SceneEvents.hpp"
#include "core/SceneObject.hpp"
#include "core/Time.hpp"
#include "fx/ParticleCanvas.hpp"
#include "render/ColorUtil.hpp"
#include "render/DrawnSizes.hpp"
#include "render/FramePainter.hpp"
#include "render/QuadDraw.hpp"
#include "render/RenderContext.hpp"
#include "render/caches/PictureLibrary.hpp"
#include "render/software/SoftwareCopy.hpp"

namespace engine {

namespace {
// Indexed by ParticleShape::Type, so the order must match the enum: Cone, Box, Circle.
const char* ShapeNames[] = {"cone", "box", "circle"};
// A dust cloud holds a few hundred particles; a hundred thousand already takes whole frames.
constexpr int MostParticles = 100000;
// Cycles of a looping effect run through in one step: a tiny duration would otherwise loop
// for ever within a frame. Past this the step skips whole cycles, whose particles could not all
// live anyway.
constexpr int MostCyclesPerStep = 64;

// In software a particle is drawn from a copy with its tint already in its pixels; tints are
// taken at this many points of a life and widths rounded to steps of this ratio, so a dust
// cloud of a few hundred particles needs only a hundred or so copies.
constexpr float TintSteps = 16;
constexpr float WidthStep = 1.08f;
constexpr float ExactWidths = 16;  // widths up to this are kept to the pixel

// Widths up to 16 are only rounded; larger ones snap to the nearest 16 * 1.08^n, so that nearly
// equal sizes share one copy. A width of 100 lies 23.8 steps up, takes step 24 and gives 101.
int steppedWidth(float width) {
    if (width <= ExactWidths) return int(std::lround(width));
    float steps = std::round(std::log(width / ExactWidths) / std::log(WidthStep));
    return int(std::lround(ExactWidths * std::pow(WidthStep, steps)));
}

Vec2 rotated(Vec2 v, float deg) {
    float a = deg * Deg2Rad, c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

void ParticleShape::fields(FieldVisitor& v) {
    // The current name goes in first, so a visitor that leaves it alone keeps the type. The name's
    // position in ShapeNames becomes the enum value.
    std::string name = ShapeNames[int(type)];
    v("type", name);
    auto it = std::find(std::begin(ShapeNames), std::end(ShapeNames), name);
    if (it == std::end(ShapeNames))
        throw ContentError("ParticleEffect.shape.type: unknown shape '" + name +
                           "' (cone, box, circle)");
    type = Type(it - std::begin(ShapeNames));
    v("angle", angle);
    v("radius", radius);
    v("box", box);
    v("rotation", rotation);
}

void ParticleEffect::fields(FieldVisitor& v) {
    Renderer::fields(v);
    v("playOnAwake", playOnAwake);
    v("looping", looping);
    v("duration", duration);
    v("emitting", emitting);
    v("rateOverTime", rateOverTime);
    v("bursts", bursts);
    v("startLifetime", startLifetime);
    v("startSpeed", startSpeed);
    v("startSize", startSize);
    v("startColor", startColor);
    v("colorOverLife", colorOverLife);
    v("sizeOverLife", sizeOverLife);
    requireDrawnSize("ParticleEffect.startSize", startSize.x);
    requireDrawnSize("ParticleEffect.startSize", startSize.y);
    for (float k : sizeOverLife) requireDrawnSize("ParticleEffect.sizeOverLife", k);
    v("gravity", gravity);
    v("drag", drag);
    v("shape", shape);
    std::string space = worldSpace ? "world" : "local";
    v("simulationSpace", space);
    if (space != "world" && space != "local")
        throw ContentError("ParticleEffect.simulationSpace: '" + excerpt(space) +
                           "' is not world or local");
    worldSpace = space == "world";
    v("maxParticles", maxParticles);
    // Code can still set maxParticles outside this range later, so emit clamps it again.
    if (maxParticles < 0 || maxParticles > MostParticles)
        throw ContentError("ParticleEffect.maxParticles: " + std::to_string(maxParticles) +
                           " is not within 0.." + std::to_string(MostParticles));
    v("picture", picture);
    v("additive", additive);
    v("randomSeed", randomSeed);
}

void ParticleEffect::operations(Operations& ops) {
    ops("Play", [this] { play(); });
    ops("Stop", [this] { stop(); });
}

void ParticleEffect::awake() {
    // xorshift never leaves a state of zero, so the clock's value gets its lowest bit set; a seed
    // other than 0 needs no such help.
    rng_ = randomSeed != 0
               ? std::uint32_t(randomSeed)
               : std::uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()) | 1u;
    if (playOnAwake) play();
}

float ParticleEffect::random01() {
    // xorshift32: cheap, and repeatable from a seed for tests.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result may be 0 but stays below 1.
    return float(rng_ >> 8) / float(1u << 24);
}

// Living particles are kept, and the carried fraction of the rate is dropped. The window from -1
// to 0 brings no steady emission, as emitDue returns before it.
void ParticleEffect::play() {
    playing_ = true;
    cycleTime_ = 0;
    rateCarry_ = 0;
    emitDue(-1, 0);  // bursts at time 0
}

void ParticleEffect::stop(bool clearParticles) {
    playing_ = false;
    if (clearParticles) particles_.clear();
}

void ParticleEffect::emit(int count) {
    // Only as many as there is room for: a burst of 2^31 must not loop 2^31 times to do nothing.
    int room = std::max(0, std::min(maxParticles, MostParticles) - int(particles_.size()));
    std::size_t before = particles_.size();
    for (int i = 0, n = std::min(count, room); i < n; ++i) emitOne();
    if (particles_.size() > before)
        SceneEvents::of(scene()).add("particles", long(particles_.size() - before));
}

namespace {
// Counts from the file as they become whole particles; anything past an int is past the room.
int wholeCount(float n) {
    // The bound comes before the cast, because converting a float too large for int is undefined.
    // NaN fails both comparisons and gives 0, as negative values do.
    return n >= float(MostParticles) ? MostParticles : n > 0 ? int(n) : 0;
}
}  // namespace

// Picks an offset and a direction in the shape's frame and applies the shape's rotation. World
// particles also take the emitter's pose here, once; local ones get it in screenQuad, at each
// draw.
void ParticleEffect::emitOne() {
    if (int(particles_.size()) >= std::max(0, maxParticles)) return;
    Particle p;
    Vec2 offset, dir{0, 1};
    switch (shape.type) {
        case ParticleShape::Type::Cone:
            offset = {(random01() * 2 - 1) * shape.radius, 0};
            dir = rotated({0, 1}, (random01() * 2 - 1) * shape.angle);
            break;
        case ParticleShape::Type::Box:
            offset = {(random01() - 0.5f) * shape.box.x, (random01() - 0.5f) * shape.box.y};
            break;
        case ParticleShape::Type::Circle: {
            // The square root spreads points evenly over the disc: a draw of 0.25 gives half the
            // radius, and the disc inside that is a quarter of the area.
            float a = random01() * 2 * Pi, r = std::sqrt(random01()) * shape.radius;
            dir = {std::cos(a), std::sin(a)};
            offset = dir * r;
            break;
        }
    }
    // Born where the emitter is drawn, so a stream from a moving exhaust stays even between
    // physics steps.
    Vec3 at, s;
    Quat q;
    if (worldSpace) scene().drawnPoses().worldFrame(object(), at, q, s);
    const float angle = worldSpace ? q.zDegrees() : 0;
    float turn = shape.rotation + angle;
    // The offset takes the shape's rotation, then the object's scale, then its angle; with an
    // uneven scale another order gives another place. The direction is turned but not scaled, so
    // the emitter's size leaves the speed alone.
    offset = rotated(offset, shape.rotation);
    dir = rotated(dir, turn);
    if (worldSpace) {
        offset = rotated({offset.x * s.x, offset.y * s.y}, angle);
        p.position = at.xy() + offset;
    } else {
        p.position = offset;
    }
    p.velocity = dir * range(startSpeed);
    // The lower bound keeps age / lifetime from dividing by zero when drawing.
    p.lifetime = std::max(1e-3f, range(startLifetime));
    p.size = range(startSize);
    particles_.push_back(p);
}

// Emission scheduled in the cycle window (from, to]: the rate's share and the bursts inside it.
void ParticleEffect::emitDue(float from, float to) {
    if (!emitting) return;
    // The window excludes from and includes to, so a burst on the border of two steps fires once.
    // Rounding up keeps small bursts alive: a count of 5 at a share of 0.5 gives 3.
    for (Vec2 b : bursts)
        if (b.x > from && b.x <= to) emit(wholeCount(std::ceil(b.y * emittedShare)));
    if (to <= 0) return;
    // Fractions wait in rateCarry_: at full share, a rate of 10 over 0.25 s makes 2.5, so 2 are
    // emitted and 0.5 stays; the next 0.25 s then brings 3.
    rateCarry_ += std::max(0.0f, rateOverTime) * emittedShare * (to - std::max(from, 0.0f));
    int n = wholeCount(rateCarry_);
    // At the cap the rest is dropped, or a huge carry would keep refilling the effect in later
    // steps.
    rateCarry_ = n == MostParticles ? 0 : rateCarry_ - float(n);
    emit(n);
}

void ParticleEffect::update() {
    simulate(Time::deltaTime);
}

void ParticleEffect::simulate(float dt) {
    if (dt <= 0) return;
    // Age first, so particles born in this step start at age zero.
    float damp = drag > 0 ? std::exp(-drag * dt) : 1.0f;
    // Velocity changes before position, so gravity already acts in this step. The damping of a
    // given speed depends on time, not on the number of steps: with drag 2, two steps of 0.25 s
    // and one of 0.5 s both multiply it by exp(-1).
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + gravity * dt) * damp;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    // A stopped effect gets this far, so its remaining particles still age and die.
    if (!playing_) return;
    float from = cycleTime_, to = cycleTime_ + dt;
    if (looping && duration > 0) {
        // The remainder plus one duration leaves a single whole cycle for the loop. With a
        // duration of 0.001 the limit is 0.064, so a step reaching 0.1 is cut down this way.
        if (to >= duration * MostCyclesPerStep) to = std::fmod(to, duration) + duration;
        // Each cycle is finished before the next begins: with a duration of 5, cycleTime_ at 4.9
        // and dt 0.2, the windows are (4.9, 5], the bursts at 0, then (0, 0.1].
        while (to >= duration) {
            emitDue(from, duration);
            from -= duration;
            to -= duration;
            emitDue(-1, 0);  // the next cycle's bursts at its start
            from = 0;
        }
        emitDue(from, to);
        cycleTime_ = to;
        return;
    }
    // A single cycle is cut off at duration, and no later burst fires. The effect still counts as
    // playing until its last particle is gone.
    emitDue(from, std::min(to, duration));
    cycleTime_ = to;
    if (cycleTime_ >= duration && particles_.empty()) playing_ = false;
}

float ParticleEffect::sizeFactor(float t) const {
    if (sizeOverLife.empty()) return 1;
    if (sizeOverLife.size() == 1) return sizeOverLife[0];
    // Entries are spaced evenly over the life: [1, 0.2] at t = 0.5 gives 0.6. Holding i at the
    // last but one keeps i + 1 inside the vector at t = 1, where the lerp reaches the last entry.
    float x = clamp01(t) * float(sizeOverLife.size() - 1);
    std::size_t i = std::min(std::size_t(x), sizeOverLife.size() - 2);
    return lerp(sizeOverLife[i], sizeOverLife[i + 1], x - float(i));
}

ScreenQuad ParticleEffect::screenQuad(const RenderContext& ctx, const Particle& p,
                                      float size) const {
    // The order matters to others: corners 0 and 1 span the width, the midpoint of 0 and 2 is the
    // centre, and draw pairs corners with uvs by index.
    static const Vec2 corners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    ScreenQuad q;
    for (int i = 0; i < 4; ++i) {
        Vec2 w = p.position + corners[i] * size;
        if (!worldSpace) w = object().transformPoint({w.x, w.y, 0}).xy();
        q.corner[i] = ctx.view.worldToScreen(w);
    }
    return q;
}

void ParticleEffect::draw(RenderContext& ctx) {
    if (particles_.empty()) return;
    const bool copied = ctx.painter().copiesBeatTriangles();
    if (copied && ctx.particleCanvas && drawCloud(ctx, *ctx.particleCanvas)) return;
    const Picture* pic = picture.empty() ? nullptr : ctx.pictures->get(picture);
    GeometryBatch& b = ctx.batch;
    static const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    SDL_Texture* tex = pic ? pic->texture : nullptr;
    if (tex) SDL_SetTextureBlendMode(tex, additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    for (const auto& p : particles_) {
        float t = p.age / p.lifetime;
        Color c = startColor * colorOverLife.evaluate(t);
        if (c.a <= 0.004f) continue;
        ScreenQuad q = screenQuad(ctx, p, p.size * sizeFactor(t));
        // One batch of triangles, or one copy per particle where copies 1:1 are fastest.
        if (copied && !drawTinted(ctx, q, t) && !drawSized(ctx, q, c))
            drawQuad(ctx.renderer, b, tex, q, c);
        else if (!copied)
            b.quad(q.corner, uvs, toSdl(c));
    }
    b.draw(ctx.renderer, tex);
    // The texture comes from the picture library, so the blend mode set above must not stay on it
    // for other users.
    if (tex) SDL_SetTextureBlendMode(tex, pic->opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

bool ParticleEffect::drawCloud(RenderContext& ctx, ParticleCanvas& canvas) {
    if (picture.empty() || additive) return false;
    struct Placed {
        const ParticleCanvas::Mask* mask;
        int x, y;
        Uint8 alpha;
    };
    // Everything is gathered before canvas.begin, so a refusal midway leaves nothing drawn that
    // the particle-by-particle fallback would double. Mask pointers are used after the loop and
    // must outlast further canvas.mask calls.
    std::vector<Placed> placed;
    const SDL_Rect screen{0, 0, ctx.view.width, ctx.view.height};
    SDL_Rect bounds{};
    SDL_Color color{};
    bool colored = false;
    for (const auto& p : particles_) {
        float t = p.age / p.lifetime;
        Color c = startColor * colorOverLife.evaluate(t);
        if (c.a <= 0.004f) continue;
        SDL_Color sc = toSdl(c);
        // One colour for all, or the cloud would not be one colour laid over and over.
        if (!colored) color = sc;
        colored = true;
        // Alpha is not compared, as each placed mask carries its own.
        if (sc.r != color.r || sc.g != color.g || sc.b != color.b) return false;
        ScreenQuad q = screenQuad(ctx, p, p.size * sizeFactor(t));
        int width = steppedWidth((q.corner[1] - q.corner[0]).length());
        if (width < 1) continue;  // under a pixel: nothing to see
        const ParticleCanvas::Mask* m = canvas.mask(picture, width);
        if (!m || !m->white) return false;
        Vec2 center = (q.corner[0] + q.corner[2]) * 0.5f;
        SDL_Rect at{int(std::lround(center.x - m->width * 0.5f)),
                    int(std::lround(center.y - m->height * 0.5f)), m->width, m->height};
        SDL_Rect seen;
        if (!SDL_IntersectRect(&at, &screen, &seen)) continue;
        if (placed.empty()) bounds = seen;
        SDL_UnionRect(&bounds, &seen, &bounds);
        placed.push_back({m, at.x, at.y, sc.a});
    }
    // Nothing visible still counts as drawn, which spares draw its fallback loop.
    if (placed.empty()) return true;
    if (!canvas.begin(bounds)) return false;
    for (const Placed& p : placed) canvas.add(*p.mask, p.x, p.y, p.alpha);
    return canvas.finish(color);
}

bool ParticleEffect::drawTinted(RenderContext& ctx, const ScreenQuad& q, float t) {
    if (picture.empty() || additive) return false;
    // Rounding t limits a life to 17 tints, so particles can share copies: t = 0.3 is 4.8 steps,
    // becomes step 5 and takes the colour at 0.3125.
    Color c = startColor * colorOverLife.evaluate(std::round(t * TintSteps) / TintSteps);
    float width = (q.corner[1] - q.corner[0]).length();
    const Picture* pic = ctx.pictures->tinted(picture, steppedWidth(width), toSdl(c));
    if (!pic) return false;
    Vec2 center = (q.corner[0] + q.corner[2]) * 0.5f;
    SDL_Rect dst{int(std::lround(center.x - pic->textureWidth * 0.5f)),
                 int(std::lround(center.y - pic->textureHeight * 0.5f)), pic->textureWidth,
                 pic->textureHeight};
    if (!pic->opaque) SDL_SetTextureBlendMode(pic->texture, SDL_BLENDMODE_BLEND);
    renderCopy(ctx.renderer, pic->texture, nullptr, &dst);
    return true;
}

bool ParticleEffect::drawSized(RenderContext& ctx, const ScreenQuad& q, Color color) {
    if (picture.empty()) return false;
    float width = (q.corner[1] - q.corner[0]).length();
    const Picture* pic = ctx.pictures->sized(picture, int(std::lround(width)));
    if (!pic) return false;
    SDL_Color c = toSdl(color);
    Vec2 center = (q.corner[0] + q.corner[2]) * 0.5f;
    SDL_Rect dst{int(std::lround(center.x - pic->textureWidth * 0.5f)),
                 int(std::lround(center.y - pic->textureHeight * 0.5f)), pic->textureWidth,
                 pic->textureHeight};
    SDL_SetTextureBlendMode(pic->texture, additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    // Colour and alpha are state of the texture, not of the single copy, so they are put back to
    // neutral below; otherwise the next user of this texture would inherit the particle's tint.
    SDL_SetTextureColorMod(pic->texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(pic->texture, c.a);
    renderCopy(ctx.renderer, pic->texture, nullptr, &dst);
    SDL_SetTextureColorMod(pic->texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(pic->texture, 255);
    SDL_SetTextureBlendMode(pic->texture, pic->opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    return true;
}

}  // namespace engine

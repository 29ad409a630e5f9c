/*
 * Gathers the coverage of many particles of one colour in a byte per pixel, then blends the result
 * onto the target once. A cloud takes begin, an add for each particle with a picture from mask,
 * and finish, which tries the software frame's own memory first and a streaming texture otherwise.
 * These steps share the bounds, the row spans and the let-through bytes, which the next begin
 * takes over. endFrame must run once a frame: it renews the rasterising allowance and drops unused
 * masks, so a Mask pointer must not be kept across it.
 */
#include "fx/ParticleCanvas.hpp"

#include <algorithm>

#include "core/Content.hpp"
#include "core/ContentError.hpp"
#include "render/PictureRasterizer.hpp"
#include "render/caches/PictureLibrary.hpp"
#include "render/software/PixelRows.hpp"
#include "render/software/SoftwareCopy.hpp"

namespace engine {

namespace {
// Rows of coverage are stamped a whole vector at a time (see PixelRows::stamp): both the masks
// and the canvas keep that many bytes beyond their last row.
constexpr int StampSlack = PixelRows::StampSlack;

// Where a row of coverage starts and ends, both 0 when it has none.
std::pair<int, int> covered(const Uint8* row, int n) {
    // Only the ends are trimmed, gaps inside stay: 0 3 0 5 0 gives {1, 4}.
    int first = 0, end = n;
    while (first < n && row[first] == 0) ++first;
    // The backward loop below stops only at a covered pixel, so an empty row has to leave here.
    if (first == n) return {0, 0};
    while (row[end - 1] == 0) --end;
    return {first, end};
}

// The coverage of a rasterised picture, and whether all of it is white.
void readMask(SDL_Surface* s, ParticleCanvas::Mask& m) {
    m.width = s->w;
    m.height = s->h;
    m.alpha.resize(std::size_t(s->w) * s->h + StampSlack);
    m.rows.resize(std::size_t(s->h));
    m.white = true;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // Rows are stepped by pitch, as a surface may pad them. Pixels are read as 32-bit values,
        // so the surface must have such a format.
        const Uint32* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(row[x], s->format, &r, &g, &b, &a);
            m.alpha[std::size_t(y) * s->w + x] = a;
            // Pixels without coverage do not count, whatever colour they hold.
            m.white = m.white && (a == 0 || (r == 255 && g == 255 && b == 255));
        }
        m.rows[std::size_t(y)] = covered(m.alpha.data() + std::size_t(y) * s->w, s->w);
    }
    SDL_UnlockSurface(s);
}

}  // namespace

ParticleCanvas::~ParticleCanvas() {
    // SDL frees a renderer's textures along with it, so the canvas must be destroyed before its
    // renderer.
    if (texture_) SDL_DestroyTexture(texture_);
}

ParticleCanvas::Widths& ParticleCanvas::masksOf(const std::string& picture) {
    // The end iterator stands for no picture at hand and is tested first, as it cannot be
    // dereferenced.
    if (lastPicture_ == masks_.end() || lastPicture_->first != picture)
        lastPicture_ = masks_.try_emplace(picture).first;
    return lastPicture_->second;
}

const ParticleCanvas::Mask* ParticleCanvas::mask(const std::string& picture, int width) {
    Widths& widths = masksOf(picture);
    if (auto it = widths.find(width); it != widths.end()) {
        // Refused masks (width 0) are marked as used too, so a picture that cannot be rasterised
        // is not tried again while particles keep asking for it.
        it->second.lastUsed = frame_;
        return it->second.width > 0 ? &it->second : nullptr;
    }
    const Picture* info = PictureLibrary::describe(picture);
    if (!info || width < 1 || !(info->designSize.x > 0)) return nullptr;
    // Width times the height it would get, in doubles so that a huge width cannot overflow. A
    // square picture passes up to 320 pixels wide.
    if (double(width) * width * info->designSize.y / info->designSize.x > LargestMask)
        return nullptr;
    // No entry is made here, so a later frame can still rasterise this width.
    if (madeThisFrame_ >= MasksPerFrame) return nullptr;
    ++madeThisFrame_;
    Mask& m = widths[width];  // stays empty (refused) when it cannot be rasterised
    m.lastUsed = frame_;
    try {
        SDL_Surface* s =
            PictureRasterizer::rasterize(Content::current()->json("art/" + picture + ".json"),
                                         width / info->designSize.x, picture);
        if (s) {
            readMask(s, m);
            SDL_FreeSurface(s);
        }
    } catch (const ContentError&) {
        // The picture library logs the broken picture when the particles fall back to it.
    }
    return m.width > 0 ? &m : nullptr;
}

bool ParticleCanvas::begin(const SDL_Rect& bounds) {
    // The sides are tested before the product, which keeps it within an int. 1024 by 256 just
    // passes, 1024 by 257 does not.
    if (!renderer_ || bounds.w < 1 || bounds.h < 1 || bounds.w > LargestSide ||
        bounds.h > LargestSide || bounds.w * bounds.h > LargestArea)
        return false;
    bounds_ = bounds;
    // Left as it is: a row is cleared only as far as particles reach into it.
    through_.resize(std::size_t(bounds.w) * bounds.h + StampSlack);
    // With each span empty, bytes left in through_ by an earlier cloud are not read before widen
    // sets them.
    spans_.assign(std::size_t(bounds.h), Span{0, 0});
    return true;
}

// 255 lets everything through. Widening [10, 20) by [5, 12) fills 5 to 9 and keeps what was
// stamped from 10 on. A span has no holes, so adding [30, 40) to [10, 20) fills 20 to 39.
inline void ParticleCanvas::widen(int row, int lo, int hi) {
    Span& s = spans_[std::size_t(row)];
    Uint8* line = through_.data() + std::size_t(row) * bounds_.w;
    if (s.lo >= s.hi) {
        std::fill(line + lo, line + hi, Uint8(255));
        s = {lo, hi};
        return;
    }
    if (lo < s.lo) {
        std::fill(line + lo, line + s.lo, Uint8(255));
        s.lo = lo;
    }
    if (hi > s.hi) {
        std::fill(line + s.hi, line + hi, Uint8(255));
        s.hi = hi;
    }
}

void ParticleCanvas::add(const Mask& m, int x, int y, Uint8 alpha) {
    if (alpha == 0) return;
    // Only the part inside the bounds (the caller's bounds hold every particle, clipped to the
    // screen).
    const int left = bounds_.x, top = bounds_.y;
    const int y0 = std::max(y, top), y1 = std::min(y + m.height, top + bounds_.h);
    for (int sy = y0; sy < y1; ++sy) {
        const auto [first, end] = m.rows[std::size_t(sy - y)];
        // A mask row covered over [2, 8) and placed at x = -5 with left = 0 gives x0 = 0 and x1 =
        // 3; reading then starts at mask column x0 - x = 5.
        const int x0 = std::max(x + first, left), x1 = std::min(x + end, left + bounds_.w);
        // Has to come before widen, which expects lo < hi; a row without coverage also ends here.
        if (x0 >= x1) continue;
        const int row = sy - top;
        // Newly touched bytes must be set to 255 before stamp works on them, or it would build on
        // an earlier cloud's values.
        widen(row, x0 - left, x1 - left);
        PixelRows::stamp(m.alpha.data() + std::size_t(sy - y) * m.width + (x0 - x),
                         through_.data() + std::size_t(row) * bounds_.w + (x0 - left), x1 - x0,
                         alpha);
    }
}

void ParticleCanvas::colorSpan(int row, int lo, int hi, Uint32 rgb, Uint32* out) const {
    const Uint8* through = through_.data() + std::size_t(row) * bounds_.w;
    // Alpha is what was held back: 255 let through gives 0, 155 gives 100. The colour is not
    // multiplied by alpha, as SDL's blend mode does that itself.
    for (int i = lo; i < hi; ++i) out[i - lo] = Uint32(255 - through[i]) << 24 | rgb;
}

bool ParticleCanvas::blendIntoFrame(Uint32 rgb) {
    FramePart part;
    if (!framePart(renderer_, bounds_, part)) return false;
    // The part shown can be smaller than the bounds. Spans count from the bounds and part.pixels
    // from the part shown, so dx and dy convert between them.
    const int dx = part.shown.x - bounds_.x, dy = part.shown.y - bounds_.y;
    pixels_.resize(std::size_t(bounds_.w));
    for (int y = 0; y < part.shown.h; ++y) {
        const Span s = spans_[std::size_t(dy + y)];
        const int lo = std::max(s.lo, dx), hi = std::min(s.hi, dx + part.shown.w);
        if (lo >= hi) continue;
        colorSpan(dy + y, lo, hi, rgb, pixels_.data());
        PixelRows::blend(pixels_.data(), part.pixels + std::size_t(y) * part.pitch + (lo - dx),
                         hi - lo);
    }
    ++cloudsIntoFrame_;
    return true;
}

bool ParticleCanvas::copyThroughTexture(Uint32 rgb) {
    const int w = bounds_.w, h = bounds_.h;
    if (!texture_ || textureWidth_ < w || textureHeight_ < h) {
        if (texture_) SDL_DestroyTexture(texture_);
        // The texture only grows, each way on its own: 200 by 50 followed by 100 by 80 makes 200
        // by 80, which then serves both.
        textureWidth_ = std::max(w, textureWidth_);
        textureHeight_ = std::max(h, textureHeight_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, textureWidth_, textureHeight_);
        if (!texture_) {
            // Forgetting the sizes lets the next cloud ask for just its own size instead of the
            // one that failed.
            textureWidth_ = textureHeight_ = 0;
            return false;
        }
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    }
    // The whole rectangle is uploaded, so pixels outside the spans must be transparent; they also
    // overwrite what an earlier cloud left in the texture.
    pixels_.assign(std::size_t(w) * h, 0);
    for (int y = 0; y < h; ++y) {
        const Span s = spans_[std::size_t(y)];
        if (s.lo < s.hi) colorSpan(y, s.lo, s.hi, rgb, pixels_.data() + std::size_t(y) * w + s.lo);
    }
    // Updating a texture an earlier cloud's copy still waits on sends that copy first.
    SDL_Rect part{0, 0, w, h};
    return SDL_UpdateTexture(texture_, &part, pixels_.data(), w * 4) == 0 &&
           renderCopy(renderer_, texture_, &part, &bounds_) == 0;
}

bool ParticleCanvas::finish(SDL_Color color) {
    const Uint32 rgb = Uint32(color.r) << 16 | Uint32(color.g) << 8 | color.b;
    // When the first way fails it has drawn nothing, so the second cannot blend the cloud twice.
    if (!blendIntoFrame(rgb) && !copyThroughTexture(rgb)) return false;
    ++clouds_;
    return true;
}

void ParticleCanvas::endFrame() {
    ++frame_;
    madeThisFrame_ = 0;
    // A mask last used in frame 10 is kept while frame_ is 130 and goes at 131. Refused entries go
    // the same way, after which the picture can be tried again.
    for (auto& [picture, widths] : masks_)
        std::erase_if(widths,
                      [this](const auto& m) { return m.second.lastUsed < frame_ - KeepFrames; });
    std::erase_if(masks_, [](const auto& p) { return p.second.empty(); });
    // The entry it pointed to may just have been erased.
    lastPicture_ = masks_.end();
}

}  // namespace engine

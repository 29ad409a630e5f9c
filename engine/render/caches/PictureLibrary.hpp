#pragma once
// Textures of pictures by name, made once per renderer and resolution step. Vector art is
// rasterised at the step at or above the size it is drawn at, so UI panels and text-like icons stay
// sharp from a 720p window to a phone's 1080p screen without re-rasterising as a camera zooms.
#include <future>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include <SDL.h>

#include "render/ColorUtil.hpp"
#include "render/Picture.hpp"
#include "render/caches/PictureTiles.hpp"

namespace engine {

class PictureLibrary {
  public:
    explicit PictureLibrary(SDL_Renderer* renderer, bool software = true);
    ~PictureLibrary();
    PictureLibrary(const PictureLibrary&) = delete;
    PictureLibrary& operator=(const PictureLibrary&) = delete;

    // The picture drawn at about `scale` screen pixels per design pixel; nullptr (and one log line
    // per name) for an unknown or broken picture. `standIn`: a landscape-sized picture (above
    // StandInArea texture pixels) is made on a worker thread and a coarser copy made at once is
    // returned until it is there; only for draws that say so in their cache key (hasStep).
    const Picture* get(const std::string& name, float scale = 1, bool standIn = false);
    // Whether the picture at `scale`'s own step is made (not a coarser copy standing in). A copy
    // asked about counts as used, like the copies below: a cached drawing may be showing it.
    bool hasStep(const std::string& name, float scale) {
        StepKey key{name, resolutionStep(scale)};
        if (auto used = stepUsed_.find(key); used != stepUsed_.end()) used->second = frame_;
        return cache_.count(key) > 0;
    }
    // The picture rasterised `pixelWidth` texture pixels wide (its height follows), so the software
    // renderer copies it 1:1 instead of scaling it on every draw; nullptr when there is none yet.
    // Small pictures (particles) are made at once, a few per frame. A larger one is started only
    // once it has been wanted at that width for a few frames in a row, so a zooming camera does
    // not re-rasterise it every frame, and is rasterised on a worker thread so the frame does
    // not wait for it; the caller draws the scaled picture meanwhile. PNG files have no sized
    // copies.
    // `turned`: this draw turns the picture. A GPU keeps a filtered copy for turned draws and one
    // sampled at its nearest pixel for straight ones (exact for a 1:1 copy, and cheaper where the
    // GPU is emulated on the CPU); the software renderer samples nearest in both (it turns with
    // filtering very slowly). A texture's sampling is never changed after it is made: renderers
    // apply it only when the frame's batched draws run.
    // `mirrored`: the copy is made mirrored left to right, so a mirrored draw is a plain copy too
    // (the software renderer mirrors a picture by making a mirrored copy of it on every draw).
    const Picture* sized(const std::string& name, int pixelWidth, bool turned = false,
                         bool mirrored = false);
    // The sized copy with `tint` multiplied into its pixels, as a colour- and alpha-modulated
    // copy would come out: the software renderer blends a plain copy several times faster than
    // a modulated one. Made at once (up to TintedArea texture pixels, a few per frame), for
    // particles whose tints and widths the caller rounds to a few steps; nullptr when there is
    // none yet.
    const Picture* tinted(const std::string& name, int pixelWidth, SDL_Color tint);
    // A sized copy for a draw in `tint`. On the software renderer, once draws have asked for
    // the same tint a few frames in a row, it is the copy with the tint multiplied into its
    // pixels (`baked`), drawn as a plain copy; until then, and for a tint that keeps changing (a
    // fade), the plain sized copy, to be drawn modulated. A picture keeps few tinted copies: a
    // new one frees those no draw has used since the frame before, and the plain copy goes
    // once only the tinted one is drawn.
    struct SizedCopy {
        const Picture* picture = nullptr;
        bool baked = false;
    };
    SizedCopy sized(const std::string& name, int pixelWidth, SDL_Color tint, bool turned = false,
                    bool mirrored = false);
    // Whether the sized copy (in `tint`, or else the plain one) is there, without asking for it
    // to be made. One that is there is kept as if drawn: a cached drawing (the backdrop, an
    // unchanged frame) may be showing it, and freeing it would only have it made again.
    bool hasSized(const std::string& name, int pixelWidth, bool turned = false,
                  bool mirrored = false, SDL_Color tint = {255, 255, 255, 255});
    // Landscape-wide pictures at their drawn size, in columns of tiles made as the screen shows
    // them.
    PictureTiles& tiles() { return tiles_; }
    // A copy of the picture small enough to make at once, to stand in (scaled) for one drawn at
    // about `scale` until its pixels at the drawn size are there; nullptr for an unknown picture.
    const Picture* standIn(const std::string& name, float scale);
    // Ends a frame: sized copies and steps no draw has used for a while are freed.
    void endFrame();
    std::size_t sizedCount() const { return sized_.size(); }
    // Returns once every picture and tile being made on a worker is done (the next endFrame, or
    // the next ask for it, takes it over): for tests and tools that want them made.
    void waitForJobs();
    // Sized copies or large pictures are still waited for or being made (benchmarks wait for
    // them).
    bool busy() const {
        return !jobs_.empty() || !wanted_.empty() || !stepJobs_.empty() || tiles_.busy();
    }

    // The resolution step used for a wanted scale: the smallest step that is not smaller.
    static float resolutionStep(float scale);
    // Sizes and pivot of a picture without making a texture (layout); nullptr when unknown.
    static const Picture* describe(const std::string& name);

    // A texture from a surface (freed here), linear filtering, blending only when needed.
    SDL_Texture* upload(SDL_Surface* surface, bool* opaque = nullptr);
    SDL_Renderer* renderer() const { return renderer_; }

    static constexpr int SmallArea = 64 * 64;        // texture pixels of a picture made at once
    static constexpr int SmallPerFrame = 16;         // small pictures made in one frame
    static constexpr std::size_t MaxJobs = 2;        // larger pictures rasterised at once
    static constexpr int TintedArea = 192 * 192;     // texture pixels of a tinted copy
    static constexpr int LargestArea = 4096 * 2048;  // no sized copy above this
    // Texture pixels above which a picture is made on a worker thread, a coarser copy standing
    // in meanwhile.
    static constexpr int StandInArea = 512 * 512;
    static constexpr int SettleFrames = 4;  // frames a larger size is wanted before it is made
    static constexpr int KeepFrames = 120;  // frames an unused sized copy or step is kept
    std::size_t stepCount() const { return cache_.size(); }

  private:
    struct Sized {
        Picture picture;
        long lastUsed = 0;
    };
    struct Wanted {
        long lastFrame = 0;
        int frames = 0;
    };
    struct SizedKey {
        std::string name;
        int width = 0;
        bool filtered = false;
        bool mirrored = false;
        Uint32 tint = 0xffffffff;  // RGBA, one byte each, multiplied into the pixels
        bool operator<(const SizedKey& o) const {
            return std::tie(name, width, filtered, mirrored, tint) <
                   std::tie(o.name, o.width, o.filtered, o.mirrored, o.tint);
        }
    };
    SizedKey keyOf(const std::string& name, int pixelWidth, bool turned, bool mirrored) const {
        return {name, pixelWidth, turned && !software_, mirrored};
    }
    static constexpr Uint32 White = 0xffffffff;
    // The key of the copy baked in `tint`; its tint stays white where nothing is baked.
    SizedKey bakedKey(SizedKey key, SDL_Color tint) const {
        if (software_) key.tint = packRgba(tint);
        return key;
    }

    using Job = std::future<SDL_Surface*>;
    using StepKey = std::pair<std::string, float>;

    Picture* load(const std::string& name, float step);
    Picture* keep(const std::string& name, float step, Picture pic, SDL_Surface* surface);
    // A step that is there, marked as used this frame.
    Picture* usedStep(std::map<StepKey, Picture>::iterator it) {
        stepUsed_[it->first] = frame_;
        return &it->second;
    }
    const Picture* largeStep(const std::string& name, const Picture& info, float step, float scale);
    // The step small enough to make at once that stands in for `step`.
    const Picture* coarse(const std::string& name, const Picture& info, float step);
    // The widest copy of `name` made at a drawn size if it is `atLeast` texture pixels wide
    // (kept while it stands in).
    const Picture* widestSized(const std::string& name, float atLeast);
    // A copy of `name` at a drawn size is being made.
    bool sizedOnItsWay(const std::string& name) const;
    static double stepArea(const Picture& info, float step);
    bool settled(const SizedKey& key);
    void start(const SizedKey& key, float scale);
    const Picture* finish(std::map<SizedKey, Job>::iterator job);
    const Picture* store(const SizedKey& key, SDL_Surface* surface);
    // Makes a small sized copy now (within the frame's allowance); nullptr past it.
    // A copy already made, marked as used this frame; null when there is none.
    const Picture* kept(const SizedKey& key);
    const Picture* makeSmall(const SizedKey& key, float scale);
    void dropOtherWidths(const SizedKey& key);
    // Frees the tinted copies of the same picture at the same width that no draw has used
    // since the frame before: a tint that moves in steps leaves a trail of them.
    void dropOtherTints(const SizedKey& key);
    // A plain copy that a tinted one now replaces goes at the end of this frame unless a draw
    // still uses it.
    void retire(const SizedKey& key);
    const Picture* refuse(const std::string& name, const std::string& why);
    // Without threads (the browser): makes one of the pictures still waiting to be made.
    void makeOneWaiting();

    SDL_Renderer* renderer_;
    bool software_;
    std::map<StepKey, Picture> cache_;
    std::set<std::string> failed_;
    std::map<SizedKey, Sized> sized_;
    std::map<SizedKey, Wanted> wanted_;
    std::map<SizedKey, Job> jobs_;
    std::map<StepKey, Job> stepJobs_;
    std::map<StepKey, long> stepUsed_;  // the frame each step was last used
    // Steps freed once: one wanted again (a tree standing in at each zoom) is kept from then on.
    std::set<StepKey> freedOnce_;
    long frame_ = 0;
    int madeSmall_ = 0;  // small sized copies made this frame
    PictureTiles tiles_{*this};
};

}  // namespace engine

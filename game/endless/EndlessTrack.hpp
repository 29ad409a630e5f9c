#pragma once
// The endless drive's track: chunks of ground (drawn and solid), coins and fuel cans built from
// an EndlessCourse ahead of the vehicle and destroyed behind it, with everything they made
// (collider, body, terrain tiles, coin and can copies). Also the marker where the best run of
// the track and vehicle ended.
// Scene fields: "World" ("Forest", "Cave", "Ice", "Desert"), "Daily" (the day's track),
// "Seed" (0 = the world's or the day's), "Look" (a TerrainRenderer whose looks every chunk
// takes; keep its object inactive), "Material" (the ground's physics material), "Coin",
// "FuelCan", "BestMarker", "Dust" (templates), "Ahead" and "Behind" (units of track kept built
// past the vehicle), "Roughness", "Steepness", "Gaps" (the world's shaping of the pieces),
// "Props" (pictures beside the track), "PropSize" (smallest and largest scale), "PropSink",
// "PropTint", "PropsPerChunk", "Pool" (the world's fluid pool template), "IceShare" (ice on
// that share of the calm pieces), "ZeroFriction", "NormalFriction" (the materials a wheel takes
// on and off the ice), "IceColor", "Trampoline" (template).
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/Component.hpp"
#include "core/Registry.hpp"
#include "endless/EndlessCourse.hpp"

namespace engine {
class TerrainRenderer;
}

namespace game {

class EndlessTrack : public engine::Behaviour {
    TT_COMPONENT(EndlessTrack)
  public:
    void fields(engine::FieldVisitor& v) override;
    void awake() override;
    void update() override;
    void onDestroy() override;

    static EndlessTrack* current() { return current_.get(); }

    // The track's record name: the world, or the world's track of today.
    const std::string& trackName() const { return trackName_; }
    std::uint64_t seed() const { return course_ ? course_->seed() : 0; }
    // Where the vehicle started, along x.
    float startX() const { return 0; }
    // Builds the next chunk ahead (benchmarks time it).
    void makeChunk();
    // Builds and frees chunks for a vehicle at x.
    void follow(float x);
    int chunksMade() const { return chunksMade_; }
    int chunksFreed() const { return chunksFreed_; }
    int chunksHeld() const { return static_cast<int>(chunks_.size()); }
    // Puts the best run's marker at `distance` from the start (none below 1).
    void placeBestMarker(double distance);

    std::string World = "Forest";
    bool Daily = false;
    int Seed = 0;
    engine::Ref<engine::TerrainRenderer> Look;
    std::string Material = "Ground";
    engine::TemplateRef Coin;
    engine::TemplateRef FuelCan;
    engine::TemplateRef BestMarker;
    engine::TemplateRef Dust;
    float Ahead = 420;
    float Behind = 140;
    float Roughness = 1;
    float Steepness = 1;
    float Gaps = 1;
    std::vector<std::string> Props;  // pictures of the props beside the track
    engine::Vec2 PropSize{2, 5};     // smallest and largest scale
    float PropSink = 0.6f;           // how far a prop's foot sits under the surface
    engine::Color PropTint{1, 1, 1, 1};
    int PropsPerChunk = 6;
    engine::TemplateRef Pool;        // the world's mud or water pool (20 units wide), or none
    float IceShare = 0;              // of the calm pieces, how many are ice
    engine::TemplateRef Trampoline;  // set into the track's pits, or none
    std::string ZeroFriction = "ZeroFriction";
    std::string NormalFriction = "NormailFrictipon";
    engine::Color IceColor{0.91f, 0.97f, 1, 0.93f};

  private:
    struct Built {
        engine::ObjectRef object;
        double x1 = 0;
    };
    void buildGround(engine::SceneObject& chunk, const endless::Chunk& c);
    void placeProps(engine::SceneObject& chunk, const endless::Chunk& c);
    void placeIce(engine::SceneObject& chunk, const endless::Chunk& c);
    void freeBehind(float x);
    float vehicleX() const;

    std::unique_ptr<endless::EndlessCourse> course_;
    std::deque<Built> chunks_;
    std::string trackName_;
    engine::ObjectRef marker_;
    int nextChunk_ = 0;
    int chunksMade_ = 0;
    int chunksFreed_ = 0;
    bool dustAttached_ = false;
    static inline engine::Ref<EndlessTrack> current_;
};

}  // namespace game

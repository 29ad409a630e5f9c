#pragma once
// A chain of edges through "points" (object space, around "offset"): the ground line of a track.
//
// Box2D 2.4 chains are one-sided: an edge collides only with what lies to its right, looking from
// one point to the next. So the collider orders the points itself by "solidSide":
//   "below" (= default): ground under the line; the chain runs right to left in the world;
//   "above": a ceiling; the chain runs left to right;
//   "asGiven": the points' own order.
// A "loop" (= false) closes the chain and is wound counter-clockwise (solid inside) unless
// "asGiven". "twoSided" (= false) adds the reversed chain too, so it collides from both sides.
// Points closer than a hundredth of a unit are welded (Box2D aborts on points under its slop).
// "edgeRadius" (= 0) thickens the edges.
#include <string>
#include <vector>

#include "core/Registry.hpp"
#include "physics/Collider.hpp"

namespace engine {

class EdgeCollider : public Collider {
    TT_COMPONENT(EdgeCollider)
  public:
    void fields(FieldVisitor& v) override;
    const std::vector<Vec2>& points() const { return points_; }
    void setPoints(std::vector<Vec2> points);
    const std::string& solidSide() const { return solidSide_; }
    void setSolidSide(const std::string& side);
    bool loop() const { return loop_; }
    void setLoop(bool loop);
    bool twoSided() const { return twoSided_; }

  protected:
    void makeShapes(ShapeSink& sink) override;

  private:
    void addChain(ShapeSink& sink, const std::vector<Vec2>& bodyPoints, float radius);

    std::vector<Vec2> points_;
    bool loop_ = false;
    std::string solidSide_ = "below";
    bool twoSided_ = false;
    float edgeRadius_ = 0;
};

}  // namespace engine

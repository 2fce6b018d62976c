#pragma once
// The collider shapes. Sizes are in the object's local units (the transform's scale applies).
// Setters refuse (false, with an error in the log) a size that is not above 0 or is beyond the
// physics limits, and points that are not finite or reach too far.
//
// Content fields, besides those of every collider:
//   BoxCollider:     size [w, h] (1, 1), edgeRadius (0: sharp corners; rounds them, growing the box)
//   CircleCollider:  radius (0.5; scaled by the larger of the two scale factors)
//   PolygonCollider: points (counter-clockwise or clockwise, at least 3). A concave outline or one
//                    of more than 8 points is cut into convex pieces; an outline that crosses
//                    itself falls back to its convex hull (with an error in the log).
//   EdgeCollider:    points (an open chain, at least 2), twoSided (false). One-sided, the chain is
//                    solid from above whichever way its points run (its surface normal is turned
//                    to point up on average; a wall with no run sideways wants twoSided);
//                    two-sided it is solid from both sides. The chain's
//                    ends get ghost vertices, so that a wheel rolls over its joints without a bump.
//   CapsuleCollider: size [w, h] (0.5, 1), direction ("vertical" or "horizontal"): a box with two
//                    half-circle ends along the direction.
#include <string>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vec2 size() const { return size_; }
    bool setSize(Vec2 size);
    float edgeRadius() const { return edgeRadius_; }
    bool setEdgeRadius(float radius);

protected:
    void buildShapes(ShapeBuilder& builder) const override;

private:
    Vec2 size_{1, 1};
    float edgeRadius_ = 0;
};

class CircleCollider : public Collider {
public:
    float radius() const { return radius_; }
    bool setRadius(float radius);

protected:
    void buildShapes(ShapeBuilder& builder) const override;

private:
    float radius_ = 0.5f;
};

class PolygonCollider : public Collider {
public:
    const std::vector<Vec2>& points() const { return points_; }
    bool setPoints(const std::vector<Vec2>& points);

protected:
    void buildShapes(ShapeBuilder& builder) const override;

private:
    std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

class EdgeCollider : public Collider {
public:
    const std::vector<Vec2>& points() const { return points_; }
    bool setPoints(const std::vector<Vec2>& points);
    bool twoSided() const { return twoSided_; }
    void setTwoSided(bool twoSided);

protected:
    void buildShapes(ShapeBuilder& builder) const override;

private:
    std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
    bool twoSided_ = false;
};

enum class CapsuleDirection { Vertical, Horizontal };

class CapsuleCollider : public Collider {
public:
    Vec2 size() const { return size_; }
    bool setSize(Vec2 size);
    CapsuleDirection direction() const { return direction_; }
    void setDirection(CapsuleDirection direction);
    std::string directionName() const;
    void setDirectionName(const std::string& name);

protected:
    void buildShapes(ShapeBuilder& builder) const override;

private:
    Vec2 size_{0.5f, 1};
    CapsuleDirection direction_ = CapsuleDirection::Vertical;
};

}  // namespace engine

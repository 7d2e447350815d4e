#pragma once
// Plane geometry: rotations about the origin, angles and distances between points and lines, a point in
// a triangle, and the fixed-point short form of small decimal values (hundredths). Pure functions, safe
// on any thread.
#include <cstdint>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

class Math2D {
public:
    Math2D() = delete;

    // Rotates (x, y) in place by `a` radians counter-clockwise about the origin.
    static void rotate(double& x, double& y, double a);
    static void rotatef(float& x, float& y, float a);
    // The rotated point as (x', y', 0).
    static engine::Vector3 rotated(double x, double y, double a);
    static engine::Vector3 rotatedf(float x, float y, float a);

    // The angle at `reference` between the directions to p1 and p2, in degrees (law of cosines over the
    // three distances; NaN when a point coincides with the reference).
    static float angleBetweenPoints(const engine::Vector2& reference, const engine::Vector2& p1,
                                    const engine::Vector2& p2);

    // x0 <= x <= x1.
    static bool isBetween(float x0, float x, float x1) { return x0 <= x && x <= x1; }

    // True when P lies inside the counter-clockwise triangle ABC with at least `minInside` of margin:
    // each edge's cross product with P must reach minInside.
    static bool PointInsideTriangle(const engine::Vector2& A, const engine::Vector2& B, const engine::Vector2& C,
                                    const engine::Vector2& P, float minInside);

    // Distance of the point from the line through the origin with that slope pair:
    // |sx * px - sy * py| / sqrt(sx^2 + sy^2).
    static float PointDistanceFromLine(float lineSlopeX, float lineSlopeY, float pointX, float pointY);
    // Distance of the point from the line through the origin at that angle.
    static float PointDistanceFromAngledLine(float lineAngleRadians, float pointX, float pointY);

    // v x 100 rounded to the nearest integer (halves to the even neighbour), clamped to -32768 .. 32767;
    // NaN gives 0.
    static int16_t FloatToShort(float v);
    static float ShortToFloat(int16_t v) { return static_cast<float>(v) / 100.0f; }
};

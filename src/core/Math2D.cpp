/*
 * Computes plane rotations, angles, distances and a triangle test, and packs decimals into 16-bit
 * hundredths. The functions returning a vector run the in-place rotations on their own copies of
 * the arguments, and the angled-line distance turns its angle into the slope pair of the general
 * one. No state is kept between calls.
 */
#include "core/Math2D.h"

#include <cmath>

void Math2D::rotate(double& x, double& y, double a) {
    const double c = std::cos(a);
    const double s = std::sin(a);
    // Both results are computed before either is stored, since ny still needs the old x: (1, 0)
    // turned by pi/2 gives (0, 1).
    const double nx = x * c - y * s;
    const double ny = x * s + y * c;
    x = nx;
    y = ny;
}

void Math2D::rotatef(float& x, float& y, float a) {
    const float c = std::cos(a);
    const float s = std::sin(a);
    const float nx = x * c - y * s;
    const float ny = x * s + y * c;
    x = nx;
    y = ny;
}

engine::Vector3 Math2D::rotated(double x, double y, double a) {
    rotate(x, y, a);
    return {static_cast<float>(x), static_cast<float>(y), 0.0f};
}

engine::Vector3 Math2D::rotatedf(float x, float y, float a) {
    rotatef(x, y, a);
    return {x, y, 0.0f};
}

float Math2D::angleBetweenPoints(const engine::Vector2& reference, const engine::Vector2& p1,
                                 const engine::Vector2& p2) {
    const float d1 = engine::Vector2::Distance(reference, p1);
    const float d2 = engine::Vector2::Distance(reference, p2);
    const float d3 = engine::Vector2::Distance(p1, p2);
    // For reference (0, 0), p1 (3, 0) and p2 (0, 4) the numerator is 9 + 16 - 25 = 0, and acos(0)
    // gives 90 degrees.
    return std::acos((d1 * d1 + d2 * d2 - d3 * d3) / (2.0f * d1 * d2)) * 57.29578f;
}

namespace {

float Cross(const engine::Vector2& a, const engine::Vector2& b) { return a.x * b.y - a.y * b.x; }

}  // namespace

bool Math2D::PointInsideTriangle(const engine::Vector2& A, const engine::Vector2& B, const engine::Vector2& C,
                                 const engine::Vector2& P, float minInside) {
    // The products grow with edge length, so minInside is no plain distance. A (0, 0), B (4, 0), C
    // (0, 4) and P (1, 1) give 8, 4 and 4; with minInside 0 a point on an edge counts as inside.
    const float c1 = Cross(C - B, P - B);
    const float c2 = Cross(B - A, P - A);
    const float c3 = Cross(A - C, P - C);
    return c1 >= minInside && c2 >= minInside && c3 >= minInside;
}

float Math2D::PointDistanceFromLine(float lineSlopeX, float lineSlopeY, float pointX, float pointY) {
    return std::fabs(lineSlopeX * pointX - lineSlopeY * pointY) /
           std::sqrt(lineSlopeX * lineSlopeX + lineSlopeY * lineSlopeY);
}

float Math2D::PointDistanceFromAngledLine(float lineAngleRadians, float pointX, float pointY) {
    return PointDistanceFromLine(std::sin(lineAngleRadians), std::cos(lineAngleRadians), pointX, pointY);
}

int16_t Math2D::FloatToShort(float v) {
    const float scaled = v * 100.0f;
    // NaN would fail both clamp tests below and reach the cast, which is undefined for it.
    if (std::isnan(scaled)) return 0;
    // The default rounding mode rounds halves to the even neighbour; clamping first keeps the
    // conversion defined for infinities and large values.
    const float rounded = std::nearbyint(scaled);
    if (rounded >= 32767.0f) return 32767;
    if (rounded <= -32768.0f) return -32768;
    return static_cast<int16_t>(rounded);
}

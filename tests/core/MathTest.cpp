// Plane and space geometry: bounds accumulation, rotations, the fixed-point short form, line crossings
// and first-order intercept times.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/Math2D.h"
#include "core/Math3D.h"
#include "engine/math/Quaternion.h"

namespace {

using engine::Vector2;
using engine::Vector3;

constexpr float kPi = 3.14159265f;

void ExpectNear(const Vector3& actual, const Vector3& expected, float eps = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

TEST(BoundsCalculator, NothingAddedFinishesAtZeroOnePointHasNoSize) {
    Math3D::BoundsCalculator empty;
    empty.Finish();
    ExpectNear(empty.GetCenter(), Vector3::zero(), 0.0f);
    ExpectNear(empty.GetSize(), Vector3::zero(), 0.0f);

    Math3D::BoundsCalculator one;
    one.AddPoint({1, 2, 3});
    one.Finish();
    ExpectNear(one.GetCenter(), {1, 2, 3}, 0.0f);
    ExpectNear(one.GetSize(), Vector3::zero(), 0.0f);
}

TEST(BoundsCalculator, GrowsPerAxisAndResetsToEmpty) {
    Math3D::BoundsCalculator b;
    b.AddPoint({-1, 5, 2});
    b.AddPoint({3, -2, 2});
    b.AddPoint({0, 0, 10});
    const engine::Bounds box = b.GetBounds();
    ExpectNear(box.min(), {-1, -2, 2});
    ExpectNear(box.max(), {3, 5, 10});

    b.ResetBounds();
    EXPECT_EQ(b.BoundsMinX, std::numeric_limits<float>::infinity());
    EXPECT_EQ(b.BoundsMaxZ, -std::numeric_limits<float>::infinity());
    // Only one side of an axis finite: the other becomes 0 at the end.
    b.BoundsMinY = -4.0f;
    b.Finish();
    EXPECT_EQ(b.BoundsMinY, -4.0f);
    EXPECT_EQ(b.BoundsMaxY, 0.0f);
}

TEST(BoundsCalculator, BoxCornersGoThroughTheMatrix) {
    // A unit box at (1, 0, 0) with size (2, 4, 6), turned 90 degrees about y and moved by (10, 0, 0).
    const engine::Matrix4x4 m = engine::Matrix4x4::TRS({10, 0, 0}, engine::Quaternion::Euler(0, 90, 0), {1, 1, 1});
    Math3D::BoundsCalculator b;
    b.AddPointsFromBounds(m, engine::Bounds({1, 0, 0}, {2, 4, 6}));
    b.Finish();
    // x of the box (0..2) becomes -z, z (-3..3) becomes x.
    ExpectNear(b.GetCenter(), {10, 0, -1}, 1e-4f);
    ExpectNear(b.GetSize(), {6, 4, 2}, 1e-4f);
}

TEST(Math2D, RotationsTurnCounterClockwise) {
    float x = 1.0f, y = 0.0f;
    Math2D::rotatef(x, y, kPi / 2.0f);
    EXPECT_NEAR(x, 0.0f, 1e-6f);
    EXPECT_NEAR(y, 1.0f, 1e-6f);

    double dx = 0.0, dy = 2.0;
    Math2D::rotate(dx, dy, 3.141592653589793 / 2.0);
    EXPECT_NEAR(dx, -2.0, 1e-12);
    EXPECT_NEAR(dy, 0.0, 1e-12);

    ExpectNear(Math2D::rotated(1.0, 1.0, 3.141592653589793), {-1, -1, 0});
    ExpectNear(Math2D::rotatedf(2.0f, 0.0f, -kPi / 2.0f), {0, -2, 0});
}

TEST(Math2D, FloatToShortRoundsHalvesToEvenAndClamps) {
    struct Case {
        float in;
        int16_t out;
    };
    const Case cases[] = {
        {400.0f, 32767}, {-400.0f, -32768}, {1.234f, 123},  {0.125f, 12},  {0.375f, 38},
        {-0.125f, -12},  {327.67f, 32767},  {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), 32767},    {-std::numeric_limits<float>::infinity(), -32768},
    };
    for (const Case& c : cases) EXPECT_EQ(Math2D::FloatToShort(c.in), c.out) << c.in;
    EXPECT_FLOAT_EQ(Math2D::ShortToFloat(123), 1.23f);
    EXPECT_FLOAT_EQ(Math2D::ShortToFloat(-32768), -327.68f);
}

TEST(Math2D, AnglesDistancesAndTriangles) {
    EXPECT_NEAR(Math2D::angleBetweenPoints({0, 0}, {1, 0}, {0, 1}), 90.0f, 1e-3f);
    EXPECT_NEAR(Math2D::angleBetweenPoints({1, 1}, {2, 1}, {2, 2}), 45.0f, 1e-3f);

    EXPECT_TRUE(Math2D::isBetween(1, 1, 2));
    EXPECT_TRUE(Math2D::isBetween(1, 2, 2));
    EXPECT_FALSE(Math2D::isBetween(1, 2.0001f, 2));

    // Slope pair (1, 1): the distance from the diagonal, |x - y| / sqrt 2.
    EXPECT_NEAR(Math2D::PointDistanceFromLine(1, 1, 1, 0), 1.0f / std::sqrt(2.0f), 1e-6f);
    // Angle 0: the slope pair (0, 1), the distance is |y|.
    EXPECT_NEAR(Math2D::PointDistanceFromAngledLine(0.0f, 5.0f, -3.0f), 3.0f, 1e-6f);

    const Vector2 A{0, 0}, B{4, 0}, C{0, 4};
    EXPECT_TRUE(Math2D::PointInsideTriangle(A, B, C, {1, 1}, 0.0f));
    EXPECT_TRUE(Math2D::PointInsideTriangle(A, B, C, {2, 0}, 0.0f));   // on an edge
    EXPECT_FALSE(Math2D::PointInsideTriangle(A, B, C, {2, 0}, 0.1f));  // the margin excludes the edge
    EXPECT_FALSE(Math2D::PointInsideTriangle(A, B, C, {3, 3}, 0.0f));
    EXPECT_FALSE(Math2D::PointInsideTriangle(A, C, B, {1, 1}, 0.0f));  // clockwise order
}

TEST(Math3D, NormalsAndClosestPoint) {
    ExpectNear(Math3D::calcNormal(Vector3{1, 0, 0}, Vector3{0, 1, 0}), {0, 0, 1});
    ExpectNear(Math3D::calcNormal(Vector3{1, 1, 1}, Vector3{3, 1, 1}, Vector3{1, 4, 1}), {0, 0, 6});
    ExpectNear(Math3D::GetClosestPointOnLine({0, 1, 0}, {5, 0, 0}, {3, 7, -2}), {3, 1, 0});
    ExpectNear(Math3D::GetVector3Direction({1, 1, 1}, {1, 1, 5}), {0, 0, 1});
}

TEST(Math3D, LineLineIntersection) {
    Vector3 hit{9, 9, 9};
    EXPECT_TRUE(Math3D::LineLineIntersection(hit, {0, 0, 0}, {1, 0, 0}, {2, -3, 0}, {0, 1, 0}));
    ExpectNear(hit, {2, 0, 0});

    hit = {9, 9, 9};
    EXPECT_FALSE(Math3D::LineLineIntersection(hit, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}));  // parallel
    ExpectNear(hit, Vector3::zero(), 0.0f);

    hit = {9, 9, 9};
    EXPECT_FALSE(Math3D::LineLineIntersection(hit, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}));  // skew
    ExpectNear(hit, Vector3::zero(), 0.0f);
}

TEST(Math3D, InterceptTimeCoversEveryBranch) {
    struct Case {
        const char* what;
        float speed;
        Vector3 position;
        Vector3 velocity;
        float time;
    };
    const Case cases[] = {
        // |v|^2 below 0.001: the target counts as standing still.
        {"still target", 10.0f, {10, 0, 0}, {0.01f, 0, 0}, 0.0f},
        // a = |v|^2 - s^2 close to 0: the linear solution -|p|^2 / (2 v.p).
        {"equal speeds, closing", 5.0f, {10, 0, 0}, {-5, 0, 0}, 1.0f},
        {"equal speeds, fleeing", 5.0f, {10, 0, 0}, {5, 0, 0}, 0.0f},
        // D < 0: the target outruns every shot.
        {"no solution", 1.0f, {10, 0, 0}, {5, 5, 0}, 0.0f},
        // D > 0 with both roots positive: the earlier one. Target at 10 closing at 5, shot at 15:
        // 10 - 5t = 15t -> t = 0.5 (the other root, 10 - 5t = -15t, is negative).
        {"closing, fast shot", 15.0f, {10, 0, 0}, {-5, 0, 0}, 0.5f},
        // Target runs away at 5 from 10 with shot speed 10: 10 + 5t = 10t -> t = 2.
        {"fleeing, faster shot", 10.0f, {10, 0, 0}, {5, 0, 0}, 2.0f},
        // Shot slower than the target, target closing: both roots positive, the earlier is taken.
        // 10 - 10t = 5t -> t = 2/3; 10 - 10t = -5t -> t = 2.
        {"closing, slow shot", 5.0f, {10, 0, 0}, {-10, 0, 0}, 2.0f / 3.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Math3D::FirstOrderInterceptTime(c.speed, c.position, c.velocity), c.time, 1e-4f) << c.what;

    // The aim point: where the target will be at that time, in the shooter's frame of motion.
    ExpectNear(Math3D::FirstOrderIntercept({0, 0, 0}, {0, 0, 0}, 10.0f, {10, 0, 0}, {5, 0, 0}), {20, 0, 0}, 1e-3f);
}

TEST(Math3D, RandomDirectionStaysInTheUnitCube) {
    bool sawNegative = false, sawPositive = false;
    for (int k = 0; k < 200; ++k) {
        const Vector3 d = Math3D::ReturnRandomVector3Direction();
        for (int axis = 0; axis < 3; ++axis) {
            ASSERT_LE(std::fabs(d[axis]), 1.0f);
            sawNegative = sawNegative || d[axis] < 0.0f;
            sawPositive = sawPositive || d[axis] > 0.0f;
        }
    }
    EXPECT_TRUE(sawNegative);
    EXPECT_TRUE(sawPositive);
}

}  // namespace

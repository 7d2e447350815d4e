// Bezier curve assets: sampling, points by distance and share, repetition past the end, editing and the
// curve of any degree.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/serialize/Json.h"
#include "level/BezierCurveData.h"

namespace level_test {
namespace {

using Bezier::BezierCurveData;
using Bezier::BezierPointData;
using engine::Vector3;

::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    // A NaN or infinite component fails whatever the tolerance, so a division by a zero length
    // inside the curve code cannot slip through as a near match.
    if (std::isfinite(actual.x) && std::isfinite(actual.y) && std::isfinite(actual.z) &&
        Vector3::Distance(actual, expected) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within "
                                         << tolerance << " of (" << expected.x << ", " << expected.y << ", "
                                         << expected.z << ")";
}

// Adds the points in order and then sets the closed state. Nothing is read here, so the curve
// comes back with its sampling still to be built by the first reading call.
std::shared_ptr<BezierCurveData> Curve(const std::vector<Vector3>& positions, bool closed = false, int32_t resolution = 30) {
    auto curve = engine::ScriptableObject::CreateInstance<BezierCurveData>();
    curve->resolution = resolution;
    for (const Vector3& p : positions) curve->AddPoint(BezierPointData(p));
    curve->close(closed);
    return curve;
}

TEST(BezierCurveTest, EachSectionAddsResolutionPlusOneSegments) {
    struct Case {
        const char* what;
        size_t points;
        bool closed;
        int32_t resolution;
        size_t segments;
    };
    // The count is sections times (resolution + 1). Three open points make 2 sections, 2 * 31 =
    // 62; closing adds one, 3 * 31 = 93. A single closed point still has one section, from itself
    // to itself, giving 31. Resolution -1 makes the factor zero.
    const Case cases[] = {
        {"three points", 3, false, 30, 62},
        {"three points, closed", 3, true, 30, 93},
        {"one point", 1, false, 30, 0},
        {"one point, closed", 1, true, 30, 31},
        {"resolution 0: one sample at each section's start", 3, false, 0, 2},
        {"resolution -1: no samples", 3, true, -1, 0},
        {"no points", 0, true, 30, 0},
    };
    for (const Case& c : cases) {
        std::vector<Vector3> positions;
        for (size_t i = 0; i < c.points; ++i) positions.emplace_back(static_cast<float>(i) * 10.0f, 0.0f, 0.0f);
        auto curve = Curve(positions, c.closed, c.resolution);
        // The length is read first because reading is what rebuilds the sampling; the segments and
        // the dirty flag checked below are its results.
        const float length = curve->length();
        EXPECT_EQ(curve->segments.size(), c.segments) << c.what;
        EXPECT_TRUE(std::isfinite(length)) << c.what;
        EXPECT_FALSE(curve->dirty()) << c.what;
        // The first sample of a section is a zero-length segment at its start.
        if (!curve->segments.empty()) {
            // The direction of a zero-length segment must come out as the zero vector and not as
            // the NaN that normalizing by its length would give.
            EXPECT_EQ(curve->segments.front().length, 0.0f) << c.what;
            EXPECT_TRUE(Near(curve->segments.front().direction, Vector3::zero())) << c.what;
        }
    }
}

TEST(BezierCurveTest, SectionsAreCubicQuadraticOrStraightByTheirHandles) {
    BezierPointData a(Vector3(0, 0, 0));
    BezierPointData b(Vector3(10, 0, 0));
    // Neither handle: a straight line, t not clamped.
    EXPECT_TRUE(Near(BezierCurveData::GetPoint(a, b, 0.5f), {5, 0, 0}));
    // The straight form extrapolates: t = 2 lands at 20, twice the distance to the second point.
    // The cubic form below stops at its ends instead.
    EXPECT_TRUE(Near(BezierCurveData::GetPoint(a, b, 2.0f), {20, 0, 0}));
    {
        auto straight = Curve({{0, 0, 0}, {0, 10, 0}});
        EXPECT_NEAR(straight->length(), 10.0f, 1e-4f);
    }
    // Only the first point's outgoing handle: quadratic through (0, 10, 0) as control point.
    a.handle2 = Vector3(0, 10, 0);
    // Handles are offsets from their point. With control point (0, 10, 0) the middle is a quarter
    // of a, half of the control point and a quarter of b: x = 2.5, y = 5.
    EXPECT_TRUE(Near(BezierCurveData::GetPoint(a, b, 0.5f), {2.5f, 5, 0}));
    // Only the second point's incoming handle.
    a.handle2 = Vector3::zero();
    // A zero handle counts as no handle, so clearing the first one and setting the second switches
    // the section to the other quadratic. The control point is now (10, 10, 0), which moves x to 5
    // + 2.5 = 7.5.
    b.handle1 = Vector3(0, 10, 0);
    EXPECT_TRUE(Near(BezierCurveData::GetPoint(a, b, 0.5f), {7.5f, 5, 0}));
    // Both: cubic, t clamped to [0, 1].
    a.handle2 = Vector3(0, 10, 0);
    // The inner control points (0, 10, 0) and (10, 10, 0) weigh 3/8 each and the ends 1/8 each: x
    // = 3.75 + 1.25 = 5, y = 2 * 3.75 = 7.5.
    EXPECT_TRUE(Near(BezierCurveData::GetPoint(a, b, 0.5f), {5, 7.5f, 0}));
    EXPECT_TRUE(Near(BezierCurveData::GetPoint(a, b, 3.0f), {10, 0, 0}));
    EXPECT_TRUE(Near(BezierCurveData::GetPoint(a, b, -1.0f), {0, 0, 0}));

    // The sampled length of that arch approaches its true length from below.
    auto arch = engine::ScriptableObject::CreateInstance<BezierCurveData>();
    arch->AddPoint(a);
    arch->AddPoint(b);
    // The reference length is summed in double over 100000 short chords. A chord is never longer
    // than the arc it spans, so the curve's coarser sampling has to come out shorter, and the
    // check below demands strictly less.
    double exact = 0.0;
    Vector3 previous = a.position;
    for (int i = 1; i <= 100000; ++i) {
        const Vector3 p = BezierCurveData::GetPoint(a, b, static_cast<float>(i) / 100000.0f);
        exact += Vector3::Distance(previous, p);
        previous = p;
    }
    EXPECT_LT(arch->length(), exact);
    EXPECT_NEAR(arch->length(), exact, 0.01);
}

TEST(BezierCurveTest, PointsByDistanceRepeatTheCurveEndToEnd) {
    auto line = Curve({{0, 0, 0}, {0, 100, 0}});
    // The square starts at x = 10 and not at the origin on purpose of the lap check: a closed
    // curve ends at its first point, and a lap shifts by that end point, so a start at the origin
    // would make the shift invisible.
    auto closedSquare = Curve({{10, 0, 0}, {10, 25, 0}, {35, 25, 0}, {35, 0, 0}}, true);
    // The cases below count laps of exactly 100, so a wrong length stops the test here instead of
    // failing each of them.
    ASSERT_NEAR(line->length(), 100.0f, 1e-3f);
    ASSERT_NEAR(closedSquare->length(), 100.0f, 1e-3f);
    struct Case {
        const char* what;
        BezierCurveData* curve;
        float distance;
        Vector3 expected;
    };
    // Distance 250 is two laps and a rest of 50: the point at 50 plus twice the end position. On
    // the line that is 50 + 200 = 250 in y, on the square x = 35 + 2 * 10 = 55. With resolution 30
    // the line's last segment starts near 96.7, so 99 falls into it and gives the end.
    const Case cases[] = {
        {"before the start", line.get(), -5, {0, 0, 0}},
        {"at the start", line.get(), 0, {0, 0, 0}},
        {"inside", line.get(), 37.5f, {0, 37.5f, 0}},
        {"at the length: one lap done", line.get(), 100, {0, 100, 0}},
        {"two laps and a half: the point at 50 shifted twice by the end", line.get(), 250, {0, 250, 0}},
        {"on the last segment, which is not searched: the end", line.get(), 99, {0, 100, 0}},
        {"closed: at 50", closedSquare.get(), 50, {35, 25, 0}},
        {"closed: at 250 the point at 50 shifted by twice the end point", closedSquare.get(), 250, {55, 25, 0}},
    };
    for (const Case& c : cases) EXPECT_TRUE(Near(c.curve->GetPointAtDistance(c.distance), c.expected)) << c.what;
    EXPECT_TRUE(Near(line->GetEndPosition(), {0, 100, 0}));
    EXPECT_TRUE(Near(closedSquare->GetEndPosition(), {10, 0, 0}));
}

TEST(BezierCurveTest, ACurveOfNoLengthAnswersItsFirstPoint) {
    auto together = Curve({{3, 4, 0}, {3, 4, 0}, {3, 4, 0}});
    auto single = Curve({{-2, 1, 0}});
    auto empty = Curve({});
    // Splitting a distance into laps would divide by the length, which is zero for these three
    // curves. Small, ordinary and huge distances must all give the first point, or the origin when
    // there is no point.
    for (float d : {0.5f, 10.0f, 1e30f}) {
        EXPECT_TRUE(Near(together->GetPointAtDistance(d), {3, 4, 0})) << d;
        EXPECT_TRUE(Near(single->GetPointAtDistance(d), {-2, 1, 0})) << d;
        EXPECT_TRUE(Near(empty->GetPointAtDistance(d), {0, 0, 0})) << d;
        EXPECT_TRUE(Near(together->GetPointAtPercent(0.5f), {3, 4, 0})) << d;
    }
    EXPECT_EQ(together->length(), 0.0f);
    EXPECT_TRUE(Near(together->GetEndPosition(), {3, 4, 0}));
    EXPECT_TRUE(Near(empty->GetEndPosition(), {0, 0, 0}));
}

TEST(BezierCurveTest, PointsByShareOfTheLength) {
    auto line = Curve({{0, 0, 0}, {0, 40, 0}, {40, 40, 0}});
    struct Case {
        float percent;
        Vector3 expected;
    };
    // The line is 80 long, so a share of 0.25 is 20 along the first leg and 0.75 is 20 along the
    // second. Shares outside 0 to 1 stop at the ends and do not repeat the curve as distances do.
    // The last segment starts near 78.7, and 0.999 means 79.92.
    const Case cases[] = {
        {-1, {0, 0, 0}}, {0, {0, 0, 0}}, {0.25f, {0, 20, 0}}, {0.75f, {20, 40, 0}}, {1, {40, 40, 0}}, {7, {40, 40, 0}},
        // On the last segment, which is not searched: the end.
        {0.999f, {40, 40, 0}},
    };
    for (const Case& c : cases) EXPECT_TRUE(Near(line->GetPointAtPercent(c.percent), c.expected)) << c.percent;
    // A closed curve falls back to its first segment, whose start is the first point.
    auto closed = Curve({{0, 0, 0}, {0, 40, 0}, {40, 40, 0}}, true);
    EXPECT_TRUE(Near(closed->GetPointAtPercent(0.9999f), {0, 0, 0}));
    // A full share answers with the last point in the list, even on a closed curve, whose end
    // position is its first point.
    EXPECT_TRUE(Near(closed->GetPointAtPercent(1.0f), {40, 40, 0}));
}

TEST(BezierCurveTest, EditingMarksTheCurveDirtyAndReadingRebuildsIt) {
    auto curve = Curve({{0, 0, 0}, {0, 10, 0}});
    // A freshly built curve has no sampling yet. Reading the length builds it and clears the flag,
    // which the next two checks show.
    EXPECT_TRUE(curve->dirty());
    EXPECT_NEAR(curve->length(), 10.0f, 1e-4f);
    EXPECT_FALSE(curve->dirty());

    curve->AddPoint(BezierPointData(Vector3(10, 10, 0)));
    EXPECT_TRUE(curve->dirty());
    EXPECT_NEAR(curve->length(), 20.0f, 1e-4f);

    // Reordering does not mark it dirty: the old sampling stays until something else does.
    curve->MovePointUp(2);
    // The sampling is not rebuilt by the swap, so the positions are checked in the point list
    // itself and not through the length.
    EXPECT_FALSE(curve->dirty());
    EXPECT_TRUE(Near(curve->points[1].position, {10, 10, 0}));
    curve->MovePointDown(1);
    EXPECT_TRUE(Near(curve->points[2].position, {10, 10, 0}));
    curve->MovePointUp(0);    // nothing before the first
    curve->MovePointDown(2);  // nothing after the last
    // An index past the list is ignored like the moves at either edge; the order checked
    // afterwards is the original one.
    curve->MovePointUp(9);
    EXPECT_TRUE(Near(curve->points[0].position, {0, 0, 0}));
    EXPECT_TRUE(Near(curve->points[2].position, {10, 10, 0}));

    curve->close(false);  // unchanged
    EXPECT_FALSE(curve->dirty());
    curve->close(true);
    EXPECT_TRUE(curve->dirty());
    // Closing adds the side from (10, 10) back to the origin, the square root of 200, about 14.14,
    // to the 20 of the open curve.
    EXPECT_NEAR(curve->length(), 20.0f + std::sqrt(200.0f), 1e-3f);

    // The point is found by its value, not by its index. What remains is the origin and (10, 10),
    // still closed.
    curve->RemovePoint(BezierPointData(Vector3(0, 10, 0)));
    EXPECT_EQ(curve->points.size(), 2u);
    // Despite its name this call leaves the curve not dirty. The length read next belongs to the
    // two remaining points: there and back, 2 * 14.14.
    curve->SetDirtyInternal();
    EXPECT_FALSE(curve->dirty());
    EXPECT_NEAR(curve->length(), 2.0f * std::sqrt(200.0f), 1e-3f);
    // Removing a point that is not there changes nothing but the flag.
    curve->RemovePoint(BezierPointData(Vector3(7, 7, 7)));
    EXPECT_EQ(curve->points.size(), 2u);
}

TEST(BezierCurveTest, ALoadedCurveRebuildsItsSamplingWhateverTheFileSays) {
    BezierCurveData curve;
    // The file claims a finished state: not dirty, no segments, a length of 999. Had the loaded
    // values been believed, the length would read 999 and the curve would have nothing to look
    // points up in.
    ASSERT_TRUE(engine::JsonOverwrite(curve, R"({"points": [{"position": {"x": 0, "y": 0}}, {"position": {"x": 0, "y": 8}}],
        "segments": [], "resolution": 4, "dirty": false, "_close": false, "_length": 999})"));
    EXPECT_TRUE(curve.dirty());
    EXPECT_NEAR(curve.length(), 8.0f, 1e-4f);
    // Resolution 4 gives 4 + 1 segments for the one section, with samples at 0, 2, 4, 6 and 8.
    EXPECT_EQ(curve.segments.size(), 5u);
    EXPECT_TRUE(Near(curve.GetPointAtDistance(4.0f), {0, 4, 0}));
}

TEST(BezierCurveTest, TheCurveOfAnyDegreeStaysExactBeyondThirteenPoints) {
    // Four points: the cubic.
    const std::vector<Vector3> four{{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}};
    for (float t : {0.0f, 0.3f, 0.5f, 1.0f})
        EXPECT_TRUE(Near(BezierCurveData::GetPoint(t, four),
                         BezierCurveData::GetCubicCurvePoint(four[0], four[1], four[2], four[3], t), 1e-4f))
            << t;
    // Evenly spaced points on a line make the straight line at any degree (13! already overflows 32 bits).
    for (int n : {14, 20, 40}) {
        std::vector<Vector3> line;
        // Point i lies at (i, 2i), so the curve at t must lie at t times the last point: for 40
        // points and t = 0.5 that is (19.5, 39).
        for (int i = 0; i < n; ++i) line.emplace_back(static_cast<float>(i), 2.0f * static_cast<float>(i), 0.0f);
        const float last = static_cast<float>(n - 1);
        for (float t : {0.1f, 0.5f, 0.9f})
            EXPECT_TRUE(Near(BezierCurveData::GetPoint(t, line), {t * last, 2 * t * last, 0}, 1e-3f)) << n << " " << t;
        // t is clamped at any degree, so values outside 0 to 1 give the first or the last point.
        EXPECT_TRUE(Near(BezierCurveData::GetPoint(-3.0f, line), {0, 0, 0})) << n;
        EXPECT_TRUE(Near(BezierCurveData::GetPoint(3.0f, line), {last, 2 * last, 0})) << n;
    }
    EXPECT_TRUE(Near(BezierCurveData::GetPoint(0.5f, std::vector<Vector3>{}), {0, 0, 0}));
    EXPECT_TRUE(Near(BezierCurveData::GetPoint(0.5f, std::vector<Vector3>{{1, 2, 3}}), {1, 2, 3}));

    // The coefficients are compared exactly, without a tolerance: 155117520 is a whole number that
    // a double holds precisely. Choosing 5 out of 4 gives 0, not an error.
    EXPECT_EQ(BezierCurveData::BinomialCoefficient(30, 15), 155117520.0);
    EXPECT_EQ(BezierCurveData::BinomialCoefficient(4, 0), 1.0);
    EXPECT_EQ(BezierCurveData::BinomialCoefficient(4, 5), 0.0);

    struct Factorial {
        int32_t i;
        int32_t value;
    };
    // 13! wraps in 32 bits, as the factorial always did.
    const Factorial factorials[] = {{-3, 1}, {0, 1}, {1, 1}, {5, 120}, {12, 479001600}, {13, 1932053504}};
    // 13! is 6227020800; less 2 to the 32nd, 4294967296, that leaves 1932053504. Inputs below 1
    // give 1.
    for (const Factorial& f : factorials) EXPECT_EQ(BezierCurveData::Factoral(f.i), f.value) << f.i;
}

}  // namespace
}  // namespace level_test

#pragma once
// Bezier curves as configuration assets: a list of points with handles, sampled into straight segments so
// that a point can be found by the distance travelled along the curve. Movement patterns draw their
// Bezier paths from them (MovementPattern.h).
//
// A curve runs through its points in order (and from the last back to the first when closed). Between two
// points the section is a cubic curve when both the outgoing handle of the first and the incoming handle
// of the second are set, a quadratic one with only one of them, else a straight line; handles are offsets
// from their point, and a zero handle is no handle. Each section is sampled at `resolution` + 1 parameter
// steps (the first a zero-length segment at the section's start).
//
// Past its length, GetPointAtDistance repeats the curve end to end: at distance n × length + d it answers
// the point at d shifted by n × the curve's end point. A curve of zero length (no points, one point, or
// all points in one place) answers its first point at every distance.
//
// The sampling is rebuilt on demand: editing points or `close` marks the curve dirty, and reading the
// length or a point rebuilds a dirty curve first. A loaded curve is always dirty, so its sampling never
// comes from the file.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/math/Vector3.h"
#include "engine/serialize/EnumNames.h"
#include "engine/serialize/Fields.h"

namespace Bezier {

// How the editing tools move a point's handles; the curve maths ignores it.
enum class HandleStyle : int32_t { Connected = 0, Broken = 1, None = 2 };

inline engine::EnumTable<HandleStyle> EnumNames(HandleStyle) {
    static constexpr engine::EnumEntry<HandleStyle> kNames[] = {
        {"Connected", HandleStyle::Connected}, {"Broken", HandleStyle::Broken}, {"None", HandleStyle::None}};
    return kNames;
}

// One point of a curve with its incoming (handle1) and outgoing (handle2) handle, offsets from position.
struct BezierPointData {
    HandleStyle handleStyle = HandleStyle::Connected;
    engine::Vector3 position;
    engine::Vector3 handle1;
    engine::Vector3 handle2;

    BezierPointData() = default;
    explicit BezierPointData(const engine::Vector3& position_) : position(position_) {}

    bool operator==(const BezierPointData&) const = default;

    template <class F>
    static void Fields(F& f) {
        f("handleStyle", &BezierPointData::handleStyle)("position", &BezierPointData::position)(
            "handle1", &BezierPointData::handle1)("handle2", &BezierPointData::handle2);
    }
};

class BezierCurveData : public engine::ScriptableObject {
public:
    // A straight piece of the sampled curve.
    struct Segment {
        engine::Vector3 startPoint;
        engine::Vector3 endPoint;
        float length = 0.0f;
        // The unit direction from start to end; zero for a zero-length segment.
        engine::Vector3 direction;

        Segment() = default;
        Segment(const engine::Vector3& start, const engine::Vector3& end);

        // start + direction × length × percent for a percent in [0, 1], else the start point.
        engine::Vector3 GetPointFromPercent(float percent) const;
        // start + direction × distance for a distance in [0, length], else the start point.
        engine::Vector3 GetPointFromDistance(float distance) const;

        template <class F>
        static void Fields(F& f) {
            f("startPoint", &Segment::startPoint)("endPoint", &Segment::endPoint)("length", &Segment::length)(
                "direction", &Segment::direction);
        }
    };

    std::vector<BezierPointData> points;
    // The sampled curve (built by RecalculateLength).
    std::vector<Segment> segments;
    // Samples per section.
    int32_t resolution = 30;

    BezierCurveData() = default;

    // The sampled length (rebuilding a dirty curve first).
    float length();
    bool close() const { return close_; }
    // A different value marks the curve dirty.
    void close(bool value);
    bool dirty() const { return dirty_; }
    void dirty(bool value) { dirty_ = value; }

    // The point at that distance along the curve: the first point's position for a distance of 0 or
    // less, the curve repeated end to end beyond its length.
    engine::Vector3 GetPointAtDistance(float targetDistance);
    // The point at that share of the length: the first point's position for 0 or less, the last point's
    // for 1 or more.
    engine::Vector3 GetPointAtPercent(float targetPercent);
    // The end of the sampled curve (the last segment's end point; zero without segments).
    engine::Vector3 GetEndPosition();

    // Append or remove a point (the first equal one) and mark the curve dirty.
    void AddPoint(const BezierPointData& point);
    void RemovePoint(const BezierPointData& point);
    // Swap a point with the one before or after it (nothing at the ends); the curve is not marked dirty.
    void MovePointUp(int32_t index);
    void MovePointDown(int32_t index);
    // Marks the curve dirty and rebuilds it at once.
    void SetDirtyInternal();
    // Rebuilds the segments and the length from the points; clears dirty.
    void RecalculateLength();

    // A point of the section from p1 to p2 at parameter t (see the file comment).
    static engine::Vector3 GetPoint(const BezierPointData& p1, const BezierPointData& p2, float t);
    // The Bernstein forms with t clamped to [0, 1].
    static engine::Vector3 GetCubicCurvePoint(const engine::Vector3& p1, const engine::Vector3& p2,
                                              const engine::Vector3& p3, const engine::Vector3& p4, float t);
    static engine::Vector3 GetQuadraticCurvePoint(const engine::Vector3& p1, const engine::Vector3& p2,
                                                  const engine::Vector3& p3, float t);
    // p1 + (p2 − p1) × t, t not clamped.
    static engine::Vector3 GetLinearPoint(const engine::Vector3& p1, const engine::Vector3& p2, float t);
    // The Bezier curve of any degree whose control points are `points`, at t clamped to [0, 1] (zero for
    // no points).
    static engine::Vector3 GetPoint(float t, std::span<const engine::Vector3> points);
    // The Bernstein coefficient n! / (k! × (n − k)!), in double precision so that it stays exact far
    // beyond the range of a 32-bit factorial (0 outside 0 ≤ k ≤ n).
    static double BinomialCoefficient(int32_t n, int32_t k);
    // i! in 32-bit arithmetic (it wraps above 12!); 1 for i ≤ 0.
    static int32_t Factoral(int32_t i);

    template <class F>
    static void Fields(F& f) {
        f("points", &BezierCurveData::points)("segments", &BezierCurveData::segments)(
            "resolution", &BezierCurveData::resolution);
        // A loaded curve rebuilds its sampling whatever the file says.
        f.template property<bool>(
            "dirty", [](const BezierCurveData& c) { return c.dirty_; }, [](BezierCurveData& c, bool) { c.dirty_ = true; });
        f("_close", &BezierCurveData::close_)("_length", &BezierCurveData::length_);
    }

private:
    // Appends the samples of the section from p1 to p2 and answers their length.
    float ApproximateLength(const BezierPointData& p1, const BezierPointData& p2, int32_t r);
    void RebuildIfDirty() {
        if (dirty_) RecalculateLength();
    }

    bool dirty_ = true;
    bool close_ = false;
    float length_ = 0.0f;
};

}  // namespace Bezier

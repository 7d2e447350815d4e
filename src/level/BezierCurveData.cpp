/*
 * Flattens a chain of Bezier points into short straight segments and answers position queries by
 * walking them by length. AddPoint, RemovePoint and a changed close flag mark this cache dirty,
 * and the queries call RebuildIfDirty before they use the segments or the total. RecalculateLength
 * refills both together, so they describe the same curve. The static point functions evaluate a
 * curve directly and leave the cache alone.
 */
#include "level/BezierCurveData.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace Bezier {

using engine::Vector3;

namespace {

// A zero handle counts as absent; GetPoint picks the degree of the curve from this.
bool IsSet(const Vector3& handle) { return handle != Vector3::zero(); }

}  // namespace

BezierCurveData::Segment::Segment(const Vector3& start, const Vector3& end)
    : startPoint(start), endPoint(end), length(Vector3::Distance(start, end)), direction((end - start).normalized()) {}

// A percent outside 0..1 answers the start and isn't clamped to the nearer end. With length 4,
// 0.25 lies one unit along, but 1.5 is back at startPoint.
Vector3 BezierCurveData::Segment::GetPointFromPercent(float percent) const {
    if (percent >= 0.0f && percent <= 1.0f) return startPoint + direction * (length * percent);
    return startPoint;
}

Vector3 BezierCurveData::Segment::GetPointFromDistance(float distance) const {
    if (distance >= 0.0f && distance <= length) return startPoint + direction * distance;
    return startPoint;
}

float BezierCurveData::length() {
    RebuildIfDirty();
    return length_;
}

void BezierCurveData::close(bool value) {
    if (value != close_) dirty_ = true;
    close_ = value;
}

// The segments are cleared first because each ApproximateLength call appends its own. At
// resolution 10 a span adds 11 segments, so three points give 22 when open and 33 when closed, the
// last span leading back to the first point.
void BezierCurveData::RecalculateLength() {
    length_ = 0.0f;
    segments.clear();
    const size_t n = points.size();
    for (size_t i = 0; i + 1 < n; ++i) length_ += ApproximateLength(points[i], points[i + 1], resolution);
    if (close_ && n > 0) length_ += ApproximateLength(points[n - 1], points[0], resolution);
    dirty_ = false;
}

// Besides returning the length, appends r + 1 segments. The first sample is p1 itself, so with r =
// 4 (t = 0, 0.25, 0.5, 0.75, 1) the first of the five segments has length 0.
float BezierCurveData::ApproximateLength(const BezierPointData& p1, const BezierPointData& p2, int32_t r) {
    // Widened to 64 bits because r + 1 would overflow at the largest int32. A negative resolution
    // takes no samples and adds nothing.
    if (static_cast<int64_t>(r) + 1 <= 0) return 0.0f;
    float total = 0.0f;
    Vector3 previous = p1.position;
    for (int32_t i = 0; i <= r; ++i) {
        // A resolution of 0 takes its one sample at the start (0 / 0 would make it NaN).
        const float t = r > 0 ? static_cast<float>(i) / static_cast<float>(r) : 0.0f;
        const Vector3 point = GetPoint(p1, p2, t);
        segments.emplace_back(previous, point);
        total += segments.back().length;
        previous = point;
    }
    return total;
}

// Past its end the curve repeats, each lap shifted by the end point, so the laps join when the
// curve starts at the origin. With a length of 10, distance 25 gives 2 laps and a rest of 5: the
// point at 5 plus twice the end.
Vector3 BezierCurveData::GetPointAtDistance(float targetDistance) {
    if (points.empty()) return Vector3::zero();
    if (targetDistance <= 0.0f) return points.front().position;
    RebuildIfDirty();
    const float total = length_;
    // A curve of no length repeats nothing: every distance is at its first point.
    if (!(total > 0.0f) || segments.empty()) return points.front().position;
    float d = targetDistance;
    float laps = 0.0f;
    if (d >= total) {
        laps = std::trunc(d / total);
        d -= laps * total;
    }
    const Vector3 end = segments.back().endPoint;
    const size_t count = segments.size();
    float s = 0.0f;
    const Segment* found = nullptr;
    for (size_t i = 0; i + 1 < count; ++i) {
        // The strict comparison passes over zero-length segments, and on a match d - s lies inside
        // the segment.
        if (s + segments[i].length > d) {
            found = &segments[i];
            break;
        }
        s += segments[i].length;
    }
    if (!found && close_) found = &segments.front();
    if (found) return found->GetPointFromDistance(d - s) + end * laps;
    return end * (laps + 1.0f);
}

Vector3 BezierCurveData::GetPointAtPercent(float targetPercent) {
    if (points.empty()) return Vector3::zero();
    if (targetPercent <= 0.0f) return points.front().position;
    if (targetPercent >= 1.0f) return points.back().position;
    RebuildIfDirty();
    if (segments.empty()) return points.front().position;
    const float total = length_;
    const size_t count = segments.size();
    float a = 0.0f;
    if (total > 0.0f) {
        for (size_t i = 0; i + 1 < count; ++i) {
            const float share = segments[i].length / total;
            // A match means share is above 0, so the division is defined. With segments of 0, 2
            // and 8, a target of 0.1 falls in the second, whose share is 0.2, at half its length.
            if (a + share > targetPercent) return segments[i].GetPointFromPercent((targetPercent - a) / share);
            a += share;
        }
    }
    if (close_) {
        const Segment& first = segments.front();
        const float share = total > 0.0f ? first.length / total : 0.0f;
        // A zero share has no fraction: the segment answers its start.
        return share > 0.0f ? first.GetPointFromPercent((targetPercent - a) / share) : first.startPoint;
    }
    return segments.back().endPoint;
}

// For a closed curve with a resolution of at least 1 this is the first point again, since the last
// span leads back to it.
Vector3 BezierCurveData::GetEndPosition() {
    RebuildIfDirty();
    return segments.empty() ? Vector3::zero() : segments.back().endPoint;
}

void BezierCurveData::AddPoint(const BezierPointData& point) {
    points.push_back(point);
    dirty_ = true;
}

// Removes only the first equal point; duplicates stay. When nothing matches, the dirty mark costs
// just a rebuild.
void BezierCurveData::RemovePoint(const BezierPointData& point) {
    const auto it = std::find(points.begin(), points.end(), point);
    if (it != points.end()) points.erase(it);
    dirty_ = true;
}

void BezierCurveData::MovePointUp(int32_t index) {
    if (index < 1 || index >= static_cast<int32_t>(points.size())) return;
    std::swap(points[static_cast<size_t>(index)], points[static_cast<size_t>(index - 1)]);
}

void BezierCurveData::MovePointDown(int32_t index) {
    if (index < 0 || index + 1 >= static_cast<int32_t>(points.size())) return;
    std::swap(points[static_cast<size_t>(index)], points[static_cast<size_t>(index + 1)]);
}

// Rebuilds at once and doesn't wait for the next query.
void BezierCurveData::SetDirtyInternal() {
    dirty_ = true;
    RecalculateLength();
}

// Handles are offsets from their own point: handle2 leaves p1 and handle1 arrives at p2. Two set
// handles give a cubic, one a quadratic, none a line. From x = 0 with handle2 at 1 to x = 4
// without handle1, t = 0.5 gives 0.5 x 1 + 0.25 x 4 = 1.5.
Vector3 BezierCurveData::GetPoint(const BezierPointData& p1, const BezierPointData& p2, float t) {
    const Vector3& h2 = p1.handle2;
    const Vector3& h1 = p2.handle1;
    if (IsSet(h2) && IsSet(h1)) return GetCubicCurvePoint(p1.position, p1.position + h2, p2.position + h1, p2.position, t);
    if (IsSet(h2)) return GetQuadraticCurvePoint(p1.position, p1.position + h2, p2.position, t);
    if (IsSet(h1)) return GetQuadraticCurvePoint(p1.position, p2.position + h1, p2.position, t);
    return GetLinearPoint(p1.position, p2.position, t);
}

// The four weights add up to 1; at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125. Clamping t
// keeps the result from running past the end points.
Vector3 BezierCurveData::GetCubicCurvePoint(const Vector3& p1, const Vector3& p2, const Vector3& p3, const Vector3& p4,
                                            float t) {
    t = engine::Mathf::Clamp01(t);
    const float u = 1.0f - t;
    return p1 * (u * u * u) + p2 * (3.0f * u * u * t) + p3 * (3.0f * u * t * t) + p4 * (t * t * t);
}

Vector3 BezierCurveData::GetQuadraticCurvePoint(const Vector3& p1, const Vector3& p2, const Vector3& p3, float t) {
    t = engine::Mathf::Clamp01(t);
    const float u = 1.0f - t;
    return p1 * (u * u) + p2 * (2.0f * u * t) + p3 * (t * t);
}

// Does not clamp t, unlike the curved forms: 1.5 goes half a span beyond p2.
Vector3 BezierCurveData::GetLinearPoint(const Vector3& p1, const Vector3& p2, float t) { return p1 + (p2 - p1) * t; }

// Takes any number of control points, giving a curve of degree n - 1. std::pow(0, 0) is 1, so t =
// 0 yields exactly the first point and t = 1 the last.
Vector3 BezierCurveData::GetPoint(float t, std::span<const Vector3> points) {
    const auto n = static_cast<int32_t>(points.size());
    if (n == 0) return Vector3::zero();
    const double tt = engine::Mathf::Clamp01(t);
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    for (int32_t j = 0; j < n; ++j) {
        const double weight = BinomialCoefficient(n - 1, j) * std::pow(tt, j) * std::pow(1.0 - tt, n - 1 - j);
        const Vector3& p = points[static_cast<size_t>(j)];
        x += weight * p.x;
        y += weight * p.y;
        z += weight * p.z;
    }
    return Vector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

double BezierCurveData::BinomialCoefficient(int32_t n, int32_t k) {
    if (k < 0 || n < 0 || k > n) return 0.0;
    k = std::min(k, n - k);
    double c = 1.0;
    // Multiplies before dividing, so each step is itself a binomial coefficient: for n = 5, k = 2
    // it goes 1, 4, 10. Without factorials the intermediate values stay small.
    for (int32_t i = 1; i <= k; ++i) c = c * static_cast<double>(n - k + i) / static_cast<double>(i);
    return c;
}

// Inputs below 2, negative ones included, skip the loop and give 1.
int32_t BezierCurveData::Factoral(int32_t i) {
    int32_t result = 1;
    for (int32_t k = 2; k <= i; ++k) result *= k;  // wraps (-fwrapv) beyond 12!
    return result;
}

}  // namespace Bezier

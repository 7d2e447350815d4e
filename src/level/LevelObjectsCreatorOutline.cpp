// Outlines of sets of cells.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "level/LevelObjectsCreatorBase.h"

namespace Brisko::Base {

using engine::Quaternion;
using engine::Vector3;

namespace {

// Outline coordinates are approximately equal when they are within float noise of each other.
bool Approximately(float a, float b) { return std::fabs(a - b) < 1e-4f || engine::Mathf::Approximately(a, b); }

bool AnyNear(const std::vector<Vector3>& points, const Vector3& p) {
    return std::any_of(points.begin(), points.end(), [&](const Vector3& q) { return SameLayoutPoint(q, p); });
}

// `direction` turned by quarterTurns × 90 degrees about the vertical axis (positive turns take forward to
// right), exactly.
Vector3 TurnQuarters(const Vector3& d, int32_t quarterTurns) {
    switch (((quarterTurns % 4) + 4) % 4) {
        case 1:
            return {d.z, d.y, -d.x};
        case 2:
            return {-d.x, d.y, -d.z};
        case 3:
            return {-d.z, d.y, d.x};
        default:
            return d;
    }
}

void MoveToEnd(std::vector<Vector3>& points, size_t index) {
    std::rotate(points.begin() + static_cast<std::ptrdiff_t>(index), points.begin() + static_cast<std::ptrdiff_t>(index) + 1,
                points.end());
}

std::string Text(const Vector3& v) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return buffer;
}

using Matcher = int32_t (*)(int32_t, const std::vector<Vector3>&, const Vector3&, int32_t, const std::vector<Vector3>&);

// The walk of both sorts: from the upper-left point along the outline, moving each point reached to the
// end of the list.
void WalkOutline(std::vector<Vector3>& points, const std::vector<Vector3>& gridPoints, Matcher match) {
    const auto count = static_cast<int32_t>(points.size());
    if (count == 0) return;
    // 1. The upper-left point (largest z, then smallest x) starts the walk.
    float bestX = 500.0f;
    float bestZ = -500.0f;
    int32_t start = 0;
    for (int32_t i = 0; i < count; ++i) {
        const Vector3& p = points[static_cast<size_t>(i)];
        const bool higher = p.z >= bestZ || Approximately(p.z, bestZ);
        const bool lefter = p.x <= bestX || Approximately(p.x, bestX);
        if (higher && lefter) {
            start = i;
            bestX = p.x;
            bestZ = p.z;
        }
    }
    MoveToEnd(points, static_cast<size_t>(start));
    // 2. Step by step: a left turn, straight on, a right turn, back (and round again, at most 50 tries).
    const int32_t last = count - 1;
    Vector3 direction(0.0f, 0.0f, 1.0f);
    int32_t walked = 1;
    for (int32_t step = 0; step < count; ++step) {
        const Vector3 current = points[static_cast<size_t>(last)];
        for (int32_t attempt = 0, turn = -1; attempt < 50; ++attempt, ++turn) {
            const Vector3 candidate = current + TurnQuarters(direction, turn);
            const int32_t hit = match(last, points, candidate, last - walked, gridPoints);
            if (hit < 0) continue;
            MoveToEnd(points, static_cast<size_t>(hit));
            direction = (points[static_cast<size_t>(last)] - current).normalized();
            ++walked;
            break;
        }
    }
    // 3. The first point goes back to the end, closing the outline.
    MoveToEnd(points, 0);
}

}  // namespace

void LevelObjectsCreatorBase::SaveAllCornerPointsToListCounterClockwise(const std::vector<Vector3>& gridCornerPoints,
                                                                        const std::vector<Vector3>& gridPoints,
                                                                        std::vector<Vector3>& saved,
                                                                        std::vector<Vector3>& inside) {
    for (const Vector3& cell : gridPoints)
        for (const Vector3& corner : gridCornerPoints) saved.push_back(cell + corner);
    // From the end: each point keeps its last copy; a point four cells share lies inside and goes.
    for (auto i = static_cast<int64_t>(saved.size()) - 1; i >= 0; --i) {
        if (saved.empty()) break;
        i = std::min(i, static_cast<int64_t>(saved.size()) - 1);
        const Vector3 p = saved[static_cast<size_t>(i)];
        int32_t copies = 0;
        for (auto j = static_cast<int64_t>(saved.size()) - 1; j >= 0; --j) {
            if (!SameLayoutPoint(saved[static_cast<size_t>(j)], p)) continue;
            ++copies;
            if (copies == 4) {
                inside.push_back(p);
                std::erase_if(saved, [&](const Vector3& q) { return SameLayoutPoint(q, p); });
                break;
            }
            if (copies > 1) saved.erase(saved.begin() + static_cast<std::ptrdiff_t>(j));
        }
    }
    SortVerticiesCounterClockWise(saved, gridPoints);
}

void LevelObjectsCreatorBase::SortVerticiesCounterClockWise(std::vector<Vector3>& points,
                                                            const std::vector<Vector3>& gridPoints) {
    WalkOutline(points, gridPoints, &FindMatchingPoint);
}

void LevelObjectsCreatorBase::SortVerticiesCounterClockWiseOneRotation(std::vector<Vector3>& points,
                                                                       const std::vector<Vector3>& gridPoints) {
    WalkOutline(points, gridPoints, &FindMatchingPointOnGrid);
}

int32_t LevelObjectsCreatorBase::FindMatchingPoint(int32_t currentIndex, const std::vector<Vector3>& points,
                                                   const Vector3& candidate, int32_t lastIndexOfList,
                                                   const std::vector<Vector3>& gridPoints) {
    if (currentIndex < 0 || currentIndex >= static_cast<int32_t>(points.size())) return -1;
    const Vector3 current = points[static_cast<size_t>(currentIndex)];
    const int32_t end = std::min(lastIndexOfList, static_cast<int32_t>(points.size()) - 1);
    for (int32_t i = 0; i <= end; ++i) {
        const Vector3& p = points[static_cast<size_t>(i)];
        if (!Approximately(p.x, candidate.x) || !Approximately(p.z, candidate.z)) continue;
        // The edge to it borders a cell when a cell centre lies half a step across from its middle.
        const Vector3 across = (p - current).normalized() * 0.70710677f;
        if (AnyNear(gridPoints, current + Quaternion::AngleAxis(-45.0f, Vector3::up()) * across) ||
            AnyNear(gridPoints, current + Quaternion::AngleAxis(45.0f, Vector3::up()) * across))
            return i;
    }
    return -1;
}

int32_t LevelObjectsCreatorBase::FindMatchingPointOnGrid(int32_t /*currentIndex*/, const std::vector<Vector3>& points,
                                                         const Vector3& candidate, int32_t lastIndexOfList,
                                                         const std::vector<Vector3>& /*gridPoints*/) {
    const int32_t end = std::min(lastIndexOfList, static_cast<int32_t>(points.size()) - 1);
    for (int32_t i = 0; i <= end; ++i) {
        const Vector3& p = points[static_cast<size_t>(i)];
        const float dx = p.x - candidate.x;
        const float dz = p.z - candidate.z;
        if (dx * dx + dz * dz >= 0.01f) continue;
        engine::Debug::Log("Matching point: " + Text(p) + " next possible point was: " + Text(candidate));
        return i;
    }
    return -1;
}

}  // namespace Brisko::Base

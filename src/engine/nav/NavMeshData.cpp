/*
 * Collects walkable triangles and draws random points spread evenly over their total area. Each
 * accepted triangle adds three vertices and one running area total, so the two lists must stay in
 * step. Sampling searches those totals, then picks a point inside the chosen triangle.
 */
#include "engine/nav/NavMeshData.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/random/Random.h"

namespace engine {

void NavMeshData::Clear() {
    triangles_.clear();
    areaUpTo_.clear();
    bounds_ = Bounds();
    area_ = 0.0f;
}

bool NavMeshData::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c) {
    const Vector3 face = Vector3::Cross(b - a, c - a);
    const float doubleArea = face.magnitude();
    // Written as a negation so that NaN is rejected along with zero area.
    if (!(doubleArea > 0.0f)) return false;
    // The quotient is the cosine of the slope; reversing the winding flips its sign.
    if (face.y / doubleArea < std::cos(kMaxSlope * Mathf::Deg2Rad) - 1e-6f) return false;
    if (triangles_.empty()) {
        // Starting at a vertex keeps the origin out of the bounds.
        bounds_ = Bounds(a, Vector3::zero());
    }
    for (const Vector3& p : {a, b, c}) {
        triangles_.push_back(p);
        bounds_.Encapsulate(p);
    }
    area_ += doubleArea * 0.5f;
    areaUpTo_.push_back(area_);
    return true;
}

bool NavMeshData::RandomPoint(Vector3& point) const {
    if (areaUpTo_.empty()) return false;
    const float pick = Random::value() * area_;
    // Larger triangles cover more of the range: areas 1 and 3 give totals 1 and 4, so a pick of
    // 2.5 selects the second.
    const auto it = std::lower_bound(areaUpTo_.begin(), areaUpTo_.end(), pick);
    const size_t index = std::min(static_cast<size_t>(it - areaUpTo_.begin()), areaUpTo_.size() - 1);
    const Vector3& a = triangles_[index * 3];
    const Vector3& b = triangles_[index * 3 + 1];
    const Vector3& c = triangles_[index * 3 + 2];
    // Even over the triangle: the square root spreads the first draw over the triangle's height.
    const float r1 = std::sqrt(Random::value());
    const float r2 = Random::value();
    point = a * (1.0f - r1) + b * (r1 * (1.0f - r2)) + c * (r1 * r2);
    return true;
}

}  // namespace engine

#include "level/PathDrawer.h"

#include "engine/object/Transform.h"
#include "engine/render/DebugDraw.h"

using engine::Color;
using engine::Vector3;

void PathDrawer::DrawPath(const LineSink& line) const {
    const MovementPattern* path = pattern.get();
    if (!path) return;
    const Vector3 origin = transform()->position();
    const Vector3& forward = forwadDirection;
    // A negative rate would step backwards for ever: no samples. A rate of 0 takes the one at the start.
    if (sampleRate >= 0) {
        const float step = 1.0f / static_cast<float>(sampleRate);
        Vector3 previous = origin;
        for (int32_t i = 0;; ++i) {
            // Counted rather than summed, so that the last sample does not drift past pathLength.
            const float distance = i == 0 ? 0.0f : static_cast<float>(i) * step;
            if (!(distance < pathLength)) break;
            const Vector3 sample = origin + path->GetPointAlongPath(distance, forward, rightDirection);
            line(previous, sample, Color::white());
            // Across from the forward axis through the object: the foot of the sample on that axis.
            if (drawSampleLines) line(origin + forward * Vector3::Dot(sample - origin, forward), sample, Color::green());
            previous = sample;
        }
    }
    if (drawMiddleLine) line(origin, origin + forward * pathLength, Color::green());
}

void PathDrawer::OnDrawGizmos() const {
    DrawPath([](const Vector3& from, const Vector3& to, const Color& color) { engine::Debug::DrawLine(from, to, color); });
}

#pragma once
// Debug lines for the editor's scene view. The game only calls them in development builds; here they
// draw nothing (there is no scene view) and cost nothing.
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine::Debug {

inline void DrawLine(const Vector3& /*start*/, const Vector3& /*end*/, const Color& /*color*/ = Color::white(),
                     float /*duration*/ = 0.0f, bool /*depthTest*/ = true) {}
inline void DrawRay(const Vector3& /*start*/, const Vector3& /*direction*/, const Color& /*color*/ = Color::white(),
                    float /*duration*/ = 0.0f, bool /*depthTest*/ = true) {}

}  // namespace engine::Debug

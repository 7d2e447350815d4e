#pragma once
// Texts of the runner's log lines.
#include <cstdio>
#include <string>

#include "engine/math/Vector3.h"

namespace runner_text {

// "(x, y, z)" with two decimals.
inline std::string Vector(const engine::Vector3& v) {
    char buffer[96];
    std::snprintf(buffer, sizeof(buffer), "(%.2f, %.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return buffer;
}

inline std::string Float(float value) {
    char buffer[48];
    std::snprintf(buffer, sizeof(buffer), "%g", static_cast<double>(value));
    return buffer;
}

}  // namespace runner_text

#pragma once
// Per-component maximum and minimum updates of vectors, and the full text of a 3D vector.
#include <cstdint>
#include <string>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

class Vector2Extensions {
public:
    Vector2Extensions() = delete;
    static void SetMax(engine::Vector2& me, int32_t index, float v);
    static void SetMin(engine::Vector2& me, int32_t index, float v);
};

class Vector3Extensions {
public:
    Vector3Extensions() = delete;
    static void SetMax(engine::Vector3& me, int32_t index, float v);
    static void SetMin(engine::Vector3& me, int32_t index, float v);
    // "(x, y, z)" with each component in the float's full default text, built in builder, which is
    // emptied afterwards.
    static std::string ToStringFull(const engine::Vector3& me, std::string& builder);
};

class Vector4Extensions {
public:
    Vector4Extensions() = delete;
    static void SetMax(engine::Vector4& me, int32_t index, float v);
    static void SetMin(engine::Vector4& me, int32_t index, float v);
};

/*
 * Holds engine vectors, rotations and placements as plain float structs that convert from the
 * engine types, with conversions back for vectors and quaternions. Each struct offers a Fields
 * function that hands a visitor pairs of name and member pointer, so one visitor can handle them
 * all. The placement struct is built from the other two.
 */
#pragma once
// Serialisable snapshots of vectors, rotations and an object's placement.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
// Only a reference is needed here, so the full header stays with the source file.
class Transform;
}

struct Vector3Data {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3Data() = default;
    constexpr explicit Vector3Data(const engine::Vector3& v) : x(v.x), y(v.y), z(v.z) {}
    constexpr engine::Vector3 toVector3() const { return {x, y, z}; }

    template <class F>
    static void Fields(F& f) {
        f("x", &Vector3Data::x);
        f("y", &Vector3Data::y);
        f("z", &Vector3Data::z);
    }
};

struct QuaternionData {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    // The default is all zeros, which is not the identity rotation; that has w = 1.
    float w = 0.0f;

    QuaternionData() = default;
    explicit QuaternionData(const engine::Quaternion& q) : x(q.x), y(q.y), z(q.z), w(q.w) {}
    engine::Quaternion toQuaternion() const { return engine::Quaternion(x, y, z, w); }

    template <class F>
    static void Fields(F& f) {
        f("x", &QuaternionData::x);
        f("y", &QuaternionData::y);
        f("z", &QuaternionData::z);
        f("w", &QuaternionData::w);
    }
};

struct TransformData {
    Vector3Data pos;
    // Defaults to zero, not one, until filled from a transform.
    Vector3Data scale;
    QuaternionData rot;

    TransformData() = default;
    // The world position, the local scale and the world rotation of the transform.
    explicit TransformData(const engine::Transform& transform);

    template <class F>
    static void Fields(F& f) {
        f("pos", &TransformData::pos);
        f("scale", &TransformData::scale);
        f("rot", &TransformData::rot);
    }
};

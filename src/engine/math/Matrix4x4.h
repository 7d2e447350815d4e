#pragma once
// 4x4 float matrix, stored column-major: m[col * 4 + row]. Points are column vectors (M * v), so
// A * B applies B first. Projections follow the OpenGL convention: view space looks down -z and clip
// depth runs from -1 (near) to +1 (far).
#include "engine/math/Quaternion.h"
#include "engine/math/Vector4.h"

namespace engine {

struct Matrix4x4 {
  float m[16] = {0.0f};

  constexpr Matrix4x4() = default;
  // Built from four columns.
  constexpr Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3)
      : m{c0.x, c0.y, c0.z, c0.w, c1.x, c1.y, c1.z, c1.w, c2.x, c2.y, c2.z, c2.w, c3.x, c3.y, c3.z, c3.w} {}

  static constexpr Matrix4x4 zero() { return {}; }
  static constexpr Matrix4x4 identity() {
    return {{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
  }

  // Element by row and column.
  constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }
  constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
  // Element by column-major index 0..15.
  constexpr float operator[](int index) const { return m[index]; }
  constexpr float& operator[](int index) { return m[index]; }

  Vector4 GetColumn(int col) const { return {m[col * 4], m[col * 4 + 1], m[col * 4 + 2], m[col * 4 + 3]}; }
  Vector4 GetRow(int row) const { return {m[row], m[4 + row], m[8 + row], m[12 + row]}; }
  void SetColumn(int col, const Vector4& v) {
    m[col * 4] = v.x; m[col * 4 + 1] = v.y; m[col * 4 + 2] = v.z; m[col * 4 + 3] = v.w;
  }
  void SetRow(int row, const Vector4& v) { m[row] = v.x; m[4 + row] = v.y; m[8 + row] = v.z; m[12 + row] = v.w; }
  // The translation column.
  Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

  // Translation, rotation and scale: TRS(p, q, s) * v == p + q * Scale(s, v).
  static Matrix4x4 TRS(const Vector3& pos, const Quaternion& q, const Vector3& s);
  void SetTRS(const Vector3& pos, const Quaternion& q, const Vector3& s) { *this = TRS(pos, q, s); }
  static Matrix4x4 Translate(const Vector3& v);
  static Matrix4x4 Rotate(const Quaternion& q);
  static Matrix4x4 Scale(const Vector3& v);
  // Perspective projection; fov is the vertical field of view in degrees.
  static Matrix4x4 Perspective(float fovDeg, float aspect, float zNear, float zFar);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
  static Matrix4x4 Frustum(float left, float right, float bottom, float top, float zNear, float zFar);
  // Places an object at from with its forward (+z) axis pointing at to (an object-to-world matrix, not a
  // view matrix).
  static Matrix4x4 LookAt(const Vector3& from, const Vector3& to, const Vector3& up);

  // General inverse; the zero matrix when the matrix is singular.
  Matrix4x4 inverse() const;
  static Matrix4x4 Inverse(const Matrix4x4& mat) { return mat.inverse(); }
  // Inverse of a matrix made of rotation, translation and (positive) scale, as built by TRS; faster and
  // more exact than the general inverse for such matrices.
  Matrix4x4 inverseAffine() const;
  Matrix4x4 transpose() const;
  static Matrix4x4 Transpose(const Matrix4x4& mat) { return mat.transpose(); }
  float determinant() const;
  static float Determinant(const Matrix4x4& mat) { return mat.determinant(); }
  bool isIdentity() const;
  // Rotation and scale read back from a TRS matrix.
  Quaternion rotation() const;
  Vector3 lossyScale() const;
  bool ValidTRS() const;

  // Full transform with the perspective divide.
  Vector3 MultiplyPoint(const Vector3& p) const;
  // Affine transform (ignores the bottom row).
  Vector3 MultiplyPoint3x4(const Vector3& p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
  }
  // Direction transform (upper 3x3 only).
  Vector3 MultiplyVector(const Vector3& v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
  }
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, const Vector4& v);
// Exact element-wise comparison.
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }

}  // namespace engine

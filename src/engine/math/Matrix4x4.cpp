/*
 * Builds transform and projection matrices, multiplies and inverts them, and reads rotation and
 * scale back out. Rotate and LookAt go through TRS; rotation() undoes it by dividing the columns
 * by lossyScale(), which needs determinant() for the sign. Several builders fill only the non-zero
 * elements and rely on the default constructor having cleared the rest. Each function returns a
 * new value and leaves its operands unchanged.
 */
#include "engine/math/Matrix4x4.h"

namespace engine {

Matrix4x4 Matrix4x4::TRS(const Vector3& pos, const Quaternion& q, const Vector3& s) {
  float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
  float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
  float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
  float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
  Matrix4x4 r;
  r.m[0] = (1.0f - (yy + zz)) * s.x;
  r.m[1] = (xy + wz) * s.x;
  r.m[2] = (xz - wy) * s.x;
  r.m[3] = 0.0f;
  r.m[4] = (xy - wz) * s.y;
  r.m[5] = (1.0f - (xx + zz)) * s.y;
  r.m[6] = (yz + wx) * s.y;
  r.m[7] = 0.0f;
  r.m[8] = (xz + wy) * s.z;
  r.m[9] = (yz - wx) * s.z;
  r.m[10] = (1.0f - (xx + yy)) * s.z;
  r.m[11] = 0.0f;
  r.m[12] = pos.x;
  r.m[13] = pos.y;
  r.m[14] = pos.z;
  r.m[15] = 1.0f;
  return r;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& v) {
  Matrix4x4 r = identity();
  r.m[12] = v.x;
  r.m[13] = v.y;
  r.m[14] = v.z;
  return r;
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) { return TRS(Vector3::zero(), q, Vector3::one()); }

Matrix4x4 Matrix4x4::Scale(const Vector3& v) {
  Matrix4x4 r;
  r.m[0] = v.x;
  r.m[5] = v.y;
  r.m[10] = v.z;
  // The matrix started as all zeros, so without this the w of a transformed point would become 0.
  r.m[15] = 1.0f;
  return r;
}

// With near 1 and far 3, r(2, 2) is -2 and r(2, 3) is -3: z = -1 gives clip z -1 and w 1, z = -3
// gives 3 and 3, so the divide yields -1 and 1. zNear must differ from zFar, and aspect (width
// over height) must not be 0.
Matrix4x4 Matrix4x4::Perspective(float fovDeg, float aspect, float zNear, float zFar) {
  float cot = 1.0f / std::tan(fovDeg * Mathf::Deg2Rad * 0.5f);
  float invDepth = 1.0f / (zNear - zFar);
  Matrix4x4 r;
  r(0, 0) = cot / aspect;
  r(1, 1) = cot;
  r(2, 2) = (zFar + zNear) * invDepth;
  r(2, 3) = 2.0f * zFar * zNear * invDepth;
  // Puts -z into w, so that the later divide shrinks distant points.
  r(3, 2) = -1.0f;
  return r;
}

// Starting from identity keeps w at 1, so distance does not change size. Each axis gets a scale
// and an offset: left 0 and right 10 give 0.2 and -1, which takes x = 0 to -1 and x = 10 to 1. The
// two bounds of a pair must differ.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
  Matrix4x4 r = identity();
  r(0, 0) = 2.0f / (right - left);
  r(1, 1) = 2.0f / (top - bottom);
  r(2, 2) = -2.0f / (zFar - zNear);
  r(0, 3) = -(right + left) / (right - left);
  r(1, 3) = -(top + bottom) / (top - bottom);
  r(2, 3) = -(zFar + zNear) / (zFar - zNear);
  return r;
}

Matrix4x4 Matrix4x4::Frustum(float left, float right, float bottom, float top, float zNear, float zFar) {
  Matrix4x4 r;
  r(0, 0) = 2.0f * zNear / (right - left);
  r(1, 1) = 2.0f * zNear / (top - bottom);
  // The shift for an off-centre window sits in the z column: since w is -z, the divide turns it
  // into a constant offset. Both terms are 0 for a symmetric window.
  r(0, 2) = (right + left) / (right - left);
  r(1, 2) = (top + bottom) / (top - bottom);
  r(2, 2) = -(zFar + zNear) / (zFar - zNear);
  r(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
  r(3, 2) = -1.0f;
  return r;
}

// If to equals from, the rotation falls back to identity and only the translation remains.
Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
  return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one());
}

// Fills inv with the adjugate (signed 3x3 minors, transposed) and divides it by the determinant.
// It makes no assumption about the bottom row, so it also handles projections.
Matrix4x4 Matrix4x4::inverse() const {
  // Cofactor expansion in double precision.
  double a[16];
  for (int i = 0; i < 16; ++i) a[i] = m[i];
  double inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Reuses cofactors computed above: the first column of the matrix times the first row of the
  // adjugate.
  double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  // Only an exact 0 counts as singular; a nearly singular matrix is still inverted and can give
  // huge elements. An infinite or NaN element makes det non-finite and ends here too.
  if (det == 0.0 || !std::isfinite(det)) return zero();
  double invDet = 1.0 / det;
  Matrix4x4 r;
  for (int i = 0; i < 16; ++i) r.m[i] = static_cast<float>(inv[i] * invDet);
  return r;
}

// Assumes perpendicular axes and a bottom row of (0, 0, 0, 1); neither is checked.
Matrix4x4 Matrix4x4::inverseAffine() const {
  // Columns are the scaled axes; the inverse of the 3x3 part is its transpose divided by the squared
  // axis lengths (exact for rotation times scale).
  Matrix4x4 r = identity();
  for (int c = 0; c < 3; ++c) {
    float sq = m[c * 4] * m[c * 4] + m[c * 4 + 1] * m[c * 4 + 1] + m[c * 4 + 2] * m[c * 4 + 2];
    // An x axis of (2, 0, 0) has sq 4, so its inverse row is (0.5, 0, 0). A zero-length axis
    // yields a zero row instead of a division by zero.
    float inv = sq > 0.0f ? 1.0f / sq : 0.0f;
    for (int rr = 0; rr < 3; ++rr) r(c, rr) = m[c * 4 + rr] * inv;
  }
  // Needs the 3x3 part of r finished: the inverse translation is the old position taken through
  // the inverse rotation and scale, then negated.
  Vector3 t = r.MultiplyVector(GetPosition());
  r.m[12] = -t.x;
  r.m[13] = -t.y;
  r.m[14] = -t.z;
  return r;
}

Matrix4x4 Matrix4x4::transpose() const {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) r(row, col) = (*this)(col, row);
  return r;
}

// Pairs the 2x2 minors of rows 0 and 1 (s) with those of the remaining columns in rows 2 and 3
// (c). Casting one factor to double makes each product double, which limits cancellation error in
// the differences.
float Matrix4x4::determinant() const {
  const Matrix4x4& a = *this;
  double s0 = double(a(0, 0)) * a(1, 1) - double(a(1, 0)) * a(0, 1);
  double s1 = double(a(0, 0)) * a(1, 2) - double(a(1, 0)) * a(0, 2);
  double s2 = double(a(0, 0)) * a(1, 3) - double(a(1, 0)) * a(0, 3);
  double s3 = double(a(0, 1)) * a(1, 2) - double(a(1, 1)) * a(0, 2);
  double s4 = double(a(0, 1)) * a(1, 3) - double(a(1, 1)) * a(0, 3);
  double s5 = double(a(0, 2)) * a(1, 3) - double(a(1, 2)) * a(0, 3);
  double c5 = double(a(2, 2)) * a(3, 3) - double(a(3, 2)) * a(2, 3);
  double c4 = double(a(2, 1)) * a(3, 3) - double(a(3, 1)) * a(2, 3);
  double c3 = double(a(2, 1)) * a(3, 2) - double(a(3, 1)) * a(2, 2);
  double c2 = double(a(2, 0)) * a(3, 3) - double(a(3, 0)) * a(2, 3);
  double c1 = double(a(2, 0)) * a(3, 2) - double(a(3, 0)) * a(2, 2);
  double c0 = double(a(2, 0)) * a(3, 1) - double(a(3, 0)) * a(2, 1);
  return static_cast<float>(s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0);
}

// The comparison is exact, so a product that is identity only up to rounding returns false.
bool Matrix4x4::isIdentity() const { return *this == identity(); }

// Column lengths lose their signs, and the determinant reveals only whether an odd number of axes
// is mirrored. A scale of (1, -2, 3) therefore reads back as (-1, 2, 3), with rotation() absorbing
// the difference.
Vector3 Matrix4x4::lossyScale() const {
  float sx = GetColumn(0).xyz().magnitude();
  float sy = GetColumn(1).xyz().magnitude();
  float sz = GetColumn(2).xyz().magnitude();
  // A mirrored basis shows up as a negative x scale.
  if (determinant() < 0.0f) sx = -sx;
  return {sx, sy, sz};
}

Quaternion Matrix4x4::rotation() const {
  Vector3 s = lossyScale();
  if (s.x == 0.0f || s.y == 0.0f || s.z == 0.0f) return Quaternion::identity();
  // Dividing by the signed x scale turns a mirrored basis back into a proper rotation, which
  // FromBasis needs. Zero scales were excluded above, as they leave an axis without direction.
  return Quaternion::FromBasis(GetColumn(0).xyz() / s.x, GetColumn(1).xyz() / s.y, GetColumn(2).xyz() / s.z);
}

// Mirrored matrices pass, since only the angles between the axes are tested, not their handedness.
bool Matrix4x4::ValidTRS() const {
  if (m[3] != 0.0f || m[7] != 0.0f || m[11] != 0.0f || m[15] != 1.0f) return false;
  for (float v : m)
    if (!std::isfinite(v)) return false;
  // The three axes must be mutually perpendicular.
  Vector3 a = GetColumn(0).xyz(), b = GetColumn(1).xyz(), c = GetColumn(2).xyz();
  float la = a.magnitude(), lb = b.magnitude(), lc = c.magnitude();
  if (la == 0.0f || lb == 0.0f || lc == 0.0f) return false;
  constexpr float kTol = 1e-4f;
  // Scaling the tolerance by both lengths makes it a limit on the cosine, so the result does not
  // depend on the object's size.
  return std::fabs(Vector3::Dot(a, b)) <= kTol * la * lb && std::fabs(Vector3::Dot(a, c)) <= kTol * la * lc &&
         std::fabs(Vector3::Dot(b, c)) <= kTol * lb * lc;
}

// The point must not map to w = 0. For an affine matrix w is 1 and MultiplyPoint3x4 gives the same
// result with less work.
Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
  float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
  float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
  float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
  float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
  float inv = 1.0f / w;
  return {x * inv, y * inv, z * inv};
}

// Column col of the result is a applied to column col of b. The sum goes into a separate r, so m =
// m * m works.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 r;
  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 4; ++row) {
      r.m[col * 4 + row] = a.m[row] * b.m[col * 4] + a.m[4 + row] * b.m[col * 4 + 1] +
                           a.m[8 + row] * b.m[col * 4 + 2] + a.m[12 + row] * b.m[col * 4 + 3];
    }
  }
  return r;
}

// Keeps w as computed; unlike MultiplyPoint there is no divide.
Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
  return {a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
          a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
          a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
          a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w};
}

// Follows float comparison: 0 equals -0, and a matrix holding a NaN is unequal even to itself.
bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
  for (int i = 0; i < 16; ++i)
    if (a.m[i] != b.m[i]) return false;
  return true;
}

}  // namespace engine

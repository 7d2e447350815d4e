/*
 * Checks Matrix4x4 against entries worked out by hand and against the same transforms done with
 * Quaternion and Vector3. The tests build a matrix from a factory such as TRS or Perspective and
 * push points through it, then go the other way by reading the parts back or inverting. The
 * conventions they pin down are column-major storage, column vectors on the right of a product,
 * and a view space that looks along -z.
 */
#include <gtest/gtest.h>

#include "engine/math/ExpectMath.h"
#include "engine/math/Matrix4x4.h"

using namespace engine;
using tibbo::test::Near;
using tibbo::test::SameRot;

TEST(Matrix4x4, LayoutIsColumnMajor) {
  Matrix4x4 t = Matrix4x4::Translate(Vector3(1, 2, 3));
  // The flat index is row + 4 * column, so row 0 of column 3 sits at 12.
  EXPECT_FLOAT_EQ(t[12], 1.0f);
  EXPECT_FLOAT_EQ(t(0, 3), 1.0f);
  EXPECT_FLOAT_EQ(t(2, 3), 3.0f);
  EXPECT_TRUE(ExactlyEqual(t.GetColumn(3), Vector4(1, 2, 3, 1)));
  EXPECT_TRUE(ExactlyEqual(t.GetRow(0), Vector4(1, 0, 0, 1)));
  Matrix4x4 m;
  m.SetRow(1, Vector4(5, 6, 7, 8));
  EXPECT_FLOAT_EQ(m(1, 2), 7.0f);
  // Row 1, column 2 is 1 + 4 * 2 = 9.
  EXPECT_FLOAT_EQ(m[9], 7.0f);
  EXPECT_TRUE(ExactlyEqual(m.transpose().GetColumn(1), Vector4(5, 6, 7, 8)));
  EXPECT_TRUE(Matrix4x4::identity().isIdentity());
}

TEST(Matrix4x4, TRSAppliesScaleThenRotationThenTranslation) {
  Vector3 p(1, 2, 3), s(2, 3, 4);
  Quaternion q = Quaternion::Euler(30, -40, 70);
  Matrix4x4 m = Matrix4x4::TRS(p, q, s);
  for (const Vector3& v : {Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(-2, 5, 0.5f)}) {
    EXPECT_TRUE(Near(m.MultiplyPoint3x4(v), p + q * Vector3::Scale(s, v), 1e-4f));
    EXPECT_TRUE(Near(m.MultiplyPoint(v), p + q * Vector3::Scale(s, v), 1e-4f));
    // A direction takes the rotation and scale but no translation, so p is absent here.
    EXPECT_TRUE(Near(m.MultiplyVector(v), q * Vector3::Scale(s, v), 1e-4f));
  }
  EXPECT_TRUE(Near(m, Matrix4x4::Translate(p) * Matrix4x4::Rotate(q) * Matrix4x4::Scale(s), 1e-5f));
  // Read back.
  EXPECT_TRUE(Near(m.GetPosition(), p));
  EXPECT_TRUE(Near(m.lossyScale(), s, 1e-5f));
  EXPECT_TRUE(SameRot(m.rotation(), q));
  // A rotation has determinant 1, so the scale alone decides: 2 * 3 * 4 = 24.
  EXPECT_NEAR(m.determinant(), 24.0f, 1e-4f);
  EXPECT_TRUE(m.ValidTRS());
}

TEST(Matrix4x4, ProductOrder) {
  // A * B applies B first.
  Matrix4x4 ts = Matrix4x4::Translate(Vector3(10, 0, 0)) * Matrix4x4::Scale(Vector3(2, 2, 2));
  // Scaled, then moved: 1 * 2 + 10 = 12. The swapped product below moves first: (1 + 10) * 2 = 22.
  EXPECT_TRUE(Near(ts.MultiplyPoint(Vector3(1, 1, 1)), Vector3(12, 2, 2)));
  Matrix4x4 st = Matrix4x4::Scale(Vector3(2, 2, 2)) * Matrix4x4::Translate(Vector3(10, 0, 0));
  EXPECT_TRUE(Near(st.MultiplyPoint(Vector3(1, 1, 1)), Vector3(22, 2, 2)));
  // With w = 0 the translation column is multiplied away.
  EXPECT_TRUE(Near(ts * Vector4(1, 1, 1, 0), Vector4(2, 2, 2, 0)));
}

TEST(Matrix4x4, Inverse) {
  Matrix4x4 m = Matrix4x4::TRS(Vector3(-3, 7, 2), Quaternion::Euler(10, 250, -35), Vector3(0.5f, 2, 3));
  EXPECT_TRUE(Near(m * m.inverse(), Matrix4x4::identity(), 1e-5f));
  EXPECT_TRUE(Near(m.inverse() * m, Matrix4x4::identity(), 1e-5f));
  EXPECT_TRUE(Near(m.inverseAffine(), m.inverse(), 1e-5f));
  Vector3 v(4, -1, 9);
  EXPECT_TRUE(Near(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(v)), v, 1e-4f));

  // A hand-computed general matrix.
  Matrix4x4 g({2, 0, 0, 0}, {0, 4, 0, 0}, {0, 0, 1, 1}, {0, 0, -2, 0});  // columns
  Matrix4x4 gi = g.inverse();
  EXPECT_TRUE(Near(gi, Matrix4x4({0.5f, 0, 0, 0}, {0, 0.25f, 0, 0}, {0, 0, 0, -0.5f}, {0, 0, 1, 0.5f})));
  // The upper block gives 2 * 4 = 8 and the lower one 1 * 0 - (-2) * 1 = 2, so the whole is 16.
  EXPECT_FLOAT_EQ(g.determinant(), 16.0f);

  Matrix4x4 p = Matrix4x4::Perspective(60, 1.5f, 0.3f, 1000);
  EXPECT_TRUE(Near(p * p.inverse(), Matrix4x4::identity(), 1e-4f));

  // Singular: the zero matrix rather than infinities.
  EXPECT_TRUE(Matrix4x4::Scale(Vector3(1, 0, 1)).inverse() == Matrix4x4::zero());
  EXPECT_FLOAT_EQ(Matrix4x4::Scale(Vector3(1, 0, 1)).determinant(), 0.0f);
}

TEST(Matrix4x4, Projections) {
  // fov 90, aspect 2, near 1, far 101: hand-computed entries.
  Matrix4x4 p = Matrix4x4::Perspective(90, 2, 1, 101);
  EXPECT_NEAR(p(0, 0), 0.5f, 1e-6f);
  EXPECT_NEAR(p(1, 1), 1.0f, 1e-6f);
  // (far + near) / (near - far) = 102 / -100; the next entry is 2 * far * near / (near - far) =
  // 202 / -100.
  EXPECT_NEAR(p(2, 2), -1.02f, 1e-6f);
  EXPECT_NEAR(p(2, 3), -2.02f, 1e-6f);
  EXPECT_FLOAT_EQ(p(3, 2), -1.0f);
  EXPECT_FLOAT_EQ(p(3, 3), 0.0f);
  // View space looks down -z; depth maps near -> -1 and far -> +1.
  EXPECT_TRUE(Near(p.MultiplyPoint(Vector3(0, 0, -1)), Vector3(0, 0, -1), 1e-5f));
  EXPECT_TRUE(Near(p.MultiplyPoint(Vector3(0, 0, -101)), Vector3(0, 0, 1), 1e-5f));
  // Here w = -z = 1, x = 0.5 * 2 and y = 1 * 1, which is a corner of the near plane.
  EXPECT_TRUE(Near(p.MultiplyPoint(Vector3(2, 1, -1)), Vector3(1, 1, -1), 1e-5f));

  // At distance 1 a 90 degree fov reaches tan(45) = 1 upwards and, with aspect 2, 2 sideways, so
  // these bounds give the same frustum.
  Matrix4x4 f = Matrix4x4::Frustum(-2, 2, -1, 1, 1, 101);
  EXPECT_TRUE(Near(f, p, 1e-5f));

  Matrix4x4 o = Matrix4x4::Ortho(-2, 2, -1, 1, 0.1f, 10);
  EXPECT_TRUE(Near(o.MultiplyPoint(Vector3(2, 1, -10)), Vector3(1, 1, 1), 1e-5f));
  EXPECT_TRUE(Near(o.MultiplyPoint(Vector3(-2, -1, -0.1f)), Vector3(-1, -1, -1), 1e-5f));
  EXPECT_FALSE(p.ValidTRS());
}

TEST(Matrix4x4, LookAtPlacesAnObject) {
  Vector3 from(1, 2, 3), to(4, 2, 7);
  Matrix4x4 m = Matrix4x4::LookAt(from, to, Vector3::up());
  EXPECT_TRUE(Near(m.GetPosition(), from));
  // to - from is (3, 0, 4) with length 5, so local +z has to land on (0.6, 0, 0.8).
  EXPECT_TRUE(Near(m.MultiplyVector(Vector3::forward()), Vector3(0.6f, 0, 0.8f)));
  EXPECT_TRUE(Near(m.MultiplyVector(Vector3::up()), Vector3::up()));
}

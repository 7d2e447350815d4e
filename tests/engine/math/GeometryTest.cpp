/*
 * Checks Bounds, Ray, Plane and Rect with numbers that can be followed by hand. ExactlyEqual is
 * used where the results are exact in float, Near where a normal is derived from points. The edge
 * rules differ between the types and are pinned here: Bounds counts its whole surface as inside
 * and touching boxes as intersecting, while Rect leaves out its max edges.
 */
#include <gtest/gtest.h>

#include "engine/math/Bounds.h"
#include "engine/math/ExpectMath.h"
#include "engine/math/Plane.h"
#include "engine/math/Rect.h"

using namespace engine;
using tibbo::test::Near;

TEST(Bounds, CornersContainmentAndGrowth) {
  // The arguments are centre and full size; extents hold half the size, so min is (1, 2, 3) - (1,
  // 2, 3) = 0.
  Bounds b(Vector3(1, 2, 3), Vector3(2, 4, 6));
  EXPECT_TRUE(ExactlyEqual(b.min(), Vector3(0, 0, 0)));
  EXPECT_TRUE(ExactlyEqual(b.max(), Vector3(2, 4, 6)));
  EXPECT_TRUE(ExactlyEqual(b.extents, Vector3(1, 2, 3)));
  EXPECT_TRUE(b.Contains(Vector3(2, 4, 6)));  // boundary included
  EXPECT_FALSE(b.Contains(Vector3(2.01f, 4, 6)));
  b.Encapsulate(Vector3(5, -1, 0));
  EXPECT_TRUE(ExactlyEqual(b.min(), Vector3(0, -1, 0)));
  EXPECT_TRUE(ExactlyEqual(b.max(), Vector3(5, 4, 6)));
  b.Expand(2);
  // Expand adds its amount to the full size, half on each side: (5, 5, 6) becomes (7, 7, 8).
  EXPECT_TRUE(ExactlyEqual(b.size(), Vector3(7, 7, 8)));
  Bounds c;
  c.SetMinMax(Vector3(-1, -1, -1), Vector3(1, 1, 1));
  // The added box spans x from 2 to 4, which moves only max.x out to 4.
  c.Encapsulate(Bounds(Vector3(3, 0, 0), Vector3(2, 2, 2)));
  EXPECT_TRUE(ExactlyEqual(c.max(), Vector3(4, 1, 1)));
  // The boxes share the plane x = 1, which counts; in the next line the second box starts at 1.1
  // and misses.
  EXPECT_TRUE(Bounds(Vector3(0, 0, 0), Vector3(2, 2, 2)).Intersects(Bounds(Vector3(2, 0, 0), Vector3(2, 2, 2))));
  EXPECT_FALSE(Bounds(Vector3(0, 0, 0), Vector3(2, 2, 2)).Intersects(Bounds(Vector3(2.1f, 0, 0), Vector3(2, 2, 2))));
}

TEST(Bounds, RayAndClosestPoint) {
  Bounds b(Vector3(0, 0, 10), Vector3(2, 2, 2));
  float d = -1;
  EXPECT_TRUE(b.IntersectRay(Ray(Vector3::zero(), Vector3::forward()), d));
  // The box spans z from 9 to 11, so the ray from the origin enters after 9 units.
  EXPECT_FLOAT_EQ(d, 9.0f);
  EXPECT_TRUE(b.IntersectRay(Ray(Vector3(0, 0, 10), Vector3::up()), d));
  EXPECT_FLOAT_EQ(d, 0.0f);  // from inside
  // The box lies behind the origin of this ray, and hits backwards do not count.
  EXPECT_FALSE(b.IntersectRay(Ray(Vector3::zero(), Vector3::back())));
  EXPECT_FALSE(b.IntersectRay(Ray(Vector3(0, 5, 0), Vector3::forward())));  // parallel, outside the slab
  EXPECT_TRUE(b.IntersectRay(Ray(Vector3(-5, 0, 10), Vector3(1, 0, 0)), d));
  EXPECT_FLOAT_EQ(d, 4.0f);
  // Each coordinate is clamped to the box on its own: x 5 to 1, z 0 to 9. A point already inside
  // comes back as it is.
  EXPECT_TRUE(ExactlyEqual(b.ClosestPoint(Vector3(5, 0.5f, 0)), Vector3(1, 0.5f, 9)));
  EXPECT_TRUE(ExactlyEqual(b.ClosestPoint(Vector3(0.5f, 0.5f, 10)), Vector3(0.5f, 0.5f, 10)));
  // The point is 2 outside in y and 1 outside in z: 4 + 1 = 5.
  EXPECT_FLOAT_EQ(b.SqrDistance(Vector3(0, 3, 12)), 5.0f);
}

TEST(Ray, NormalisesItsDirection) {
  Ray r(Vector3(1, 0, 0), Vector3(0, 0, 5));
  EXPECT_TRUE(ExactlyEqual(r.direction, Vector3::forward()));
  // With the direction brought to length 1, the argument is a distance: 2 units and not 2 * 5.
  EXPECT_TRUE(ExactlyEqual(r.GetPoint(2), Vector3(1, 0, 2)));
}

TEST(Plane, DistancesAndRaycast) {
  // The normal is normalised first, then distance = -dot(normal, point) = -2. Signed distances add
  // it back: a point at y = 5 gives 5 - 2 = 3.
  Plane p(Vector3(0, 2, 0), Vector3(0, 2, 0));
  EXPECT_TRUE(ExactlyEqual(p.normal, Vector3::up()));
  EXPECT_FLOAT_EQ(p.distance, -2.0f);
  EXPECT_FLOAT_EQ(p.GetDistanceToPoint(Vector3(3, 5, 1)), 3.0f);
  EXPECT_TRUE(p.GetSide(Vector3(0, 3, 0)));
  EXPECT_FALSE(p.GetSide(Vector3(0, 1, 0)));
  EXPECT_TRUE(p.SameSide(Vector3(0, 0, 0), Vector3(9, 1, 9)));
  EXPECT_TRUE(ExactlyEqual(p.ClosestPointOnPlane(Vector3(4, 9, 5)), Vector3(4, 2, 5)));
  float enter = 0;
  EXPECT_TRUE(p.Raycast(Ray(Vector3(0, 10, 0), Vector3::down()), enter));
  EXPECT_FLOAT_EQ(enter, 8.0f);
  // A plane behind the ray returns false but still sets enter to the negative distance, and a
  // parallel ray sets it to 0. Callers have to look at the return value and not at enter alone.
  EXPECT_FALSE(p.Raycast(Ray(Vector3(0, 10, 0), Vector3::up()), enter));
  EXPECT_FLOAT_EQ(enter, -8.0f);
  EXPECT_FALSE(p.Raycast(Ray(Vector3(0, 10, 0), Vector3::right()), enter));
  EXPECT_FLOAT_EQ(enter, 0.0f);
  // The order of the points picks the side the normal faces: (0, 0, 1) cross (1, 0, 0) is up.
  Plane q(Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(1, 0, 0));
  EXPECT_TRUE(Near(q.normal, Vector3::up()));
  EXPECT_TRUE(Near(q.flipped().normal, Vector3::down()));
}

TEST(Rect, EdgesAndContainment) {
  Rect r(10, 20, 30, 40);
  EXPECT_FLOAT_EQ(r.xMax(), 40.0f);
  EXPECT_FLOAT_EQ(r.yMax(), 60.0f);
  EXPECT_TRUE(ExactlyEqual(r.center(), Vector2(25, 40)));
  EXPECT_TRUE(r.Contains(Vector2(10, 20)));   // min edges inside
  EXPECT_FALSE(r.Contains(Vector2(40, 30)));  // max edges outside
  EXPECT_TRUE(r.Overlaps(Rect(39, 59, 5, 5)));
  // Rects that only share an edge, here x = 40, do not overlap.
  EXPECT_FALSE(r.Overlaps(Rect(40, 20, 5, 5)));
  EXPECT_TRUE(Rect::MinMaxRect(1, 2, 4, 8) == Rect(1, 2, 3, 6));
  Rect n(10, 10, -4, 2);  // negative width
  // The rect runs from 10 back to 6, so xMin sorts the two edges.
  EXPECT_FLOAT_EQ(n.xMin(), 6.0f);
  EXPECT_TRUE(n.Contains(Vector2(7, 11)));
  // Setting xMin keeps the right edge at 40, so the width grows from 30 to 40, while setting the
  // centre below moves the rect and keeps its size.
  r.xMin(0);
  EXPECT_TRUE(r == Rect(0, 20, 40, 40));
  r.center(Vector2(0, 0));
  EXPECT_TRUE(r == Rect(-20, -20, 40, 40));
  // x is -20 + 0.25 * 40 = -10. The 1.5 is clamped to 1, which is why the way back yields 1.
  EXPECT_TRUE(ExactlyEqual(Rect::NormalizedToPoint(r, Vector2(0.25f, 1.5f)), Vector2(-10, 20)));
  EXPECT_TRUE(ExactlyEqual(Rect::PointToNormalized(r, Vector2(-10, 20)), Vector2(0.25f, 1)));
}

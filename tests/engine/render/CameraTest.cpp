/*
 * Checks how a camera turns its lens settings, viewport rect and transform into matrices, and how
 * those carry points between world, viewport and screen space. The fixture fixes an 800 by 400
 * screen, so the default aspect is 2 and expected values can be worked out by hand; one test
 * instead sends points there and back. Viewport coordinates run from 0 to 1 and screen coordinates
 * are pixels, both from the bottom left, with z as the depth along the camera's forward axis.
 * Cameras and resolution are global state, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/math/ExpectMath.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"

using namespace engine;
using tibbo::test::Near;

namespace {

class CameraTest : public ::testing::Test {
 protected:
  // The reset comes before the resolution is set, so a test starts with no cameras from an earlier
  // one; the camera counts further down depend on that.
  void SetUp() override {
    Engine::Reset();
    Screen::SetResolution(800, 400);
  }
  void TearDown() override {
    Engine::Reset();
    Screen::Reset();
  }

  static Camera* MakeCamera(const char* name = "Camera") {
    GameObject* go = GameObject::Create(name);
    return go->AddComponent<Camera>();
  }

  // Distance from p to the ray's line, and how far along the ray its foot lies.
  static float DistanceToRay(const Ray& ray, const Vector3& p, float& along) {
    // The dot product is a length along the ray only while the direction has unit length; the same
    // value then gives the foot of the perpendicular through GetPoint.
    along = Vector3::Dot(p - ray.origin, ray.direction);
    return Vector3::Distance(ray.GetPoint(along), p);
  }
};

}  // namespace

TEST_F(CameraTest, DefaultsFollowTheScreen) {
  Camera* cam = MakeCamera();
  EXPECT_FALSE(cam->orthographic());
  EXPECT_FLOAT_EQ(cam->fieldOfView(), 60.0f);
  EXPECT_FLOAT_EQ(cam->nearClipPlane(), 0.3f);
  EXPECT_FLOAT_EQ(cam->farClipPlane(), 1000.0f);
  EXPECT_TRUE(cam->pixelRect() == Rect(0, 0, 800, 400));
  EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
  EXPECT_TRUE(Near(cam->projectionMatrix(), Matrix4x4::Perspective(60, 2, 0.3f, 1000), 1e-6f));
  // The camera already exists here, so its aspect has to follow the new screen: 300 / 600 = 0.5.
  Screen::SetResolution(300, 600);
  EXPECT_FLOAT_EQ(cam->aspect(), 0.5f);
  EXPECT_EQ(cam->pixelWidth(), 300);

  // An aspect set by hand survives a resolution change until ResetAspect, after which 800 / 400 =
  // 2 applies again.
  cam->aspect(1.25f);
  Screen::SetResolution(800, 400);
  EXPECT_FLOAT_EQ(cam->aspect(), 1.25f);
  cam->ResetAspect();
  EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
  // Out of range angles are clamped, not refused: 500 becomes 179, just short of the 180 degrees
  // at which the tangent of the half angle has no finite value.
  cam->fieldOfView(500);
  EXPECT_FLOAT_EQ(cam->fieldOfView(), 179.0f);
}

TEST_F(CameraTest, ViewportRectAndPixelRect) {
  Camera* cam = MakeCamera();
  // In pixels: x 0.25 * 800 = 200, y 0.1 * 400 = 40, width 0.5 * 800 = 400, height 0.8 * 400 =
  // 320. The aspect comes from this rect and not from the screen: 400 / 320 = 1.25.
  cam->rect(Rect(0.25f, 0.1f, 0.5f, 0.8f));
  EXPECT_TRUE(cam->pixelRect() == Rect(200, 40, 400, 320));
  EXPECT_FLOAT_EQ(cam->aspect(), 1.25f);
  // Clipped to the screen.
  cam->rect(Rect(0.5f, -0.5f, 1.0f, 1.0f));
  // Horizontally 0.5 to 1.5 is cut to 0.5 to 1, which is 400 pixels from 400; vertically -0.5 to
  // 0.5 is cut to 0 to 0.5, which is 200 pixels from 0.
  EXPECT_TRUE(cam->pixelRect() == Rect(400, 0, 400, 200));
  // The pixel setter writes the normalized rect: 80 / 800, 40 / 400, 160 / 800 and 200 / 400.
  cam->pixelRect(Rect(80, 40, 160, 200));
  EXPECT_TRUE(cam->rect() == Rect(0.1f, 0.1f, 0.2f, 0.5f));
  EXPECT_EQ(cam->pixelHeight(), 200);
}

TEST_F(CameraTest, WorldToCameraLooksDownMinusZ) {
  Camera* cam = MakeCamera();
  cam->transform()->position(Vector3(1, 2, 3));
  Matrix4x4 view = cam->worldToCameraMatrix();
  // The offset from the camera is (0, 0, 10); view space negates z, so what lies in front gets a
  // negative z, while x and y keep their sign.
  EXPECT_TRUE(Near(view.MultiplyPoint3x4(Vector3(1, 2, 13)), Vector3(0, 0, -10)));
  EXPECT_TRUE(Near(view.MultiplyPoint3x4(Vector3(2, 4, 3)), Vector3(1, 2, 0)));

  // Turned right by 90 degrees: world +x is in front, world -z is to the camera's right.
  cam->transform()->position(Vector3::zero());
  cam->transform()->rotation(Quaternion::Euler(0, 90, 0));
  view = cam->worldToCameraMatrix();
  EXPECT_TRUE(Near(view.MultiplyPoint3x4(Vector3(5, 0, 0)), Vector3(0, 0, -5)));
  EXPECT_TRUE(Near(view.MultiplyPoint3x4(Vector3(0, 0, -3)), Vector3(3, 0, 0)));

  // Scale on the camera's transform does not enter the view.
  Transform* t = cam->transform();
  t->SetPositionAndRotation(Vector3(-4, 1, 2), Quaternion::Euler(15, -70, 5));
  t->localScale(Vector3(3, 3, 3));
  // The z flip stands leftmost because it acts last, after the point has been brought into the
  // camera's frame. The TRS is built with unit scale, so a view that let the scale of 3 in would
  // not match.
  Matrix4x4 expected = Matrix4x4::Scale(Vector3(1, 1, -1)) *
                       Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one()).inverse();
  EXPECT_TRUE(Near(cam->worldToCameraMatrix(), expected, 1e-5f));
  EXPECT_TRUE(Near(cam->cameraToWorldMatrix().MultiplyPoint3x4(Vector3(0, 0, -1)), t->position() + t->forward(), 1e-5f));
}

TEST_F(CameraTest, PerspectiveConversionsByHand) {
  Camera* cam = MakeCamera();
  cam->fieldOfView(90);  // tan(45) = 1: the view spans +-depth vertically, +-2 depth horizontally
  EXPECT_TRUE(Near(cam->WorldToViewportPoint(Vector3(0, 0, 10)), Vector3(0.5f, 0.5f, 10)));
  // At depth 10 the half height is 10 and the half width 20, so this point is exactly the top
  // right corner.
  EXPECT_TRUE(Near(cam->WorldToViewportPoint(Vector3(20, 10, 10)), Vector3(1, 1, 10), 1e-5f));
  // -10 of a half width of 20 is a quarter of the way across the view, and 0.25 * 800 = 200.
  EXPECT_TRUE(Near(cam->WorldToScreenPoint(Vector3(-10, 0, 10)), Vector3(200, 200, 10), 1e-3f));
  EXPECT_TRUE(Near(cam->WorldToScreenPoint(Vector3(0, -5, 10)), Vector3(400, 100, 10), 1e-3f));
  // The top right pixel corner at depth 4 lies at the half width 8 and the half height 4.
  EXPECT_TRUE(Near(cam->ScreenToWorldPoint(Vector3(800, 400, 4)), Vector3(8, 4, 4), 1e-4f));
  // Depth 0 is the camera's own position.
  EXPECT_TRUE(Near(cam->ScreenToWorldPoint(Vector3(123, 45, 0)), Vector3::zero(), 1e-4f));
  Ray ray = cam->ScreenPointToRay(Vector3(400, 200, 0));
  // The ray starts at the near plane distance of 0.3, not at the camera's position.
  EXPECT_TRUE(Near(ray.origin, Vector3(0, 0, 0.3f), 1e-5f));
  EXPECT_TRUE(Near(ray.direction, Vector3::forward(), 1e-5f));
  // A point behind the camera has a negative depth.
  EXPECT_LT(cam->WorldToViewportPoint(Vector3(0, 0, -5)).z, 0.0f);
  // Only x and y are scaled by the screen size; the depth of 7 passes through unchanged in both
  // directions.
  EXPECT_TRUE(Near(cam->ScreenToViewportPoint(Vector3(200, 300, 7)), Vector3(0.25f, 0.75f, 7)));
  EXPECT_TRUE(Near(cam->ViewportToScreenPoint(Vector3(0.25f, 0.75f, 7)), Vector3(200, 300, 7)));
}

TEST_F(CameraTest, OrthographicConversionsByHand) {
  Camera* cam = MakeCamera();
  cam->orthographic(true);
  cam->orthographicSize(5);  // 10 high, 20 wide on a 2:1 screen
  cam->transform()->position(Vector3(0, 0, -10));
  // Depth is -3 - (-10) = 7, and it does not affect x and y here: 10 of 10 and 5 of 5 both land on
  // the edge.
  EXPECT_TRUE(Near(cam->WorldToViewportPoint(Vector3(10, 5, -3)), Vector3(1, 1, 7), 1e-5f));
  EXPECT_TRUE(Near(cam->WorldToViewportPoint(Vector3(-5, 0, 0)), Vector3(0.25f, 0.5f, 10), 1e-5f));
  // Pixel (0, 0) is the bottom left corner of the 20 by 10 view, and depth 2 from z = -10 gives
  // -8.
  EXPECT_TRUE(Near(cam->ScreenToWorldPoint(Vector3(0, 0, 2)), Vector3(-10, -5, -8), 1e-4f));
  Ray ray = cam->ScreenPointToRay(Vector3(600, 300, 0));
  // 600 / 800 and 300 / 400 are both 0.75, half way from the centre to the edge, so x is 5 and y
  // is 2.5. Parallel rays start at different points, with z at -10 + 0.3.
  EXPECT_TRUE(Near(ray.origin, Vector3(5, 2.5f, -9.7f), 1e-4f));
  EXPECT_TRUE(Near(ray.direction, Vector3::forward(), 1e-5f));
}

TEST_F(CameraTest, ScreenPointRayPassesThroughItsWorldPoint) {
  Screen::SetResolution(1280, 720);
  const Vector3 points[] = {{0, 0, 0}, {2, 1, 4}, {-3, 2.5f, 9}, {6, -1, 30}, {-0.5f, 0.2f, 1.2f}, {10, 8, 120}};
  // Both projections go through the same checks with a tilted, rolled camera and an inset
  // viewport, so a wrong axis or a forgotten rect offset cannot cancel out.
  for (bool ortho : {false, true}) {
    Camera* cam = MakeCamera(ortho ? "Ortho" : "Perspective");
    cam->orthographic(ortho);
    cam->orthographicSize(7);
    cam->fieldOfView(50);
    cam->rect(Rect(0.25f, 0.1f, 0.5f, 0.8f));
    cam->transform()->SetPositionAndRotation(Vector3(3, -2, -12), Quaternion::Euler(12, -8, 10));
    for (const Vector3& p : points) {
      Vector3 screen = cam->WorldToScreenPoint(p);
      // Depth is the distance along the forward axis, not the straight distance to the point,
      // which would be larger away from the centre.
      float depth = Vector3::Dot(p - cam->transform()->position(), cam->transform()->forward());
      EXPECT_NEAR(screen.z, depth, 1e-4f);
      EXPECT_TRUE(Near(cam->ScreenToWorldPoint(screen), p, 2e-3f)) << (ortho ? "ortho " : "persp ") << p.x;
      EXPECT_TRUE(Near(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(p)), p, 2e-3f));
      EXPECT_TRUE(Near(cam->ScreenToViewportPoint(screen), cam->WorldToViewportPoint(p), 1e-5f));

      Ray ray = cam->ScreenPointToRay(screen);
      float along = 0;
      EXPECT_LT(DistanceToRay(ray, p, along), 2e-3f) << (ortho ? "ortho " : "persp ") << p.x;
      // The line test alone would also accept a ray pointing the opposite way.
      EXPECT_GT(along, 0.0f);
      // The ray starts on the near plane.
      float originDepth = Vector3::Dot(ray.origin - cam->transform()->position(), cam->transform()->forward());
      EXPECT_NEAR(originDepth, cam->nearClipPlane(), 1e-4f);
      Ray vray = cam->ViewportPointToRay(cam->WorldToViewportPoint(p));
      EXPECT_TRUE(Near(vray.origin, ray.origin, 1e-4f));
      EXPECT_TRUE(Near(vray.direction, ray.direction, 1e-5f));
    }
    // The centre of the viewport lies straight ahead, in the middle of the camera's pixel rect.
    Vector3 ahead = cam->transform()->position() + cam->transform()->forward() * 5.0f;
    // The rect is centred on the screen, 0.25 + 0.5 / 2 = 0.5 and 0.1 + 0.8 / 2 = 0.5, hence pixel
    // (640, 360).
    EXPECT_TRUE(Near(cam->WorldToScreenPoint(ahead), Vector3(640, 360, 5), 1e-2f));
  }
}

TEST_F(CameraTest, OverriddenMatricesAndReset) {
  Camera* cam = MakeCamera();
  cam->transform()->position(Vector3(0, 0, -10));
  Matrix4x4 own = cam->projectionMatrix();
  EXPECT_TRUE(Near(cam->cullingMatrix(), own * cam->worldToCameraMatrix()));

  // A mirrored projection mirrors the conversions.
  cam->projectionMatrix(own * Matrix4x4::Scale(Vector3(-1, 1, 1)));
  // Mirroring x turns a viewport x of u into 1 - u; the next check pins the direction, since an
  // unmirrored projection would satisfy this one too.
  EXPECT_NEAR(cam->WorldToViewportPoint(Vector3(2, 0, 0)).x, 1.0f - cam->WorldToViewportPoint(Vector3(-2, 0, 0)).x, 1e-6f);
  EXPECT_LT(cam->WorldToViewportPoint(Vector3(2, 0, 0)).x, 0.5f);
  // Changing the lens does not touch an overridden projection.
  cam->fieldOfView(20);
  EXPECT_TRUE(Near(cam->projectionMatrix(), own * Matrix4x4::Scale(Vector3(-1, 1, 1))));
  // The angle of 20 set during the override was stored, so the rebuilt matrix uses it.
  cam->ResetProjectionMatrix();
  EXPECT_TRUE(Near(cam->projectionMatrix(), Matrix4x4::Perspective(20, 2, 0.3f, 1000), 1e-6f));

  Matrix4x4 fixedView = Matrix4x4::Translate(Vector3(0, 0, -1));
  cam->worldToCameraMatrix(fixedView);
  // Moving the transform must not show while the view is overridden. The fixed view still puts the
  // world origin one unit ahead.
  cam->transform()->position(Vector3(50, 50, 50));
  EXPECT_TRUE(cam->worldToCameraMatrix() == fixedView);
  EXPECT_TRUE(Near(cam->WorldToViewportPoint(Vector3(0, 0, 0)), Vector3(0.5f, 0.5f, 1)));
  cam->ResetWorldToCameraMatrix();
  // After the reset the view follows the transform at (50, 50, 50) again, so a point 10 further
  // along z is 10 ahead.
  EXPECT_TRUE(Near(cam->worldToCameraMatrix().MultiplyPoint3x4(Vector3(50, 50, 60)), Vector3(0, 0, -10)));

  // A box-shaped culling volume (orthographic box times a shift times the view).
  Matrix4x4 box = Matrix4x4::Ortho(-8, 8, -8, 8, 0.001f, 8) * Matrix4x4::Translate(Vector3(0, 0, -4)) *
                  cam->worldToCameraMatrix();
  cam->cullingMatrix(box);
  EXPECT_TRUE(cam->cullingMatrix() == box);
  cam->ResetCullingMatrix();
  EXPECT_TRUE(Near(cam->cullingMatrix(), cam->projectionMatrix() * cam->worldToCameraMatrix()));
}

TEST_F(CameraTest, MainIsTheFirstEnabledMainCamera) {
  Camera* plain = MakeCamera("Plain");
  Camera* first = MakeCamera("First");
  first->gameObject()->tag("MainCamera");
  Camera* second = MakeCamera("Second");
  second->gameObject()->tag("MainCamera");
  EXPECT_EQ(Camera::allCamerasCount(), 3);
  // The list keeps the order in which the cameras were enabled; main() passes over the untagged
  // one at its head.
  EXPECT_EQ(Camera::allCameras()[0], plain);
  EXPECT_EQ(Camera::main(), first);

  first->enabled(false);
  EXPECT_EQ(Camera::main(), second);
  EXPECT_EQ(Camera::allCamerasCount(), 2);
  // Enabled again it queues behind the other one.
  first->enabled(true);
  EXPECT_EQ(Camera::main(), second);
  // Deactivating the object takes its camera out of the running just as disabling the component
  // does.
  second->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), first);
  // A disabled camera still computes its matrices.
  second->transform()->position(Vector3(0, 0, 5));
  EXPECT_TRUE(Near(second->worldToCameraMatrix().MultiplyPoint3x4(Vector3(0, 0, 6)), Vector3(0, 0, -1)));

  Object::DestroyImmediate(first->gameObject());
  // The tagged camera that remains is inactive and the active one is untagged, so there is no main
  // camera although one camera is still counted.
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_EQ(Camera::allCamerasCount(), 1);
  // Tagging a camera that is already enabled is enough; it need not be enabled again to be found.
  plain->gameObject()->tag("MainCamera");
  EXPECT_EQ(Camera::main(), plain);
}

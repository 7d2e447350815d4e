#pragma once
// Camera: a view into the world from its object's transform, perspective or orthographic. Headless it
// renders nothing but computes everything the game asks of it from the screen size (engine::Screen).
//
// Frames and conventions:
//   - world space is left-handed (x right, y up, z forward) and the camera looks along its +z axis;
//   - view (camera) space is right-handed, looking down -z: worldToCameraMatrix is the inverse of the
//     camera's position and rotation (its scale is ignored) followed by a flip of z;
//   - projection matrices follow the OpenGL convention (clip depth -1 at the near plane, +1 at the far);
//   - viewport points are normalised to the camera's rect: (0, 0) bottom left, (1, 1) top right;
//   - screen points are pixels with (0, 0) at the bottom left of the screen;
//   - the z of a viewport or screen point is the depth in world units in front of the camera (along its
//     forward axis), for points going in and coming out.
// The matrices can be overridden (worldToCameraMatrix, projectionMatrix, cullingMatrix setters) until the
// matching Reset call; the conversions use the current (possibly overridden) matrices.
//
// Camera::main() is the first enabled camera (on an object active in the hierarchy) tagged "MainCamera",
// in the order the cameras were enabled; allCameras() lists every enabled camera in that order.
//
// Serialized fields: "orthographic", "fieldOfView", "orthographicSize", "nearClipPlane", "farClipPlane",
// "rect" (normalised viewport rectangle), "cullingMask", "clearFlags" (Skybox, SolidColor, Depth,
// Nothing), "backgroundColor", "depth".
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/object/Behaviour.h"
#include "engine/serialize/EnumNames.h"
#include "engine/serialize/Fields.h"

namespace engine {

enum class CameraClearFlags : int32_t { Skybox = 1, Color = 2, SolidColor = 2, Depth = 3, Nothing = 4 };

inline EnumTable<CameraClearFlags> EnumNames(CameraClearFlags) {
  static constexpr EnumEntry<CameraClearFlags> kNames[] = {{"Skybox", CameraClearFlags::Skybox},
                                                           {"SolidColor", CameraClearFlags::SolidColor},
                                                           {"Color", CameraClearFlags::Color},
                                                           {"Depth", CameraClearFlags::Depth},
                                                           {"Nothing", CameraClearFlags::Nothing}};
  return kNames;
}

class Camera : public Behaviour {
 public:
  Camera() = default;
  ~Camera() override;

  static Camera* main();
  // The enabled cameras, in the order they were enabled (the list changes as cameras are enabled or
  // disabled; copy it to keep it).
  static const std::vector<Camera*>& allCameras();
  static int32_t allCamerasCount() { return static_cast<int32_t>(allCameras().size()); }

  // Lens.
  bool orthographic() const { return orthographic_; }
  void orthographic(bool value) { orthographic_ = value; }
  // Vertical field of view in degrees, kept within [1e-5, 179].
  float fieldOfView() const { return fieldOfView_; }
  void fieldOfView(float degrees);
  // Half the vertical extent of the view for orthographic cameras.
  float orthographicSize() const { return orthographicSize_; }
  void orthographicSize(float size) { orthographicSize_ = size; }
  float nearClipPlane() const { return nearClipPlane_; }
  void nearClipPlane(float d) { nearClipPlane_ = d; }
  float farClipPlane() const { return farClipPlane_; }
  void farClipPlane(float d) { farClipPlane_ = d; }
  // Width over height; follows the pixel rect unless set (until ResetAspect).
  float aspect() const;
  void aspect(float value);
  void ResetAspect() { customAspect_ = false; }

  // The part of the screen drawn to, normalised (0..1); the pixel rect is it clipped to the screen and
  // scaled to the screen size.
  const Rect& rect() const { return rect_; }
  void rect(const Rect& normalized) { rect_ = normalized; }
  Rect pixelRect() const;
  void pixelRect(const Rect& pixels);
  int32_t pixelWidth() const;
  int32_t pixelHeight() const;

  // Drawing settings (stored; the renderer reads them).
  int32_t cullingMask() const { return cullingMask_; }
  void cullingMask(int32_t mask) { cullingMask_ = mask; }
  CameraClearFlags clearFlags() const { return clearFlags_; }
  void clearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
  const Color& backgroundColor() const { return backgroundColor_; }
  void backgroundColor(const Color& c) { backgroundColor_ = c; }
  // Cameras draw in increasing depth order.
  float depth() const { return depth_; }
  void depth(float d) { depth_ = d; }

  // Matrices.
  Matrix4x4 worldToCameraMatrix() const;
  void worldToCameraMatrix(const Matrix4x4& m);
  void ResetWorldToCameraMatrix() { customWorldToCamera_ = false; }
  Matrix4x4 cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }
  Matrix4x4 projectionMatrix() const;
  void projectionMatrix(const Matrix4x4& m);
  void ResetProjectionMatrix() { customProjection_ = false; }
  // What culling uses: projection * worldToCamera unless set.
  Matrix4x4 cullingMatrix() const;
  void cullingMatrix(const Matrix4x4& m);
  void ResetCullingMatrix() { customCulling_ = false; }

  // Conversions (see the conventions above).
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 ScreenToViewportPoint(const Vector3& screen) const;
  Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
  // A ray from the near plane through the point, pointing away from the camera.
  Ray ViewportPointToRay(const Vector3& viewport) const;
  Ray ScreenPointToRay(const Vector3& screen) const;

  void OnEnable() override;
  void OnDisable() override;

  template <class F>
  static void Fields(F& f) {
    f("orthographic", &Camera::orthographic_);
    f.template property<float>(
        "fieldOfView", [](const Camera& c) { return c.fieldOfView(); }, [](Camera& c, float v) { c.fieldOfView(v); });
    f("orthographicSize", &Camera::orthographicSize_)("nearClipPlane", &Camera::nearClipPlane_)(
        "farClipPlane", &Camera::farClipPlane_)("rect", &Camera::rect_)("cullingMask", &Camera::cullingMask_)(
        "clearFlags", &Camera::clearFlags_)("backgroundColor", &Camera::backgroundColor_)("depth", &Camera::depth_);
  }

 private:
  // View-space points on the near and far planes that project to the viewport point.
  void ViewLine(const Vector3& viewport, Vector3& nearPoint, Vector3& farPoint) const;

  bool orthographic_ = false;
  float fieldOfView_ = 60.0f;
  float orthographicSize_ = 5.0f;
  float nearClipPlane_ = 0.3f;
  float farClipPlane_ = 1000.0f;
  float aspect_ = 1.0f;
  bool customAspect_ = false;
  Rect rect_{0.0f, 0.0f, 1.0f, 1.0f};
  int32_t cullingMask_ = -1;
  CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
  Color backgroundColor_{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};
  float depth_ = 0.0f;
  Matrix4x4 worldToCamera_;
  Matrix4x4 projection_;
  Matrix4x4 culling_;
  bool customWorldToCamera_ = false;
  bool customProjection_ = false;
  bool customCulling_ = false;
  bool registered_ = false;
};

}  // namespace engine

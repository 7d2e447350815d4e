/*
 * Keeps the list of enabled cameras and converts points between world, viewport and screen space.
 * Going out, a world point passes through the view and projection matrices to the viewport and is
 * then scaled by the pixel rect; coming back, the inverse matrices give a line from near to far
 * plane on which a point or ray is found. Matrices and rects are worked out on each call from the
 * transform, lens and screen size, so changes show at once, except where an override flag makes a
 * stored value win.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

namespace engine {

namespace {

// Enabled cameras in enable order. Main thread only, like every component. Never destroyed, so cameras
// torn down during static destruction can still unregister.
std::vector<Camera*>& Registry() {
  static std::vector<Camera*>* cameras = new std::vector<Camera*>();
  return *cameras;
}

// Erasing this way keeps the remaining cameras in enable order, which main() relies on; a camera
// not in the list changes nothing.
void Unregister(Camera* camera) {
  auto& cameras = Registry();
  cameras.erase(std::remove(cameras.begin(), cameras.end(), camera), cameras.end());
}

}  // namespace

Camera::~Camera() {
  // Covers a camera destroyed while still registered, which would otherwise leave a dangling
  // pointer in the list.
  if (registered_) Unregister(this);
}

void Camera::OnEnable() {
  // The flag keeps a repeated enable from listing the camera twice.
  if (!registered_) {
    Registry().push_back(this);
    registered_ = true;
  }
}

void Camera::OnDisable() {
  if (registered_) {
    Unregister(this);
    registered_ = false;
  }
}

Camera* Camera::main() {
  for (Camera* camera : Registry()) {
    if (camera->CompareTag("MainCamera")) return camera;
  }
  return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() { return Registry(); }

// The limits keep the angle away from 0 and 180 degrees, where a perspective projection breaks
// down.
void Camera::fieldOfView(float degrees) { fieldOfView_ = Mathf::Clamp(degrees, 0.00001f, 179.0f); }

float Camera::aspect() const {
  if (customAspect_) return aspect_;
  Rect r = pixelRect();
  // An empty rect gives 1 instead of a division by zero.
  return r.height > 0.0f ? r.width / r.height : 1.0f;
}

void Camera::aspect(float value) {
  aspect_ = value;
  customAspect_ = true;
}

Rect Camera::pixelRect() const {
  float w = static_cast<float>(Screen::width());
  float h = static_cast<float>(Screen::height());
  // The edges are clamped, not the size: a rect with x -0.25 and width 1 covers 0 to 0.75, which
  // is 600 pixels on a screen 800 wide.
  float x0 = Mathf::Clamp01(rect_.xMin()), x1 = Mathf::Clamp01(rect_.xMax());
  float y0 = Mathf::Clamp01(rect_.yMin()), y1 = Mathf::Clamp01(rect_.yMax());
  return {x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

void Camera::pixelRect(const Rect& pixels) {
  float w = static_cast<float>(Screen::width());
  float h = static_cast<float>(Screen::height());
  // Without a screen size there is nothing to divide by, so the old rect stays.
  if (w <= 0.0f || h <= 0.0f) return;
  rect_ = Rect(pixels.x / w, pixels.y / h, pixels.width / w, pixels.height / h);
}

int32_t Camera::pixelWidth() const { return Mathf::RoundToInt(pixelRect().width); }
int32_t Camera::pixelHeight() const { return Mathf::RoundToInt(pixelRect().height); }

Matrix4x4 Camera::worldToCameraMatrix() const {
  if (customWorldToCamera_) return worldToCamera_;
  const Transform* t = transform();
  Vector3 p = t ? t->position() : Vector3::zero();
  Quaternion q = t ? t->rotation() : Quaternion::identity();
  // Inverse of the camera's pose (rotation and position only), then z flipped so that view space looks
  // down -z.
  Matrix4x4 view = Matrix4x4::Rotate(Quaternion::Inverse(q));
  // The inverse pose maps x to R⁻¹(x - p), so the translation is the position turned by the
  // inverse rotation and negated.
  Vector3 back = view.MultiplyVector(p);
  view.m[12] = -back.x;
  view.m[13] = -back.y;
  view.m[14] = -back.z;
  // Must follow the translation, as the whole row is flipped. For an unrotated camera at (0, 0,
  // -10), the world origin gets view z 10, then -10, which is depth 10.
  for (int col = 0; col < 4; ++col) view(2, col) = -view(2, col);
  return view;
}

void Camera::worldToCameraMatrix(const Matrix4x4& m) {
  worldToCamera_ = m;
  customWorldToCamera_ = true;
}

Matrix4x4 Camera::projectionMatrix() const {
  if (customProjection_) return projection_;
  float a = aspect();
  if (orthographic_) {
    // Half the height; with size 5 and aspect 2 the view spans -10 to 10 across and -5 to 5 up.
    float h = orthographicSize_;
    return Matrix4x4::Ortho(-h * a, h * a, -h, h, nearClipPlane_, farClipPlane_);
  }
  return Matrix4x4::Perspective(fieldOfView_, a, nearClipPlane_, farClipPlane_);
}

void Camera::projectionMatrix(const Matrix4x4& m) {
  projection_ = m;
  customProjection_ = true;
}

Matrix4x4 Camera::cullingMatrix() const {
  if (customCulling_) return culling_;
  // The view matrix applies first, and overrides of either matrix carry through to culling.
  return projectionMatrix() * worldToCameraMatrix();
}

void Camera::cullingMatrix(const Matrix4x4& m) {
  culling_ = m;
  customCulling_ = true;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
  Vector4 clip = projectionMatrix() * Vector4(view, 1.0f);
  // Taken from view space, not from clip z, so it stays in world units; points behind the camera
  // get a negative depth.
  float depth = -view.z;
  // No divide is possible here, as for a point level with a perspective camera, so the viewport
  // centre is returned.
  if (clip.w == 0.0f) return {0.5f, 0.5f, depth};
  float inv = 1.0f / clip.w;
  return {(clip.x * inv + 1.0f) * 0.5f, (clip.y * inv + 1.0f) * 0.5f, depth};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
  Rect r = pixelRect();
  return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
  Rect r = pixelRect();
  // An empty rect yields 0 on that axis instead of dividing by zero.
  float vx = r.width != 0.0f ? (screen.x - r.x) / r.width : 0.0f;
  float vy = r.height != 0.0f ? (screen.y - r.y) / r.height : 0.0f;
  return {vx, vy, screen.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

void Camera::ViewLine(const Vector3& viewport, Vector3& nearPoint, Vector3& farPoint) const {
  Matrix4x4 invProjection = projectionMatrix().inverse();
  // Undoes the 0..1 mapping of WorldToViewportPoint: 0.5 becomes 0, the middle of clip space.
  float nx = viewport.x * 2.0f - 1.0f;
  float ny = viewport.y * 2.0f - 1.0f;
  nearPoint = invProjection.MultiplyPoint(Vector3(nx, ny, -1.0f));
  farPoint = invProjection.MultiplyPoint(Vector3(nx, ny, 1.0f));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
  Vector3 nearPoint, farPoint;
  ViewLine(viewport, nearPoint, farPoint);
  // The point of that line at view depth viewport.z (view z = -depth).
  float dz = farPoint.z - nearPoint.z;
  // Not clamped, so depths before the near plane or beyond the far plane extend the line. With
  // planes at 0.3 and 1000, depth 0.3 gives t = 0.
  float t = dz != 0.0f ? (-viewport.z - nearPoint.z) / dz : 0.0f;
  Vector3 view = nearPoint + (farPoint - nearPoint) * t;
  return cameraToWorldMatrix().MultiplyPoint3x4(view);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
  Vector3 nearPoint, farPoint;
  ViewLine(viewport, nearPoint, farPoint);
  Matrix4x4 toWorld = cameraToWorldMatrix();
  // Both ends are moved to world space before subtracting, so the direction carries the camera's
  // rotation and leads from the near to the far plane.
  Vector3 origin = toWorld.MultiplyPoint3x4(nearPoint);
  Vector3 far = toWorld.MultiplyPoint3x4(farPoint);
  return Ray(origin, far - origin);
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

}  // namespace engine

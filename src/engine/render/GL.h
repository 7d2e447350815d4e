#pragma once
// Immediate-mode drawing: matrices, vertices, and clearing of the active render target
// (RenderTexture::active()). Drawing uses the pass made current by Material::SetPass and runs on the CPU
// into the render texture's pixels: vertices go through projection × modelview, triangles are filled
// with the pass's CPU fragment (interpolated texture coordinate and colour) and blended by the shader's
// blend mode. There is no depth test and no face culling in this path. With no render texture active
// (drawing to the screen) the vertices are only counted. Main thread only.
#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"

namespace engine {

class Material;
class Texture;

namespace GL {

inline constexpr int32_t LINES = 1;
inline constexpr int32_t LINE_STRIP = 2;
inline constexpr int32_t TRIANGLES = 4;
inline constexpr int32_t TRIANGLE_STRIP = 5;
inline constexpr int32_t QUADS = 7;

void PushMatrix();
void PopMatrix();
void LoadIdentity();
// Projection: x and y from 0 to 1 across the target; modelview identity.
void LoadOrtho();
// Projection in pixels of the target (the screen when no render texture is active), origin bottom
// left; modelview identity.
void LoadPixelMatrix();
void LoadPixelMatrix(float left, float right, float bottom, float top);
void LoadProjectionMatrix(const Matrix4x4& projection);
void MultMatrix(const Matrix4x4& m);
Matrix4x4 modelview();
void modelview(const Matrix4x4& m);
Matrix4x4 projection();

void Begin(int32_t mode);
void End();
void Vertex3(float x, float y, float z);
void Vertex(const Vector3& v);
void TexCoord2(float u, float v);
void TexCoord(const Vector3& uv);
void Color(const engine::Color& c);

// Clears the active render target's colour (and forgets nothing else: there is no CPU depth buffer).
void Clear(bool clearDepth, bool clearColor, const engine::Color& backgroundColor, float depth = 1.0f);
void Flush();
// Pixel rectangle of the target that drawing maps onto (the whole target after it changes).
void Viewport(const Rect& pixelRect);

// Mirrored culling for the GPU renderer (a mirroring projection flips the winding of triangles).
bool invertCulling();
void invertCulling(bool invert);

// Counters since start (tests): triangles filled into render textures, vertices sent to the screen.
int64_t trianglesDrawn();
int64_t screenVertices();

namespace detail {
void SetActivePass(const Material* material, int32_t pass);
const Material* ActiveMaterial();
void ForgetMaterial(const Material* material);
// Called when the active render target changes: the viewport returns to the whole target.
void ResetViewport();
// Draws one textured quad (DrawTexture, Blit) with the given material and main texture on the active
// target, corners in the current matrices' space, uv0 at (x0, y0) and uv1 at (x1, y1).
void DrawQuad(const Material* material, const Texture* mainTexture, float x0, float y0, float x1, float y1,
              float u0, float v0, float u1, float v1, const engine::Color& color);
}  // namespace detail

}  // namespace GL

}  // namespace engine

/*
 * Collects vertices between Begin and End and fills them as triangles into the active render
 * texture, or just counts them when the screen is the target. One static State holds the matrices,
 * the current material, the viewport and the pending vertices, and all functions here share it.
 * Vertex3 transforms each vertex at once; End passes the list to FillTriangles, which reads the
 * target, viewport and material at that moment. DrawQuad bypasses the list and takes its material
 * as an argument, but uses the same matrices and viewport.
 */
#include "engine/render/GL.h"

#include <algorithm>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SoftRaster.h"

namespace engine::GL {

namespace {

// A mode of -1 means no Begin is open. The material is a plain pointer that this state does not
// own. The two matrix stacks have equal depth, because PushMatrix and PopMatrix change both
// together.
struct State {
    std::vector<Matrix4x4> modelviewStack;
    std::vector<Matrix4x4> projectionStack;
    Matrix4x4 modelview = Matrix4x4::identity();
    Matrix4x4 projection = Matrix4x4::identity();
    const Material* material = nullptr;
    int32_t pass = 0;
    int32_t mode = -1;
    std::vector<SoftRaster::Vertex> vertices;
    Vector2 uv;
    engine::Color color = engine::Color::white();
    bool viewportSet = false;
    Rect viewport;
    bool invertCulling = false;
    int64_t triangles = 0;
    int64_t screenVertices = 0;
};

State& S() {
    static State state;
    return state;
}

// A viewport that was set stays in force until ResetViewport; otherwise the rectangle follows the
// size of the target passed in.
Rect TargetViewport(const Texture& target) {
    State& s = S();
    if (s.viewportSet) return s.viewport;
    return Rect(0.0f, 0.0f, static_cast<float>(target.width()), static_cast<float>(target.height()));
}

void FillTriangles(const std::vector<SoftRaster::Vertex>& verts, int32_t mode) {
    State& s = S();
    RenderTexture* target = RenderTexture::active();
    if (target == nullptr) {
        s.screenVertices += static_cast<int64_t>(verts.size());
        return;
    }
    if (!target->EnsureCreated()) return;
    const Material* material = s.material;
    const Texture* mainTexture = material ? material->mainTexture() : nullptr;
    Rect viewport = TargetViewport(*target);
    auto tri = [&](size_t i0, size_t i1, size_t i2) {
        SoftRaster::FillTriangle(*target, viewport, verts[i0], verts[i1], verts[i2], material, mainTexture);
        ++s.triangles;
    };
    switch (mode) {
        case TRIANGLES:
            // Leftover vertices are dropped: 7 vertices give 2 triangles. The test adds to i
            // because subtracting from the unsigned size would wrap around on an empty list.
            for (size_t i = 0; i + 2 < verts.size(); i += 3) tri(i, i + 1, i + 2);
            break;
        case TRIANGLE_STRIP:
            // Each vertex after the second closes a triangle, so 5 vertices give 3. Neighbouring
            // triangles have opposite winding, which has no effect as long as this path does no
            // face culling.
            for (size_t i = 0; i + 2 < verts.size(); ++i) tri(i, i + 1, i + 2);
            break;
        case QUADS:
            // Split along the diagonal from the first to the third corner, so corners must be
            // given in order around the edge.
            for (size_t i = 0; i + 3 < verts.size(); i += 4) {
                tri(i, i + 1, i + 2);
                tri(i, i + 2, i + 3);
            }
            break;
        default:  // lines have no CPU path
            s.screenVertices += static_cast<int64_t>(verts.size());
            break;
    }
}

}  // namespace

void PushMatrix() {
    State& s = S();
    s.modelviewStack.push_back(s.modelview);
    s.projectionStack.push_back(s.projection);
}

void PopMatrix() {
    State& s = S();
    // Testing one stack is enough, since both have the same depth.
    if (s.modelviewStack.empty()) {
        Debug::LogError("GL.PopMatrix: matrix stack is empty");
        return;
    }
    s.modelview = s.modelviewStack.back();
    s.projection = s.projectionStack.back();
    s.modelviewStack.pop_back();
    s.projectionStack.pop_back();
}

void LoadIdentity() { S().modelview = Matrix4x4::identity(); }

// Overwrites both current matrices, so callers that need the old ones must call PushMatrix first.
void LoadOrtho() {
    S().projection = Matrix4x4::Ortho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 100.0f);
    S().modelview = Matrix4x4::identity();
}

// Takes the size at the time of the call; a later change of target leaves the matrix as it is, so
// activate the target first.
void LoadPixelMatrix() {
    RenderTexture* target = RenderTexture::active();
    float w = static_cast<float>(target ? target->width() : Screen::width());
    float h = static_cast<float>(target ? target->height() : Screen::height());
    LoadPixelMatrix(0.0f, w, 0.0f, h);
}

void LoadPixelMatrix(float left, float right, float bottom, float top) {
    S().projection = Matrix4x4::Ortho(left, right, bottom, top, -1.0f, 100.0f);
    S().modelview = Matrix4x4::identity();
}

void LoadProjectionMatrix(const Matrix4x4& projection) { S().projection = projection; }
// Multiplies on the right, so m acts on a vertex before the modelview that was already there.
void MultMatrix(const Matrix4x4& m) { S().modelview = S().modelview * m; }
Matrix4x4 modelview() { return S().modelview; }
void modelview(const Matrix4x4& m) { S().modelview = m; }
Matrix4x4 projection() { return S().projection; }

void Begin(int32_t mode) {
    State& s = S();
    // Only logs, then starts afresh: the vertices of the unfinished block are thrown away and the
    // new mode applies.
    if (s.mode >= 0) Debug::LogError("GL.Begin called twice without GL.End");
    s.mode = mode;
    s.vertices.clear();
}

void End() {
    State& s = S();
    if (s.mode < 0) {
        Debug::LogError("GL.End called without GL.Begin");
        return;
    }
    FillTriangles(s.vertices, s.mode);
    s.vertices.clear();
    s.mode = -1;
}

void Vertex3(float x, float y, float z) {
    State& s = S();
    if (s.mode < 0) return;
    SoftRaster::Vertex v;
    // Matrices, texture coordinate and colour are fixed per vertex here. Changing them between two
    // vertices affects only the later ones.
    v.clip = s.projection * (s.modelview * Vector4(x, y, z, 1.0f));
    v.uv = s.uv;
    v.color = s.color;
    s.vertices.push_back(v);
}

void Vertex(const Vector3& v) { Vertex3(v.x, v.y, v.z); }
void TexCoord2(float u, float v) { S().uv = Vector2(u, v); }
void TexCoord(const Vector3& uv) { S().uv = Vector2(uv.x, uv.y); }
void Color(const engine::Color& c) { S().color = c; }

void Clear(bool /*clearDepth*/, bool clearColor, const engine::Color& backgroundColor, float /*depth*/) {
    RenderTexture* target = RenderTexture::active();
    if (target == nullptr || !clearColor || !target->EnsureCreated()) return;
    Rect vp = TargetViewport(*target);
    // Clipping to the target keeps the pixel index below in range. On a target 16 wide, a viewport
    // from -5 to 20 clears columns 0 to 15; one entirely outside leaves the loops empty.
    int32_t x0 = std::max(0, static_cast<int32_t>(vp.xMin()));
    int32_t y0 = std::max(0, static_cast<int32_t>(vp.yMin()));
    int32_t x1 = std::min(target->width(), static_cast<int32_t>(vp.xMax()));
    int32_t y1 = std::min(target->height(), static_cast<int32_t>(vp.yMax()));
    Color32 c(backgroundColor);
    auto& px = target->mutablePixelData();
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x) px[static_cast<size_t>(y) * static_cast<size_t>(target->width()) + x] = c;
    // The pixels were written directly, so the change has to be announced for a GPU backend that
    // watches the texture's revision.
    target->MarkChanged();
}

void Flush() {}

void Viewport(const Rect& pixelRect) {
    S().viewport = pixelRect;
    S().viewportSet = true;
}

bool invertCulling() { return S().invertCulling; }
void invertCulling(bool invert) { S().invertCulling = invert; }

int64_t trianglesDrawn() { return S().triangles; }
int64_t screenVertices() { return S().screenVertices; }

namespace detail {

void SetActivePass(const Material* material, int32_t pass) {
    S().material = material;
    S().pass = pass;
}

const Material* ActiveMaterial() { return S().material; }

// Clears the pointer only if it is the current one. It must be called before a material goes away,
// or End would read a dangling pointer.
void ForgetMaterial(const Material* material) {
    if (S().material == material) S().material = nullptr;
}

// The old rectangle stays stored but is ignored while the flag is false.
void ResetViewport() { S().viewportSet = false; }

void DrawQuad(const Material* material, const Texture* mainTexture, float x0, float y0, float x1, float y1, float u0,
              float v0, float u1, float v1, const engine::Color& color) {
    State& s = S();
    RenderTexture* target = RenderTexture::active();
    if (target == nullptr) {
        s.screenVertices += 4;
        return;
    }
    if (!target->EnsureCreated()) return;
    // Multiplied once for all four corners, which lie at z = 0. The state's current material is
    // neither used nor changed.
    Matrix4x4 mvp = s.projection * s.modelview;
    auto vert = [&](float x, float y, float u, float v) {
        SoftRaster::Vertex out;
        out.clip = mvp * Vector4(x, y, 0.0f, 1.0f);
        out.uv = Vector2(u, v);
        out.color = color;
        return out;
    };
    SoftRaster::Vertex a = vert(x0, y0, u0, v0);
    SoftRaster::Vertex b = vert(x1, y0, u1, v0);
    SoftRaster::Vertex c = vert(x1, y1, u1, v1);
    SoftRaster::Vertex d = vert(x0, y1, u0, v1);
    Rect viewport = TargetViewport(*target);
    // Both triangles share the diagonal from a to c, the same split that QUADS uses.
    SoftRaster::FillTriangle(*target, viewport, a, b, c, material, mainTexture);
    SoftRaster::FillTriangle(*target, viewport, a, c, d, material, mainTexture);
    s.triangles += 2;
}

}  // namespace detail

}  // namespace engine::GL

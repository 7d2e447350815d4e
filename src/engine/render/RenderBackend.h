#pragma once
// What the frame's drawing is handed to: the null backend (headless: counts) or the window backend
// (OpenGL). The pipeline culls and sorts; a backend only draws the lists it is given, so the null
// backend's counts are exactly the window backend's draw calls. Engine-internal, main thread only.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"

namespace engine {

class Material;
class Mesh;
class Renderer;
class RenderTexture;
class Texture;

// One draw: a range of a mesh's indices (all submeshes laid end to end) with one material.
struct DrawCall {
    const Mesh* mesh = nullptr;
    int32_t indexStart = 0;
    int32_t indexCount = 0;
    const Material* material = nullptr;
    const Renderer* renderer = nullptr;  // the first renderer of a merged static batch
    Matrix4x4 localToWorld = Matrix4x4::identity();
    const Texture* mainTextureOverride = nullptr;
    Color tint = Color::white();
    int32_t queue = 0;
    int32_t sortingOrder = 0;
    float distance = 0.0f;  // view depth of the bounds' centre
    int32_t layer = 0;
    bool skinned = false;   // the renderer is a SkinnedMeshRenderer that needs baking
    int32_t pieces = 1;     // renderers merged into this call
};

struct CameraView {
    Camera* camera = nullptr;
    RenderTexture* target = nullptr;
    int32_t targetWidth = 0;
    int32_t targetHeight = 0;
    Rect pixelRect;  // in the target's pixels
    Matrix4x4 view = Matrix4x4::identity();
    Matrix4x4 projection = Matrix4x4::identity();
    Vector3 position;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color background;
    bool invertCulling = false;
    std::vector<DrawCall> opaque;
    std::vector<DrawCall> transparent;
};

// A UI vertex in screen pixels (origin bottom left).
struct UIVertex {
    Vector3 position;
    Color32 color{255, 255, 255, 255};
    Vector2 uv;
};

// Stencil use of a UI batch (masks of any shape): the test compares (ref & readMask) with
// (stored & readMask); where it passes the pass operation writes through writeMask. The canvas pass starts
// with the stencil cleared to 0. colorWrite false draws into the stencil only.
struct CanvasStencil {
    enum class Compare : uint8_t { Always, Never, Less, LessEqual, Equal, GreaterEqual, Greater, NotEqual };
    enum class Op : uint8_t { Keep, Zero, Replace, IncrementSaturate, DecrementSaturate, Invert };
    bool enabled = false;
    uint8_t ref = 0;
    uint8_t readMask = 255;
    uint8_t writeMask = 0;
    Compare compare = Compare::Always;
    Op pass = Op::Keep;
    bool colorWrite = true;
};

// One batch of UI geometry drawn with one texture and material (nullptr: "UI/Default").
struct CanvasBatch {
    const Texture* texture = nullptr;
    const Material* material = nullptr;
    std::vector<UIVertex> vertices;
    std::vector<int32_t> indices;  // triangles
    bool clip = false;
    Rect clipRect;  // screen pixels
    CanvasStencil stencil;
};

struct RenderStats {
    int32_t cameras = 0;
    int32_t drawCalls = 0;
    int32_t opaqueCalls = 0;
    int32_t transparentCalls = 0;
    int32_t renderersDrawn = 0;
    int32_t renderersCulled = 0;
    int32_t staticBatchedPieces = 0;
    int64_t triangles = 0;
    int32_t canvasBatches = 0;
    int64_t canvasTriangles = 0;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual const char* name() const = 0;
    // Start of a frame drawn into a screen of that size.
    virtual void BeginFrame(int32_t screenWidth, int32_t screenHeight) = 0;
    virtual void DrawCamera(const CameraView& view) = 0;
    // UI geometry, after every camera.
    virtual void DrawCanvas(std::span<const CanvasBatch> batches) = 0;
    virtual void EndFrame() = 0;
    // The last finished frame's pixels (bottom row first); false when the backend keeps none.
    virtual bool ReadFrame(std::vector<Color32>& pixels, int32_t& width, int32_t& height) {
        (void)pixels;
        (void)width;
        (void)height;
        return false;
    }
};

}  // namespace engine

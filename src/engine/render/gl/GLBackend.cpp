/*
 * Draws frames with OpenGL into an off-screen buffer of the screen's size and copies that to the
 * window at the end. A frame runs BeginFrame, DrawCamera for each camera, DrawCanvas, EndFrame;
 * cameras with a render texture draw into that instead, and its pixels are read back to the CPU.
 * Meshes and textures are mirrored on the GPU on first use, in maps keyed by instance id, and
 * uploaded again when their revision differs. GL state is global, so the methods set what they
 * rely on, and the order of their calls matters. The GL context must be current throughout,
 * destruction included.
 */
#include "engine/render/gl/GLBackend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderAsset.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GLShaders.h"

namespace engine::gl {

namespace {

// The one vertex format on the GPU, 36 bytes, shared by scene meshes and canvas batches.
// SetVertexLayout describes it to OpenGL by its member offsets, so the two must change together.
struct Vertex {
    float position[3];
    float normal[3];
    uint8_t color[4];
    float uv[2];
};

// GPU copy of a mesh. revision is the mesh revision last uploaded; the Ptr tells Sweep when the
// mesh is gone.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    uint64_t revision = 0;
    bool hasNormals = false;
    Ptr<Mesh> mesh;
};

// GPU copy of a texture. fbo and depth stay 0 until the texture is first drawn into; filter and
// wrap are the settings last sent to OpenGL, kept to skip needless calls.
struct GpuTexture {
    GLuint texture = 0;
    GLuint fbo = 0, depth = 0;
    int32_t width = 0, height = 0;
    uint64_t revision = 0;
    FilterMode filter = FilterMode::Bilinear;
    TextureWrapMode wrap = TextureWrapMode::Repeat;
    Ptr<Texture> source;
};

// The posed mesh of a skinned renderer. Keeping one Mesh per renderer keeps its instance id, and
// with that its buffers in meshes_, the same from frame to frame.
struct SkinCache {
    std::unique_ptr<Mesh> baked;
    Ptr<Renderer> renderer;
};

// Returns 0 on failure, with the compiler's message in log, cut to the buffer's size.
GLuint Compile(GLenum type, const char* source, std::string& log) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buffer[2048];
        glGetShaderInfoLog(s, sizeof(buffer), nullptr, buffer);
        log = buffer;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint Link(const char* vs, const char* fs, std::string& log) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, log);
    if (v == 0) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, log);
    if (f == 0) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // OpenGL keeps a deleted shader alive while it is attached to a program, so both can be
    // released here; they go away with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buffer[2048];
        glGetProgramInfoLog(p, sizeof(buffer), nullptr, buffer);
        log = buffer;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Locations are -1 for names the linked program does not use, and OpenGL ignores uniform calls
// with -1, so callers need no check.
struct SceneUniforms {
    GLint model, view, proj, normalMatrix, mainTexST, curved, viewPoint, hCurve, vCurve, constCurve;
    GLint mainTex, color, lit, hasNormals, lightDir, lightColor, ambient, alphaCutoff;
    GLint levelFog, levelFogColor, levelFogParams, fogMode, fogColor, fogParams;
    void Find(GLuint p) {
        auto u = [p](const char* n) { return glGetUniformLocation(p, n); };
        model = u("uModel");
        view = u("uView");
        proj = u("uProj");
        normalMatrix = u("uNormalMatrix");
        mainTexST = u("uMainTexST");
        curved = u("uCurved");
        viewPoint = u("uViewPoint");
        hCurve = u("uHCurve");
        vCurve = u("uVCurve");
        constCurve = u("uConstCurve");
        mainTex = u("uMainTex");
        color = u("uColor");
        lit = u("uLit");
        hasNormals = u("uHasNormals");
        lightDir = u("uLightDir");
        lightColor = u("uLightColor");
        ambient = u("uAmbient");
        alphaCutoff = u("uAlphaCutoff");
        levelFog = u("uLevelFog");
        levelFogColor = u("uLevelFogColor");
        levelFogParams = u("uLevelFogParams");
        fogMode = u("uFogMode");
        fogColor = u("uFogColor");
        fogParams = u("uFogParams");
    }
};

// Ids of the curved-world and level-fog global values, looked up once.
struct GlobalIds {
    int32_t constH, constV, viewPoint, fogColor, fogDensity, fogOffset, mainTex, cutoff;
    int32_t hStart[2], hLength[2], hStrength[2], vStart[2], vLength[2], vStrength[2];
    GlobalIds() {
        constH = Shader::PropertyToID("_ConstantHCurveStrength");
        constV = Shader::PropertyToID("_ConstantVCurveStrength");
        viewPoint = Shader::PropertyToID("_ViewPoint");
        fogColor = Shader::PropertyToID("_FogColor");
        fogDensity = Shader::PropertyToID("_FogDensity");
        fogOffset = Shader::PropertyToID("_FogOffset");
        mainTex = Shader::PropertyToID("_MainTex");
        cutoff = Shader::PropertyToID("_Cutoff");
        for (int i = 0; i < 2; ++i) {
            // Array index 0 holds the properties numbered 1: hStart[0] is "_Curve1Start" and
            // hStart[1] is "_Curve2Start".
            std::string n = std::to_string(i + 1);
            hStart[i] = Shader::PropertyToID("_Curve" + n + "Start");
            hLength[i] = Shader::PropertyToID("_Curve" + n + "Length");
            hStrength[i] = Shader::PropertyToID("_Curve" + n + "Strength");
            vStart[i] = Shader::PropertyToID("_VCurve" + n + "Start");
            vLength[i] = Shader::PropertyToID("_VCurve" + n + "Length");
            vStrength[i] = Shader::PropertyToID("_VCurve" + n + "Strength");
        }
    }
};

// Copies the 16 floats as they lie. The uploads pass GL_FALSE for transpose, so they are taken as
// column-major.
void ToGL(const Matrix4x4& m, float out[16]) { std::memcpy(out, m.m, sizeof(float) * 16); }

class GLBackend final : public RenderBackend {
public:
    explicit GLBackend(std::function<void()> present) : present_(std::move(present)) {}
    ~GLBackend() override { Release(); }

    // May stop halfway: whatever was created by then is stored in the members, and the destructor
    // releases it.
    bool Init() {
        std::string log;
        scene_ = Link(kSceneVertexShader, kSceneFragmentShader, log);
        if (scene_ == 0) {
            Debug::LogError("OpenGL scene shader failed: " + log);
            return false;
        }
        canvas_ = Link(kCanvasVertexShader, kCanvasFragmentShader, log);
        if (canvas_ == 0) {
            Debug::LogError("OpenGL canvas shader failed: " + log);
            return false;
        }
        su_.Find(scene_);
        canvasProj_ = glGetUniformLocation(canvas_, "uProj");
        canvasTex_ = glGetUniformLocation(canvas_, "uMainTex");
        canvasColor_ = glGetUniformLocation(canvas_, "uColor");
        canvasGray_ = glGetUniformLocation(canvas_, "uGray");
        // A single white texel, bound whenever a draw has no usable texture, so that the shaders
        // have something to sample.
        const uint8_t white[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        // The default minifying filter expects mipmaps; with only level 0 present the texture
        // would be incomplete and could not be sampled properly.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glGenVertexArrays(1, &canvasVao_);
        glGenBuffers(1, &canvasVbo_);
        glGenBuffers(1, &canvasIbo_);
        // The vertex array object records the index buffer binding and, through SetVertexLayout,
        // the vertex buffer each attribute reads from. Both buffers must therefore be bound while
        // it is.
        glBindVertexArray(canvasVao_);
        glBindBuffer(GL_ARRAY_BUFFER, canvasVbo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, canvasIbo_);
        SetVertexLayout();
        glBindVertexArray(0);
        // Pixel rows are packed without padding in the CPU arrays, for uploads and for reading
        // back.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        return glGetError() == GL_NO_ERROR;
    }

    const char* name() const override { return "opengl"; }

    void BeginFrame(int32_t screenWidth, int32_t screenHeight) override {
        ++frame_;
        EnsureScreen(std::max(1, screenWidth), std::max(1, screenHeight));
        glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
        glViewport(0, 0, screenWidth_, screenHeight_);
        // Clearing obeys the scissor rectangle and the depth mask, so both are reset first; a
        // leftover of either would leave old colour or depth behind.
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Looking through all caches is only done every 120 frames, so GPU copies can outlive
        // their objects by that long.
        if (frame_ % 120 == 0) Sweep();
    }

    void DrawCamera(const CameraView& view) override {
        GpuTexture* target = nullptr;
        if (view.target != nullptr) {
            // This pointer is held while the draws below may add textures to the map. That works
            // because unordered_map does not move its elements when it grows.
            target = TextureFor(view.target, true);
            if (target == nullptr) return;
            glBindFramebuffer(GL_FRAMEBUFFER, target->fbo);
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
        }
        GLint x = static_cast<GLint>(std::lround(view.pixelRect.x));
        GLint y = static_cast<GLint>(std::lround(view.pixelRect.y));
        GLsizei w = static_cast<GLsizei>(std::lround(view.pixelRect.width));
        GLsizei h = static_cast<GLsizei>(std::lround(view.pixelRect.height));
        if (w <= 0 || h <= 0) return;
        glViewport(x, y, w, h);
        // The viewport does not limit a clear. The scissor rectangle does, and keeps this camera
        // from wiping what others drew outside its rectangle.
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
        glDepthMask(GL_TRUE);
        switch (view.clearFlags) {
            // No sky is drawn: Skybox clears to the background colour just as SolidColor does.
            case CameraClearFlags::Skybox:
            case CameraClearFlags::SolidColor:
                glClearColor(view.background.r, view.background.g, view.background.b, view.background.a);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
            case CameraClearFlags::Nothing: break;
        }
        glDisable(GL_SCISSOR_TEST);

        glUseProgram(scene_);
        float m[16];
        ToGL(view.view, m);
        glUniformMatrix4fv(su_.view, 1, GL_FALSE, m);
        ToGL(view.projection, m);
        glUniformMatrix4fv(su_.proj, 1, GL_FALSE, m);
        glUniform1i(su_.mainTex, 0);
        // Sets uniforms of the program in use, so it has to come after glUseProgram.
        SetFrameGlobals();
        glEnable(GL_DEPTH_TEST);
        // Fragments at the same depth pass, so geometry drawn a second time in the same place
        // still shows.
        glDepthFunc(GL_LEQUAL);
        // Opaque calls come first so that transparent ones blend over them and are hidden by their
        // depth. Within each list the given order is kept.
        for (const DrawCall& c : view.opaque) Draw(c, view.invertCulling);
        for (const DrawCall& c : view.transparent) Draw(c, view.invertCulling);
        glBindVertexArray(0);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        // The last draw may have switched depth writes off, which would also block the next depth
        // clear.
        glDepthMask(GL_TRUE);

        if (target != nullptr) {
            // The render texture's CPU pixels take what the GPU drew (rows bottom-up, as GL reads them).
            RenderTexture* rt = view.target;
            glBindFramebuffer(GL_READ_FRAMEBUFFER, target->fbo);
            // Reads the whole texture, not just the camera's rectangle. The pixel array must hold
            // width * height entries, four bytes each.
            glReadPixels(0, 0, rt->width(), rt->height(), GL_RGBA, GL_UNSIGNED_BYTE, rt->mutablePixelData().data());
            rt->MarkChanged();
            // Recorded after MarkChanged on purpose: the GPU already has these pixels, and with an
            // older revision here TextureFor would upload them again.
            target->revision = rt->revision();
            rt->gpuRevision = rt->revision();
            glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
        }
    }

    void DrawCanvas(std::span<const CanvasBatch> batches) override {
        if (batches.empty()) return;
        glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
        glViewport(0, 0, screenWidth_, screenHeight_);
        glUseProgram(canvas_);
        // Canvas vertices are in screen pixels with the origin at the bottom left: on an 800 x 600
        // screen, (400, 300) is the centre.
        Matrix4x4 proj = Matrix4x4::Ortho(0, static_cast<float>(screenWidth_), 0, static_cast<float>(screenHeight_), -1, 1);
        float m[16];
        ToGL(proj, m);
        glUniformMatrix4fv(canvasProj_, 1, GL_FALSE, m);
        glUniform1i(canvasTex_, 0);
        // Without a depth test the order of the batches decides: later ones cover earlier ones.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Clearing obeys the stencil write mask, and the last masked batch of an earlier canvas
        // may have narrowed it. The stencil is cleared here and not in BeginFrame.
        glStencilMask(0xFF);
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
        glBindVertexArray(canvasVao_);
        glBindBuffer(GL_ARRAY_BUFFER, canvasVbo_);
        for (const CanvasBatch& b : batches) {
            if (b.vertices.empty() || b.indices.empty()) continue;
            canvasVerts_.resize(b.vertices.size());
            for (size_t i = 0; i < b.vertices.size(); ++i) {
                const UIVertex& u = b.vertices[i];
                Vertex& v = canvasVerts_[i];
                v = Vertex{{u.position.x, u.position.y, 0.0f}, {0, 0, -1}, {u.color.r, u.color.g, u.color.b, u.color.a},
                           {u.uv.x, u.uv.y}};
            }
            // Both buffers are refilled for each batch. The index data lands in canvasIbo_ because
            // the bound vertex array object carries that binding.
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(canvasVerts_.size() * sizeof(Vertex)),
                         canvasVerts_.data(), GL_STREAM_DRAW);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.indices.size() * sizeof(int32_t)),
                         b.indices.data(), GL_STREAM_DRAW);
            Color tint = b.material ? b.material->color() : Color::white();
            glUniform4f(canvasColor_, tint.r, tint.g, tint.b, tint.a);
            const ShaderAsset* shader = b.material ? b.material->shader() : nullptr;
            glUniform1i(canvasGray_, shader != nullptr && shader->desc().grayscale ? 1 : 0);
            // The batch's own texture wins over the material's; with neither, BindTexture falls
            // back to white.
            const Texture* tex = b.texture ? b.texture : (b.material ? b.material->mainTexture() : nullptr);
            BindTexture(tex);
            ApplyStencil(b.stencil);
            if (b.clip) {
                // Negative sizes are an error for glScissor and are raised to 0, which clips the
                // batch away completely. Fractions are cut off by the casts.
                glEnable(GL_SCISSOR_TEST);
                glScissor(static_cast<GLint>(b.clipRect.x), static_cast<GLint>(b.clipRect.y),
                          static_cast<GLsizei>(std::max(0.0f, b.clipRect.width)),
                          static_cast<GLsizei>(std::max(0.0f, b.clipRect.height)));
            }
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indices.size()), GL_UNSIGNED_INT, nullptr);
            // Switched off again so that the next batch without a clip rectangle is not cut by
            // this one.
            if (b.clip) glDisable(GL_SCISSOR_TEST);
        }
        glBindVertexArray(0);
        glDisable(GL_BLEND);
        glDisable(GL_STENCIL_TEST);
        // A batch that only writes the stencil leaves colour writes off; unless they are restored,
        // the next frame's clear would have no effect on colour.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }

    void EndFrame() override {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, screenFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Source and destination have the same size, so pixels are copied one to one. Framebuffer
        // 0 is the window's.
        glBlitFramebuffer(0, 0, screenWidth_, screenHeight_, 0, 0, screenWidth_, screenHeight_, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (present_) present_();
    }

    bool ReadFrame(std::vector<Color32>& pixels, int32_t& width, int32_t& height) override {
        // No screen buffer exists before the first BeginFrame. Afterwards the off-screen buffer is
        // read, so the last frame is still available after EndFrame. Rows come bottom-up.
        if (screenFbo_ == 0) return false;
        width = screenWidth_;
        height = screenHeight_;
        pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, screenFbo_);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        return glGetError() == GL_NO_ERROR;
    }

private:
    // Expects the target vertex array and vertex buffer to be bound. The attribute numbers 0 to 3
    // are position, normal, colour and uv, as the shaders must declare them. Colour bytes are
    // normalized, so 255 arrives as 1.0.
    static void SetVertexLayout() {
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    }

    static void ApplyStencil(const CanvasStencil& st) {
        if (!st.enabled) {
            glDisable(GL_STENCIL_TEST);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            return;
        }
        // Both tables are indexed by the enum values of CanvasStencil, so their order has to match
        // those enums: compare value 0 is GL_ALWAYS and pass value 0 is GL_KEEP.
        static const GLenum compare[] = {GL_ALWAYS, GL_NEVER, GL_LESS, GL_LEQUAL, GL_EQUAL, GL_GEQUAL, GL_GREATER, GL_NOTEQUAL};
        static const GLenum op[] = {GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT};
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(compare[static_cast<int>(st.compare)], st.ref, st.readMask);
        // The stencil changes only where the test passes; failing pixels keep their value.
        glStencilOp(GL_KEEP, GL_KEEP, op[static_cast<int>(st.pass)]);
        glStencilMask(st.writeMask);
        // With colour writes off the batch leaves its shape in the stencil buffer and nothing
        // visible, which is how a mask can be drawn unseen.
        GLboolean c = st.colorWrite ? GL_TRUE : GL_FALSE;
        glColorMask(c, c, c, c);
    }

    void EnsureScreen(int32_t w, int32_t h) {
        // BeginFrame calls this every frame; storage is only remade when the size changes. The GL
        // names are created once and reused.
        if (screenFbo_ != 0 && w == screenWidth_ && h == screenHeight_) return;
        if (screenFbo_ == 0) {
            glGenFramebuffers(1, &screenFbo_);
            glGenTextures(1, &screenColor_);
            glGenRenderbuffers(1, &screenDepth_);
        }
        screenWidth_ = w;
        screenHeight_ = h;
        glBindTexture(GL_TEXTURE_2D, screenColor_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindRenderbuffer(GL_RENDERBUFFER, screenDepth_);
        // Depth and stencil share one buffer: the cameras use the depth, the canvas the stencil.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, screenColor_, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, screenDepth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Debug::LogError("OpenGL: the screen frame buffer is incomplete");
    }

    // Runs once per camera and leaves curvedAllowed_, levelFogDensity_, sun_ and sunColor_ for the
    // Draw calls that follow.
    void SetFrameGlobals() {
        const GlobalIds& g = ids_;
        bool curved = !Shader::IsKeywordEnabled("EDITOR_EDIT_MODE");
        curvedAllowed_ = curved;
        Vector4 vp = Shader::GetGlobalVector(g.viewPoint);
        glUniform3f(su_.viewPoint, vp.x, vp.y, vp.z);
        // Packed as start, length, strength for the first curve and then the same for the second,
        // so that each array uploads as two vec3 values.
        float h[6], v[6];
        for (int i = 0; i < 2; ++i) {
            h[i * 3] = Shader::GetGlobalFloat(g.hStart[i]);
            h[i * 3 + 1] = Shader::GetGlobalFloat(g.hLength[i]);
            h[i * 3 + 2] = Shader::GetGlobalFloat(g.hStrength[i]);
            v[i * 3] = Shader::GetGlobalFloat(g.vStart[i]);
            v[i * 3 + 1] = Shader::GetGlobalFloat(g.vLength[i]);
            v[i * 3 + 2] = Shader::GetGlobalFloat(g.vStrength[i]);
        }
        glUniform3fv(su_.hCurve, 2, h);
        glUniform3fv(su_.vCurve, 2, v);
        glUniform2f(su_.constCurve, Shader::GetGlobalFloat(g.constH), Shader::GetGlobalFloat(g.constV));
        levelFogDensity_ = Shader::GetGlobalFloat(g.fogDensity);
        Color fc = Shader::GetGlobalColor(g.fogColor);
        glUniform4f(su_.levelFogColor, fc.r, fc.g, fc.b, fc.a);
        glUniform2f(su_.levelFogParams, levelFogDensity_, Shader::GetGlobalFloat(g.fogOffset));
        glUniform4f(su_.fogColor, RenderSettings::fogColor().r, RenderSettings::fogColor().g,
                    RenderSettings::fogColor().b, RenderSettings::fogColor().a);
        glUniform3f(su_.fogParams, RenderSettings::fogDensity(), RenderSettings::fogStartDistance(),
                    RenderSettings::fogEndDistance());
        Color amb = RenderSettings::ambientLight();
        // The intensity scales the ambient light in Skybox mode only; in other modes the colour is
        // used as it is.
        if (RenderSettings::ambientMode() == AmbientMode::Skybox) amb = amb * RenderSettings::ambientIntensity();
        glUniform3f(su_.ambient, amb.r, amb.g, amb.b);

        // The sun: RenderSettings::sun() when enabled, else the brightest enabled directional light.
        sun_ = nullptr;
        Light* chosen = RenderSettings::sun();
        if (chosen != nullptr && (!chosen->isActiveAndEnabled() || chosen->type() != LightType::Directional)) chosen = nullptr;
        if (chosen == nullptr)
            for (Light* l : RenderRegistry::lights())
                if (l->type() == LightType::Directional && l->isActiveAndEnabled() &&
                    (chosen == nullptr || l->intensity() > chosen->intensity()))
                    chosen = l;
        // Stays null when no light qualifies. Of two lights with equal intensity the first in the
        // registry wins, as the comparison is strict. The pointer is set anew for each camera,
        // before its draws.
        sun_ = chosen;
        if (sun_ != nullptr) {
            Vector3 dir = sun_->transform()->forward();
            glUniform3f(su_.lightDir, dir.x, dir.y, dir.z);
            sunColor_ = sun_->color() * sun_->intensity();
        }
    }

    // The draw call must carry a material with a shader, as both are used without a check. Every
    // piece of state a shader can change is set here for each call, so nothing carries over from
    // the previous one.
    void Draw(const DrawCall& c, bool invertCulling) {
        const Mesh* mesh = c.mesh;
        // Baked gives null for anything but a skinned renderer; MeshFor passes the null on and the
        // call is skipped.
        if (c.skinned) mesh = Baked(c.renderer);
        GpuMesh* gm = MeshFor(mesh);
        if (gm == nullptr) return;
        const Material* mat = c.material;
        const ShaderDesc& d = mat->shader()->desc();

        // Render state from the shader.
        if (d.blend == BlendMode::Opaque) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
            // The factors apply to source and destination in turn. Additive adds the source scaled
            // by its alpha and keeps the destination whole; Multiply gives source times
            // destination, so 0.5 over 0.8 becomes 0.4.
            switch (d.blend) {
                case BlendMode::Alpha: glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); break;
                case BlendMode::Additive: glBlendFunc(GL_SRC_ALPHA, GL_ONE); break;
                case BlendMode::Premultiplied: glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
                case BlendMode::Multiply: glBlendFunc(GL_DST_COLOR, GL_ZERO); break;
                default: break;
            }
        }
        glDepthMask(d.zWrite ? GL_TRUE : GL_FALSE);
        if (d.cull == CullMode::Off) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(d.cull == CullMode::Back ? GL_BACK : GL_FRONT);
            // Front faces are clockwise on screen; a mirroring camera inverts that.
            glFrontFace(invertCulling ? GL_CCW : GL_CW);
        }

        float m[16];
        ToGL(c.localToWorld, m);
        glUniformMatrix4fv(su_.model, 1, GL_FALSE, m);
        // As in static batching, normals take the inverse transpose, so that uneven scale does not
        // tilt them off their surface.
        Matrix4x4 n = c.localToWorld.inverse().transpose();
        // Picks the upper left 3 x 3 part out of the column-major 4 x 4 matrix; entries 3, 7 and
        // 11 belong to the fourth row and are left out.
        float n3[9] = {n.m[0], n.m[1], n.m[2], n.m[4], n.m[5], n.m[6], n.m[8], n.m[9], n.m[10]};
        glUniformMatrix3fv(su_.normalMatrix, 1, GL_FALSE, n3);
        Color col = mat->color() * c.tint;
        glUniform4f(su_.color, col.r, col.g, col.b, col.a);
        Vector2 sc = mat->GetTextureScale(ids_.mainTex), of = mat->GetTextureOffset(ids_.mainTex);
        glUniform4f(su_.mainTexST, sc.x, sc.y, of.x, of.y);
        glUniform1i(su_.curved, d.curvedWorld && curvedAllowed_ ? 1 : 0);
        // The mask has one bit per layer: layer 8 tests bit 256. The & 31 keeps the shift within
        // the int's 32 bits.
        bool lightOn = d.lit && sun_ != nullptr && (sun_->cullingMask() & (1 << (c.layer & 31))) != 0;
        glUniform1i(su_.lit, d.lit ? 1 : 0);
        // A lit shader without a matching sun stays marked as lit and gets a black light. Black
        // also covers the case without a sun, in which the light direction uniform is not updated.
        Color lc = lightOn ? sunColor_ : Color::black();
        glUniform3f(su_.lightColor, lc.r, lc.g, lc.b);
        glUniform1i(su_.hasNormals, gm->hasNormals ? 1 : 0);
        bool alphaTest = mat->IsKeywordEnabled("_ALPHATEST_ON") || mat->renderQueue() == RenderQueue::AlphaTest;
        // -1 lies below every alpha value and so stands for no alpha test.
        glUniform1f(su_.alphaCutoff, alphaTest ? mat->GetFloat(ids_.cutoff) : -1.0f);
        // Level fog is tied to curved-world shaders and counts as off when its density is
        // practically zero.
        glUniform1i(su_.levelFog, d.fog && d.curvedWorld && levelFogDensity_ > 1e-9f ? 1 : 0);
        // Mode 0 is sent when the shader or the settings have fog switched off.
        glUniform1i(su_.fogMode, d.fog && RenderSettings::fog() ? static_cast<int>(RenderSettings::fogMode()) : 0);

        const Texture* tex = c.mainTextureOverride ? c.mainTextureOverride : mat->mainTexture();
        BindTexture(tex);
        glBindVertexArray(gm->vao);
        glDrawElements(GL_TRIANGLES, c.indexCount, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(c.indexStart) * sizeof(uint32_t)));
    }

    // Runs BakeMesh on each call and returns the renderer's cached mesh, which stays owned by
    // skins_. Null for other kinds of renderer.
    const Mesh* Baked(const Renderer* r) {
        if (r == nullptr || r->kind() != RendererKind::SkinnedMesh) return nullptr;
        const auto* smr = static_cast<const SkinnedMeshRenderer*>(r);
        SkinCache& s = skins_[r->GetInstanceID()];
        if (!s.baked) s.baked = std::make_unique<Mesh>("Baked");
        s.renderer = Ptr<Renderer>(const_cast<Renderer*>(r));
        smr->BakeMesh(s.baked.get());
        return s.baked.get();
    }

    // Returns the GPU copy of a mesh, uploading it when it is new or its revision has changed.
    // Null for a missing mesh or one without vertices. The pointer stays valid until Sweep or
    // Release removes the entry.
    GpuMesh* MeshFor(const Mesh* mesh) {
        if (mesh == nullptr || mesh->vertexCount() == 0) return nullptr;
        GpuMesh& gm = meshes_[mesh->GetInstanceID()];
        if (gm.vao != 0 && gm.revision == mesh->revision()) return &gm;
        if (gm.vao == 0) {
            glGenVertexArrays(1, &gm.vao);
            glGenBuffers(1, &gm.vbo);
            glGenBuffers(1, &gm.ibo);
            glBindVertexArray(gm.vao);
            glBindBuffer(GL_ARRAY_BUFFER, gm.vbo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gm.ibo);
            // Recorded once in the vertex array object; later uploads replace the buffers'
            // contents but keep the buffers, so the layout still holds.
            SetVertexLayout();
        }
        gm.mesh = Ptr<Mesh>(const_cast<Mesh*>(mesh));
        gm.revision = mesh->revision();
        const auto& pos = mesh->rawVertices();
        const auto& nrm = mesh->rawNormals();
        const auto& uv = mesh->rawUVs(0);
        const auto& col = mesh->rawColors();
        // Normals count only when there is one per vertex; otherwise zeros are uploaded and the
        // shader is told through uHasNormals.
        gm.hasNormals = nrm.size() == pos.size();
        scratch_.resize(pos.size());
        for (size_t i = 0; i < pos.size(); ++i) {
            Vertex& v = scratch_[i];
            v.position[0] = pos[i].x;
            v.position[1] = pos[i].y;
            v.position[2] = pos[i].z;
            Vector3 nn = gm.hasNormals ? nrm[i] : Vector3::zero();
            v.normal[0] = nn.x;
            v.normal[1] = nn.y;
            v.normal[2] = nn.z;
            // Vertices without a colour become white, and those without a uv get (0, 0).
            Color32 c = i < col.size() ? col[i] : Color32(255, 255, 255, 255);
            v.color[0] = c.r;
            v.color[1] = c.g;
            v.color[2] = c.b;
            v.color[3] = c.a;
            Vector2 t = i < uv.size() ? uv[i] : Vector2(0, 0);
            v.uv[0] = t.x;
            v.uv[1] = t.y;
        }
        indexScratch_.clear();
        for (int32_t s = 0; s < mesh->subMeshCount(); ++s) {
            int32_t base = mesh->GetBaseVertex(s);
            // The submesh's base vertex is added in here, so the draw needs no base of its own:
            // index 2 with base 100 is stored as 102.
            for (int32_t i : mesh->rawIndices(s)) indexScratch_.push_back(static_cast<uint32_t>(i + base));
        }
        // Binding the vertex array also brings back its index buffer. The GL_ARRAY_BUFFER binding
        // is not part of it and has to be set separately.
        glBindVertexArray(gm.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gm.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(Vertex)), scratch_.data(),
                     mesh->isDynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexScratch_.size() * sizeof(uint32_t)),
                     indexScratch_.data(), GL_STATIC_DRAW);
        return &gm;
    }

    // Always leaves something bound to unit 0, the unit both programs sample: the texture's GPU
    // copy, or white if there is none.
    void BindTexture(const Texture* tex) {
        glActiveTexture(GL_TEXTURE0);
        GpuTexture* gt = tex ? TextureFor(const_cast<Texture*>(tex), false) : nullptr;
        glBindTexture(GL_TEXTURE_2D, gt ? gt->texture : white_);
    }

    // Returns the up-to-date GPU copy of a texture and, with asTarget, makes sure that it can be
    // drawn into. Null when a render texture cannot be created or the texture is empty. Leaves the
    // texture bound; setting up a target also changes the bound framebuffer.
    GpuTexture* TextureFor(Texture* tex, bool asTarget) {
        if (auto* rt = dynamic_cast<RenderTexture*>(tex)) {
            if (!rt->EnsureCreated()) return nullptr;
        }
        if (tex->width() <= 0 || tex->height() <= 0) return nullptr;
        GpuTexture& gt = textures_[tex->GetInstanceID()];
        bool sizeChanged = gt.texture == 0 || gt.width != tex->width() || gt.height != tex->height();
        if (gt.texture == 0) glGenTextures(1, &gt.texture);
        gt.source = Ptr<Texture>(tex);
        glBindTexture(GL_TEXTURE_2D, gt.texture);
        if (sizeChanged) {
            gt.width = tex->width();
            gt.height = tex->height();
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, gt.width, gt.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         tex->pixelData().data());
            gt.revision = tex->revision();
            // Matches no real filter mode, so the block below is sure to set the filters and wrap
            // modes of a new texture. OpenGL's default filter would expect mipmaps.
            gt.filter = static_cast<FilterMode>(-1);
        } else if (gt.revision != tex->revision()) {
            // The size is unchanged, so the pixels are replaced in place without new storage.
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, gt.width, gt.height, GL_RGBA, GL_UNSIGNED_BYTE,
                            tex->pixelData().data());
            gt.revision = tex->revision();
        }
        if (gt.filter != tex->filterMode() || gt.wrap != tex->wrapMode()) {
            gt.filter = tex->filterMode();
            gt.wrap = tex->wrapMode();
            // Only level 0 is uploaded, so Trilinear filters like Bilinear.
            GLint f = gt.filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
            // Mirror and MirrorOnce both become GL_MIRRORED_REPEAT.
            GLint w = gt.wrap == TextureWrapMode::Clamp       ? GL_CLAMP_TO_EDGE
                      : gt.wrap == TextureWrapMode::Repeat    ? GL_REPEAT
                                                              : GL_MIRRORED_REPEAT;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
        }
        // Textures that are only sampled never get a framebuffer. After a change of size the depth
        // buffer must be given the new size too, as it has to cover the colour texture.
        if (asTarget && (gt.fbo == 0 || sizeChanged)) {
            if (gt.fbo == 0) {
                glGenFramebuffers(1, &gt.fbo);
                glGenRenderbuffers(1, &gt.depth);
            }
            glBindRenderbuffer(GL_RENDERBUFFER, gt.depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, gt.width, gt.height);
            glBindFramebuffer(GL_FRAMEBUFFER, gt.fbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gt.texture, 0);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, gt.depth);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                Debug::LogError("OpenGL: render texture '" + tex->name() + "' cannot be drawn into");
                return nullptr;
            }
        }
        return &gt;
    }

    // Frees the GPU copies of objects that are gone.
    void Sweep() {
        for (auto it = meshes_.begin(); it != meshes_.end();) {
            if (!it->second.mesh) {
                glDeleteVertexArrays(1, &it->second.vao);
                glDeleteBuffers(1, &it->second.vbo);
                glDeleteBuffers(1, &it->second.ibo);
                // erase returns the next entry, so the iterator is advanced either there or in the
                // else branch, never twice.
                it = meshes_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = textures_.begin(); it != textures_.end();) {
            if (!it->second.source) {
                DeleteTexture(it->second);
                it = textures_.erase(it);
            } else {
                ++it;
            }
        }
        // Dropping a skin destroys its baked mesh. The buffers of that mesh are found by a later
        // sweep, since meshes_ has already been looked through here.
        for (auto it = skins_.begin(); it != skins_.end();) {
            if (!it->second.renderer) it = skins_.erase(it);
            else ++it;
        }
    }

    static void DeleteTexture(GpuTexture& t) {
        glDeleteTextures(1, &t.texture);
        if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
        if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    }

    // Copes with a backend whose Init stopped early: names still 0 are skipped. skins_ holds no GL
    // names and goes with the object.
    void Release() {
        for (auto& [id, gm] : meshes_) {
            glDeleteVertexArrays(1, &gm.vao);
            glDeleteBuffers(1, &gm.vbo);
            glDeleteBuffers(1, &gm.ibo);
        }
        meshes_.clear();
        for (auto& [id, t] : textures_) DeleteTexture(t);
        textures_.clear();
        if (screenFbo_) {
            glDeleteFramebuffers(1, &screenFbo_);
            glDeleteTextures(1, &screenColor_);
            glDeleteRenderbuffers(1, &screenDepth_);
        }
        if (white_) glDeleteTextures(1, &white_);
        if (canvasVao_) {
            glDeleteVertexArrays(1, &canvasVao_);
            glDeleteBuffers(1, &canvasVbo_);
            glDeleteBuffers(1, &canvasIbo_);
        }
        if (scene_) glDeleteProgram(scene_);
        if (canvas_) glDeleteProgram(canvas_);
    }

    std::function<void()> present_;
    GLuint scene_ = 0, canvas_ = 0;
    SceneUniforms su_{};
    GLint canvasProj_ = -1, canvasTex_ = -1, canvasColor_ = -1, canvasGray_ = -1;
    GLuint white_ = 0;
    GLuint canvasVao_ = 0, canvasVbo_ = 0, canvasIbo_ = 0;
    GLuint screenFbo_ = 0, screenColor_ = 0, screenDepth_ = 0;
    int32_t screenWidth_ = 0, screenHeight_ = 0;
    int64_t frame_ = 0;
    // Looked up when the backend is constructed, so the draw path works with ids instead of names.
    GlobalIds ids_;
    bool curvedAllowed_ = true;
    float levelFogDensity_ = 0.0f;
    Light* sun_ = nullptr;
    Color sunColor_;
    // Keyed by the object's instance id. The Ptr inside each entry tells whether that object still
    // exists.
    std::unordered_map<int32_t, GpuMesh> meshes_;
    std::unordered_map<int32_t, GpuTexture> textures_;
    std::unordered_map<int32_t, SkinCache> skins_;
    // Kept between uploads only to reuse their memory; each use resizes or clears them first.
    std::vector<Vertex> scratch_;
    std::vector<Vertex> canvasVerts_;
    std::vector<uint32_t> indexScratch_;
};

}  // namespace

// Needs a current GL context. If Init fails, the backend is destroyed here, which frees what it
// had created, and the caller gets null; shader errors are in the log.
std::unique_ptr<RenderBackend> CreateGLBackend(std::function<void()> present) {
    auto backend = std::make_unique<GLBackend>(std::move(present));
    if (!backend->Init()) return nullptr;
    return backend;
}

}  // namespace engine::gl

#pragma once
// RenderTexture: a texture that cameras, blits and immediate-mode drawing render into. Its pixels are the
// CPU buffer of Texture; Create() allocates it (false for sizes outside 1..kMaxSize), Release() frees it.
// Drawing into a render texture that is not created yet creates it. A camera that renders into one on
// the GPU copies the result back into the buffer, so reads always see the last drawing.
// The active render texture is the target of GL drawing and of Texture2D::ReadPixels (nullptr: the
// screen). Main thread only.
#include <cstdint>
#include <string_view>

#include "engine/render/Texture.h"

namespace engine {

enum class RenderTextureFormat : int32_t {
    ARGB32 = 0,
    Depth = 1,
    ARGBHalf = 2,
    Shadowmap = 3,
    RGB565 = 4,
    ARGB4444 = 5,
    ARGB1555 = 6,
    Default = 7,
    ARGBFloat = 11,
    R8 = 16,
};

enum class RenderTextureReadWrite : int32_t { Default = 0, Linear = 1, sRGB = 2 };

class RenderTexture final : public Texture {
public:
    static constexpr int32_t kMaxSize = 8192;

    RenderTexture(int32_t width, int32_t height, int32_t depth,
                  RenderTextureFormat format = RenderTextureFormat::ARGB32,
                  RenderTextureReadWrite readWrite = RenderTextureReadWrite::Default);
    ~RenderTexture() override;

    // Allocates the buffer (cleared to transparent black). False, with an error, when the size is not
    // in 1..kMaxSize on both axes.
    bool Create();
    void Release();
    bool IsCreated() const { return created_; }
    // Creates the buffer when needed; false when it cannot be created.
    bool EnsureCreated();
    // The contents become undefined; the CPU buffer keeps them.
    void DiscardContents() {}
    void DiscardContents(bool /*discardColor*/, bool /*discardDepth*/) {}
    // Resizing is only possible while released.
    void width(int32_t w);
    void height(int32_t h);
    using Texture::height;
    using Texture::width;

    int32_t depth() const { return depth_; }
    void depth(int32_t bits) { depth_ = bits; }
    RenderTextureFormat format() const { return format_; }
    bool useMipMap() const { return useMipMap_; }
    void useMipMap(bool on) { useMipMap_ = on; }
    bool autoGenerateMips() const { return autoGenerateMips_; }
    void autoGenerateMips(bool on) { autoGenerateMips_ = on; }
    int32_t antiAliasing() const { return antiAliasing_; }
    void antiAliasing(int32_t samples) { antiAliasing_ = samples < 1 ? 1 : samples; }
    // GPU mip count when mipmaps are on (the CPU copy keeps level 0).
    void mipCount(int32_t count) { Texture::mipmapCount(count); }

    static RenderTexture* active();
    static void active(RenderTexture* target);

    // A render texture from the pool of temporaries (reused once released), created.
    static RenderTexture* GetTemporary(int32_t width, int32_t height, int32_t depth = 0,
                                       RenderTextureFormat format = RenderTextureFormat::ARGB32);
    static void ReleaseTemporary(RenderTexture* temporary);

    // Set by a GPU backend when the buffer holds what the GPU drew (it need not upload it back).
    uint64_t gpuRevision = 0;

private:
    int32_t requestedWidth_;
    int32_t requestedHeight_;
    int32_t depth_;
    RenderTextureFormat format_;
    int32_t antiAliasing_ = 1;
    bool useMipMap_ = false;
    bool autoGenerateMips_ = true;
    bool created_ = false;
};

}  // namespace engine

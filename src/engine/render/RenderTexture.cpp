/*
 * Manages when a render texture's buffer exists, which texture is the drawing target, and a pool
 * of reusable temporaries. The constructor records the requested size; Create allocates it, and a
 * resize has to go through Release, a new size and Create again. The pool owns its textures and
 * never shrinks, while the active target is a plain pointer without ownership.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/render/GL.h"

namespace engine {

namespace {

RenderTexture*& Active() {
    static RenderTexture* active = nullptr;
    return active;
}

struct Temporary {
    std::unique_ptr<RenderTexture> texture;
    bool inUse = false;
};

std::vector<Temporary>& Temporaries() {
    static std::vector<Temporary> pool;
    return pool;
}

}  // namespace

// Allocates nothing and does not check the size; that waits for Create. The readWrite argument is
// ignored.
RenderTexture::RenderTexture(int32_t width, int32_t height, int32_t depth, RenderTextureFormat format,
                             RenderTextureReadWrite /*readWrite*/)
    : requestedWidth_(width), requestedHeight_(height), depth_(depth), format_(format) {}

RenderTexture::~RenderTexture() {
    // Keeps the active pointer from dangling; the target becomes the screen.
    if (Active() == this) Active() = nullptr;
}

bool RenderTexture::Create() {
    if (requestedWidth_ < 1 || requestedHeight_ < 1 || requestedWidth_ > kMaxSize || requestedHeight_ > kMaxSize) {
        Debug::LogError("RenderTexture.Create failed: requested size " + std::to_string(requestedWidth_) + "x" +
                        std::to_string(requestedHeight_) + " is not supported (1.." + std::to_string(kMaxSize) +
                        ")");
        return false;
    }
    // A texture already created at this size keeps its pixels, since allocating again would clear
    // them.
    if (created_ && width() == requestedWidth_ && height() == requestedHeight_) return true;
    Allocate(requestedWidth_, requestedHeight_, mipmapCount());
    created_ = true;
    return true;
}

void RenderTexture::Release() {
    if (!created_) return;
    // The requested size is left alone, so a later Create brings back the same dimensions.
    Allocate(0, 0, mipmapCount());
    created_ = false;
}

bool RenderTexture::EnsureCreated() { return created_ || Create(); }

void RenderTexture::width(int32_t w) {
    if (created_) {
        Debug::LogError("Setting the size of a created RenderTexture is not supported; Release it first.");
        return;
    }
    requestedWidth_ = w;
}

void RenderTexture::height(int32_t h) {
    if (created_) {
        Debug::LogError("Setting the size of a created RenderTexture is not supported; Release it first.");
        return;
    }
    requestedHeight_ = h;
}

RenderTexture* RenderTexture::active() { return Active(); }

void RenderTexture::active(RenderTexture* target) {
    if (target != nullptr) target->EnsureCreated();
    Active() = target;
    GL::detail::ResetViewport();
}

RenderTexture* RenderTexture::GetTemporary(int32_t width, int32_t height, int32_t depth, RenderTextureFormat format) {
    for (Temporary& t : Temporaries()) {
        RenderTexture* rt = t.texture.get();
        // All four values must match exactly: a free 256x256 texture with depth 24 is not reused
        // for a 256x256 request with depth 0.
        if (!t.inUse && rt->requestedWidth_ == width && rt->requestedHeight_ == height && rt->depth_ == depth &&
            rt->format_ == format) {
            t.inUse = true;
            // Needed when the earlier user called Release on it; otherwise it does nothing and the
            // old pixels are still there, so callers should clear or overwrite them.
            rt->EnsureCreated();
            return rt;
        }
    }
    Temporary t;
    t.texture = std::make_unique<RenderTexture>(width, height, depth, format);
    // The number is the pool size before adding, so the first one at 256x128 is "TempBuffer 0
    // 256x128".
    t.texture->name("TempBuffer " + std::to_string(Temporaries().size()) + " " + std::to_string(width) + "x" +
                    std::to_string(height));
    t.texture->Create();
    t.inUse = true;
    RenderTexture* raw = t.texture.get();
    // The pool may move its entries as it grows, but the textures stay where they are on the heap,
    // so pointers handed out remain valid.
    Temporaries().push_back(std::move(t));
    return raw;
}

void RenderTexture::ReleaseTemporary(RenderTexture* temporary) {
    for (Temporary& t : Temporaries())
        if (t.texture.get() == temporary) {
            // The buffer stays allocated for the next matching request; the caller must stop using
            // the pointer, as another may receive it.
            t.inUse = false;
            return;
        }
    if (temporary != nullptr) Debug::LogError("RenderTexture.ReleaseTemporary: not a temporary render texture");
}

}  // namespace engine

/*
 * Draws a sprite as a four-vertex quad that is built lazily and cached. Setters only mark it
 * dirty; drawMesh and contentBounds call Rebuild, which regenerates the quad when it is dirty or
 * the sprite's instance id has changed. The texture travels separately through
 * mainTextureOverride, so sprite renderers can share one default material.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ShaderAsset.h"
#include "engine/render/Sprite.h"

namespace engine {

namespace {
// Created on first use, shared by every renderer and never deleted.
Material* DefaultSpriteMaterial() {
    static Material* material = [] {
        auto* m = new Material(ShaderAsset::Find("Sprites/Default"));
        m->name("Sprites-Default");
        return m;
    }();
    return material;
}
}  // namespace

SpriteRenderer::SpriteRenderer() : Renderer(RendererKind::Sprite) { sharedMaterial(DefaultSpriteMaterial()); }

SpriteRenderer::~SpriteRenderer() = default;

void SpriteRenderer::sprite(Sprite* sprite) {
    sprite_ = Ptr<Sprite>(sprite);
    dirty_ = true;
}

void SpriteRenderer::flipX(bool on) {
    flipX_ = on;
    dirty_ = true;
}

void SpriteRenderer::flipY(bool on) {
    flipY_ = on;
    dirty_ = true;
}

Vector2 SpriteRenderer::size() const {
    // A custom size counts only outside Simple mode; otherwise the size follows the sprite's
    // pixels.
    if (customSize_ && drawMode_ != SpriteDrawMode::Simple) return size_;
    const Sprite* s = sprite_.get();
    if (s == nullptr) return Vector2(0.0f, 0.0f);
    return Vector2(s->rect().width / s->pixelsPerUnit(), s->rect().height / s->pixelsPerUnit());
}

void SpriteRenderer::size(const Vector2& s) {
    size_ = s;
    customSize_ = true;
    dirty_ = true;
}

void SpriteRenderer::Rebuild() const {
    const Sprite* s = sprite_.get();
    int32_t id = s ? s->GetInstanceID() : 0;
    // The id comparison catches a sprite that was destroyed without a setter call, since its id
    // then reads as 0.
    if (!dirty_ && id == builtFor_ && quad_) return;
    dirty_ = false;
    builtFor_ = id;
    if (!quad_) quad_ = std::make_unique<Mesh>("Sprite");
    if (s == nullptr) {
        quad_->Clear();
        return;
    }
    Vector2 sz = size();
    Vector2 pivot = s->pivotNormalized();
    float x0 = -pivot.x * sz.x, x1 = (1.0f - pivot.x) * sz.x;
    float y0 = -pivot.y * sz.y, y1 = (1.0f - pivot.y) * sz.y;
    // Flipping mirrors the quad about the pivot.
    if (flipX_) {
        // With pivot 0.25 and width 2, the edges -0.5 and 1.5 become 0.5 and -1.5. The UVs stay
        // with their corners, so the image mirrors too.
        x0 = -x0;
        x1 = -x1;
    }
    if (flipY_) {
        y0 = -y0;
        y1 = -y1;
    }
    const Texture2D* tex = s->texture();
    // Without a texture the divisor is 1, which avoids dividing by zero.
    float tw = tex ? static_cast<float>(tex->width()) : 1.0f;
    float th = tex ? static_cast<float>(tex->height()) : 1.0f;
    const Rect& r = s->rect();
    float u0 = r.xMin() / tw, u1 = r.xMax() / tw, v0 = r.yMin() / th, v1 = r.yMax() / th;
    quad_->Clear();
    quad_->SetVertices({{x0, y0, 0.0f}, {x0, y1, 0.0f}, {x1, y1, 0.0f}, {x1, y0, 0.0f}});
    quad_->SetUVs(0, {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}});
    quad_->SetNormals({Vector3::back(), Vector3::back(), Vector3::back(), Vector3::back()});
    quad_->SetTriangles({0, 1, 2, 0, 2, 3}, 0);
}

const Mesh* SpriteRenderer::drawMesh() const {
    if (sprite_.get() == nullptr) return nullptr;
    Rebuild();
    return quad_.get();
}

const Texture* SpriteRenderer::mainTextureOverride() const {
    const Sprite* s = sprite_.get();
    return s ? s->texture() : nullptr;
}

Bounds SpriteRenderer::contentBounds() const {
    const Sprite* s = sprite_.get();
    if (s == nullptr) return Bounds();
    // Ensures quad_ exists and is current before its bounds are read.
    Rebuild();
    return quad_->bounds();
}

}  // namespace engine

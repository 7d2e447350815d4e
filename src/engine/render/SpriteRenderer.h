#pragma once
// SpriteRenderer: draws a sprite as a quad in the object's x-y plane, tinted by color, with the sprite's
// texture in place of the material's _MainTex. Without a material it uses a shared "Sprites/Default" one.
// The quad follows the sprite's rectangle, pivot and pixels per unit, mirrored about the pivot by
// flipX / flipY.
//
// Serialized fields: the renderer's (Renderer.h; without "sharedMaterials" it keeps "Sprites/Default"),
// "sprite" (an image path, loaded as a sprite over the whole image), "color", "flipX", "flipY",
// "drawMode" (Simple, Sliced, Tiled) and "size" (used in Sliced and Tiled mode).
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/object/Ptr.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class Mesh;

enum class SpriteDrawMode : int32_t { Simple = 0, Sliced = 1, Tiled = 2 };

inline EnumTable<SpriteDrawMode> EnumNames(SpriteDrawMode) {
    static constexpr EnumEntry<SpriteDrawMode> kNames[] = {
        {"Simple", SpriteDrawMode::Simple}, {"Sliced", SpriteDrawMode::Sliced}, {"Tiled", SpriteDrawMode::Tiled}};
    return kNames;
}

class SpriteRenderer final : public Renderer {
public:
    SpriteRenderer();
    ~SpriteRenderer() override;

    Sprite* sprite() const { return sprite_.get(); }
    void sprite(Sprite* sprite);
    const Color& color() const { return color_; }
    void color(const Color& c) { color_ = c; }
    bool flipX() const { return flipX_; }
    void flipX(bool on);
    bool flipY() const { return flipY_; }
    void flipY(bool on);
    SpriteDrawMode drawMode() const { return drawMode_; }
    void drawMode(SpriteDrawMode mode) { drawMode_ = mode; }
    // The quad's size in world units (the sprite's size unless set in Sliced or Tiled mode).
    Vector2 size() const;
    void size(const Vector2& s);

    template <class F>
    static void Fields(F& f) {
        Renderer::Fields(f);
        f.template property<Ptr<Sprite>>(
            "sprite", [](const SpriteRenderer& r) { return r.sprite_; },
            [](SpriteRenderer& r, const Ptr<Sprite>& s) { r.sprite(s.get()); });
        f("color", &SpriteRenderer::color_);
        f.template property<bool>(
            "flipX", [](const SpriteRenderer& r) { return r.flipX(); }, [](SpriteRenderer& r, bool v) { r.flipX(v); });
        f.template property<bool>(
            "flipY", [](const SpriteRenderer& r) { return r.flipY(); }, [](SpriteRenderer& r, bool v) { r.flipY(v); });
        f.template property<SpriteDrawMode>(
            "drawMode", [](const SpriteRenderer& r) { return r.drawMode(); },
            [](SpriteRenderer& r, SpriteDrawMode v) { r.drawMode(v); });
        f.template property<Vector2>(
            "size", [](const SpriteRenderer& r) { return r.size(); },
            [](SpriteRenderer& r, const Vector2& v) { r.size(v); });
    }

    const Mesh* drawMesh() const override;
    const Texture* mainTextureOverride() const override;
    Color colorTint() const override { return color_; }

protected:
    Bounds contentBounds() const override;

private:
    void Rebuild() const;

    Ptr<Sprite> sprite_;
    Color color_ = Color::white();
    bool flipX_ = false;
    bool flipY_ = false;
    SpriteDrawMode drawMode_ = SpriteDrawMode::Simple;
    Vector2 size_{0.0f, 0.0f};
    bool customSize_ = false;
    mutable std::unique_ptr<Mesh> quad_;
    mutable bool dirty_ = true;
    mutable int32_t builtFor_ = 0;  // instance id of the sprite the quad was built for
};

}  // namespace engine

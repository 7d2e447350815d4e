#pragma once
// Image: draws a sprite (or plain colour without one) in the element's rectangle.
//   Simple: the sprite stretched over the rectangle (or fitted inside it, keeping its aspect ratio, with
//     preserveAspect; the rest of the rectangle stays empty, placed by the pivot).
//   Sliced: nine-slice: the sprite's borders keep their size (in sprite pixels over pixelsPerUnit),
//     the edges stretch along and the centre both ways (left out without fillCenter). Borders shrink
//     proportionally when the rectangle is smaller than both together.
//   Tiled: like sliced, with the centre repeated at the sprite's size instead of stretched.
//   Filled: the part fillAmount (0..1) of the simple image, cut by fillMethod from fillOrigin:
//     Horizontal (origin Left / Right), Vertical (Bottom / Top), Radial90 around a corner (BottomLeft,
//     TopLeft, TopRight, BottomRight), Radial180 around an edge's middle (Bottom, Left, Top, Right),
//     Radial360 around the centre starting at the side given (Bottom, Right, Top, Left); radial fills
//     turn clockwise with fillClockwise.
// As a layout element its preferred size is the sprite's size in canvas units.
#include <cstdint>

#include "engine/object/Ptr.h"
#include "engine/render/Sprite.h"
#include "engine/serialize/EnumNames.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/layout/ILayoutElement.h"

namespace engine {

class Image : public MaskableGraphic, public ILayoutElement {
public:
    enum class Type : int32_t { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod : int32_t { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
    enum class OriginHorizontal : int32_t { Left = 0, Right = 1 };
    enum class OriginVertical : int32_t { Bottom = 0, Top = 1 };
    enum class Origin90 : int32_t { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
    enum class Origin180 : int32_t { Bottom = 0, Left = 1, Top = 2, Right = 3 };
    enum class Origin360 : int32_t { Bottom = 0, Right = 1, Top = 2, Left = 3 };

    Sprite* sprite() const { return sprite_.get(); }
    void sprite(Sprite* s);
    // Drawn instead of sprite while set (sprite swaps of selectables).
    Sprite* overrideSprite() const { return overrideSprite_ ? overrideSprite_.get() : sprite_.get(); }
    void overrideSprite(Sprite* s);
    Type type() const { return type_; }
    void type(Type t);
    bool preserveAspect() const { return preserveAspect_; }
    void preserveAspect(bool v);
    bool fillCenter() const { return fillCenter_; }
    void fillCenter(bool v);
    FillMethod fillMethod() const { return fillMethod_; }
    void fillMethod(FillMethod m);
    float fillAmount() const { return fillAmount_; }
    void fillAmount(float a);
    bool fillClockwise() const { return fillClockwise_; }
    void fillClockwise(bool v);
    // One of the origin enumerations of the fill method, as a number.
    int32_t fillOrigin() const { return fillOrigin_; }
    void fillOrigin(int32_t o);
    float pixelsPerUnitMultiplier() const { return ppuMultiplier_; }
    void pixelsPerUnitMultiplier(float m);
    // Draw the sprite's own mesh in simple mode: a flag only, sprites are quads here.
    // A material on the UI fill shader ("UI/Fill") draws the image filled by the material's float
    // "_fillAmount" (0..1) with the image's fill method and origin, whatever its type.
    bool useSpriteMesh() const { return useSpriteMesh_; }
    void useSpriteMesh(bool v) { useSpriteMesh_ = v; }

    bool hasBorder() const;
    // Sprite pixels per canvas unit.
    float pixelsPerUnit() const;
    void SetNativeSize() override;

    const Texture* mainTexture() const override;
    bool NeedsRebuild() const override;

    float minWidth() const override { return 0.0f; }
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1.0f; }
    float minHeight() const override { return 0.0f; }
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1.0f; }

    template <class F>
    static void Fields(F& f);

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    Ptr<Sprite> sprite_;
    Ptr<Sprite> overrideSprite_;
    Type type_ = Type::Simple;
    bool preserveAspect_ = false;
    bool fillCenter_ = true;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1.0f;
    bool fillClockwise_ = true;
    int32_t fillOrigin_ = 0;
    float ppuMultiplier_ = 1.0f;
    bool useSpriteMesh_ = false;
    float builtPixelsPerUnit_ = 0.0f;
    float builtMaterialFill_ = -1.0f;
    // The material's "_fillAmount" when the material is on the UI fill shader ("UI/Fill"), else -1.
    float MaterialFill() const;
};

inline EnumTable<Image::Type> EnumNames(Image::Type) {
    static constexpr EnumEntry<Image::Type> kNames[] = {{"Simple", Image::Type::Simple},
                                                        {"Sliced", Image::Type::Sliced},
                                                        {"Tiled", Image::Type::Tiled},
                                                        {"Filled", Image::Type::Filled}};
    return kNames;
}
inline EnumTable<Image::FillMethod> EnumNames(Image::FillMethod) {
    static constexpr EnumEntry<Image::FillMethod> kNames[] = {{"Horizontal", Image::FillMethod::Horizontal},
                                                              {"Vertical", Image::FillMethod::Vertical},
                                                              {"Radial90", Image::FillMethod::Radial90},
                                                              {"Radial180", Image::FillMethod::Radial180},
                                                              {"Radial360", Image::FillMethod::Radial360}};
    return kNames;
}

template <class F>
void Image::Fields(F& f) {
    MaskableGraphic::Fields(f);
    f.template property<Ptr<Sprite>>(
        "sprite", [](const Image& i) { return i.sprite_; }, [](Image& i, const Ptr<Sprite>& s) { i.sprite(s.get()); });
    f.template property<Type>(
        "type", [](const Image& i) { return i.type(); }, [](Image& i, Type t) { i.type(t); });
    f.template property<bool>(
        "preserveAspect", [](const Image& i) { return i.preserveAspect(); }, [](Image& i, bool v) { i.preserveAspect(v); });
    f.template property<bool>(
        "fillCenter", [](const Image& i) { return i.fillCenter(); }, [](Image& i, bool v) { i.fillCenter(v); });
    f.template property<FillMethod>(
        "fillMethod", [](const Image& i) { return i.fillMethod(); }, [](Image& i, FillMethod m) { i.fillMethod(m); });
    f.template property<float>(
        "fillAmount", [](const Image& i) { return i.fillAmount(); }, [](Image& i, float v) { i.fillAmount(v); });
    f.template property<bool>(
        "fillClockwise", [](const Image& i) { return i.fillClockwise(); }, [](Image& i, bool v) { i.fillClockwise(v); });
    f.template property<int32_t>(
        "fillOrigin", [](const Image& i) { return i.fillOrigin(); }, [](Image& i, int32_t v) { i.fillOrigin(v); });
    f.template property<float>(
        "pixelsPerUnitMultiplier", [](const Image& i) { return i.pixelsPerUnitMultiplier(); },
        [](Image& i, float v) { i.pixelsPerUnitMultiplier(v); });
    f.template property<bool>(
        "useSpriteMesh", [](const Image& i) { return i.useSpriteMesh(); }, [](Image& i, bool v) { i.useSpriteMesh(v); });
}

// RawImage: a texture (or a part of it, uvRect) stretched over the rectangle.
class RawImage : public MaskableGraphic {
public:
    Texture* texture() const { return texture_.get(); }
    void texture(Texture* t);
    const Rect& uvRect() const { return uvRect_; }
    void uvRect(const Rect& r);
    void SetNativeSize() override;
    const Texture* mainTexture() const override { return texture_.get(); }

    template <class F>
    static void Fields(F& f) {
        MaskableGraphic::Fields(f);
        f.template property<Ptr<Texture>>(
            "texture", [](const RawImage& r) { return r.texture_; },
            [](RawImage& r, const Ptr<Texture>& t) { r.texture(t.get()); });
        f.template property<Rect>(
            "uvRect", [](const RawImage& r) { return r.uvRect(); }, [](RawImage& r, const Rect& v) { r.uvRect(v); });
    }

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    Ptr<Texture> texture_;
    Rect uvRect_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine

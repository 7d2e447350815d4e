#pragma once
// Texture: the base of every image the renderer reads (2D textures, render textures). The pixels live on
// the CPU as 8-bit RGBA, row 0 at the bottom (texture coordinate v = 0), so copies, blits and atlas drawing
// are plain CPU operations and tests can read every pixel back. A GPU backend mirrors a texture when it
// draws with it and re-uploads it whenever revision() has changed since its last upload.
// Main thread only.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/object/Object.h"

namespace engine {

enum class FilterMode : int32_t { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode : int32_t { Repeat = 0, Clamp = 1, Mirror = 2, MirrorOnce = 3 };

class Texture : public Object {
public:
    ~Texture() override;

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    Vector2 texelSize() const;

    FilterMode filterMode() const { return filterMode_; }
    void filterMode(FilterMode mode);
    TextureWrapMode wrapMode() const { return wrapMode_; }
    void wrapMode(TextureWrapMode mode);
    int32_t anisoLevel() const { return anisoLevel_; }
    void anisoLevel(int32_t level) { anisoLevel_ = level; }
    // Mip levels the texture would have on a GPU (1 without mipmaps); the CPU copy keeps level 0 only.
    int32_t mipmapCount() const { return mipmapCount_; }

    // Level-0 pixels, row by row from the bottom (index = y * width + x).
    const std::vector<Color32>& pixelData() const { return pixels_; }
    // Writable access; call MarkChanged() after writing through it.
    std::vector<Color32>& mutablePixelData() { return pixels_; }
    void MarkChanged() { ++revision_; }
    // Grows by one on every change of the pixels or the sampling settings.
    uint64_t revision() const { return revision_; }

    // One pixel; coordinates outside the texture are clamped (an empty texture reads clear).
    Color32 GetPixel32(int32_t x, int32_t y) const;
    // Ignored outside the texture.
    void SetPixel32(int32_t x, int32_t y, Color32 c);
    // Bilinear (or point, by filterMode) sample at texture coordinates, honouring wrapMode.
    Color Sample(float u, float v) const;

protected:
    Texture() = default;
    explicit Texture(std::string_view name) : Object(name) {}
    // Reallocates the pixels (cleared to transparent black).
    void Allocate(int32_t width, int32_t height, int32_t mipmapCount = 1);
    void mipmapCount(int32_t count) { mipmapCount_ = count < 1 ? 1 : count; }

private:
    std::vector<Color32> pixels_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t mipmapCount_ = 1;
    int32_t anisoLevel_ = 1;
    FilterMode filterMode_ = FilterMode::Bilinear;
    TextureWrapMode wrapMode_ = TextureWrapMode::Repeat;
    uint64_t revision_ = 1;
};

}  // namespace engine

/*
 * Holds the CPU pixels of a texture and reads them back as single texels or filtered samples.
 * Changes to the pixels, filter mode or wrap mode made here raise the revision, which is what
 * tells a GPU copy that it is stale.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace engine {

Texture::~Texture() = default;

Vector2 Texture::texelSize() const {
    return {width_ > 0 ? 1.0f / static_cast<float>(width_) : 0.0f,
            height_ > 0 ? 1.0f / static_cast<float>(height_) : 0.0f};
}

void Texture::filterMode(FilterMode mode) {
    // Setting the same value again leaves the revision alone, so it causes no new upload.
    if (mode == filterMode_) return;
    filterMode_ = mode;
    ++revision_;
}

void Texture::wrapMode(TextureWrapMode mode) {
    if (mode == wrapMode_) return;
    wrapMode_ = mode;
    ++revision_;
}

void Texture::Allocate(int32_t width, int32_t height, int32_t mipmapCount) {
    // Negative sizes become 0, which gives an empty pixel array that the readers below check for.
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    mipmapCount_ = std::max(mipmapCount, 1);
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), Color32(0, 0, 0, 0));
    ++revision_;
}

Color32 Texture::GetPixel32(int32_t x, int32_t y) const {
    if (width_ <= 0 || height_ <= 0) return Color32(0, 0, 0, 0);
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void Texture::SetPixel32(int32_t x, int32_t y, Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = c;
    ++revision_;
}

namespace {

// Maps a texel index onto [0, size) by the wrap mode.
int32_t WrapIndex(int32_t i, int32_t size, TextureWrapMode mode) {
    // size must be above 0. With size 4, Repeat maps -1 to 3, Mirror maps 4 to 3 and -1 to 0, and
    // MirrorOnce maps -1 to 0 and -5 to 3. The remainder of a negative number is negative in C++,
    // hence the corrections.
    switch (mode) {
        case TextureWrapMode::Repeat: {
            int32_t r = i % size;
            return r < 0 ? r + size : r;
        }
        case TextureWrapMode::Mirror: {
            int32_t period = size * 2;
            int32_t r = i % period;
            if (r < 0) r += period;
            return r < size ? r : period - 1 - r;
        }
        case TextureWrapMode::MirrorOnce: {
            int32_t m = i < 0 ? -i - 1 : i;
            return std::min(m, size - 1);
        }
        case TextureWrapMode::Clamp:
        default:
            return std::clamp(i, 0, size - 1);
    }
}

}  // namespace

Color Texture::Sample(float u, float v) const {
    if (width_ <= 0 || height_ <= 0) return Color::clear();
    auto texel = [&](int32_t x, int32_t y) {
        x = WrapIndex(x, width_, wrapMode_);
        y = WrapIndex(y, height_, wrapMode_);
        return Color(pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)]);
    };
    float fx = u * static_cast<float>(width_);
    float fy = v * static_cast<float>(height_);
    if (filterMode_ == FilterMode::Point) {
        return texel(static_cast<int32_t>(std::floor(fx)), static_cast<int32_t>(std::floor(fy)));
    }
    // Texel centres lie at half coordinates. For width 4 and u = 0.5, fx is 2 and becomes 1.5, so
    // texels 1 and 2 are mixed half and half. Trilinear takes this path too.
    fx -= 0.5f;
    fy -= 0.5f;
    float x0f = std::floor(fx);
    float y0f = std::floor(fy);
    float tx = fx - x0f;
    float ty = fy - y0f;
    int32_t x0 = static_cast<int32_t>(x0f);
    int32_t y0 = static_cast<int32_t>(y0f);
    Color a = Color::LerpUnclamped(texel(x0, y0), texel(x0 + 1, y0), tx);
    Color b = Color::LerpUnclamped(texel(x0, y0 + 1), texel(x0 + 1, y0 + 1), tx);
    return Color::LerpUnclamped(a, b, ty);
}

}  // namespace engine

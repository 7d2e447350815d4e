#pragma once
// A 2D texture: the pixel buffer of Texture, filled by code or from a PNG file. Pixel (0, 0) is the
// bottom-left corner and rows run upwards (PNG files store the top row first; loading and encoding turn
// them over). Main thread only, except the static PNG codec.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture.h"

namespace engine {

enum class TextureFormat : int32_t { Alpha8 = 1, RGB24 = 3, RGBA32 = 4, ARGB32 = 5 };

class Texture2D final : public Texture {
 public:
  // A texture of that size with every pixel transparent black. Sizes below 1 become 1.
  Texture2D(int32_t width, int32_t height, std::string_view name = {});
  Texture2D(int32_t width, int32_t height, TextureFormat format, bool mipChain, std::string_view name = {});

  // The pixels are always held as RGBA32; this is the format asked for at creation.
  TextureFormat format() const { return format_; }

  Color GetPixel(int32_t x, int32_t y) const { return Color(GetPixel32(x, y)); }
  void SetPixel(int32_t x, int32_t y, const Color& color) { SetPixel32(x, y, Color32(color)); }
  // The colour at normalised coordinates, bilinearly filtered.
  Color GetPixelBilinear(float u, float v) const { return Sample(u, v); }
  // Row by row from the bottom.
  const std::vector<Color32>& GetPixels32() const { return pixelData(); }
  std::vector<Color> GetPixels() const;
  // Refused with an error when the count differs from width * height.
  void SetPixels32(const std::vector<Color32>& pixels);
  void SetPixels(const std::vector<Color>& pixels);
  // Every pixel.
  void Fill(const Color32& color);
  // New size; the pixels become transparent black. False for sizes below 1.
  bool Reinitialize(int32_t width, int32_t height);
  bool Resize(int32_t width, int32_t height) { return Reinitialize(width, height); }

  // Copies a rectangle of the active render target into this texture at (destX, destY).
  void ReadPixels(const Rect& source, int32_t destX, int32_t destY, bool recalculateMipMaps = true);

  // Hands the pixels to the renderer (a GPU backend uploads on the revision); counts the calls.
  void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
  int32_t applyCount() const { return applyCount_; }

  // Replaces size and pixels with those of a PNG image; false (and an error logged) when the bytes are
  // not one, leaving the texture as it was.
  bool LoadImage(std::string_view pngBytes);
  // The pixels as a PNG file.
  std::string EncodeToPNG() const;

  // The largest image DecodePNG reads, in each direction (the engine's largest texture).
  static constexpr uint32_t kMaxPNGSize = 8192;
  // The most bytes deflate can pack into one: an image whose compressed data is too short to inflate to
  // its size is refused before its pixels are allocated.
  static constexpr uint64_t kMaxDeflateRatio = 1032;

  // Decodes PNG bytes into bottom-up RGBA32 pixels. Safe on any thread. False with the reason in `error`
  // (the image is larger than kMaxPNGSize in a direction, its compressed data is too short for its size,
  // it is damaged, or not a PNG).
  static bool DecodePNG(std::string_view bytes, int32_t& width, int32_t& height, std::vector<Color32>& pixels,
                        std::string* error);
  static std::string EncodePNG(int32_t width, int32_t height, const std::vector<Color32>& pixels);

 private:
  TextureFormat format_ = TextureFormat::RGBA32;
  int32_t applyCount_ = 0;
};

}  // namespace engine

/*
 * Fills a 2D texture from code or from PNG bytes and encodes it back, using libpng's simplified
 * API. LoadImage decodes into local variables and only then replaces the texture's size and
 * pixels. The static codec works on plain buffers and touches no texture; before it allocates the
 * pixels, it compares the file's compressed data with what the header promises. Both directions
 * use a negative row stride to turn the rows over.
 */
#include "engine/render/Texture2D.h"

#include <png.h>

#include <algorithm>
#include <cstring>

#include "engine/log/Log.h"
#include "engine/render/Graphics.h"

namespace engine {

Texture2D::Texture2D(int32_t width, int32_t height, std::string_view name) : Texture(name) {
  Allocate(std::max(width, 1), std::max(height, 1));
}

Texture2D::Texture2D(int32_t width, int32_t height, TextureFormat format, bool mipChain, std::string_view name)
    : Texture(name), format_(format) {
  int32_t w = std::max(width, 1), h = std::max(height, 1);
  int32_t mips = 1;
  // Counts the halvings of the longer side down to 1, plus the full level: 256 x 64 gives 9
  // levels.
  if (mipChain)
    for (int32_t s = std::max(w, h); s > 1; s /= 2) ++mips;
  Allocate(w, h, mips);
}

std::vector<Color> Texture2D::GetPixels() const {
  std::vector<Color> out;
  out.reserve(pixelData().size());
  for (const Color32& c : pixelData()) out.emplace_back(c);
  return out;
}

void Texture2D::SetPixels32(const std::vector<Color32>& pixels) {
  // A wrong count must not be copied: the pixel array has to stay width * height long, since the
  // pixel readers index it by those two.
  if (pixels.size() != pixelData().size()) {
    Debug::LogError("Texture2D.SetPixels32: " + std::to_string(pixels.size()) + " pixels given for a texture of " +
                    std::to_string(pixelData().size()));
    return;
  }
  mutablePixelData() = pixels;
  MarkChanged();
}

void Texture2D::SetPixels(const std::vector<Color>& pixels) {
  if (pixels.size() != pixelData().size()) {
    Debug::LogError("Texture2D.SetPixels: " + std::to_string(pixels.size()) + " pixels given for a texture of " +
                    std::to_string(pixelData().size()));
    return;
  }
  auto& px = mutablePixelData();
  for (size_t i = 0; i < pixels.size(); ++i) px[i] = Color32(pixels[i]);
  MarkChanged();
}

void Texture2D::Fill(const Color32& color) {
  std::fill(mutablePixelData().begin(), mutablePixelData().end(), color);
  MarkChanged();
}

bool Texture2D::Reinitialize(int32_t width, int32_t height) {
  if (width < 1 || height < 1) return false;
  // Allocate is called without a mip count, so a texture made with a mip chain reports one level
  // afterwards. The format stays as it was.
  Allocate(width, height);
  return true;
}

// Both flags are ignored; raising the revision is what makes a GPU copy refresh.
void Texture2D::Apply(bool, bool) {
  ++applyCount_;
  MarkChanged();
}

void Texture2D::ReadPixels(const Rect& source, int32_t destX, int32_t destY, bool) {
  Graphics::ReadPixels(this, source, destX, destY);
}

bool Texture2D::LoadImage(std::string_view pngBytes) {
  int32_t w = 0, h = 0;
  std::vector<Color32> pixels;
  std::string error;
  if (!DecodePNG(pngBytes, w, h, pixels, &error)) {
    Debug::LogError("Texture2D.LoadImage '" + name() + "': " + error);
    return false;
  }
  // Allocate sets width, height and revision; the cleared pixels it makes are then replaced by the
  // decoded ones, whose count is w * h.
  Allocate(w, h);
  mutablePixelData() = std::move(pixels);
  MarkChanged();
  return true;
}

std::string Texture2D::EncodeToPNG() const { return EncodePNG(width(), height(), pixelData()); }

namespace {

uint32_t bigEndian32(const unsigned char* p) {
  // Each byte is widened before the shift, because a byte of 128 or more shifted by 24 does not
  // fit a signed int.
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) | (static_cast<uint32_t>(p[2]) << 8) |
         static_cast<uint32_t>(p[3]);
}

// The compressed image data a PNG holds: the sum of its IDAT chunks (as much of each as is there).
uint64_t compressedImageBytes(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  uint64_t total = 0;
  size_t pos = 8;  // after the signature
  // Eight bytes for a chunk's length and type must be there before they are read. This also keeps
  // the subtraction for available from wrapping below zero.
  while (pos + 8 <= bytes.size()) {
    // Held in 64 bits so that length + 4 cannot wrap, even for a length field of 0xFFFFFFFF.
    const uint64_t length = bigEndian32(p + pos);
    const bool idat = std::memcmp(p + pos + 4, "IDAT", 4) == 0;
    const uint64_t available = bytes.size() - pos - 8;
    if (idat) total += std::min(length, available);
    // Stops at the end chunk or when the chunk's data and CRC run past the end, so pos never moves
    // beyond the bytes given.
    if (length + 4 > available || std::memcmp(p + pos + 4, "IEND", 4) == 0) break;
    pos += static_cast<size_t>(8 + length + 4);  // length, type, data, CRC
  }
  return total;
}

// The bytes of image data the header describes, filter bytes left out: a lower bound of what the
// compressed data must inflate to, interlaced or not. 0 when the header is not there.
uint64_t rawImageBytes(std::string_view bytes) {
  // The signature takes 8 bytes, the first chunk's length and type 8, and the IHDR data 13. That
  // data therefore starts at offset 16, with the bit depth at its byte 8 and the colour type at
  // byte 9.
  if (bytes.size() < 8 + 8 + 13) return 0;
  const auto* ihdr = reinterpret_cast<const unsigned char*>(bytes.data()) + 16;
  const uint64_t width = bigEndian32(ihdr), height = bigEndian32(ihdr + 4);
  const uint64_t depth = ihdr[8];
  uint64_t channels = 1;
  switch (ihdr[9]) {
    case 2: channels = 3; break;  // RGB
    case 4: channels = 2; break;  // grey and alpha
    case 6: channels = 4; break;  // RGBA
    default: break;               // grey, palette
  }
  // Rounds bits up to whole bytes: a 3 x 1 grey image of depth 1 has 3 bits and gives 1 byte.
  // DecodePNG calls this after its size limit, so the product stays far below 64 bits.
  return (width * height * channels * depth + 7) / 8;
}

}  // namespace

// width, height and pixels are written only on success; on failure they keep their values and
// error, which may be null, gets the reason.
bool Texture2D::DecodePNG(std::string_view bytes, int32_t& width, int32_t& height, std::vector<Color32>& pixels,
                          std::string* error) {
  // libpng writes four bytes per pixel straight into the Color32 array.
  static_assert(sizeof(Color32) == 4, "Color32 must be four bytes");
  png_image image;
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    if (error) *error = std::string("not a PNG image (") + image.message + ")";
    png_image_free(&image);
    return false;
  }
  // Asks libpng to convert whatever the file holds to 8-bit RGBA. It must be set before the row
  // stride is computed, as the stride depends on the format.
  image.format = PNG_FORMAT_RGBA;
  if (image.width == 0 || image.height == 0 || image.width > kMaxPNGSize || image.height > kMaxPNGSize) {
    if (error)
      *error = "PNG image of " + std::to_string(image.width) + " x " + std::to_string(image.height) +
               " pixels is larger than the limit of " + std::to_string(kMaxPNGSize) + " x " + std::to_string(kMaxPNGSize);
    png_image_free(&image);
    return false;
  }
  // Nothing is allocated for pixels that the file cannot hold: deflate packs at most kMaxDeflateRatio
  // bytes into one.
  const uint64_t compressed = compressedImageBytes(bytes);
  const uint64_t raw = rawImageBytes(bytes);
  // For 1024 x 1024 RGBA at depth 8, raw is 4194304 bytes, so at least 4065 compressed bytes are
  // needed; 4064 * 1032 falls short by 256.
  if (compressed * kMaxDeflateRatio < raw) {
    if (error)
      *error = "PNG image of " + std::to_string(image.width) + " x " + std::to_string(image.height) + " pixels has " +
               std::to_string(compressed) + " bytes of image data, too few for its size (at least " +
               std::to_string((raw + kMaxDeflateRatio - 1) / kMaxDeflateRatio) + " needed)";
    png_image_free(&image);
    return false;
  }
  std::vector<Color32> out(static_cast<size_t>(image.width) * image.height);
  // A negative row stride stores the rows bottom-up, which is the texture's own order.
  const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
  if (!png_image_finish_read(&image, nullptr, out.data(), stride, nullptr)) {
    if (error) *error = std::string("damaged PNG image (") + image.message + ")";
    png_image_free(&image);
    return false;
  }
  width = static_cast<int32_t>(image.width);
  height = static_cast<int32_t>(image.height);
  pixels = std::move(out);
  return true;
}

std::string Texture2D::EncodePNG(int32_t width, int32_t height, const std::vector<Color32>& pixels) {
  // Bad sizes or a pixel count that does not match give an empty string, as do failures of libpng
  // below.
  if (width < 1 || height < 1 || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) return {};
  png_image image;
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  // Bottom-up rows are handed over with a negative stride, so the file gets the top row first.
  const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
  png_alloc_size_t size = 0;
  // The first call has no buffer and only reports the size needed; the second one writes the file.
  // size is then the number of bytes written, and the string is trimmed to it.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), stride, nullptr)) return {};
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), stride, nullptr)) return {};
  out.resize(size);
  return out;
}

}  // namespace engine

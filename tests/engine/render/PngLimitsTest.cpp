// The PNG reader sizes what it allocates by what the file can hold: a pixel budget of 8192 x 8192 and
// compressed data long enough for the size its header claims.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Texture2D.h"
#include "support/CountingAllocator.h"

using engine::Color32;
using engine::Texture2D;

namespace {

// Bitwise CRC-32 in the form PNG chunks use. The mask 0 - (crc & 1) is all ones when the low bit
// is set and zero otherwise, which applies the polynomial without a branch.
uint32_t Crc32(const std::string& bytes) {
  uint32_t crc = 0xffffffffu;
  // Reading bytes as unsigned keeps values from 0x80 up from being sign-extended into the upper
  // bits of crc.
  for (unsigned char b : bytes) {
    crc ^= b;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Most significant byte first, as PNG stores integers: 8192 (0x2000) becomes 00 00 20 00.
void PutBigEndian(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xff));
}

// The length counts the data alone, while the checksum covers type and data. An empty chunk such
// as IEND therefore takes 12 bytes.
std::string Chunk(const std::string& type, const std::string& data) {
  std::string out;
  PutBigEndian(out, static_cast<uint32_t>(data.size()));
  out += type + data;
  PutBigEndian(out, Crc32(type + data));
  return out;
}

// An RGBA PNG whose header claims width x height, with `idat` as its compressed data.
std::string Claiming(uint32_t width, uint32_t height, const std::string& idat) {
  std::string ihdr;
  PutBigEndian(ihdr, width);
  PutBigEndian(ihdr, height);
  // The explicit length is needed because the literal contains zero bytes, at which the string
  // would otherwise end.
  ihdr += std::string("\x08\x06\x00\x00\x00", 5);
  return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", ihdr) + Chunk("IDAT", idat) + Chunk("IEND", "");
}

// 8193 x 1 has few pixels but is still refused, so the limit applies to each side and not just to
// the product.
TEST(PngLimits, ThePixelBudgetHoldsAtItsEdges) {
  struct Case {
    int32_t width, height;
    bool reads;
  };
  const Case cases[] = {{8192, 1, true}, {1, 8192, true}, {8193, 1, false}, {1, 8193, false}, {3, 2, true}};
  for (const Case& c : cases) {
    std::vector<Color32> pixels(static_cast<size_t>(c.width) * static_cast<size_t>(c.height), Color32(10, 20, 30, 255));
    // One pixel that differs, at the very end, reveals a truncated or shifted result that a
    // uniform image would hide.
    pixels.back() = Color32(200, 100, 50, 128);
    const std::string png = Texture2D::EncodePNG(c.width, c.height, pixels);
    // Encoding succeeds even for the oversized cases, so the refusal below comes from the decoder.
    ASSERT_FALSE(png.empty());
    int32_t w = 0, h = 0;
    std::vector<Color32> out;
    std::string error;
    EXPECT_EQ(Texture2D::DecodePNG(png, w, h, out, &error), c.reads) << c.width << " x " << c.height << ": " << error;
    if (c.reads) {
      EXPECT_EQ(w, c.width);
      EXPECT_EQ(h, c.height);
      EXPECT_EQ(out, pixels);
    } else {
      EXPECT_NE(error.find("PNG image of " + std::to_string(c.width) + " x " + std::to_string(c.height) +
                           " pixels is larger than the limit of 8192 x 8192"),
                std::string::npos)
          << error;
      EXPECT_TRUE(out.empty());
    }
  }
}

TEST(PngLimits, AHeaderLargerThanItsDataIsRefusedBeforeAllocating) {
  struct Case {
    const char* what;
    std::string png;
    const char* reason;
  };
  // The last case keeps 100 bytes: 41 up to the start of the image data, then 59 of the 1000 that
  // the chunk announces.
  const Case cases[] = {
      // 69 bytes claiming 16384 x 16384 (1 GiB of pixels).
      {"past the budget", Claiming(16384, 16384, std::string(12, '\x78')), "larger than the limit of 8192 x 8192"},
      {"within the budget, a few bytes of data", Claiming(8192, 8192, std::string(12, '\x78')),
       "has 12 bytes of image data, too few for its size (at least 260112 needed)"},
      {"data cut off", Claiming(4096, 4096, std::string(1000, '\x78')).substr(0, 100), "too few for its size"},
  };
  for (const Case& c : cases) {
    // Declared inside the loop, after the inputs are built, so each case has its own measurement.
    tibbo::test::LargestAllocation largest;
    int32_t w = 0, h = 0;
    std::vector<Color32> out;
    std::string error;
    EXPECT_FALSE(Texture2D::DecodePNG(c.png, w, h, out, &error)) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    // The smallest claim, 4096 x 4096 at 4 bytes, would need 64 MiB, so a 1 MiB bound shows that
    // the pixel buffer was not allocated.
    EXPECT_LT(largest.bytes(), size_t{1} << 20) << c.what;
  }
}

}  // namespace

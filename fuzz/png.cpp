// PNG images. A decoded image encodes and decodes again to the same pixels.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "engine/render/Texture2D.h"

TIBBO_FUZZ_TARGET(png) {
  tibbo::fuzz::QuietLogs();
  int32_t width = 0, height = 0;
  std::vector<engine::Color32> pixels;
  std::string error;
  if (!engine::Texture2D::DecodePNG(tibbo::fuzz::AsText(data, size), width, height, pixels, &error)) {
    FUZZ_CHECK(!error.empty());
    return;
  }
  FUZZ_CHECK(width >= 1 && height >= 1);
  FUZZ_CHECK(width <= static_cast<int32_t>(engine::Texture2D::kMaxPNGSize) &&
             height <= static_cast<int32_t>(engine::Texture2D::kMaxPNGSize));
  FUZZ_CHECK(pixels.size() == static_cast<size_t>(width) * static_cast<size_t>(height));
  const std::string encoded = engine::Texture2D::EncodePNG(width, height, pixels);
  int32_t w2 = 0, h2 = 0;
  std::vector<engine::Color32> again;
  FUZZ_CHECK(engine::Texture2D::DecodePNG(encoded, w2, h2, again, nullptr));
  FUZZ_CHECK(w2 == width && h2 == height);
  FUZZ_CHECK(again.size() == pixels.size());
  for (size_t i = 0; i < pixels.size(); ++i) {
    // Fully transparent pixels may come back with another colour: only alpha is kept for them.
    if (pixels[i].a == 0) {
      FUZZ_CHECK(again[i].a == 0);
    } else {
      FUZZ_CHECK(again[i].r == pixels[i].r && again[i].g == pixels[i].g && again[i].b == pixels[i].b &&
                 again[i].a == pixels[i].a);
    }
  }
}

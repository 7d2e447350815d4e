#pragma once
// A 128-bit content hash (MD5 of the bytes), as the bundle manifest lists one per bundle. Written as 32
// lower-case hexadecimal digits.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct Hash128 {
  uint8_t bytes[16] = {};

  // The MD5 digest of the bytes.
  static Hash128 Compute(const void* data, size_t size);
  static Hash128 Compute(std::string_view data) { return Compute(data.data(), data.size()); }
  // 32 hexadecimal digits (either case); an all-zero hash when the text is not one.
  static Hash128 Parse(std::string_view hex);
  static bool TryParse(std::string_view hex, Hash128& out);

  std::string ToString() const;
  // False for the all-zero hash (no hash given).
  bool isValid() const;

  friend bool operator==(const Hash128& a, const Hash128& b) {
    for (int i = 0; i < 16; ++i)
      if (a.bytes[i] != b.bytes[i]) return false;
    return true;
  }
  friend bool operator!=(const Hash128& a, const Hash128& b) { return !(a == b); }
};

}  // namespace engine

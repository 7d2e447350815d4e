#pragma once
// A 128-bit globally unique id. It is held in the binary layout of its 16-byte form (ToByteArray): the
// first three groups of the text are little-endian numbers, the last two are bytes in order. So the
// bytes 00 01 02 .. 0f read as "03020100-0504-0706-0809-0a0b0c0d0e0f".
//
// NewGuid draws 16 bytes from the system's entropy source and marks them as a random (version 4,
// RFC 4122 variant) id: the text then always has '4' at position 14 and one of 8 9 a b at position 19.
#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Guid {
public:
    using Bytes = std::array<uint8_t, 16>;

    static const Guid Empty;  // all zero

    constexpr Guid() = default;
    constexpr explicit Guid(const Bytes& bytes) : bytes_(bytes) {}

    static Guid NewGuid();
    // As NewGuid; nothing (logged) when the entropy source failed, where NewGuid's bytes are not random.
    static std::optional<Guid> TryNewGuid();

    constexpr const Bytes& ToByteArray() const { return bytes_; }
    // "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", lower-case hex.
    std::string ToString() const;
    // The same 36-character form, hex digits in either case; anything else gives no value.
    static std::optional<Guid> Parse(std::string_view text);

    constexpr bool operator==(const Guid&) const = default;
    constexpr auto operator<=>(const Guid&) const = default;

private:
    Bytes bytes_{};
};

inline constexpr Guid Guid::Empty{};

}  // namespace platform

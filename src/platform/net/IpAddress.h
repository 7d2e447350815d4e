#pragma once
// IP addresses as bytes (4 for IPv4, 16 for IPv6) and their standard text forms.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct IpAddress {
    enum class Family : uint8_t { IPv4 = 4, IPv6 = 6 };
    Family family = Family::IPv4;
    // The first 4 (IPv4) or all 16 (IPv6) bytes are the address, network order.
    std::array<uint8_t, 16> bytes{};

    int32_t size() const { return family == Family::IPv4 ? 4 : 16; }
    // "192.0.2.33", "64:ff9b::c000:221" (the shortest standard form).
    std::string ToString() const;

    // An IPv4 dotted quad or an IPv6 literal (no brackets, no zone); none otherwise.
    static std::optional<IpAddress> Parse(std::string_view text);
    static std::optional<IpAddress> ParseIPv4(std::string_view text);
    static IpAddress FromIPv6Bytes(const std::array<uint8_t, 16>& b) {
        IpAddress a;
        a.family = Family::IPv6;
        a.bytes = b;
        return a;
    }
    bool operator==(const IpAddress&) const = default;
};

}  // namespace platform

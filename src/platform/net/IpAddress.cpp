/*
 * Converts addresses between text and network-order bytes through inet_pton and inet_ntop, with
 * Parse trying IPv4 before IPv6.
 */
#include "platform/net/IpAddress.h"

#include <arpa/inet.h>

namespace platform {

std::string IpAddress::ToString() const {
    char text[INET6_ADDRSTRLEN] = {};
    const int af = family == Family::IPv4 ? AF_INET : AF_INET6;
    if (inet_ntop(af, bytes.data(), text, sizeof text) == nullptr) return {};
    return text;
}

std::optional<IpAddress> IpAddress::ParseIPv4(std::string_view text) {
    if (text.empty() || text.size() >= INET6_ADDRSTRLEN) return std::nullopt;
    // inet_pton needs a terminated string, which a view doesn't promise.
    const std::string copy(text);
    // Starts zeroed, so the 12 bytes an IPv4 address leaves unused compare equal in operator==.
    IpAddress a;
    a.family = Family::IPv4;
    if (inet_pton(AF_INET, copy.c_str(), a.bytes.data()) != 1) return std::nullopt;
    return a;
}

std::optional<IpAddress> IpAddress::Parse(std::string_view text) {
    if (std::optional<IpAddress> v4 = ParseIPv4(text)) return v4;
    if (text.empty() || text.size() >= INET6_ADDRSTRLEN) return std::nullopt;
    const std::string copy(text);
    IpAddress a;
    a.family = Family::IPv6;
    if (inet_pton(AF_INET6, copy.c_str(), a.bytes.data()) != 1) return std::nullopt;
    return a;
}

}  // namespace platform

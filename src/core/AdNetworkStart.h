#pragma once
// The start of the ad network with the install's identity.
#include <cstdint>
#include <string>
#include <string_view>

namespace AdNetworkStart {

inline int32_t startCount = 0;
inline std::string lastIdentity;

// TODO(stub): initialise the ad network (rewarded videos and interstitials) for this identity.
inline void Start(std::string_view identity) {
    ++startCount;
    lastIdentity.assign(identity);
}

}  // namespace AdNetworkStart

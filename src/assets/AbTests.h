#pragma once
// The A/B test groups of the tuning asset, applied once the install's test number is known.
#include <cstdint>

namespace AbTests {

// Times the tests were applied in this process.
inline int32_t appliedCount = 0;

// TODO(stub): apply the tuning asset's A/B test groups (ResLoad.ApplyAbTests) for the install's number.
inline void ApplyAbTests() { ++appliedCount; }

}  // namespace AbTests

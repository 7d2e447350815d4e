#pragma once
// The global content identifier: the key of configuration assets, rewards, pools and level triggers.
#include <cstdint>

namespace Brisko::Base {

enum class GLOBALTYPE : int32_t {
    None = 0,
    // TODO(stub): the full numbering (107 values with gaps), the folder groups and the flag bits.
    COUNT = 175,
};

}  // namespace Brisko::Base

#pragma once
// The contract of configuration assets that name their global type: the asset handler files such assets
// under MyGlobalType().
#include "assets/GlobalType.h"

namespace Brisko::Base::AssetHandler {

class IGlobalTypeAsset {
public:
    virtual ~IGlobalTypeAsset() = default;
    virtual GLOBALTYPE MyGlobalType() const = 0;
};

}  // namespace Brisko::Base::AssetHandler

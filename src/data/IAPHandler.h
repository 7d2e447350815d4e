#pragma once
// The purchase handler component that the main object references from the scene.
#include "engine/object/Behaviour.h"

namespace Brisko::Base {

// TODO(stub): store purchases, restores and subscriptions.
class IAPHandlerBase : public engine::Behaviour {};

}  // namespace Brisko::Base

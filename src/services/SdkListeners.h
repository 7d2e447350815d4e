#pragma once
// Scene components of the outside services that the main object references and never calls.
#include "engine/object/Behaviour.h"

namespace Brisko::Base {

// TODO(stub): the ad-mediation listener (empty in this edition).
class IronSourceEventListenerBase : public engine::Behaviour {};

}  // namespace Brisko::Base

// TODO(stub): the analytics provider (empty in this edition).
class FlurryHandler : public engine::Behaviour {};

#pragma once
// Scene components of the outside services that the main object references and never calls. They have
// no behaviour in this edition.
#include "engine/object/Behaviour.h"

namespace Brisko::Base {

// The ad-mediation listener's base: two flags and nothing else.
class IronSourceEventListenerBase : public engine::Behaviour {
public:
    bool isInitialized() const { return isInitialized_; }
    void setIsInitialized(bool value) { isInitialized_ = value; }
    bool isLoadingInterstitial() const { return isLoadingInterstitial_; }
    void setIsLoadingInterstitial(bool value) { isLoadingInterstitial_ = value; }

private:
    bool isInitialized_ = false;
    bool isLoadingInterstitial_ = false;
};

}  // namespace Brisko::Base

// The analytics providers' components (the main object only asks at first launch whether a FlurryHandler
// exists).
class FlurryHandler : public engine::Behaviour {};
class AnalyticsModulePelo : public engine::Behaviour {};

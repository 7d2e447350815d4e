#pragma once
// Which automatic offers were already shown since the session opened.
#include "data/GeneralConfigsAsset.h"

class SessionStatistics {
public:
    bool noAdsOffer = false;
    bool riviVuzuroOffer = false;
    bool keepRunningOffer = false;
    bool ruzivizavOffer = false;
    bool subscriptionOffer = false;
    bool continueRunWithAd_Placement = false;
    bool singleRunBonusChar_Placement = false;
    bool charactersScrolled_Placement = false;
    bool keepRunning_Placement = false;
    bool returnToMainMenu_Placement = false;

    // Only ContinueWithAd_Autom, SingleRunBonusCharAd_Autom and CharactersScrolledThrough are tracked;
    // every other placement counts as already shown.
    bool IsOfferPlacementShowedAlready(GeneralConfigsAsset::IAPPlacement placement) const;
    void MarkOfferPlacementAsShowed(GeneralConfigsAsset::IAPPlacement placement);
};

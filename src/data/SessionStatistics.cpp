/*
 * Maps three offer placements onto their session flags, with one switch for reading and one for
 * setting. Both switches must list the same placements: one missing from the read switch always
 * reports as shown, and one missing from the write switch is never marked.
 */
#include "data/SessionStatistics.h"

using IAPPlacement = GeneralConfigsAsset::IAPPlacement;

bool SessionStatistics::IsOfferPlacementShowedAlready(IAPPlacement placement) const {
    switch (placement) {
        case IAPPlacement::ContinueWithAd_Autom: return continueRunWithAd_Placement;
        case IAPPlacement::SingleRunBonusCharAd_Autom: return singleRunBonusChar_Placement;
        case IAPPlacement::CharactersScrolledThrough: return charactersScrolled_Placement;
        default: return true;
    }
}

void SessionStatistics::MarkOfferPlacementAsShowed(IAPPlacement placement) {
    switch (placement) {
        case IAPPlacement::ContinueWithAd_Autom: continueRunWithAd_Placement = true; break;
        case IAPPlacement::SingleRunBonusCharAd_Autom: singleRunBonusChar_Placement = true; break;
        case IAPPlacement::CharactersScrolledThrough: charactersScrolled_Placement = true; break;
        default: break;
    }
}

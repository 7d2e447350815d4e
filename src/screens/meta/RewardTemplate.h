#pragma once
// A reward cell: its background, the reward's image and its amount. Screens clone the cell of their
// template once per reward they list; it has no behaviour of its own.
#include "engine/object/Ptr.h"
#include "engine/object/Behaviour.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class RewardTemplate : public engine::Behaviour {
public:
    engine::Ptr<engine::Image> RewardBGImage, RewardImage;
    engine::Ptr<engine::Text> RewardAmountText;

    template <class F>
    static void Fields(F& f) {
        f("RewardBGImage", &RewardTemplate::RewardBGImage)("RewardImage", &RewardTemplate::RewardImage)(
            "RewardAmountText", &RewardTemplate::RewardAmountText);
    }
};

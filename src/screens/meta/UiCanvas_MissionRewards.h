#pragma once
// The chest reveal after a mission.
#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "assets/GlobalType.h"
#include "data/Structs.h"
#include "engine/serialize/EnumNames.h"
#include "screens/run/ScreenStandIn.h"

// TODO(stub): the screen itself; a tap writes a debug line until it is built.
class UiCanvas_MissionRewards : public ScreenStandIn {
public:
    // Where the chest comes from: a completed mission's claim, a timed slot, or an extra chest whose
    // contents the caller has already given.
    enum class ChestClaimType : int32_t { None = 0, CompletedMission = 1, SlotChest = 2, ExtraChest = 3 };

    // The arguments of the panel, in order: the claim type, the chest type and the rewards to show.
    static PanelArgs GetArgs(ChestClaimType type, Brisko::Base::GLOBALTYPE chestType, std::vector<Structs::Value> rewards) {
        return {std::any(type), std::any(chestType), std::any(std::move(rewards))};
    }

    // Unpacks GetArgs' array by position and sets the reveal up.
    void init(const PanelArgs& args, const LinkedLoads& /*linkedLoads*/) override {
        if (args.size() < 3) return;
        const auto* type = std::any_cast<ChestClaimType>(&args[0]);
        const auto* chest = std::any_cast<Brisko::Base::GLOBALTYPE>(&args[1]);
        const auto* rewards = std::any_cast<std::vector<Structs::Value>>(&args[2]);
        if (type == nullptr || chest == nullptr) return;
        Setup(*type == ChestClaimType::ExtraChest, *chest, rewards != nullptr ? *rewards : std::vector<Structs::Value>{});
    }

    // TODO(stub): the first tap opens the chest, the next closes the panel.
    void PanelClicked() { StandInLine("UiCanvas_MissionRewards.PanelClicked"); }
    // Shows an extra chest of that type with its rolled contents (a journal claim's chest).
    // TODO(stub): the reveal itself; a debug line until the screen is built.
    void Setup(bool extraChest, Brisko::Base::GLOBALTYPE chestType, const std::vector<Structs::Value>& contents) {
        (void)extraChest;
        (void)contents;
        StandInLine("UiCanvas_MissionRewards.Setup", std::to_string(static_cast<int32_t>(chestType)));
    }

    template <class F>
    static void Fields(F& f) {
        GUIPanel::Fields(f);
    }
};
